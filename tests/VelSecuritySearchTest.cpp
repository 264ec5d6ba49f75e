// 键盘精灵 and the main window's keys: the search window on its own, then in
// the main window against the real velmora-sim.
#include "EndToEndWait.h"
#include "ui/kit/KsGridCtrl.h"
#include "ui/res/ResourceIds.h"
#include "VelWindowsTestEnv.h"
#include "session/IniKeys.h"
#include "support/SimProcess.h"
#include "ui/kit/KsTopNav.h"
#include "ui/pages/VelContractPage.h"
#include "ui/pages/VelSecurityPanel.h"
#include "ui/pages/VelTicksList.h"
#include "ui/pages/VelQuoteLine.h"
#include "ui/pages/VelTradePage.h"
#include "ui/requests/VelInputBlock.h"
#include "ui/windows/VelDlg.h"
#include "ui/windows/VelHotkeys.h"
#include "ui/windows/VelKeyTable.h"
#include "ui/windows/VelKeyTableDlg.h"
#include "ui/windows/VelSecurityFeed.h"
#include "ui/windows/VelSecuritySearch.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

QString U(const char* text)
{
    return QString::fromUtf8(text);
}

// Each row is code, name, pinyin initials and kind, and the tests below count on both contents and
// order. "p" finds two rows by initials, "6" three by code and "银行" three by name, with sh600000
// first for "银行". Adding or moving a row changes those counts and the positions they check.
SecurityDirectory Banks()
{
    SecurityDirectory directory;
    directory.Assign({{"sh600000", "浦发银行", "PFYH", "stock"},
                      {"sh600036", "招商银行", "ZSYH", "stock"},
                      {"sz000001", "平安银行", "PAYH", "stock"},
                      {"sh600900", "长江电力", "CJDL", "stock"}});
    return directory;
}

// An empty match list gives a null string, so a comparison with a code fails as a normal
// expectation instead of reading element 0 of an empty list.
QString FirstCode(const CVelSecuritySearch& search)
{
    return search.Matches().empty() ? QString() : QString::fromStdString(search.Matches()[0].code);
}

TEST(SecuritySearch, MatchesAsTypedMovesAndHandsOnTheSelection)
{
    // Directory and main window are declared before the search and so are destroyed after it; the
    // search can't outlive what it was given.
    const SecurityDirectory directory = Banks();
    QWidget main;
    main.resize(800, 600);
    main.show();
    CVelSecuritySearch search(directory, &main);
    QSignalSpy charts(&search, &CVelSecuritySearch::ChartRequested);
    QSignalSpy watches(&search, &CVelSecuritySearch::WatchRequested);
    QSignalSpy orders(&search, &CVelSecuritySearch::OrderRequested);

    search.Open(QStringLiteral("p"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&search));
    EXPECT_EQ(search.Field()->text(), QStringLiteral("p"));
    EXPECT_EQ(search.Matches().size(), 2u); // PAYH, PFYH
    // Typed after the "p" that Open put in, so the field reads "pfyh". This also shows that Open
    // leaves the cursor behind the text and that lower case finds PFYH.
    QTest::keyClicks(search.Field(), QStringLiteral("fyh"));
    EXPECT_EQ(FirstCode(search), QStringLiteral("sh600000"));
    // At the bottom right of the main window, clear of its status bar.
    const QRect inMain = main.geometry();
    // Both rectangles are in screen coordinates, and right() is the last pixel inside. With the
    // main window at 0,0 its right is 799 and its bottom 599, so the search must end between 789
    // and 799 across and between 559 and 573 down.
    EXPECT_LE(search.geometry().right(), inMain.right());
    EXPECT_GE(search.geometry().right(), inMain.right() - 10);
    EXPECT_LE(search.geometry().bottom(), inMain.bottom() - 26);
    EXPECT_GE(search.geometry().bottom(), inMain.bottom() - 40);

    // ↑/↓ within the list; Enter hands the selected code on and closes.
    search.Field()->setText(QStringLiteral("6"));
    ASSERT_EQ(search.Matches().size(), 3u);
    // Starting on row 0 of three, the selection goes 1, 2, stays at 2 on the third Down, and Up
    // brings it to 1. A list that went round would pass through 0 and end on 2.
    for (Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Up})
        QTest::keyClick(search.Field(), key);
    EXPECT_EQ(search.Selected(), 1);
    QTest::keyClick(search.Field(), Qt::Key_Return);
    EXPECT_FALSE(search.isVisible());
    ASSERT_EQ(charts.count(), 1);
    // Row 1 of the matches for "6": sh600000, sh600036, sh600900. Taking the second row shows that
    // Enter follows the selection and not just the first match.
    EXPECT_EQ(charts[0][0].toString(), QStringLiteral("sh600036"));

    // One row for each remaining way to choose: the key pressed, the signal it must raise and, for
    // an order, the side. For the watch row the side is not looked at.
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QSignalSpy* spy;
        bool sell;
    } choices[] = {{Qt::Key_Return, Qt::ControlModifier, &watches, false},
                   {Qt::Key_F12, Qt::NoModifier, &orders, false},
                   {Qt::Key_F12, Qt::ShiftModifier, &orders, true}};
    for (const auto& c : choices) {
        search.Open(QStringLiteral("cjdl"));
        // The two order rows share one spy, so its count is taken before each key: F12 moves it
        // from 0 to 1, Shift+F12 from 1 to 2.
        const int before = c.spy->count();
        QTest::keyClick(search.Field(), c.key, c.modifiers);
        EXPECT_FALSE(search.isVisible());
        ASSERT_EQ(c.spy->count(), before + 1);
        EXPECT_EQ(c.spy->last()[0].toString(), QStringLiteral("sh600900"));
        // Only the order signal's second argument, the side, is checked; the watch signal is read
        // for its code alone.
        if (c.spy == &orders) {
            EXPECT_EQ(c.spy->last()[1].toBool(), c.sell);
        }
    }
    // Still the one chart from plain Enter: Ctrl+Enter must not count as Enter too, nor may F12
    // open a chart.
    EXPECT_EQ(charts.count(), 1);

    // A code not listed is offered as typed; Escape closes without a choice.
    search.Open(QStringLiteral("600123"));
    EXPECT_EQ(FirstCode(search), QStringLiteral("600123"));
    QTest::keyClick(search.Field(), Qt::Key_Escape);
    EXPECT_FALSE(search.isVisible());
    // One chart, one watch and two orders came before; Escape adds nothing to any of them.
    EXPECT_EQ(charts.count() + watches.count() + orders.count(), 4);
}

TEST(SecuritySearch, TakesTextComposedByAnInputMethod)
{
    const SecurityDirectory directory = Banks();
    QWidget main;
    main.show();
    CVelSecuritySearch search(directory, &main);
    search.Open(QString());
    EXPECT_TRUE(search.Matches().empty());
    // Pinyin being composed shows in the field but is not text yet.
    QInputMethodEvent composing(QStringLiteral("yinhang"), {});
    // sendEvent delivers at once, so the matches can be checked on the next line without running
    // the event loop.
    QCoreApplication::sendEvent(search.Field(), &composing);
    EXPECT_TRUE(search.Matches().empty());
    QInputMethodEvent commit;
    commit.setCommitString(U("银行"));
    QCoreApplication::sendEvent(search.Field(), &commit);
    EXPECT_EQ(search.Field()->text(), U("银行"));
    // The three names that contain 银行; 长江电力 is left out. The committed text is searched by name,
    // where the keys typed in the test above went by pinyin and code.
    ASSERT_EQ(search.Matches().size(), 3u);
    EXPECT_EQ(FirstCode(search), QStringLiteral("sh600000"));
}

// Runs the real main window against a simulator process of its own. A fatal failure in SetUp keeps
// the test body from running, so the tests may take it that the window is shown and the full list
// of securities is loaded.
class MainWindowKeys : public VelWindowsTest {
protected:
    void SetUp() override
    {
        VelWindowsTest::SetUp();
        // Cache directory and engine address are set before the window is made, since the window
        // starts reading its list and polling from then on. With a cache in the test's own
        // directory, the list can't come from the user's.
        setenv("XDG_CACHE_HOME", m_dir.File("cache").c_str(), 1);
        ASSERT_TRUE(sim.Start()) << sim.LastError();
        SessionRecord::Instance().SetEngineAddress("127.0.0.1", sim.EnginePort());
        dlg = std::make_unique<CVelDlg>();
        dlg->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg.get()));
        // The list arrives once the engine has answered the first poll.
        ASSERT_TRUE(WaitUntil([&] { return dlg->Securities().Directory().Size() > 5000; }));
    }

    // Declared before the window and so destroyed after it: the engine keeps answering until the
    // window is gone.
    SimProcess sim{VELMORA_SIM_PATH};
    std::unique_ptr<CVelDlg> dlg;
};

TEST_F(MainWindowKeys, TypingOutsideAFieldOpensTheSearchAndItsChoicesReachThePages)
{
    dlg->Nav()->setFocus();
    QTest::keyClick(dlg->Nav(), Qt::Key_P);
    CVelSecuritySearch* search = dlg->Hotkeys().Search();
    ASSERT_NE(search, nullptr);
    EXPECT_TRUE(search->isVisible());
    EXPECT_EQ(search->Field()->text(), QStringLiteral("p"));
    QTest::keyClicks(search->Field(), QStringLiteral("fyh"));
    ASSERT_EQ(FirstCode(*search), QStringLiteral("sh600000"));
    // The README's picture: the search over the main window where it opened.
    QImage shot = dlg->grab().toImage();
    // Both positions are in screen coordinates, so their difference is where the search lies
    // within the main window's picture. The grab holds the main window alone, which is why the
    // search is drawn in by hand.
    const QPoint at = search->geometry().topLeft() - dlg->geometry().topLeft();
    ASSERT_TRUE(shot.rect().contains(QRect(at, search->size())));
    // The painter is a temporary that ends with this statement, so painting on the image is
    // finished before it is saved.
    QPainter(&shot).drawPixmap(at, search->grab());
    QDir().mkpath(VELMORA_SCREENSHOT_DIR);
    ASSERT_TRUE(shot.save(QDir(VELMORA_SCREENSHOT_DIR).filePath(QStringLiteral("search-dark.png"))));
    QTest::keyClick(search->Field(), Qt::Key_Return);
    EXPECT_EQ(dlg->CurrentSection(), 3);
    auto* contract = static_cast<CVelContractPage*>(dlg->Page(3));
    EXPECT_EQ(contract->Item<QLineEdit>(IDC_CONTRACT_CODE)->text(), QStringLiteral("sh600000"));

    // F12 and Shift+F12 from the search open 交易 on the side asked for.
    auto* trade = static_cast<CVelTradePage*>(dlg->Page(1));
    // Buy first, then sell, so the second round has to move the side from 0 to 1 and not merely
    // find it there.
    for (bool sell : {false, true}) {
        // A page busy with its query takes no keys; then any control does.
        ASSERT_TRUE(WaitUntil([&] { return !VelInputBlock::IsBlocked(contract); }));
        auto* period = contract->Item<QComboBox>(IDC_CONTRACT_PERIOD);
        period->setFocus();
        // The period list takes no text, so the C opens the search, and with "jdl" typed there the
        // field reads "cjdl", which finds sh600900.
        QTest::keyClick(period, Qt::Key_C);
        QTest::keyClicks(search->Field(), QStringLiteral("jdl"));
        QTest::keyClick(search->Field(), Qt::Key_F12, sell ? Qt::ShiftModifier : Qt::NoModifier);
        EXPECT_EQ(dlg->CurrentSection(), 1);
        EXPECT_EQ(trade->Item<QLineEdit>(IDC_TRADE_CODE)->text(), QStringLiteral("sh600900"));
        EXPECT_EQ(trade->Item<QComboBox>(IDC_TRADE_SIDE)->currentIndex(), sell ? 1 : 0);
        // The keys go on in 委托数量; the limit is the last price once the
        // book is in.
        EXPECT_EQ(dlg->focusWidget(), trade->Item(IDC_TRADE_QTY));
        auto* price = trade->Item<QLineEdit>(IDC_TRADE_PRICE);
        // Waits for a price with a non-zero first digit and two decimals: "27.35" passes, while an
        // empty field or "0.00" keeps it waiting. On a timeout the text found is printed.
        EXPECT_TRUE(WaitUntil([&] {
            return QRegularExpression(QStringLiteral("^[1-9]\\d*\\.\\d\\d$")).match(price->text()).hasMatch();
        })) << price->text().toStdString();
        EXPECT_EQ(trade->Item<VelQuoteLine>(IDC_TRADE_QUOTE)->Name(), QStringLiteral("长江电力"));
        // Back to 合约, so that the next round again starts from its period list.
        dlg->SelectSection(3);
    }

    // Ctrl+Enter watches it.
    dlg->Nav()->setFocus();
    QTest::keyClick(dlg->Nav(), Qt::Key_6);
    QTest::keyClicks(search->Field(), QStringLiteral("00036"));
    QTest::keyClick(search->Field(), Qt::Key_Return, Qt::ControlModifier);
    // The setting is a list of codes, so the new one is looked for within it. It is read straight
    // after the key, without waiting, so the watchlist must be saved by the time the key has been
    // handled.
    EXPECT_NE(Ini(IniKeys::kSessionSection, IniKeys::kWatchCodes.name).find("sh600036"), std::string::npos);

    // In a field that takes text the letters stay there.
    QLineEdit* code = trade->Item<QLineEdit>(IDC_TRADE_CODE);
    dlg->SelectSection(1);
    code->setFocus();
    code->clear();
    // Letters and a digit, as both open the search from other controls.
    QTest::keyClicks(code, QStringLiteral("pf6"));
    EXPECT_EQ(code->text(), QStringLiteral("pf6"));
    EXPECT_FALSE(search->isVisible());

    // The search closes when the main window takes the focus back.
    dlg->Nav()->setFocus();
    QTest::keyClick(dlg->Nav(), Qt::Key_6);
    ASSERT_TRUE(search->isVisible());
    // Activation goes through the window system and may come later, hence the wait for the search
    // to close.
    dlg->activateWindow();
    EXPECT_TRUE(WaitUntil([&] { return !search->isVisible(); }));
    EXPECT_TRUE(dlg->isVisible());
}

TEST_F(MainWindowKeys, SectionKeysWorkFromAnyControl)
{
    QLineEdit* code = dlg->Page(0)->Item<QLineEdit>(IDC_QUOTE_CODE);
    code->setFocus();
    // The digit keys have consecutive values, so i = 0 sends Ctrl+1 for section 0 and i = 5 sends
    // Ctrl+6 for section 5. Each key goes to whatever control has the focus after the last switch.
    for (int i = 0; i < 6; ++i) {
        QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(Qt::Key_1 + i), Qt::ControlModifier);
        EXPECT_EQ(dlg->CurrentSection(), i);
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
    EXPECT_EQ(dlg->CurrentSection(), 0);
    auto* contract = static_cast<CVelContractPage*>(dlg->Page(3));
    const std::pair<Qt::Key, const char*> indices[] = {{Qt::Key_F3, "sh000001"}, {Qt::Key_F4, "sz399001"}};
    for (const auto& [key, index] : indices) {
        QTest::keyClick(code, key);
        EXPECT_EQ(dlg->CurrentSection(), 3);
        EXPECT_EQ(contract->Item<QLineEdit>(IDC_CONTRACT_CODE)->text(), QString::fromLatin1(index));
        // Leaves 合约 again, otherwise the section check for the second key would hold from the
        // first.
        dlg->SelectSection(0);
    }
}

TEST_F(MainWindowKeys, OrderChartAndWatchlistKeysTakeTheCodeShown)
{
    WriteIni("[VelmoraStockAgent]\nWatchCodes=sh600000,sz000001,sh600900\n");
    // The window made in SetUp goes first; assigning the new one directly would build it while the
    // old one was still alive. The new window is the one that starts with the watchlist just
    // written.
    dlg.reset();
    dlg = std::make_unique<CVelDlg>();
    dlg->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg.get()));
    auto* contract = static_cast<CVelContractPage*>(dlg->Page(3));
    auto* trade = static_cast<CVelTradePage*>(dlg->Page(1));
    QLineEdit* tradeCode = trade->Item<QLineEdit>(IDC_TRADE_CODE);
    QComboBox* period = contract->Item<QComboBox>(IDC_CONTRACT_PERIOD);
    // A page busy with its query ignores input, so each step waits for this before the next key is
    // sent.
    const auto idle = [&] { return WaitUntil([&] { return !VelInputBlock::IsBlocked(contract); }); };

    // PageDown and PageUp step through the watchlist on 合约, going round.
    dlg->Hotkeys().OpenChart(QStringLiteral("sz000001"));
    ASSERT_TRUE(idle());
    // From sz000001, second of three, PageDown goes to the last code, then round to the first;
    // PageUp goes round the other way to the last.
    const std::pair<Qt::Key, const char*> steps[] = {
        {Qt::Key_PageDown, "sh600900"}, {Qt::Key_PageDown, "sh600000"}, {Qt::Key_PageUp, "sh600900"}};
    for (const auto& [key, code] : steps) {
        QTest::keyClick(period, key);
        ASSERT_TRUE(idle());
        EXPECT_EQ(contract->Item<QLineEdit>(IDC_CONTRACT_CODE)->text(), QString::fromLatin1(code));
    }
    // F5 switches the chart between 分时 and 日K.
    QTest::keyClick(period, Qt::Key_F5);
    EXPECT_EQ(period->currentIndex(), 6);
    ASSERT_TRUE(idle());
    QTest::keyClick(period, Qt::Key_F5);
    EXPECT_EQ(period->currentIndex(), 0);
    ASSERT_TRUE(idle());

    // Shift+F12 sells the code shown; on 交易 PageUp steps its code.
    QTest::keyClick(period, Qt::Key_F12, Qt::ShiftModifier);
    EXPECT_EQ(dlg->CurrentSection(), 1);
    EXPECT_EQ(tradeCode->text(), QStringLiteral("sh600900"));
    EXPECT_TRUE(trade->Selling());
    // The steps above left sh600900, last in the watchlist, so one step back is sz000001. The key
    // is sent to a text field, which must let it through, and the side stays on sell.
    QTest::keyClick(tradeCode, Qt::Key_PageUp);
    EXPECT_EQ(tradeCode->text(), QStringLiteral("sz000001"));
    EXPECT_TRUE(trade->Selling());

    // On 行情 F12 buys the selected row, and PageDown is the grid's own.
    dlg->SelectSection(0);
    KsGridCtrl* watch = KsGridCtrl::FromWindow(dlg->Page(0)->Item(IDC_QUOTE_GRID));
    ASSERT_NE(watch, nullptr);
    QTreeView* grid = watch->View();
    grid->setFocus();
    watch->SelectRow(0);
    QTest::keyClick(grid, Qt::Key_PageDown);
    EXPECT_EQ(dlg->CurrentSection(), 0);
    // Three rows fit on one page, so the grid goes from row 0 straight to row 2. F12 then has to
    // replace both the code and the sell side left on 交易.
    EXPECT_EQ(watch->RowOf(grid->currentIndex()), 2);
    QTest::keyClick(grid, Qt::Key_F12);
    EXPECT_EQ(dlg->CurrentSection(), 1);
    EXPECT_EQ(tradeCode->text(), QStringLiteral("sh600900"));
    EXPECT_FALSE(trade->Selling());
}

// F1 opens 合约 on the code shown, unfolds the security panel and puts the
// focus on its trades; on an index it only opens the view.
TEST_F(MainWindowKeys, F1PutsTheFocusOnTheTradesOfTheCodeShown)
{
    // The panel starts folded, so that seeing it unfolded and the setting changed to 1 is the work
    // of F1.
    WriteIni("[VelmoraStockAgentApp]\nSecurityPanel=0\n[VelmoraStockAgent]\nWatchCodes=sh600000,sh600900\n");
    dlg.reset();
    dlg = std::make_unique<CVelDlg>();
    dlg->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg.get()));
    auto* contract = static_cast<CVelContractPage*>(dlg->Page(3));
    KsGridCtrl* watch = KsGridCtrl::FromWindow(dlg->Page(0)->Item(IDC_QUOTE_GRID));
    ASSERT_NE(watch, nullptr);
    watch->View()->setFocus();
    watch->SelectRow(1);
    QTest::keyClick(watch->View(), Qt::Key_F1);
    EXPECT_EQ(dlg->CurrentSection(), 3);
    EXPECT_EQ(contract->Code(), QStringLiteral("sh600900"));
    EXPECT_TRUE(contract->Panel()->isVisible());
    EXPECT_EQ(Ini(IniKeys::kAppSection, IniKeys::kSecurityPanel.name), "1");
    EXPECT_EQ(QApplication::focusWidget(), contract->Panel()->Trades());

    // On 合约 itself it takes the code there; an index has no trades.
    ASSERT_TRUE(WaitUntil([&] { return !VelInputBlock::IsBlocked(contract); }));
    // The panel is still unfolded here, so the focus staying on the period list is due to the
    // index and not to a hidden panel.
    dlg->Hotkeys().OpenChart(QStringLiteral("sh000001"));
    QWidget* period = contract->Item(IDC_CONTRACT_PERIOD);
    period->setFocus();
    QTest::keyClick(period, Qt::Key_F1);
    EXPECT_EQ(contract->Code(), QStringLiteral("sh000001"));
    EXPECT_EQ(QApplication::focusWidget(), period);
}

TEST_F(MainWindowKeys, ShiftF1ShowsEveryKey)
{
    QString shown;
    int rows = 0;
    // Queued before the key is sent, because the table is modal and the key click does not return
    // until it closes. The timer fires in the table's own event loop, reads it and closes it with
    // Escape.
    QTimer::singleShot(0, [&] {
        auto* table = qobject_cast<CVelKeyTableDlg*>(QApplication::activeModalWidget());
        // Without the table the title stays empty and the height 0, so both checks below fail.
        if (!table)
            return;
        shown = table->windowTitle();
        rows = table->height();
        QTest::keyClick(table, Qt::Key_Escape);
    });
    QTest::keyClick(dlg->Nav(), Qt::Key_F1, Qt::ShiftModifier);
    EXPECT_EQ(shown, U("快捷键"));
    // The value is a height in pixels: the table must allow more than 20 for each key, so 30 keys
    // would need over 600.
    EXPECT_GT(rows, static_cast<int>(VelKeyTable().size()) * 20);
    EXPECT_TRUE(dlg->isVisible());
}

} // namespace
