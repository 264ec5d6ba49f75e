#pragma once

#include "ui/windows/VelKeyTable.h"

#include <QDialog>

#include <vector>

// The table of every key (Shift+F1): the keys on the left, what they do on
// the right, in the theme's colours. Escape, Enter or the close box ends it.
class CVelKeyTableDlg final : public QDialog {
    Q_OBJECT
public:
    CVelKeyTableDlg(const std::vector<VelKeyText>& table, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    const std::vector<VelKeyText>& m_table;
};
