#include "ui/pages/VelAlertDlg.h"

#include <algorithm>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "api/SecurityCode.h"
#include "ui/kit/KsApplyPageStyle.h"
#include "ui/kit/KsPageBase.h"
#include "ui/platform/VelFieldText.h"
#include "ui/res/DialogTemplates.h"
#include "ui/res/ResourceIds.h"

namespace {

// The kinds in the order of the drop-down list, as the key writes them.
struct KindItem {
    const char* text;
    const char* key;
    bool percent;
};
constexpr KindItem kKinds[] = {
    {"价格 ≥", "price_ge", false},
    {"价格 ≤", "price_le", false},
    {"涨幅 ≥", "rise_ge", true},
    {"跌幅 ≥", "fall_ge", true},
};

} // namespace

CVelAlertDlg::CVelAlertDlg(QWidget* parent, const std::string& code, const QString& name, double last)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_code(code), m_lastText(last > 0 ? SecurityCode::PriceText(last, code) : std::string())
{
    setWindowTitle(QStringLiteral("设置预警"));
    m_body = new KsPageBase(this, FindDialogTemplate(IDD_ALERT));
    m_body->OnInitDialog();
    KsApplyPageStyle(m_body, m_buttons, IDC_ALERT_OK);
    m_kind = m_body->Item<QComboBox>(IDC_ALERT_KIND);
    m_value = m_body->Item<QLineEdit>(IDC_ALERT_VALUE);
    m_unit = m_body->Item<QLabel>(IDC_ALERT_UNIT);
    m_hint = m_body->Item<QLabel>(IDC_ALERT_HINT);
    m_ok = m_body->Item<QPushButton>(IDC_ALERT_OK);
    if (auto* title = m_body->Item<QLabel>(IDC_ALERT_TITLE))
        title->setText(QString::fromStdString(code) + (name.isEmpty() ? QString() : QStringLiteral(" ") + name));
    if (m_kind) {
        for (const KindItem& kind : kKinds)
            m_kind->addItem(QString::fromUtf8(kind.text));
        connect(m_kind, &QComboBox::currentIndexChanged, this, &CVelAlertDlg::OnKindChanged);
    }
    if (m_ok) {
        // Enter sets the alert, as the highlighted button says.
        m_ok->setDefault(true);
        connect(m_ok, &QPushButton::clicked, this, &CVelAlertDlg::OnOk);
    }
    if (auto* cancel = m_body->Item<QPushButton>(IDC_ALERT_CANCEL))
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    OnKindChanged();
    if (m_value)
        m_value->setFocus();
    m_body->show();
    setFixedSize(m_body->size());
}

QString CVelAlertDlg::Hint() const
{
    return m_hint ? m_hint->text() : QString();
}

void CVelAlertDlg::OnKindChanged()
{
    const KindItem& kind = kKinds[m_kind ? std::max(0, m_kind->currentIndex()) : 0];
    if (m_unit)
        m_unit->setText(kind.percent ? QStringLiteral("%") : QStringLiteral("元"));
    // A price starts from the last one, a percentage from nothing: the
    // price is rarely far off, a percentage is the trader's own.
    if (m_value) {
        m_value->setText(kind.percent ? QString() : QString::fromStdString(m_lastText));
        m_value->selectAll();
    }
    if (m_hint)
        m_hint->setText(m_lastText.empty() ? QString() : QStringLiteral("现价 %1").arg(QString::fromStdString(m_lastText)));
}

void CVelAlertDlg::OnOk()
{
    const KindItem& kind = kKinds[m_kind ? std::max(0, m_kind->currentIndex()) : 0];
    const std::string value = m_value ? VelFieldText::Trimmed(m_value->text()).toStdString() : std::string();
    // The alert reads its value as the key stores it, so a value it takes
    // is one it can write back.
    m_alert = PriceAlert::Parse(m_code + "," + kind.key + "," + value + ",armed");
    if (!m_alert) {
        if (m_hint)
            m_hint->setText(kind.percent ? QStringLiteral("请输入百分比数值，例如 3 或 2.5")
                                         : QStringLiteral("请输入大于 0 的价格，例如 10.80"));
        return;
    }
    accept();
}
