#pragma once

#include <QList>

#include "ui/kit/KsPageBase.h"

class KsButton;
class QResizeEvent;

// The fourth section (合约): K-line bars or intraday points of one code,
// fetched from the quote engine on 查询 and shown as a plain-text report in
// a read-only field. Each query reads the fields afresh and replaces the
// whole report; nothing happens on activation or on the tick.
class CVelContractPage : public KsPageBase {
    Q_OBJECT
public:
    explicit CVelContractPage(QWidget* parent);

    bool OnInitDialog() override;

    // Reads the fields, asks the engine and writes the output field.
    void RunHistoryQuery();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void OnQuery();
    void Layout();

    QList<KsButton*> m_buttons;
};
