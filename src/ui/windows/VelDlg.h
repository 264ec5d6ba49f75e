#pragma once

#include <QDialog>
#include <QIcon>
#include <QPoint>
#include <QStringList>
#include <QTimer>

#include <optional>
#include <vector>

#include "ui/platform/CtlColorHandler.h"
#include "ui/windows/VelEngineStatus.h"
#include "ui/windows/VelSectionHost.h"
#include "ui/windows/VelTitleStrip.h"

class CVelHotkeys;
class CVelIndexStrip;
class CVelRelogin;
class CVelSecurityFeed;
class CVelTrayIcon;
class KsCardPanel;
class KsPageBase;
class KsStatusBar;
class KsTopNav;
class QCloseEvent;
class QEventLoop;
class QMouseEvent;
class QPushButton;
class QMoveEvent;
class QPaintEvent;
class QResizeEvent;
class QShowEvent;
class QTimerEvent;
class VelBackgroundQuotes;

// The main window: a title strip drawn in the client area, the navigation
// bar, the left and right side cards, the page area with the six pages and
// the status bar with the index strip. It switches sections, keeps the side
// cards in step, and once a second updates the clock, polls the quote
// engine, ticks the current page and asks for the background quotes. Minimising hides it to the notification area.
//
// Neither Enter nor Escape ends it: only a close request does (close box,
// the strip's close button, the tray menu's 退出).
class CVelDlg : public QDialog, public CtlColorHandler, public VelSectionHost {
    Q_OBJECT
public:
    explicit CVelDlg(QWidget* parent = nullptr);
    ~CVelDlg() override;

    // Makes section index current; an index outside the pages does nothing.
    void SelectSection(int index) override;
    // Rewrites both side cards for the current section.
    void RefreshSideCards();
    // Sends one "/api/status" request in the background, unless the last
    // one is still on its way (then this turn is skipped). Its reply pushes
    // a changed state to the navigation bar, the left card and, when the
    // engine came or went, the status bar.
    void PollEngineStatus();

    int CurrentSection() const override { return m_currentSection; }
    int PageCount() const { return static_cast<int>(m_pages.size()); }
    // The page of section index, built the first time it is shown or asked
    // for; null outside the sections.
    KsPageBase* Page(int index) override;
    KsTopNav* Nav() const { return m_nav; }
    KsCardPanel* LeftCard() const { return m_leftCard; }
    KsCardPanel* RightCard() const { return m_rightCard; }
    KsStatusBar* StatusBar() const { return m_statusBar; }
    CVelIndexStrip* IndexStrip() const { return m_indexStrip; }
    // The codes quoted once a second whatever section is shown; a window
    // names its own there and takes their quotes from its signals.
    VelBackgroundQuotes& BackgroundQuotes() const { return *m_backgroundQuotes; }
    QPushButton* FoldButton() const { return m_fold; }
    const CVelEngineStatus& EngineStatus() const { return m_engine; }
    // The listed securities the search looks in.
    const CVelSecurityFeed& Securities() const { return *m_securities; }
    // The window's keys and the search window (键盘精灵) they open.
    CVelHotkeys& Hotkeys() const { return *m_hotkeys; }
    int CaptionHover() const { return m_caption.hover; }
    int CaptionPressed() const { return m_caption.pressed; }

    CtlColorAnswer OnCtlColor(QWidget* child, CtlColorKind kind) override;

    // The modal run. Unlike QDialog's own it survives the window being
    // hidden to the notification area; it ends with done().
    int exec() override;
    void done(int result) override;
    // Enter and Escape end nothing here.
    void accept() override;
    void reject() override;

    // Shows the window again from hidden or minimised, maximised when it
    // was, and brings it forward.
    void Restore();
    // Maximises a normal window and restores a maximised one, as the
    // strip's maximise button and a double click on the strip do.
    void ToggleMaximised();

    // Shows or folds away both side cards, keeps the choice (SideCards) and
    // gives their room to the page area at once: the window follows the
    // write, as it does one the settings page makes.
    void SetSideCardsShown(bool shown);
    bool SideCardsShown() const { return m_sideCards; }

protected:
    bool event(QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void OnInitDialog();
    // Opens where WindowGeometry left the window when that fits a screen
    // present now, else at the start size.
    void PlaceAtStart();
    // Once the window manager has framed the window: a frame that sticks out
    // of the screen's free area puts the window back to the start size.
    void KeepFrameOnScreen();
    // A move or resize happened; the placement is written once they stop.
    void PlacementChanged();
    void SavePlacement();
    void CreateChildren();
    // Links the page of section index, just built, to the pages it works
    // with: a watchlist row or a holding asks for its history and the 合约
    // section opens on it; an order asked for on the watchlist, on 合约 or
    // on a holding opens 交易; a saved refresh setting reaches the
    // watchlist; 设置's account buttons reach the login again.
    void LinkPage(int index);
    // 交易 shown with its form filled for an order a page asked for.
    void OpenOrder(const QString& code, bool sell, const QString& price);
    void LayoutChildren(int w, int h);
    // The cards shown or hidden and the fold button's arrow, as m_sideCards says.
    // Puts the theme a write of UiTheme chose into effect, when it is
    // another, and redraws the whole window in it.
    void FollowTheme(bool dark);
    void FollowSideCards(bool shown);
    void ShowSideCardsState();
    void OnTick();
    // Lets the network worker held while the window was built go on.
    void ReleaseNetwork();
    // Fills, withdrawals and rejections the counter reported: in the status
    // bar and as the tray icon's message.
    void ShowOrderNotices(const QStringList& notices);
    // Price alerts that fired: as the notices, and the system bell.
    void ShowAlertNotices(const QStringList& notices);
    void ShowEngineStatus(const CVelEngineStatus::Change& change);
    // The strip's minimise button: to the tray when the tray icon is
    // there, else minimised.
    void Minimise();
    void OnTrayNotify(qintptr mouseEvent);
    void SetCaptionHover(int hover);
    void SetCaptionPressed(int pressed);

    KsTopNav* m_nav = nullptr;
    KsCardPanel* m_leftCard = nullptr;
    KsCardPanel* m_rightCard = nullptr;
    KsStatusBar* m_statusBar = nullptr;
    CVelIndexStrip* m_indexStrip = nullptr;
    VelBackgroundQuotes* m_backgroundQuotes = nullptr;
    QPushButton* m_fold = nullptr;
    bool m_sideCards = true;
    std::vector<KsPageBase*> m_pages;
    int m_currentSection = 0;
    CVelTrayIcon* m_tray = nullptr;
    VelTitleStrip::State m_caption;
    // Where a press on the strip, outside its buttons, went down: dragging
    // from there moves the window; null when no such press is held.
    std::optional<QPoint> m_dragFrom;
    bool m_frameChecked = false;
    // Whether the window was maximised before it was minimised to the tray.
    bool m_maximised = false;
    QTimer m_placementTimer;
    CVelEngineStatus m_engine;
    CVelSecurityFeed* m_securities = nullptr;
    CVelHotkeys* m_hotkeys = nullptr;
    CVelRelogin* m_relogin = nullptr;
    QIcon m_icon;
    int m_timerId = 0;
    // The first status poll goes out after the first paint.
    bool m_firstPollSent = false;
    bool m_networkReleased = false;
    QEventLoop* m_loop = nullptr;
};
