#include "ui/pages/VelSettingsPage.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QResizeEvent>

#include "BuildConfig.h"
#include "DialogTemplates.h"
#include "net/CNumber.h"
#include "ResourceIds.h"
#include "session/ConfigStore.h"
#include "session/IniKeys.h"
#include "session/SessionRecord.h"
#include "ui/kit/KsApplyPageStyle.h"
#include "ui/kit/KsStatusBar.h"
#include "ui/kit/KsTheme.h"
#include "ui/pages/VelPageLayout.h"
#include "ui/platform/VelEvents.h"
#include "ui/platform/VelFieldText.h"

CVelSettingsPage::CVelSettingsPage(QWidget* parent)
    : KsPageBase(parent, FindDialogTemplate(IDD_SETTINGS_PAGE))
{
    OnInitDialog();
}

bool CVelSettingsPage::OnInitDialog()
{
    KsPageBase::OnInitDialog();
    KsApplyPageStyle(this, m_buttons, IDC_SETTINGS_SAVE);
    if (auto* save = Item<QPushButton>(IDC_SETTINGS_SAVE))
        connect(save, &QPushButton::clicked, this, &CVelSettingsPage::SaveSettings);
    if (auto* about = Item<QPushButton>(IDC_SETTINGS_ABOUT))
        connect(about, &QPushButton::clicked, this, &CVelSettingsPage::ShowAbout);
    // The two address labels are a little wider than their 76 pixels in the
    // CJK faces of Linux; cut at the edge they still read, wrapped onto a
    // second line of an 18-pixel label they do not.
    for (int id : {IDC_SETTINGS_API_BASE_LABEL, IDC_SETTINGS_ENGINE_HOST_LABEL}) {
        if (auto* label = Item<QLabel>(id))
            label->setWordWrap(false);
    }
    LoadSettingsFields();
    Layout();
    return true;
}

void CVelSettingsPage::OnPageActivated()
{
    LoadSettingsFields();
}

void CVelSettingsPage::LoadSettingsFields()
{
    const SessionRecord& session = SessionRecord::Instance();
    const ConfigStore& config = ConfigStore::Instance();
    using namespace IniKeys;

    if (auto* account = Item<QLabel>(IDC_SETTINGS_ACCOUNT)) {
        account->setText(session.HasCounterLogin()
                             ? QString::fromUtf8("当前账号：%1（已登录柜台）").arg(QString::fromStdString(session.Account))
                             : QString::fromUtf8("当前账号：离线体验（未登录柜台）"));
    }
    if (auto* api = Item<QLineEdit>(IDC_SETTINGS_API_BASE))
        api->setText(QString::fromStdString(config.GetString(kSessionSection, kApiBase, DefaultApiBase())));
    if (auto* host = Item<QLineEdit>(IDC_SETTINGS_ENGINE_HOST))
        host->setText(QString::fromStdString(config.GetString(kSessionSection, kEngineHost, kEngineHostDefault)));
    // Shown as stored, so a hand-edited value is visible as it is.
    if (auto* port = Item<QLineEdit>(IDC_SETTINGS_PORT))
        port->setText(QString::fromStdString(
            config.GetString(kSessionSection, kQuotePort, std::to_string(kQuotePortDefault))));
    if (auto* autoRefresh = Item<QAbstractButton>(IDC_SETTINGS_AUTO_REFRESH))
        autoRefresh->setChecked(config.GetBool(kSessionSection, kAutoRefresh, kAutoRefreshDefault));

    const bool dark = KsTheme::IsDark();
    if (auto* darkButton = Item<QAbstractButton>(IDC_SETTINGS_DARK))
        darkButton->setChecked(dark);
    if (auto* lightButton = Item<QAbstractButton>(IDC_SETTINGS_LIGHT))
        lightButton->setChecked(!dark);
}

void CVelSettingsPage::SaveSettings()
{
    using namespace IniKeys;
    auto fieldText = [this](int id) {
        const auto* field = Item<QLineEdit>(id);
        return field ? VelFieldText::Trimmed(field->text()).toStdString() : std::string();
    };
    auto ticked = [this](int id) {
        const auto* button = Item<QAbstractButton>(id);
        return button && button->isChecked();
    };

    const std::string api = fieldText(IDC_SETTINGS_API_BASE);
    const std::string host = fieldText(IDC_SETTINGS_ENGINE_HOST);
    const int port = SessionRecord::PortOrDefault(CNumber::ToInt(fieldText(IDC_SETTINGS_PORT)));
    const bool autoRefresh = ticked(IDC_SETTINGS_AUTO_REFRESH);

    ConfigStore& config = ConfigStore::Instance();
    bool written = config.SetString(kSessionSection, kApiBase, api.empty() ? DefaultApiBase() : api);
    written &= config.SetString(kSessionSection, kEngineHost, host.empty() ? kEngineHostDefault : host);
    written &= config.SetInt(kSessionSection, kQuotePort, port);
    written &= config.SetBool(kSessionSection, kAutoRefresh, autoRefresh);

    SessionRecord& session = SessionRecord::Instance();
    session.SetApiBase(api);
    session.SetEngineAddress(host, port);

    emit AutoRefreshSaved(autoRefresh);

    const bool dark = ticked(IDC_SETTINGS_DARK);
    written &= config.SetString(kAppSection, kUiTheme, dark ? "dark" : "light");
    if (dark != KsTheme::IsDark()) {
        KsTheme::SetDark(dark);
        if (QWidget* parent = parentWidget())
            VelEvent::Send(parent, WM_THEME_CHANGED);
    }

    // The values are in effect for this run even when the file could not
    // be written; the user must know they will be gone at the next start.
    KsStatusBar::SetCurrentMessage(written ? QString::fromUtf8("设置已保存")
                                           : QString::fromUtf8("设置保存失败：无法写入配置文件"));
}

QString CVelSettingsPage::AboutText()
{
    return QString::fromUtf8("Velmora股票交易终端\r\n"
                             "VelmoraStockAgent V" VELMORA_VERSION "\r\n"
                             "面向 A 股市场的桌面交易终端：自选行情、委托下单、资金持仓、K 线分时与委托复盘。");
}

void CVelSettingsPage::ShowAbout()
{
    QMessageBox::information(this, QString::fromUtf8("关于终端"), AboutText());
}

void CVelSettingsPage::resizeEvent(QResizeEvent* event)
{
    KsPageBase::resizeEvent(event);
    Layout();
}

void CVelSettingsPage::Layout()
{
    const int w = width();
    VelPageLayout::Place(Item(IDC_SETTINGS_ACCOUNT), 16, 14, w - 32, 18);
    VelPageLayout::Place(Item(IDC_SETTINGS_API_BASE_LABEL), 16, 44, 76, 18);
    VelPageLayout::Place(Item(IDC_SETTINGS_API_BASE), 96, 40, w - 120, 24);
    VelPageLayout::Place(Item(IDC_SETTINGS_ENGINE_HOST_LABEL), 16, 76, 76, 18);
    VelPageLayout::Place(Item(IDC_SETTINGS_ENGINE_HOST), 96, 72, 150, 24);
    VelPageLayout::Place(Item(IDC_SETTINGS_PORT_LABEL), 264, 76, 60, 18);
    VelPageLayout::Place(Item(IDC_SETTINGS_PORT), 330, 72, 64, 24);
    VelPageLayout::Place(Item(IDC_SETTINGS_AUTO_REFRESH), 96, 106, 160, 24);
    VelPageLayout::Place(Item(IDC_SETTINGS_THEME_LABEL), 16, 140, 76, 18);
    VelPageLayout::Place(Item(IDC_SETTINGS_DARK), 96, 139, 84, 22);
    VelPageLayout::Place(Item(IDC_SETTINGS_LIGHT), 188, 139, 84, 22);
    VelPageLayout::Place(Item(IDC_SETTINGS_SAVE), 16, 178, 86, 28);
    VelPageLayout::Place(Item(IDC_SETTINGS_ABOUT), 110, 178, 86, 28);
}
