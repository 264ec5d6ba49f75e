#include "ui/pages/VelSettingsPage.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include "BuildConfig.h"
#include "net/CNumber.h"
#include "session/ConfigStore.h"
#include "session/IniKeys.h"
#include "session/SessionRecord.h"
#include "ui/kit/KsApplyPageStyle.h"
#include "ui/kit/KsRiseFall.h"
#include "ui/kit/KsStatusBar.h"
#include "ui/kit/KsTheme.h"
#include "ui/pages/VelAlertListDlg.h"
#include "ui/pages/VelChangeColors.h"
#include "ui/platform/VelFieldText.h"
#include "ui/res/DialogTemplates.h"
#include "ui/res/ResourceIds.h"

CVelSettingsPage::CVelSettingsPage(QWidget* parent)
    : KsPageBase(parent, FindDialogTemplate(IDD_SETTINGS_PAGE))
{
    OnInitDialog();
}

bool CVelSettingsPage::OnInitDialog()
{
    KsPageBase::OnInitDialog();
    KsApplyPageStyle(this, m_buttons, IDC_SETTINGS_SAVE);
    m_account = Item<QLabel>(IDC_SETTINGS_ACCOUNT);
    m_apiBase = Item<QLineEdit>(IDC_SETTINGS_API_BASE);
    m_engineHost = Item<QLineEdit>(IDC_SETTINGS_ENGINE_HOST);
    m_port = Item<QLineEdit>(IDC_SETTINGS_PORT);
    m_autoRefresh = Item<QAbstractButton>(IDC_SETTINGS_AUTO_REFRESH);
    m_dark = Item<QAbstractButton>(IDC_SETTINGS_DARK);
    m_light = Item<QAbstractButton>(IDC_SETTINGS_LIGHT);
    m_save = Item<QPushButton>(IDC_SETTINGS_SAVE);
    m_about = Item<QPushButton>(IDC_SETTINGS_ABOUT);
    m_switchAccount = Item<QPushButton>(IDC_SETTINGS_SWITCH_ACCOUNT);
    m_logOut = Item<QPushButton>(IDC_SETTINGS_LOG_OUT);
    m_confirmOrders = Item<QAbstractButton>(IDC_SETTINGS_CONFIRM_ORDERS);
    m_orderNotices = Item<QAbstractButton>(IDC_SETTINGS_ORDER_NOTICES);
    m_sideCards = Item<QAbstractButton>(IDC_SETTINGS_SIDE_CARDS);
    m_changeColors = Item<QComboBox>(IDC_SETTINGS_CHANGE_COLORS);
    if (m_changeColors) {
        m_changeColors->addItem(QString::fromUtf8("不着色"));
        m_changeColors->addItem(QString::fromUtf8("红涨绿跌"));
        m_changeColors->addItem(QString::fromUtf8("绿涨红跌"));
    }

    if (m_save)
        connect(m_save, &QPushButton::clicked, this, &CVelSettingsPage::SaveSettings);
    if (m_about)
        connect(m_about, &QPushButton::clicked, this, &CVelSettingsPage::ShowAbout);
    if (m_switchAccount)
        connect(m_switchAccount, &QPushButton::clicked, this, &CVelSettingsPage::SwitchAccountAsked);
    if (m_logOut)
        connect(m_logOut, &QPushButton::clicked, this, &CVelSettingsPage::LogOutAsked);
    if (auto* alerts = Item<QPushButton>(IDC_SETTINGS_ALERTS))
        connect(alerts, &QPushButton::clicked, this, [this] { CVelAlertListDlg::Open(this); });
    LoadSettingsFields();
    LayOutControls();
    return true;
}

void CVelSettingsPage::OnPageActivated()
{
    // Besides the stored settings this renews the account line, so a login or logout since the
    // last visit shows.
    LoadSettingsFields();
}

void CVelSettingsPage::LoadSettingsFields()
{
    const SessionRecord& session = SessionRecord::Instance();
    const ConfigStore& config = ConfigStore::Instance();
    using namespace IniKeys;

    if (m_account) {
        m_account->setText(session.HasCounterLogin()
                             ? QString::fromUtf8("当前账号：%1（已登录柜台）").arg(QString::fromStdString(session.Account))
                             : QString::fromUtf8("当前账号：离线体验（未登录柜台）"));
    }
    // In guest mode there is no login to leave.
    if (m_logOut)
        m_logOut->setEnabled(session.HasCounterLogin());
    if (m_apiBase)
        m_apiBase->setText(QString::fromStdString(config.GetString(kApiBase)));
    if (m_engineHost)
        m_engineHost->setText(QString::fromStdString(config.GetString(kEngineHost)));
    // Shown as stored, so a hand-edited value is visible as it is.
    if (m_port)
        m_port->setText(QString::fromStdString(config.GetString(kQuotePort)));
    if (m_autoRefresh)
        m_autoRefresh->setChecked(config.GetBool(kAutoRefresh));
    if (m_confirmOrders)
        m_confirmOrders->setChecked(config.GetBool(kConfirmOrders));
    if (m_orderNotices)
        m_orderNotices->setChecked(config.GetBool(kOrderNotices));
    ShowSideCardsChoice(config.GetInt(kSideCards) != 0);
    if (m_changeColors) {
        const KsRiseFall::Scheme scheme = VelChangeColors::FromIni(config.GetString(kChangeColors));
        m_changeColors->setCurrentIndex(static_cast<int>(scheme));
    }

    const bool dark = KsTheme::IsDark();
    if (m_dark)
        m_dark->setChecked(dark);
    if (m_light)
        m_light->setChecked(!dark);
}

void CVelSettingsPage::SaveSettings()
{
    using namespace IniKeys;
    auto fieldText = [](const QLineEdit* field) {
        return field ? VelFieldText::Trimmed(field->text()).toStdString() : std::string();
    };
    auto ticked = [](const QAbstractButton* button) { return button && button->isChecked(); };

    const std::string api = fieldText(m_apiBase);
    const std::string host = fieldText(m_engineHost);
    const int port = SessionRecord::PortOrDefault(CNumber::ToInt(fieldText(m_port)));
    const bool autoRefresh = ticked(m_autoRefresh);
    const bool confirmOrders = ticked(m_confirmOrders);
    const bool orderNotices = ticked(m_orderNotices);
    const bool sideCards = ticked(m_sideCards);
    const int schemeIndex = m_changeColors ? m_changeColors->currentIndex() : 0;
    const auto scheme = schemeIndex > 0 && schemeIndex <= static_cast<int>(KsRiseFall::Scheme::GreenRising)
                          ? static_cast<KsRiseFall::Scheme>(schemeIndex)
                          : KsRiseFall::Scheme::Plain;

    // Each write is put into effect by those who follow the key: the
    // session its addresses, the watchlist its refresh, the grids and
    // charts the colours, the main window the theme and the side cards.
    const SessionRecord& session = SessionRecord::Instance();
    const bool hadToken = !session.Token.empty();
    ConfigStore& config = ConfigStore::Instance();
    bool written = config.SetString(kApiBase, api.empty() ? DefaultApiBase() : api);
    written &= config.SetString(kEngineHost, host.empty() ? kEngineHost.fallback : host);
    written &= config.SetInt(kQuotePort, port);
    written &= config.SetBool(kAutoRefresh, autoRefresh);
    written &= config.SetString(kChangeColors, VelChangeColors::IniText(scheme));
    written &= config.SetBool(kConfirmOrders, confirmOrders);
    written &= config.SetBool(kOrderNotices, orderNotices);
    written &= config.SetInt(kSideCards, sideCards ? 1 : 0);

    written &= config.SetString(kUiTheme, ticked(m_dark) ? "dark" : "light");
    // The token stays with the counter that issued it: at another address
    // there is no login until the next one there.
    const bool loggedOut = hadToken && session.Token.empty();

    // The values are in effect for this run even when the file could not
    // be written; the user must know they will be gone at the next start.
    if (!written)
        KsStatusBar::SetCurrentMessage(QString::fromUtf8("设置保存失败：无法写入配置文件"));
    else
        KsStatusBar::SetCurrentMessage(loggedOut ? QString::fromUtf8("柜台地址已更改，请重新登录")
                                                 : QString::fromUtf8("设置已保存"));
}

void CVelSettingsPage::ShowSideCardsChoice(bool shown)
{
    if (m_sideCards)
        m_sideCards->setChecked(shown);
}

QString CVelSettingsPage::AboutText()
{
    // VELMORA_VERSION is joined to its neighbours by the compiler, so it must be defined as a
    // string literal.
    return QString::fromUtf8("Velmora股票交易终端\r\n"
                             "VelmoraStockAgent V" VELMORA_VERSION "\r\n"
                             "面向 A 股市场的桌面交易终端：自选行情、委托下单、资金持仓、K 线分时与委托复盘。");
}

void CVelSettingsPage::ShowAbout()
{
    // This static call runs its own event loop and returns only when the box is closed.
    QMessageBox::information(this, QString::fromUtf8("关于终端"), AboutText());
}

