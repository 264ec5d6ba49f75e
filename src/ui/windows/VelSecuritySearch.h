#pragma once

#include "api/SecurityDirectory.h"

#include <QWidget>

#include <vector>

class QLineEdit;

// 键盘精灵: the small search window a trader types into from anywhere in the
// main window. It opens at the main window's bottom right with the first
// character typed, lists up to twelve matches best first and goes on
// matching as the text changes (typed, or composed by an input method).
// ↑/↓ move the selection; Enter asks for the selection's chart, Ctrl+Enter
// for it to be watched, F12 and Shift+F12 for an order to buy or sell it.
// Escape, a choice or the window losing the focus closes it.
class CVelSecuritySearch : public QWidget {
    Q_OBJECT
public:
    CVelSecuritySearch(const SecurityDirectory& directory, QWidget* mainWindow);

    // Shows the window with `typed` in its field, placed on the main window.
    void Open(const QString& typed);

    QLineEdit* Field() const { return m_field; }
    const std::vector<SecurityDirectory::Item>& Matches() const { return m_matches; }
    int Selected() const { return m_selected; }

signals:
    void ChartRequested(const QString& code);
    void WatchRequested(const QString& code);
    void OrderRequested(const QString& code, bool sell);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void Rematch();
    void Move(int by);
    // Closes the window at the trader's word (a choice or Escape).
    void Dismiss();
    // Closes the window and hands the selection to `request`, if any.
    void Choose(void (CVelSecuritySearch::*request)(const QString&));
    void ChooseOrder(bool sell);
    QString SelectedCode() const;
    QRect RowsArea() const;
    int RowAt(const QPoint& point) const;

    const SecurityDirectory& m_directory;
    QWidget* m_mainWindow;
    QLineEdit* m_field;
    std::vector<SecurityDirectory::Item> m_matches;
    int m_selected = -1;
};
