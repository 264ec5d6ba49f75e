#include "ui/windows/VelLoginDlg.h"

#include "api/CounterApi.h"
#include "session/ConfigStore.h"
#include "session/IniKeys.h"
#include "session/SessionRecord.h"
#include "ui/kit/KsTheme.h"
#include "ui/platform/DialogBuilder.h"
#include "ui/platform/VelFieldText.h"
#include "ui/requests/VelRequests.h"
#include "ui/res/DialogTemplates.h"
#include "ui/res/ResourceIds.h"
#include "ui/windows/VelProgramIcon.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>

namespace {

std::string TrimmedText(const QLineEdit* field)
{
    return field ? VelFieldText::Trimmed(field->text()).toStdString() : std::string();
}

} // namespace

CVelLoginDlg::CVelLoginDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    // Qt does not erase the background of a widget with this attribute, so paintEvent has to fill
    // the whole rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    DialogBuilder::Build(this, FindDialogTemplate(IDD_LOGIN));
    // The size is frozen only after the template has been built. SetStatus relies on it too: a
    // message is cut to the label's width once and is not cut again later.
    setFixedSize(size());
    m_account = Item<QLineEdit>(IDC_LOGIN_ACCOUNT);
    m_password = Item<QLineEdit>(IDC_LOGIN_PASSWORD);
    m_apiBase = Item<QLineEdit>(IDC_LOGIN_API_BASE);
    m_remember = Item<QCheckBox>(IDC_LOGIN_REMEMBER);
    m_submit = Item<QPushButton>(IDC_LOGIN_SUBMIT);
    m_guest = Item<QPushButton>(IDC_LOGIN_GUEST);
    m_status = Item<QLabel>(IDC_LOGIN_STATUS);

    if (m_submit)
        connect(m_submit, &QPushButton::clicked, this, &CVelLoginDlg::OnLogin);
    if (m_guest)
        connect(m_guest, &QPushButton::clicked, this, &CVelLoginDlg::OnGuest);
    if (m_status)
        m_status->setWordWrap(false);
    OnInitDialog();
}

void CVelLoginDlg::OnInitDialog()
{
    setWindowIcon(VelProgramIcon());
    setWindowTitle(QString::fromUtf8("Velmora股票交易终端 · 登录"));

    const ConfigStore& config = ConfigStore::Instance();
    if (m_account)
        m_account->setText(QString::fromStdString(
            config.GetString(IniKeys::kRememberUser)));
    if (m_apiBase)
        m_apiBase->setText(QString::fromStdString(
            config.GetString(IniKeys::kApiBase)));
    if (m_remember)
        m_remember->setChecked(
            config.GetBool(IniKeys::kRememberMe));

    // The highlighted 登录 is drawn as the default button, which also lets
    // Enter in any field log in instead of closing the dialog unasked. A
    // push button with the focus takes Enter itself.
    if (m_submit)
        m_submit->setDefault(true);

    const QWidget* owner = parentWidget();
    const QRect area = owner ? owner->window()->frameGeometry()
                             : (screen() ? screen()->availableGeometry() : QRect());
    if (area.isValid())
        move(area.center() - rect().center());

    SetStatus(QString::fromUtf8("请输入柜台账号，或点“离线体验”仅浏览本机行情"));
    // With the account remembered the password is what is left to type; a
    // user who starts typing it at once must not write it, in clear, into
    // the account field.
    QLineEdit* first = m_account && m_account->text().isEmpty() ? m_account : m_password;
    if (first)
        first->setFocus();
}

void CVelLoginDlg::SetAccount(const QString& account)
{
    if (m_account)
        m_account->setText(account);
    if (m_password)
        m_password->setFocus();
}

void CVelLoginDlg::OnLogin()
{
    const std::string account = TrimmedText(m_account);
    std::string password = TrimmedText(m_password);
    const std::string address = TrimmedText(m_apiBase);
    if (account.empty() || password.empty()) {
        SetStatus(QString::fromUtf8("请输入账号和密码"));
        return;
    }
    // The session in force stays as it is until the counter says yes: over
    // the main window its pages go on with it, and a dialog given up on
    // leaves it untouched.
    SessionRecord at = SessionRecord::Instance();
    at.SetApiBase(address);

    SetStatus(QString::fromUtf8("正在登录柜台..."));
    // Escape and the close box still work while the counter is asked: the
    // user may give up on a counter that does not answer.
    VelRequests::UserCounter(
        this, CounterApi::Request::Login, CounterApi::LoginRequest(at, account, password),
        [this, account, address](const CounterApi::CounterReply& reply) { OnLoginReply(account, address, reply); },
        true);
}

void CVelLoginDlg::OnLoginReply(const std::string& account, const std::string& address,
                                const CounterApi::CounterReply& reply)
{
    // Closed while the counter was asked: the user gave up on this login,
    // and nothing of it is kept.
    if (!isVisible())
        return;
    if (reply.kind == CounterApi::CounterReply::Unreachable) {
        SetStatus(QString::fromUtf8("无法连接柜台：%1（可点“离线体验”仅浏览本机行情）")
                      .arg(QString::fromStdString(reply.message)));
        return;
    }
    if (reply.kind == CounterApi::CounterReply::Refused) {
        SetStatus(QString::fromUtf8("登录失败：%1").arg(QString::fromStdString(reply.message)));
        return;
    }
    const std::string token = CounterApi::ReadToken(reply.body);
    if (token.empty()) {
        SetStatus(QString::fromUtf8("登录失败：柜台未返回会话令牌"));
        return;
    }

    SessionRecord& session = SessionRecord::Instance();
    session.SetApiBase(address);
    session.SetLogin(account, token);

    ConfigStore& config = ConfigStore::Instance();
    const bool keepName = m_remember && m_remember->isChecked();
    config.SetBool(IniKeys::kRememberMe, keepName);
    config.SetString(IniKeys::kRememberUser, keepName ? account : std::string());
    // The session is the account, the token and the counter's address.
    bool saved = config.SetString(IniKeys::kAccount, account);
    saved &= session.StoreToken();
    saved &= config.SetString(IniKeys::kApiBase, session.ApiBase);
    saved &= config.SetBool(IniKeys::kGuest, false);
    // The login works for this run; the next start with --auto would find
    // no session, or another one.
    if (!saved)
        m_startNotice = QString::fromUtf8("登录成功，但会话无法保存（--auto 将不可用）");
    accept();
}

void CVelLoginDlg::OnGuest()
{
    SessionRecord& session = SessionRecord::Instance();
    session.SetLogin(IniKeys::kGuestAccount, std::string());

    ConfigStore& config = ConfigStore::Instance();
    config.SetBool(IniKeys::kGuest, true);
    config.SetString(IniKeys::kAccount, IniKeys::kGuestAccount);
    accept();
}

void CVelLoginDlg::SetStatus(const QString& text)
{
    if (!m_status)
        return;
    // The line is one row high: a long counter message would wrap and show
    // only the top of its second row. It is shown on one line, cut with
    // "…", and the whole text is in the tooltip.
    QString line = text;
    // A whole run of line breaks becomes one space, so "a\r\nb" is shown as "a b".
    line.replace(QRegularExpression(QStringLiteral("[\\r\\n]+")), QStringLiteral(" "));
    const QString shown =
        m_status->fontMetrics().elidedText(line, Qt::ElideRight, m_status->contentsRect().width());
    m_status->setText(shown);
    // The tooltip appears whenever the line differs from the message, be it cut or only stripped
    // of line breaks. Otherwise it is cleared, so that it does not keep an earlier message.
    m_status->setToolTip(shown == text ? QString() : text);
}

// Labels let the page show through and edit fields get their own opaque background. The other
// kinds are left to the default answer.
CtlColorAnswer CVelLoginDlg::OnCtlColor(QWidget*, CtlColorKind kind)
{
    const KsPalette& palette = KsTheme::Palette();
    switch (kind) {
    case CtlColorKind::Static:
        return CtlColorAnswer::Transparent(palette.Text, KsTheme::PageBrush());
    case CtlColorKind::Edit:
        return CtlColorAnswer::Opaque(palette.EditText, palette.EditBackground, KsTheme::EditBrush());
    case CtlColorKind::ListBox:
    case CtlColorKind::Button:
    case CtlColorKind::Other:
        break;
    }
    return CtlColorAnswer::Default();
}

void CVelLoginDlg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), KsTheme::Palette().Background);
}
