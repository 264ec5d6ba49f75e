/*
 * Lays out a fixed-size window from a few pixel constants and fills its panels with sample texts.
 * The constructor stacks two navigation bars, then puts the cards and the page side by side and
 * the status bar beneath. SaveScreenshot can run repeatedly on the same window: it switches the
 * theme, redraws, fakes a hover and grabs the result.
 */
#include "GalleryWindow.h"

#include "GalleryPage.h"

#include "ui/kit/KsTheme.h"

#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>

namespace {

constexpr int kWidth = 1240;
constexpr int kHeight = 760;
constexpr int kNavHeight = 64;
constexpr int kCardWidth = 280;
constexpr int kStatusHeight = 26;

const QStringList kSections{QStringLiteral("行情"), QStringLiteral("交易"), QStringLiteral("持仓"),
                            QStringLiteral("合约"), QStringLiteral("复盘"), QStringLiteral("设置")};

// One flag drives both the engine status and the selected section, 0 or 3, so the two bars differ
// in each.
void SetUpNav(KsTopNav& nav, QWidget* parent, int top, bool connected)
{
    nav.Create(parent, QRect(0, top, kWidth, kNavHeight), 1000);
    nav.SetTitle(QStringLiteral("VelmoraStockAgent"),
                 QStringLiteral("Velmora股票交易终端 · KestrinVelmora股票量化交易系统"));
    nav.SetItems(kSections);
    nav.SetSelected(connected ? 0 : 3);
    nav.SetEngineStatus(connected, connected ? QStringLiteral("行情引擎已连接 · 订阅 12")
                                             : QStringLiteral("行情引擎未连接"));
}

}

GalleryWindow::GalleryWindow()
{
    setWindowTitle(QStringLiteral("Velmora 控件库"));
    setFixedSize(kWidth, kHeight);

    SetUpNav(m_navConnected, this, 0, true);
    SetUpNav(m_navDisconnected, this, kNavHeight, false);

    const int bodyTop = 2 * kNavHeight;
    // 760 - 128 - 26 leaves 606 pixels for the body; the page beside the 280 wide cards gets 960
    // across.
    const int bodyHeight = kHeight - bodyTop - kStatusHeight;
    m_cards.Create(this, QRect(0, bodyTop, kCardWidth, bodyHeight), 1001);
    const KsCardSection sections[] = {
        {QStringLiteral("行情"), QStringLiteral("输入股票代码后点“查询”，或“加自选”把它放进自选列表；自动刷新每秒更新一次。"), 2},
        {QStringLiteral("账户与引擎"), QStringLiteral("账号：离线体验（未登录柜台）\n行情引擎未连接"), 1},
        {QStringLiteral("无提示的卡片"), QString(), 1},
    };
    // The count has to match the array above.
    m_cards.SetSections(sections, 3);
    m_cards.SetFooter(QStringLiteral("VelmoraStockAgent V1.0.0"));

    m_page = new GalleryPage(this);
    m_page->setGeometry(kCardWidth, bodyTop, kWidth - kCardWidth, bodyHeight);
    m_page->show();

    m_status.Create(this, QRect(0, kHeight - kStatusHeight, kWidth, kStatusHeight), 1003);
    m_status.SetMessage(QStringLiteral("当前板块：行情 —— 这条消息很长时会在右侧时钟之前以省略号截断，时钟本身从不截断"));
    m_status.SetRightText(QStringLiteral("2026-12-20 09:30:00"));
}

bool GalleryWindow::SaveScreenshot(bool dark, const QString& path)
{
    KsTheme::SetDark(dark);
    KsTheme::RedrawTree(this);
    // The bar hit-tests against its last paint, which the redraw has just
    // made: now the pointer can stand on an item.
    const QPointF item = m_navConnected.ItemRect(1).center();
    // Item 1 is not the selected one, which is 0 on this bar, so the hover falls on an unselected
    // item.
    QMouseEvent move(QEvent::MouseMove, item, m_navConnected.mapToGlobal(item), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(&m_navConnected, &move);
    return grab().toImage().save(path, "PNG");
}
