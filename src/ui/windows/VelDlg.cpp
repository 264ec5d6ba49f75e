#include "ui/windows/VelDlg.h"

#include "session/ConfigStore.h"
#include "session/IniKeys.h"
#include "session/SessionRecord.h"
#include "ui/kit/KsButton.h"
#include "ui/kit/KsCardPanel.h"
#include "ui/kit/KsPageBase.h"
#include "ui/kit/KsStatusBar.h"
#include "ui/kit/KsTheme.h"
#include "ui/kit/KsTopNav.h"
#include "ui/pages/VelContractPage.h"
#include "ui/pages/VelPositionPage.h"
#include "ui/pages/VelQuotePage.h"
#include "ui/pages/VelReviewPage.h"
#include "ui/pages/VelSettingsPage.h"
#include "ui/pages/VelTradePage.h"
#include "ui/platform/DialogBuilder.h"
#include "ui/platform/VelConfigChanges.h"
#include "ui/platform/VelEvents.h"
#include "ui/requests/VelAlerts.h"
#include "ui/requests/VelBackgroundQuotes.h"
#include "ui/requests/VelRequests.h"
#include "ui/res/DialogTemplates.h"
#include "ui/res/ResourceIds.h"
#include "ui/windows/VelOrderWatch.h"
#include "ui/windows/VelProgramIcon.h"
#include "ui/windows/VelHotkeys.h"
#include "ui/windows/VelIndexStrip.h"
#include "ui/windows/VelRelogin.h"
#include "ui/windows/VelSectionTable.h"
#include "ui/windows/VelSecurityFeed.h"
#include "ui/windows/VelSideCardText.h"
#include "ui/windows/VelTitleStrip.h"
#include "ui/windows/VelTrayIcon.h"
#include "ui/windows/VelMainLayout.h"
#include "ui/windows/VelWindowPlacement.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDateTime>
#include <QEventLoop>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <QTimerEvent>
#include <QWindow>

namespace {

constexpr int kTickMs = 1000;
// A live move or resize sends events in quick succession; the placement is
// written once they have paused this long.
constexpr int kPlacementSettleMs = 400;

const char* const kAccountOnline = "账号：%1（已登录柜台）\n";
const char* const kAccountGuest = "账号：离线体验（未登录柜台）\n";
const char* const kAccountBaseChanged = "账号：柜台地址已更改，请重新登录\n";
// What the window says of the engine until its first poll has ended.
const char* const kEngineNotYetPolled = "行情引擎未连接";

// The page of section index, built from its template.
KsPageBase* CreatePage(int index, QWidget* parent)
{
    switch (index) {
    case VelSection::Quote:
        return new CVelQuotePage(parent);
    case VelSection::Trade:
        return new CVelTradePage(parent);
    case VelSection::Position:
        return new CVelPositionPage(parent);
    case VelSection::Contract:
        return new CVelContractPage(parent);
    case VelSection::Review:
        return new CVelReviewPage(parent);
    default:
        return new CVelSettingsPage(parent);
    }
}

QString Text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

} // namespace

CVelDlg::CVelDlg(QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint
                          | Qt::WindowCloseButtonHint)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Hover moves arrive while the pointer is over a child as well, so a
    // caption button stays lit no longer than the pointer is on it.
    setAttribute(Qt::WA_Hover);
    DialogBuilder::Build(this, FindDialogTemplate(IDD_MAIN));
    // Escape does nothing in this window: the shortcut takes it before a
    // control sees it, but for a control that claims it (the chart, where
    // it hides the crosshair).
    new QShortcut(QKeySequence(Qt::Key_Escape), this);
    OnInitDialog();
}

CVelDlg::~CVelDlg()
{
    ReleaseNetwork();
}

void CVelDlg::OnInitDialog()
{
    // The requests the pages make while the window is built wait until it
    // is up: loading libcurl beside the build would take a core from the
    // first frame, which needs none of it.
    VelRequests::HoldWorker(true);
    setWindowTitle(Text("Velmora股票交易终端"));
    m_icon = VelProgramIcon();
    setWindowIcon(m_icon);

    setMinimumSize(VelWindowPlacement::kMinimumClient);
    PlaceAtStart();

    m_securities = new CVelSecurityFeed(this);
    // Made before the pages: 设置 asks it to switch accounts and log out.
    m_relogin = new CVelRelogin(this);
    connect(m_relogin, &CVelRelogin::Opening, this, [this] {
        if (!isVisible() || isMinimized())
            Restore();
    });
    connect(m_relogin, &CVelRelogin::SessionChanged, this, [this] { SelectSection(m_currentSection); });
    CreateChildren();
    LayoutChildren(width(), height());

    int index = ConfigStore::Instance().GetInt(IniKeys::kLastSection);
    if (index < 0 || index >= PageCount())
        index = 0;
    SelectSection(index);

    m_placementTimer.setSingleShot(true);
    m_placementTimer.setInterval(kPlacementSettleMs);
    connect(&m_placementTimer, &QTimer::timeout, this, &CVelDlg::SavePlacement);

    m_timerId = startTimer(kTickMs);
    m_tray = new CVelTrayIcon(this);
    m_tray->Add(m_icon);
    auto* orders = new CVelOrderWatch(this, m_securities->Directory());
    connect(orders, &CVelOrderWatch::Changed, this, &CVelDlg::ShowOrderNotices);
    VelAlerts& alerts = VelAlerts::Shared();
    alerts.Load();
    alerts.Ride(*m_backgroundQuotes);
    connect(&alerts, &VelAlerts::Fired, this, &CVelDlg::ShowAlertNotices);
}

void CVelDlg::PlaceAtStart()
{
    const std::optional<VelWindowPlacement::Saved> saved = VelWindowPlacement::Parse(
        ConfigStore::Instance().GetString(IniKeys::kWindowGeometry));
    QList<QRect> areas;
    for (const QScreen* each : QGuiApplication::screens())
        areas.append(each->availableGeometry());
    if (saved && VelWindowPlacement::Fits(saved->client, QMargins(), areas)) {
        setGeometry(saved->client);
        m_maximised = saved->maximised;
        if (m_maximised)
            setWindowState(windowState() | Qt::WindowMaximized);
        return;
    }
    const QScreen* where = screen() ? screen() : QGuiApplication::primaryScreen();
    if (where)
        setGeometry(VelWindowPlacement::StartRect(where->availableGeometry(), QMargins()));
    else
        resize(VelWindowPlacement::kStartClient);
}

void CVelDlg::KeepFrameOnScreen()
{
    if (m_frameChecked || !isVisible() || (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        return;
    const QRect frame = frameGeometry();
    QMargins margins(geometry().left() - frame.left(), geometry().top() - frame.top(),
                     frame.right() - geometry().right(), frame.bottom() - geometry().bottom());
    if (margins.isNull())
        return;
    // At a fractional scale the margins come rounded to whole
    // device-independent pixels; one more each side keeps the rest of the
    // frame on the screen too.
    if (devicePixelRatioF() != qRound(devicePixelRatioF()))
        margins += QMargins(1, 1, 1, 1);
    m_frameChecked = true;
    windowHandle()->removeEventFilter(this);
    const QScreen* where = screen();
    if (!where || where->availableGeometry().contains(frame))
        return;
    setGeometry(VelWindowPlacement::StartRect(where->availableGeometry(), margins));
}

void CVelDlg::PlacementChanged()
{
    if (isVisible() && !isMinimized())
        m_placementTimer.start();
}

void CVelDlg::SavePlacement()
{
    if (!isVisible() || isMinimized())
        return;
    const bool maximised = isMaximized();
    const QRect client = maximised ? normalGeometry() : geometry();
    if (client.isEmpty())
        return;
    ConfigStore::Instance().SetString(IniKeys::kWindowGeometry, VelWindowPlacement::Format({client, maximised}));
}

void CVelDlg::ToggleMaximised()
{
    if (isMaximized())
        showNormal();
    else
        showMaximized();
}

void CVelDlg::CreateChildren()
{
    m_nav = new KsTopNav;
    m_nav->Create(this, QRect(0, 32, 100, 64), IDC_MAIN_NAV);
    m_nav->SetTitle(Text("VelmoraStockAgent"), Text("Velmora股票交易终端 · KestrinVelmora股票量化交易系统"));
    QStringList names;
    for (int i = 0; i < kVelSectionCount; ++i)
        names << Text(VelSectionTextAt(i).navName);
    m_nav->SetItems(names);
    m_nav->SetEngineStatus(false, Text(kEngineNotYetPolled));

    m_leftCard = new KsCardPanel;
    m_leftCard->Create(this, QRect(0, 96, 280, 504), IDC_MAIN_LEFT_CARD);
    m_rightCard = new KsCardPanel;
    m_rightCard->Create(this, QRect(940, 96, 300, 504), IDC_MAIN_RIGHT_CARD);
    m_statusBar = new KsStatusBar;
    m_statusBar->Create(this, QRect(0, 720, 1240, 26), IDC_MAIN_STATUS_BAR);
    m_statusBar->SetMessage(Text("就绪"));
    m_indexStrip = new CVelIndexStrip(m_statusBar);
    m_statusBar->SetMiddle(m_indexStrip);
    m_backgroundQuotes = new VelBackgroundQuotes(this);
    m_backgroundQuotes->SetCodes("index-strip", CVelIndexStrip::Codes());
    connect(m_backgroundQuotes, &VelBackgroundQuotes::Quoted, m_indexStrip, &CVelIndexStrip::Take);
    connect(m_backgroundQuotes, &VelBackgroundQuotes::Unquoted, m_indexStrip, &CVelIndexStrip::Clear);

    m_fold = new QPushButton(this);
    DialogItem::SetId(m_fold, IDC_MAIN_FOLD_CARDS);
    m_fold->setFocusPolicy(Qt::NoFocus);
    KsButton::Attach(m_fold, false);
    connect(m_fold, &QPushButton::clicked, this, [this] { SetSideCardsShown(!m_sideCards); });
    auto* foldKey = new QShortcut(QKeySequence(Qt::Key_F9), this);
    connect(foldKey, &QShortcut::activated, this, [this] { SetSideCardsShown(!m_sideCards); });
    m_sideCards = ConfigStore::Instance().GetInt(IniKeys::kSideCards) != 0;
    ShowSideCardsState();
    // The settings page saves both; the window follows.
    connect(&VelConfigChanges::Instance(), &VelConfigChanges::Written, this,
            [this](const std::string& section, const std::string& key, const std::string& value) {
                if (IniKeys::kSideCards.Is(section, key))
                    FollowSideCards(ConfigStore::BoolOf(value));
                if (IniKeys::kUiTheme.Is(section, key))
                    FollowTheme(!IniKeys::IsLightTheme(value));
            });

    // A page is built when it is first shown or asked for: the start-up
    // then builds only the section it opens on, not the controls, grids and
    // fonts of five pages nobody has looked at yet.
    m_pages.assign(kVelSectionCount, nullptr);
    m_hotkeys = new CVelHotkeys(this, this, m_securities->Directory());
    connect(m_indexStrip, &CVelIndexStrip::IndexChosen, m_hotkeys, &CVelHotkeys::OpenChart);
}

void CVelDlg::SetSideCardsShown(bool shown)
{
    ConfigStore::Instance().SetInt(IniKeys::kSideCards, shown ? 1 : 0);
}

void CVelDlg::FollowTheme(bool dark)
{
    if (dark == KsTheme::IsDark())
        return;
    KsTheme::SetDark(dark);
    KsTheme::RedrawTree(this);
    RefreshSideCards();
    KsStatusBar::SetCurrentMessage(dark ? Text("已切换为深色主题") : Text("已切换为浅色主题"));
}

void CVelDlg::FollowSideCards(bool shown)
{
    m_sideCards = shown;
    ShowSideCardsState();
    LayoutChildren(width(), height());
    if (auto* settings = static_cast<CVelSettingsPage*>(m_pages[VelSection::Settings]))
        settings->ShowSideCardsChoice(shown);
}

void CVelDlg::ShowSideCardsState()
{
    if (m_leftCard)
        m_leftCard->setVisible(m_sideCards);
    if (m_rightCard)
        m_rightCard->setVisible(m_sideCards);
    // The arrow points the way the edge moves.
    m_fold->setText(m_sideCards ? Text("‹") : Text("›"));
    m_fold->setToolTip(m_sideCards ? Text("收起侧边信息卡片（F9）") : Text("显示侧边信息卡片（F9）"));
}

void CVelDlg::LinkPage(int index)
{
    if (index == VelSection::Quote) {
        auto* quotes = static_cast<CVelQuotePage*>(m_pages[index]);
        quotes->CarryAlong(m_backgroundQuotes);
        connect(quotes, &CVelQuotePage::HistoryRequested, m_hotkeys, &CVelHotkeys::OpenChart);
        connect(quotes, &CVelQuotePage::OrderRequested, this, &CVelDlg::OpenOrder);
    } else if (index == VelSection::Position) {
        auto* positions = static_cast<CVelPositionPage*>(m_pages[index]);
        connect(positions, &CVelPositionPage::HistoryRequested, m_hotkeys, &CVelHotkeys::OpenChart);
        connect(positions, &CVelPositionPage::OrderRequested, this, &CVelDlg::OpenOrder);
    }
    if (index == VelSection::Review) {
        auto* review = static_cast<CVelReviewPage*>(m_pages[index]);
        connect(review, &CVelReviewPage::HistoryRequested, m_hotkeys, &CVelHotkeys::OpenChart);
    }
    if (index == VelSection::Contract) {
        auto* contract = static_cast<CVelContractPage*>(m_pages[index]);
        connect(contract, &CVelContractPage::OrderRequested, this, &CVelDlg::OpenOrder);
    }
    if (index == VelSection::Settings) {
        auto* settings = static_cast<CVelSettingsPage*>(m_pages[index]);
        connect(settings, &CVelSettingsPage::SwitchAccountAsked, m_relogin, &CVelRelogin::SwitchAccount);
        connect(settings, &CVelSettingsPage::LogOutAsked, m_relogin, &CVelRelogin::LogOut);
    }
}

void CVelDlg::OpenOrder(const QString& code, bool sell, const QString& price)
{
    auto* trade = static_cast<CVelTradePage*>(Page(VelSection::Trade));
    trade->Prefill(code, sell, price);
    SelectSection(VelSection::Trade);
    trade->FocusQuantity();
}

void CVelDlg::LayoutChildren(int w, int h)
{
    const VelMainLayout layout = VelMainLayout::For(QSize(w, h), m_sideCards);
    if (m_nav)
        m_nav->setGeometry(layout.nav);
    if (m_leftCard && m_sideCards)
        m_leftCard->setGeometry(layout.leftCard);
    if (m_rightCard && m_sideCards)
        m_rightCard->setGeometry(layout.rightCard);
    if (m_statusBar)
        m_statusBar->setGeometry(layout.status);
    for (KsPageBase* page : m_pages) {
        if (page)
            page->setGeometry(layout.page);
    }
    // Made after the left card, the button lies over the card's bare edge.
    if (m_fold)
        m_fold->setGeometry(layout.fold);
}

KsPageBase* CVelDlg::Page(int index)
{
    if (index < 0 || index >= PageCount())
        return nullptr;
    if (!m_pages[index]) {
        m_pages[index] = CreatePage(index, this);
        m_pages[index]->setGeometry(VelMainLayout::For(size(), m_sideCards).page);
        LinkPage(index);
    }
    return m_pages[index];
}

void CVelDlg::SelectSection(int index)
{
    if (index < 0 || index >= PageCount())
        return;
    m_currentSection = index;
    if (m_nav)
        m_nav->SetSelected(index);
    ConfigStore::Instance().SetInt(IniKeys::kLastSection, index);
    KsPageBase* shown = Page(index);
    for (KsPageBase* page : m_pages) {
        if (page)
            page->setVisible(page == shown);
    }
    shown->OnPageActivated();
    m_hotkeys->SectionShown(index);
    RefreshSideCards();
}

void CVelDlg::RefreshSideCards()
{
    const VelSectionText& row = VelSectionTextAt(m_currentSection);
    if (m_leftCard) {
        const SessionRecord& session = SessionRecord::Instance();
        const QString account = session.HasCounterLogin()
            ? Text(kAccountOnline).arg(QString::fromStdString(session.Account))
            : Text(session.CounterBaseChanged() ? kAccountBaseChanged : kAccountGuest);
        const QString engine =
            m_engine.Text().empty() ? Text(kEngineNotYetPolled) : QString::fromStdString(m_engine.Text());
        const KsCardSection left[] = {
            {Text(row.leftTitle), VelSideCardText::Fill(row.leftText), 2},
            {Text("账户与引擎"), account + engine, 1},
        };
        m_leftCard->SetSections(left, 2);
        m_leftCard->SetFooter(Text("VelmoraStockAgent V1.0.0"));
    }
    if (m_rightCard) {
        const KsCardSection right[] = {
            {Text(row.rightTitle1), VelSideCardText::Fill(row.rightText1), 1},
            {Text(row.rightTitle2), VelSideCardText::Fill(row.rightText2), 1},
        };
        m_rightCard->SetSections(right, 2);
        m_rightCard->SetFooter(Text("KestrinVelmora · Kestrin股票量化交易系统"));
    }
    KsStatusBar::SetCurrentMessage(Text("当前板块：%1").arg(Text(row.statusName)));
}

void CVelDlg::PollEngineStatus()
{
    VelRequests::Engine(
        this, EngineApi::StatusRequest(SessionRecord::Instance()),
        [this](const EngineApi::EngineReply& reply) {
            if (reply.kind == EngineApi::EngineReply::Answered)
                m_securities->EngineAnswered();
            ShowEngineStatus(m_engine.Take(reply));
        },
        "status");
}

void CVelDlg::ShowEngineStatus(const CVelEngineStatus::Change& change)
{
    // A poll that brings nothing new stops here; otherwise each tick would rebuild the cards and
    // overwrite the status message.
    if (!change.changed)
        return;
    const QString text = QString::fromStdString(m_engine.Text());
    if (m_nav)
        m_nav->SetEngineStatus(m_engine.Online(), text);
    RefreshSideCards();
    if (change.onlineChanged)
        KsStatusBar::SetCurrentMessage(text);
}

void CVelDlg::ShowOrderNotices(const QStringList& notices)
{
    for (const QString& notice : notices)
        m_tray->ShowMessage(notice);
    KsStatusBar::SetCurrentMessage(notices.join(QStringLiteral("；")));
    // The pages of the account follow the counter in view; the others ask
    // again when next shown.
    if (m_currentSection == VelSection::Review || m_currentSection == VelSection::Position
        || m_currentSection == VelSection::Trade)
        Page(m_currentSection)->OnPageActivated();
}

void CVelDlg::ShowAlertNotices(const QStringList& notices)
{
    for (const QString& notice : notices)
        m_tray->ShowMessage(notice);
    KsStatusBar::SetCurrentMessage(notices.join(QStringLiteral("；")));
    QApplication::beep();
}

// Once the first frame is painted, or at the first tick of a window that
// has not been painted, or when the window goes.
void CVelDlg::ReleaseNetwork()
{
    if (m_networkReleased)
        return;
    m_networkReleased = true;
    VelRequests::HoldWorker(false);
}

void CVelDlg::OnTick()
{
    ReleaseNetwork();
    KsStatusBar::SetCurrentRightText(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    PollEngineStatus();
    if (KsPageBase* page = Page(m_currentSection))
        page->OnTick();
    // The watchlist refreshing in view asks for these codes along with its own.
    const auto* quotes = static_cast<const CVelQuotePage*>(m_pages[VelSection::Quote]);
    if (m_currentSection != VelSection::Quote || !quotes->CarriesBackgroundQuotes())
        m_backgroundQuotes->Request();
}

void CVelDlg::Restore()
{
    if (m_maximised)
        showMaximized();
    else
        showNormal();
    raise();
    activateWindow();
}

void CVelDlg::Minimise()
{
    // With the tray icon there the window goes to the tray at once. Asked
    // to iconify it, the window manager reports the iconic state some time
    // later, and a window shown again before that report arrives (the tray
    // icon clicked, a notice clicked, the login after a session ended)
    // would be hidden by it once more.
    if (m_tray && m_tray->IsAdded())
        hide();
    else
        showMinimized();
}

void CVelDlg::OnTrayNotify(qintptr mouseEvent)
{
    switch (mouseEvent) {
    case CVelTrayIcon::kLeftButtonUp:
    case CVelTrayIcon::kLeftDoubleClick:
    case CVelTrayIcon::kMessageClicked:
        // A notice clicked in the tray's message brings up the window it
        // is about, as the icon does.
        Restore();
        return;
    case CVelTrayIcon::kRightButtonUp:
    case CVelTrayIcon::kContextMenu:
        break;
    default:
        return;
    }
    const QPoint pos = QCursor::pos();
    if (isVisible()) {
        raise();
        activateWindow();
    }
    switch (CVelTrayIcon::RunMenu(pos)) {
    case CVelTrayIcon::CommandOpen:
        Restore();
        break;
    case CVelTrayIcon::CommandHide:
        hide();
        break;
    case CVelTrayIcon::CommandExit:
        QTimer::singleShot(0, this, &QWidget::close);
        break;
    case CVelTrayIcon::CommandNone:
        break;
    }
}

// Uses a loop of its own, because the one in QDialog::exec() ends as soon as the dialog is hidden,
// and hiding to the tray must not end the run.
int CVelDlg::exec()
{
    show();
    QEventLoop loop;
    m_loop = &loop;
    loop.exec(QEventLoop::DialogExec);
    // The loop is a local, so done() must not find it after this.
    m_loop = nullptr;
    return result();
}

void CVelDlg::done(int result)
{
    // Sets the result that exec() returns, so it comes before the loop is left.
    QDialog::done(result);
    if (m_loop)
        m_loop->exit();
}

void CVelDlg::accept()
{
}

// Empty so that QDialog's own Escape handling cannot close the window; closeEvent() calls done()
// directly instead.
void CVelDlg::reject()
{
}

CtlColorAnswer CVelDlg::OnCtlColor(QWidget*, CtlColorKind kind)
{
    if (kind == CtlColorKind::Static)
        return CtlColorAnswer::Transparent(KsTheme::Palette().Text, KsTheme::PageBrush());
    return CtlColorAnswer::Default();
}

bool CVelDlg::event(QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == WM_NAV_SELECT) {
        SelectSection(static_cast<int>(static_cast<VelEvent*>(event)->WParam()));
        return true;
    }
    if (type == WM_TRAY_NOTIFY) {
        OnTrayNotify(static_cast<VelEvent*>(event)->LParam());
        return true;
    }
    if (type == QEvent::HoverMove)
        SetCaptionHover(VelTitleStrip::HitTest(static_cast<QHoverEvent*>(event)->position().toPoint(), width()));
    const bool handled = QDialog::event(event);
    if (type == QEvent::Paint && !m_firstPollSent) {
        m_firstPollSent = true;
        ReleaseNetwork();
        PollEngineStatus();
    }
    return handled;
}

bool CVelDlg::eventFilter(QObject* watched, QEvent* event)
{
    // A window manager frames the window before the window is first
    // exposed, and only then are the frame's margins known.
    if (event->type() == QEvent::Expose && watched == windowHandle())
        KeepFrameOnScreen();
    return QDialog::eventFilter(watched, event);
}

void CVelDlg::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_timerId)
        OnTick();
    QDialog::timerEvent(event);
}

void CVelDlg::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // Minimised by the window manager (its own button, a task bar), the
    // window goes to the tray; without a notification area it stays
    // minimised in the task bar, where the user can still find it.
    if (event->type() != QEvent::WindowStateChange)
        return;
    if (!isMinimized()) {
        m_maximised = isMaximized();
        SetCaptionHover(VelTitleStrip::HoverNone);
        update(0, 0, width(), VelTitleStrip::kHeight);
        PlacementChanged();
    } else if (m_tray && m_tray->IsAdded()) {
        hide();
    }
}

void CVelDlg::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    if (width() > 0 && height() > 0)
        LayoutChildren(width(), height());
    PlacementChanged();
}

void CVelDlg::moveEvent(QMoveEvent* event)
{
    QDialog::moveEvent(event);
    PlacementChanged();
}

void CVelDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The platform window exists from the first show on.
    if (QWindow* handle = windowHandle(); handle && !m_frameChecked)
        handle->installEventFilter(this);
}

void CVelDlg::closeEvent(QCloseEvent* event)
{
    if (m_tray)
        m_tray->Remove();
    event->accept();
    // accept() and reject() are empty, so done() is called directly; it hides the window and
    // leaves the loop of exec().
    done(QDialog::Accepted);
}

void CVelDlg::paintEvent(QPaintEvent*)
{
    if (width() <= 0 || height() <= 0)
        return;
    QPainter painter(this);
    painter.fillRect(rect(), KsTheme::Palette().Background);
    VelTitleStrip::State caption = m_caption;
    caption.maximised = isMaximized();
    VelTitleStrip::Paint(painter, width(), caption);
    VelTitleStrip::PaintOutline(painter, size());
}

void CVelDlg::SetCaptionHover(int hover)
{
    if (hover == m_caption.hover)
        return;
    m_caption.hover = hover;
    update(0, 0, 4000, VelTitleStrip::kHeight);
}

void CVelDlg::SetCaptionPressed(int pressed)
{
    if (pressed == m_caption.pressed)
        return;
    m_caption.pressed = pressed;
    update(0, 0, 4000, VelTitleStrip::kHeight);
}

void CVelDlg::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    // The move starts only once the pointer has left the press, so a
    // double click on the strip reaches the window instead of the window
    // manager's move.
    if (m_dragFrom && (event->buttons() & Qt::LeftButton)
        && (point - *m_dragFrom).manhattanLength() >= QApplication::startDragDistance()) {
        m_dragFrom.reset();
        if (QWindow* handle = windowHandle())
            handle->startSystemMove();
    }
    QDialog::mouseMoveEvent(event);
}

void CVelDlg::leaveEvent(QEvent* event)
{
    SetCaptionHover(VelTitleStrip::HoverNone);
    QDialog::leaveEvent(event);
}

void CVelDlg::mousePressEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    if (event->button() != Qt::LeftButton || point.y() >= VelTitleStrip::kHeight) {
        QDialog::mousePressEvent(event);
        return;
    }
    switch (VelTitleStrip::HitTest(point, width())) {
    case VelTitleStrip::HoverClose:
        QTimer::singleShot(0, this, &QWidget::close);
        break;
    case VelTitleStrip::HoverMinimise:
        Minimise();
        break;
    case VelTitleStrip::HoverMaximise:
        // Like a push button it acts when let go over it.
        SetCaptionPressed(VelTitleStrip::HoverMaximise);
        break;
    default:
        m_dragFrom = point;
        break;
    }
}

void CVelDlg::mouseReleaseEvent(QMouseEvent* event)
{
    m_dragFrom.reset();
    const bool over = VelTitleStrip::HitTest(event->position().toPoint(), width()) == VelTitleStrip::HoverMaximise;
    if (event->button() == Qt::LeftButton && m_caption.pressed == VelTitleStrip::HoverMaximise) {
        SetCaptionPressed(VelTitleStrip::HoverNone);
        if (over)
            ToggleMaximised();
        return;
    }
    QDialog::mouseReleaseEvent(event);
}

void CVelDlg::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    if (event->button() == Qt::LeftButton && point.y() < VelTitleStrip::kHeight
        && VelTitleStrip::HitTest(point, width()) == VelTitleStrip::HoverNone) {
        m_dragFrom.reset();
        ToggleMaximised();
        return;
    }
    QDialog::mouseDoubleClickEvent(event);
}
