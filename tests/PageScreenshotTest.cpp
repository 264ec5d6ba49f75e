// Shoots the main window on each of its six sections, in both themes, with
// real data: a velmora-sim, a counter login and orders placed through it.
// The pictures go to VELMORA_SCREENSHOT_DIR for the documentation.
#include "api/CounterApi.h"
#include "api/EngineApi.h"
#include "EndToEndWait.h"
#include "EndToEndWait.h"
#include "platform/TokenVault.h"
#include "session/ConfigStore.h"
#include "session/IniKeys.h"
#include "session/SessionRecord.h"
#include "support/SimProcess.h"
#include "support/TempDir.h"
#include "ui/kit/KsChart.h"
#include "ui/kit/KsGridCtrl.h"
#include "ui/kit/KsPageBase.h"
#include "ui/kit/KsRiseFall.h"
#include "ui/kit/KsStatusBar.h"
#include "ui/kit/KsTheme.h"
#include "ui/pages/VelCancelConfirm.h"
#include "ui/pages/VelChangeColors.h"
#include "ui/pages/VelContractPage.h"
#include "ui/pages/VelCounterTablePage.h"
#include "ui/pages/VelDepthPanel.h"
#include "ui/pages/VelSecurityPanel.h"
#include "ui/pages/VelTicksList.h"
#include "ui/requests/VelInputBlock.h"
#include "ui/res/ResourceIds.h"
#include "ui/windows/VelDlg.h"
#include "ui/windows/VelIndexStrip.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace IniKeys;

namespace {

// Indexed by the number that SelectSection and Page take, so the order must match the window's
// pages; otherwise a picture is saved under another section's name.
constexpr const char* kSectionNames[] = {"quote", "trade", "position", "contract", "review", "settings"};

// The parameter is true for the dark theme and false for the light one. SetUp prepares the
// simulator, settings, login and two orders; the test body then builds the window and walks
// through it, with the helpers below reaching controls by section and id.
class PageScreenshots : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        // Both singletons are pointed into the temporary directory before anything is written,
        // which keeps the settings and the key of whoever runs the test out of it.
        ConfigStore::Instance().SetPath(m_dir.File("VelmoraStockAgent.ini"));
        TokenVault::Instance().SetKeyPath(m_dir.File("key/token.key"));
        // The simulator has to be running before its addresses are read below. A failed assertion
        // in SetUp also keeps the test body from running.
        ASSERT_TRUE(m_sim.Start()) << m_sim.LastError();

        ConfigStore& config = ConfigStore::Instance();
        config.SetString(kApiBase, m_sim.CounterBase());
        config.SetString(kEngineHost, "127.0.0.1");
        config.SetInt(kQuotePort, m_sim.EnginePort());
        config.SetString(kUiTheme, GetParam() ? "dark" : "light");

        SessionRecord& session = SessionRecord::Instance();
        // The login needs the counter's address, and the orders need the account and token taken
        // from its reply, so these steps cannot change places.
        session.SetApiBase(m_sim.CounterBase());
        session.SetEngineAddress("127.0.0.1", m_sim.EnginePort());
        const CounterApi::CounterReply login = CounterApi::Login(session, m_sim.DemoUser(), m_sim.DemoPassword());
        ASSERT_EQ(login.kind, CounterApi::CounterReply::Accepted) << login.message;
        session.Account = m_sim.DemoUser();
        session.Token = CounterApi::ReadToken(login.body);

        // A market buy that fills and a bid at the lower limit that rests,
        // so the positions and the order history both have rows.
        const auto filled = CounterApi::PlaceOrder(session, {"sz300905", false, true, 0, 500});
        ASSERT_EQ(filled.kind, CounterApi::CounterReply::Accepted) << filled.message;
        // The resting bid is priced from the previous close, which has to be asked of the engine
        // first.
        const EngineApi::EngineReply quotes = EngineApi::RequestQuotes(session, {"sh688981"});
        ASSERT_EQ(quotes.kind, EngineApi::EngineReply::Answered) << quotes.error;
        std::vector<EngineApi::QuoteItem> items;
        // The emptiness check comes last because reading fills the list, and it guards items[0] on
        // the next line.
        ASSERT_TRUE(EngineApi::ReadQuoteItems(quotes.body, items) && !items.empty()) << quotes.body;
        // A tenth below the previous close, rounded to the cent: 50.37 x 90 = 4533.3, rounded to
        // 4533, gives 45.33.
        const double floor = std::round(items[0].pre_close * 90) / 100;
        // The code is on STAR, where 200 shares is the least a purchase can have.
        const auto resting = CounterApi::PlaceOrder(session, {"sh688981", false, false, floor, 200});
        ASSERT_EQ(resting.kind, CounterApi::CounterReply::Accepted) << resting.message;

        // Set before the window exists, so that its widgets are created under the theme being
        // shot.
        KsTheme::SetDark(GetParam());
        // As the start-up does: 涨跌颜色 saved on 设置 takes effect at once.
        VelChangeColors::FollowIni();
        // mkpath also succeeds when the directory is already there, as it is for the second theme.
        ASSERT_TRUE(QDir().mkpath(QStringLiteral(VELMORA_SCREENSHOT_DIR)));
    }

    // page-<section>[-<view>]-<theme>.png; a dialog open over the window
    // is drawn in its middle, where it shows.
    void Shoot(int section, const char* view = nullptr, QWidget* dialog = nullptr)
    {
        // Pending layout, paint and queued updates are handled first; otherwise the picture could
        // show the state before the last click.
        QApplication::processEvents();
        QString name = QString::fromUtf8(kSectionNames[section]);
        if (view)
            name += u'-' + QString::fromUtf8(view);
        // Section 3 with the view "minute" in the dark theme gives page-contract-minute-dark.png.
        const QString path = QStringLiteral(VELMORA_SCREENSHOT_DIR "/page-%1-%2.png")
                                 .arg(name, GetParam() ? QStringLiteral("dark") : QStringLiteral("light"));
        // Grabbing renders the window and its child widgets, but not a separate top-level dialog,
        // which is why that is grabbed and painted on afterwards.
        QImage shot = m_dlg->grab().toImage();
        EXPECT_EQ(shot.size(), QSize(1240, 760));
        // A 400 x 200 dialog lands at (420, 280) in the 1240 x 760 picture. The painter lives in
        // this block so that it has finished with the image before the save.
        if (dialog) {
            const QPixmap box = dialog->grab();
            QPainter painter(&shot);
            painter.drawPixmap((shot.width() - box.width()) / 2, (shot.height() - box.height()) / 2, box);
        }
        EXPECT_TRUE(shot.save(path)) << path.toStdString();
    }

    // Waits for the counter page of section to have its answer.
    bool Answered(int section) const
    {
        // A page that is missing or of another class casts to null, and the answer is then false
        // without waiting.
        const auto* page = qobject_cast<const VelCounterTablePage*>(m_dlg->Page(section));
        return page && WaitUntil([page] { return !page->Busy(); });
    }

    // Real key presses replace the old text, so the field reports an edit by the user; setText
    // would not emit textEdited.
    static void Type(QLineEdit* field, const QString& text)
    {
        field->setFocus();
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, text);
    }

    // Gives null when the page or the control is missing. Callers that go on to use the control's
    // state should assert on it first.
    template <class T = QWidget>
    T* Control(int section, int id) const
    {
        KsPageBase* page = m_dlg->Page(section);
        return page ? page->template Item<T>(id) : nullptr;
    }

    // Returns -1 when there is no grid, which keeps a missing grid apart from an empty one and
    // fails the row count checks.
    int GridRows(int section, int id) const
    {
        const KsGridCtrl* grid = KsGridCtrl::FromWindow(Control(section, id));
        return grid ? grid->RowCount() : -1;
    }

    // Members are destroyed in reverse order: the window goes first, while the simulator it talks
    // to and the directory holding its INI still exist.
    TempDir m_dir;
    SimProcess m_sim{VELMORA_SIM_PATH};
    std::unique_ptr<CVelDlg> m_dlg;
};

// The steps build on one another. The order entered in section 1 adds rows to sections 2 and 4,
// the resting bid from SetUp is the one offered for withdrawal, and the colour scheme saved in
// section 5 is used by the pictures after it.
TEST_P(PageScreenshots, EverySectionWithSimulatorData)
{
    m_dlg = std::make_unique<CVelDlg>();
    m_dlg->show();
    ASSERT_EQ(m_dlg->PageCount(), 6);

    m_dlg->SelectSection(0);
    EXPECT_GE(GridRows(0, IDC_QUOTE_GRID), 3);
    Shoot(0);

    // One more order, through the order entry page itself: 市价 100 shares.
    m_dlg->SelectSection(1);
    auto* code = Control<QLineEdit>(1, IDC_TRADE_CODE);
    auto* priceType = Control<QComboBox>(1, IDC_TRADE_PRICE_TYPE);
    auto* qty = Control<QLineEdit>(1, IDC_TRADE_QTY);
    ASSERT_TRUE(code && priceType && qty);
    Type(code, QStringLiteral("sh600000"));
    priceType->setFocus();
    // One press moves the choice one entry on from the list's first.
    QTest::keyClick(priceType, Qt::Key_Down);
    Type(qty, QStringLiteral("100"));
    QTest::mouseClick(Control<QPushButton>(1, IDC_TRADE_SUBMIT), Qt::LeftButton);
    // The reply arrives through the event loop, so the label is polled until it reports
    // acceptance.
    EXPECT_TRUE(WaitUntil([this] {
        return Control<QLabel>(1, IDC_TRADE_RESULT)->text().startsWith(QStringLiteral("委托已受理"));
    }));
    // The book beside the form, and the money the account has for the order.
    EXPECT_TRUE(WaitUntil([this] {
        // The book and the capacity line are both awaited, as either could still be a placeholder
        // when the order is accepted.
        const VelDepthView& depth = Control<VelDepthPanel>(1, IDC_TRADE_DEPTH)->View();
        return depth.prices[4] != QStringLiteral("--") && depth.capacityLine.startsWith(QStringLiteral("可买 "));
    }));
    Shoot(1);

    m_dlg->SelectSection(2);
    ASSERT_TRUE(Answered(2));
    // One row for sz300905 bought in SetUp and one for sh600000 bought just above; the resting bid
    // adds none.
    EXPECT_GE(GridRows(2, IDC_POSITION_GRID), 2);
    Shoot(2);

    // The daily chart with the crosshair on a bar two thirds across, then
    // the intraday chart with it at 11:00.
    m_dlg->SelectSection(3);
    auto* history = m_dlg->Page(3);
    QTest::mouseClick(Control<QPushButton>(3, IDC_CONTRACT_QUERY), Qt::LeftButton);
    // The page is blocked for input while its query runs, so the end of the block marks the moment
    // when the text and chart can be checked.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !VelInputBlock::IsBlocked(history); }));
    EXPECT_TRUE(Control<QPlainTextEdit>(3, IDC_CONTRACT_OUTPUT)->toPlainText().startsWith(QString::fromUtf8("时间")));
    auto* chart = Control<KsChart>(3, IDC_CONTRACT_CHART);
    ASSERT_TRUE(chart && chart->isVisible());
    EXPECT_EQ(chart->Series().Size(), 139);
    // Read after the query, since the crosshair position is worked out from the pane as it is now
    // laid out. A pane 900 wide puts the mouse 600 from its left edge.
    const QRect pane = chart->Geometry().PricePane();
    QTest::mouseMove(chart, QPoint(pane.left() + pane.width() * 2 / 3, pane.top() + pane.height() / 3));
    Shoot(3);

    auto* period = Control<QComboBox>(3, IDC_CONTRACT_PERIOD);
    // Entry 6 is the intraday period, which the check of the series kind below confirms.
    period->setCurrentIndex(6);
    QTest::mouseClick(Control<QPushButton>(3, IDC_CONTRACT_QUERY), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !VelInputBlock::IsBlocked(history); }));
    ASSERT_EQ(chart->Series().GetKind(), KsChartSeries::Kind::Intraday);
    EXPECT_GT(chart->Series().Size(), 0);
    // The geometry is fetched again because the intraday series has its own slot width. Counting
    // 90 one-minute slots from the 9:30 opening leads to 11:00.
    const KsChartGeometry minutes = chart->Geometry();
    QTest::mouseMove(chart, QPoint(static_cast<int>(minutes.PricePane().left() + 90 * minutes.SlotWidth()),
                                   minutes.PricePane().center().y()));
    Shoot(3, "minute");
    // Back to the first period, so that the query near the end of the test draws the daily chart
    // again.
    period->setCurrentIndex(0);

    m_dlg->SelectSection(4);
    ASSERT_TRUE(Answered(4));
    // The two orders from SetUp and the one entered on the page.
    EXPECT_GE(GridRows(4, IDC_REVIEW_GRID), 3);
    Shoot(4);

    // The question before the resting bid is withdrawn, answered 取消.
    KsGridCtrl* orders = KsGridCtrl::FromWindow(Control(4, IDC_REVIEW_GRID));
    // The bid is looked up by its status text in column 7 instead of by a fixed row, so the test
    // does not depend on how the history is sorted. It stays -1 if no order rests.
    int resting = -1;
    for (int row = 0; row < orders->RowCount(); ++row) {
        if (orders->CellText(row, 7) == QString::fromUtf8("已报"))
            resting = row;
    }
    ASSERT_GE(resting, 0);
    // The row has to be selected before the button is pressed. The click goes to the viewport, the
    // widget of an item view that receives mouse events.
    QTest::mouseClick(orders->View()->viewport(), Qt::LeftButton, {}, orders->RowRect(resting).center());
    QTest::mouseClick(Control<QPushButton>(4, IDC_REVIEW_CANCEL), Qt::LeftButton);
    // The click returns while the question is still open, which lets the test find it, shoot it
    // and answer it in turn.
    auto* confirm = m_dlg->Page(4)->findChild<VelCancelConfirm*>();
    ASSERT_NE(confirm, nullptr);
    Shoot(4, "cancel", confirm);
    QTest::mouseClick(confirm->KeepButton(), Qt::LeftButton);

    m_dlg->SelectSection(5);
    Shoot(5);

    // The watchlist again with 红涨绿跌 chosen and saved on 设置.
    auto* colours = Control<QComboBox>(5, IDC_SETTINGS_CHANGE_COLORS);
    ASSERT_NE(colours, nullptr);
    // Entry 1 is the scheme with red for rising, as checked below through CurrentScheme. Choosing
    // it is not enough here: the save button is what applies it.
    colours->setCurrentIndex(1);
    QTest::mouseClick(Control<QPushButton>(5, IDC_SETTINGS_SAVE), Qt::LeftButton);
    m_dlg->SelectSection(0);
    const KsGridCtrl* quotes = KsGridCtrl::FromWindow(Control(0, IDC_QUOTE_GRID));
    ASSERT_NE(quotes, nullptr);
    // A day's high and low cannot both equal the previous close once the
    // price has moved, so some cell is coloured.
    int marked = 0;
    // Each comparison adds 1 when the cell has a trend other than flat, so marked ends as the
    // number of coloured cells.
    for (int row = 0; row < quotes->RowCount(); ++row)
        for (int column = 0; column < quotes->ColumnCount(); ++column)
            marked += quotes->CellTrend(row, column) != KsRiseFall::Trend::Flat;
    EXPECT_GT(marked, 0);
    EXPECT_EQ(KsRiseFall::CurrentScheme(), KsRiseFall::Scheme::RedRising);
    Shoot(0, "colours");

    // The status bar from the index strip to the clock, in the same colours.
    const CVelIndexStrip* strip = m_dlg->IndexStrip();
    // Index levels arrive after the window is shown; the picture waits until no slot holds the
    // placeholder.
    EXPECT_TRUE(WaitUntil([strip] {
        const auto& entries = strip->View().entries;
        return std::none_of(entries.begin(), entries.end(),
                            [](const VelIndexStripView::Slot& s) { return s.level == QStringLiteral("--"); });
    }));
    KsStatusBar* bar = m_dlg->StatusBar();
    EXPECT_TRUE(WaitUntil([bar] { return !bar->RightText().isEmpty(); }));
    QApplication::processEvents();
    // Leaves a margin of 12 pixels before the strip: with the strip at 612, the crop starts at 600
    // and runs to the bar's right end.
    const int left = strip->geometry().left() - 12;
    const QString path = QStringLiteral(VELMORA_SCREENSHOT_DIR "/index-strip-%1.png")
                             .arg(GetParam() ? QStringLiteral("dark") : QStringLiteral("light"));
    EXPECT_TRUE(bar->grab(QRect(left, 0, bar->width() - left, bar->height())).save(path)) << path.toStdString();

    // The security view in the same colours: sh600000's daily chart with
    // its quote, book and trades beside it.
    m_dlg->SelectSection(3);
    QTest::mouseClick(Control<QPushButton>(3, IDC_CONTRACT_QUERY), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !VelInputBlock::IsBlocked(history); }));
    const auto* panel = static_cast<CVelContractPage*>(m_dlg->Page(3))->Panel();
    // The code, last price, book and trades are each checked because one can be filled while
    // another is still empty. A timeout is recorded as a failure, but the picture is still taken.
    EXPECT_TRUE(WaitUntil([panel] {
        return panel->Code() == QStringLiteral("sh600000") && panel->Summary().last != QStringLiteral("--")
            && panel->Book()->View().prices[4] != QStringLiteral("--") && !panel->Trades()->View().rows.empty();
    }));
    Shoot(3, "view");
    // The scheme is kept outside the window, so the first entry is saved again to keep red rising
    // from carrying over to a later test in the same process.
    colours->setCurrentIndex(0);
    QTest::mouseClick(Control<QPushButton>(5, IDC_SETTINGS_SAVE), Qt::LeftButton);
}

// Each theme gets a fresh fixture, with its own simulator, directory and orders; the generator
// names the runs Dark and Light instead of 0 and 1.
INSTANTIATE_TEST_SUITE_P(Themes, PageScreenshots, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Dark" : "Light"; });

} // namespace
