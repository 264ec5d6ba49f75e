#pragma once

#include <QList>

#include "ui/kit/KsPageBase.h"
#include "ui/pages/VelOrderForm.h"

class KsButton;
class QResizeEvent;

// Order entry (section 交易): a small form that places one buy or sell
// order with the counter and shows the counter's answer beside it.
class CVelTradePage final : public KsPageBase {
    Q_OBJECT
public:
    explicit CVelTradePage(QWidget* parent);

    bool OnInitDialog() override;
    // Writes the account line.
    void OnPageActivated() override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The form as typed, texts trimmed.
    VelOrderForm Form() const;
    void OnSubmit();
    void OnClear();
    void SetResult(const QString& text);
    void Layout();

    QList<KsButton*> m_buttons;
};
