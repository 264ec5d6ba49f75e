// The three trading pages against the real velmora-sim: watch, buy, see the
// holding, with the terminal's own requests end to end.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

#include <memory>

#include "api/CounterApi.h"
#include "api/EngineApi.h"
#include "EndToEndWait.h"
#include "net/HttpClient.h"
#include "net/JsonReader.h"
#include "PageHostWindow.h"
#include "platform/TokenVault.h"
#include "PopupMenuChoice.h"
#include "session/ConfigStore.h"
#include "session/IniKeys.h"
#include "session/SessionRecord.h"
#include "support/SimBooks.h"
#include "support/SimProcess.h"
#include "support/TempDir.h"
#include "ui/kit/KsGridCtrl.h"
#include "ui/pages/VelCancelConfirm.h"
#include "ui/pages/VelContractPage.h"
#include "ui/pages/VelDepthPanel.h"
#include "ui/pages/VelOrderConfirmDlg.h"
#include "ui/pages/VelPositionPage.h"
#include "ui/pages/VelQuotePage.h"
#include "ui/pages/VelReviewPage.h"
#include "ui/pages/VelTradePage.h"
#include "ui/res/ResourceIds.h"
#include "ui/windows/VelDlg.h"

namespace {

bool Matches(const QString& text, const char* pattern)
{
    return QRegularExpression(QRegularExpression::anchoredPattern(QString::fromUtf8(pattern))).match(text).hasMatch();
}

void Type(QWidget* page, int id, const QString& text)
{
    auto* field = DialogItem::Find(page, id);
    static_cast<QLineEdit*>(field)->clear();
    QTest::keyClicks(field, text);
}

// A quote page watching codes, shown and refreshed once.
std::unique_ptr<CVelQuotePage> WatchAndRefresh(PageHostWindow& host, const QStringList& codes)
{
    ConfigStore::Instance().SetString(IniKeys::kWatchCodes, codes.join(',').toStdString());
    auto page = std::make_unique<CVelQuotePage>(&host);
    host.Show(page.get());
    page->OnPageActivated();
    EXPECT_TRUE(WaitUntil([&] { return !page->Refreshing(); }, 60000));
    return page;
}

// Starts the simulator and logs the session in to its counter.
void StartAndLogIn(SimProcess& sim)
{
    ASSERT_TRUE(sim.Start()) << sim.LastError();
    SessionRecord& session = SessionRecord::Instance();
    session.SetApiBase(sim.CounterBase());
    session.SetEngineAddress("127.0.0.1", sim.EnginePort());
    const CounterApi::CounterReply login = CounterApi::Login(session, sim.DemoUser(), sim.DemoPassword());
    ASSERT_EQ(login.kind, CounterApi::CounterReply::Accepted) << login.message;
    session.Account = sim.DemoUser();
    session.Token = CounterApi::ReadToken(login.body);
}

// Activates a counter page and waits for its answer.
void Reload(VelCounterTablePage& page)
{
    page.OnPageActivated();
    ASSERT_TRUE(WaitUntil([&] { return !page.Busy(); }));
}

TEST(VelPagesSimTest, WatchBuyAndHold)
{
    TempDir dir;
    ConfigStore::Instance().SetPath(dir.File("VelmoraStockAgent.ini"));
    SimProcess sim(VELMORA_SIM_PATH);
    ASSERT_NO_FATAL_FAILURE(StartAndLogIn(sim));
    PageHostWindow host;

    CVelQuotePage quotes(&host);
    host.Show(&quotes);
    quotes.OnPageActivated();
    ASSERT_TRUE(WaitUntil([&] { return !quotes.Refreshing(); }));
    EXPECT_EQ(quotes.Item<QLabel>(IDC_QUOTE_STATUS)->text(), QStringLiteral("行情引擎在线 · 自选 3 支 · 已更新 3 支"));
    KsGridCtrl* watch = KsGridCtrl::FromWindow(quotes.Item(IDC_QUOTE_GRID));
    for (int row = 0; row < 3; ++row) {
        EXPECT_TRUE(Matches(watch->CellText(row, 2), "[1-9]\\d*\\.\\d\\d")) << row;
        EXPECT_TRUE(Matches(watch->CellText(row, 3), "[+-]\\d+\\.\\d\\d%")) << row;
        EXPECT_TRUE(Matches(watch->CellText(row, 13), "\\d\\d:\\d\\d:\\d\\d")) << row;
    }
    quotes.hide();

    CVelTradePage trade(&host);
    host.Show(&trade);
    trade.OnPageActivated();
    EXPECT_EQ(trade.Item<QLabel>(IDC_TRADE_ACCOUNT)->text(), QStringLiteral("当前账号：demo（委托经 Web 柜台撮合）"));
    QTest::keyClick(trade.Item<QComboBox>(IDC_TRADE_PRICE_TYPE), Qt::Key_Down);
    Type(&trade, IDC_TRADE_PRICE, QString());
    Type(&trade, IDC_TRADE_QTY, QStringLiteral("1000"));
    QTest::mouseClick(trade.Item<QPushButton>(IDC_TRADE_SUBMIT), Qt::LeftButton);
    const auto answered = [&trade] {
        return trade.Item<QLabel>(IDC_TRADE_RESULT)->text() != QStringLiteral("正在提交委托...");
    };
    // The answer carries no price: the order list has the one it filled
    // at, and the result shows it once it is read.
    const auto result = [&trade] { return trade.Item<QLabel>(IDC_TRADE_RESULT)->text(); };
    ASSERT_TRUE(WaitUntil([&] { return result().contains(QStringLiteral("成交价格")); })) << result().toStdString();
    const std::vector<CounterApi::OrderRecord> orders =
        CounterApi::ReadOrders(CounterApi::QueryOrders(SessionRecord::Instance()).body);
    ASSERT_EQ(orders.size(), 1u);
    ASSERT_TRUE(orders[0].has_fills);
    EXPECT_TRUE(Matches(result(), "委托已受理\r\n委托编号：[^-\r\n][^\r\n]*\r\n买入 sh600000  市价  1000 股  @ 市价\r\n"
                                  "柜台消息：委托已成交\r\n成交价格：[1-9]\\d*\\.\\d\\d"))
        << result().toStdString();
    EXPECT_TRUE(result().endsWith(QStringLiteral("成交价格：") + QString::number(orders[0].avg_price, 'f', 2)));
    EXPECT_EQ(host.Message(), QStringLiteral("委托已提交柜台"));

    // Bought today, sellable tomorrow.
    QTest::keyClick(trade.Item<QComboBox>(IDC_TRADE_SIDE), Qt::Key_Down);
    QTest::mouseClick(trade.Item<QPushButton>(IDC_TRADE_SUBMIT), Qt::LeftButton);
    ASSERT_TRUE(WaitUntil(answered));
    EXPECT_TRUE(Matches(trade.Item<QLabel>(IDC_TRADE_RESULT)->text(), "委托被拒绝：可用股份不足.*（可用 0 股）"));
    EXPECT_EQ(host.Message(), QStringLiteral("委托被柜台拒绝"));
    trade.hide();

    CVelPositionPage positions(&host);
    host.Show(&positions);
    Reload(positions);
    const QString summary = positions.Item<QLabel>(IDC_POSITION_SUMMARY)->text();
    EXPECT_TRUE(Matches(summary, "总资产 \\d+\\.\\d\\d   可用资金 \\d+\\.\\d\\d   持仓市值 [1-9]\\d*\\.\\d\\d   "
                                 "浮动盈亏 [+-]\\d+\\.\\d\\d"))
        << summary.toStdString();
    KsGridCtrl* held = KsGridCtrl::FromWindow(positions.Item(IDC_POSITION_GRID));
    ASSERT_EQ(held->RowCount(), 1);
    EXPECT_EQ(held->CellText(0, 0), QStringLiteral("sh600000"));
    EXPECT_EQ(held->CellText(0, 1), QStringLiteral("浦发银行"));
    EXPECT_EQ(held->CellText(0, 2), QStringLiteral("1000"));
    EXPECT_EQ(held->CellText(0, 3), QStringLiteral("0"));
    EXPECT_TRUE(Matches(held->CellText(0, 4), "\\d+\\.\\d{3}"));
    EXPECT_TRUE(Matches(held->CellText(0, 8), "[+-]\\d+\\.\\d\\d%"));
    EXPECT_EQ(host.Message(), QStringLiteral("账户数据已刷新"));
}

// A long watchlist in one request: every reply item lands on its own row.
// A second page watching a sample of the same codes, in reverse order and
// another letter case, is the witness: the previous close of a code does
// not move during the day, so both pages must show the same one for it.
TEST(VelPagesSimTest, TwoThousandCodesRefreshOnTheirOwnRows)
{
    constexpr int kCodes = 2000;
    constexpr int kSampleStep = 97;
    TempDir dir;
    ConfigStore::Instance().SetPath(dir.File("VelmoraStockAgent.ini"));
    SimProcess sim(VELMORA_SIM_PATH);
    ASSERT_TRUE(sim.Start()) << sim.LastError();
    SessionRecord::Instance().SetEngineAddress("127.0.0.1", sim.EnginePort());

    QStringList codes;
    for (int i = 0; i < kCodes; ++i)
        codes << (i % 2 ? QStringLiteral("SH%1") : QStringLiteral("sh%1")).arg(600000 + i);
    QStringList sample;
    for (int i = kCodes - 1; i >= 0; i -= kSampleStep)
        sample << codes[i].toLower();
    PageHostWindow host;

    // The simulator brings a code it has not seen to life by trading its day
    // so far, which for 2000 codes can outlast the refresh's time limit in a
    // slow (sanitizer) build. Its first sight of them is not what is tested.
    std::vector<std::string> wire;
    for (const QString& code : codes)
        wire.push_back(code.toStdString());
    const NetResult warm = HttpFetch(WithListLimit({sim.EngineBase() + EngineApi::QuotePath(wire), false, "", 60000}));
    ASSERT_TRUE(warm.ok) << warm.error;

    const std::unique_ptr<CVelQuotePage> witness = WatchAndRefresh(host, sample);
    ASSERT_EQ(witness->Item<QLabel>(IDC_QUOTE_STATUS)->text(),
              QStringLiteral("行情引擎在线 · 自选 %1 支 · 已更新 %1 支").arg(sample.size()));
    witness->hide();

    const std::unique_ptr<CVelQuotePage> quotes = WatchAndRefresh(host, codes);
    EXPECT_EQ(quotes->Item<QLabel>(IDC_QUOTE_STATUS)->text(),
              QStringLiteral("行情引擎在线 · 自选 %1 支 · 已更新 %1 支").arg(kCodes));
    KsGridCtrl* grid = KsGridCtrl::FromWindow(quotes->Item(IDC_QUOTE_GRID));
    ASSERT_EQ(grid->RowCount(), kCodes);
    for (int row = 0; row < kCodes; ++row) {
        ASSERT_EQ(grid->CellText(row, 0), codes[row]);
        ASSERT_TRUE(Matches(grid->CellText(row, 2), "[1-9]\\d*\\.\\d\\d")) << row;
        ASSERT_TRUE(Matches(grid->CellText(row, 13), "\\d\\d:\\d\\d:\\d\\d")) << row;
    }

    KsGridCtrl* sampled = KsGridCtrl::FromWindow(witness->Item(IDC_QUOTE_GRID));
    for (int s = 0; s < sample.size(); ++s) {
        const int row = kCodes - 1 - s * kSampleStep;
        EXPECT_EQ(grid->CellText(row, 8), sampled->CellText(s, 8)) << codes[row].toStdString();
    }
}

// A bid at the lower limit rests, withdrawn from 复盘: the order shows 已撤
// and the money it held is free again on 资金持仓, to the cent.
TEST(VelPagesSimTest, CancelARestingBidFromTheOrderHistory)
{
    TempDir dir;
    ConfigStore::Instance().SetPath(dir.File("VelmoraStockAgent.ini"));
    SimProcess sim(VELMORA_SIM_PATH);
    ASSERT_NO_FATAL_FAILURE(StartAndLogIn(sim));
    SessionRecord& session = SessionRecord::Instance();

    // Of a few codes, the one whose ask stands furthest above its lower
    // limit, so that a bid at that limit cannot meet it.
    const EngineApi::EngineReply quotes =
        EngineApi::RequestQuotes(session, {"sh600000", "sz000001", "sh600036", "sz300905", "sh601318"});
    ASSERT_EQ(quotes.kind, EngineApi::EngineReply::Answered) << quotes.error;
    std::vector<std::string> items;
    ASSERT_TRUE(JsonGetObjectArray(quotes.body, "items", items));
    std::string code;
    double floor = 0;
    double bestRatio = 1;
    for (const std::string& item : items) {
        const double ask = JsonGetNumber(item, "ask1");
        const double limitDown = JsonGetNumber(item, "limit_down");
        if (limitDown > 0 && ask / limitDown > bestRatio) {
            bestRatio = ask / limitDown;
            code = JsonGetString(item, "code");
            floor = limitDown;
        }
    }
    ASSERT_FALSE(code.empty()) << quotes.body;

    PageHostWindow host;
    CVelPositionPage positions(&host);
    host.Show(&positions);
    Reload(positions);
    auto* summary = positions.Item<QLabel>(IDC_POSITION_SUMMARY);
    const QString before = summary->text();
    ASSERT_TRUE(before.contains(QStringLiteral("可用资金 1000000.00"))) << before.toStdString();

    const CounterApi::CounterReply bid = CounterApi::PlaceOrder(session, {code, false, false, floor, 100});
    ASSERT_EQ(bid.kind, CounterApi::CounterReply::Accepted) << bid.message;
    ASSERT_EQ(bid.message, "委托已报，等待成交");
    Reload(positions);
    EXPECT_FALSE(summary->text().contains(QStringLiteral("可用资金 1000000.00"))) << summary->text().toStdString();
    positions.hide();

    CVelReviewPage review(&host);
    host.Show(&review);
    Reload(review);
    KsGridCtrl* orders = KsGridCtrl::FromWindow(review.Item(IDC_REVIEW_GRID));
    ASSERT_EQ(orders->RowCount(), 1);
    ASSERT_EQ(orders->CellText(0, 7), QStringLiteral("已报"));
    QTest::mouseClick(orders->View()->viewport(), Qt::LeftButton, {}, orders->RowRect(0).center());
    QTest::mouseClick(review.Item<QPushButton>(IDC_REVIEW_CANCEL), Qt::LeftButton);
    auto* confirm = review.findChild<VelCancelConfirm*>();
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->text(), QStringLiteral("确认撤单 %1 买入 100股？").arg(QString::fromStdString(code)));
    QTest::mouseClick(confirm->CancelOrderButton(), Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return !review.Busy() && orders->CellText(0, 7) == QStringLiteral("已撤"); }));
    EXPECT_EQ(host.Message(), QStringLiteral("撤单成功"));
    EXPECT_FALSE(review.Item<QPushButton>(IDC_REVIEW_CANCEL)->isEnabled());
    review.hide();

    host.Show(&positions);
    Reload(positions);
    EXPECT_EQ(summary->text(), before);
    const CounterApi::CounterReply account = CounterApi::QueryAccount(session);
    const CounterApi::CounterReply history = CounterApi::QueryOrders(session);
    EXPECT_EQ(SimBooks::Mismatch(account.body, history.body), "");
}

// The book beside the order form comes from the simulator, a click on 卖一
// puts its price into the form, and 可买 is exact: one share or lot more is
// refused for lack of cash, 可买 itself is accepted. Both kinds of lot:
// whole lots of 100 (sh600000), and STAR's 200 and up in single shares
// (sh688981), where a one-share error would show; and a fund (sh510300),
// priced to the mill and charged no transfer fee. The bids rest at the
// lower limit and are cancelled, so each case starts from the whole cash.
TEST(VelPagesSimTest, TheBookAndTheLargestPurchase)
{
    TempDir dir;
    ConfigStore::Instance().SetPath(dir.File("VelmoraStockAgent.ini"));
    SimProcess sim(VELMORA_SIM_PATH);
    ASSERT_NO_FATAL_FAILURE(StartAndLogIn(sim));
    PageHostWindow host;
    CVelTradePage trade(&host);
    host.Show(&trade);
    auto* depth = trade.Item<VelDepthPanel>(IDC_TRADE_DEPTH);
    ASSERT_NE(depth, nullptr);
    const auto result = [&trade] { return trade.Item<QLabel>(IDC_TRADE_RESULT)->text(); };
    const auto submit = [&](int qty) {
        Type(&trade, IDC_TRADE_QTY, QString::number(qty));
        QTest::mouseClick(trade.Item<QPushButton>(IDC_TRADE_SUBMIT), Qt::LeftButton);
        return WaitUntil([&] { return result() != QStringLiteral("正在提交委托..."); });
    };

    struct Case {
        const char* code;
        int step;
        const char* price; // the form of a limit price
    } cases[] = {{"sh600000", 100, "[1-9]\\d*\\.\\d\\d"},
                 {"sh688981", 1, "[1-9]\\d*\\.\\d\\d"},
                 {"sh510300", 100, "[1-9]\\d*\\.\\d\\d\\d"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        Type(&trade, IDC_TRADE_CODE, QString::fromLatin1(c.code));
        trade.OnPageActivated();
        ASSERT_TRUE(WaitUntil([&] {
            const VelDepthView& view = depth->View();
            return view.prices[4] != QStringLiteral("--") && view.prices[5] != QStringLiteral("--")
                && view.cashLine == QStringLiteral("可用资金 1,000,000.00");
        })) << depth->View().cashLine.toStdString();
        const VelDepthView book = depth->View();
        EXPECT_TRUE(Matches(book.limitUp, c.price)) << book.limitUp.toStdString();
        EXPECT_TRUE(Matches(book.limitDown, c.price)) << book.limitDown.toStdString();
        EXPECT_GT(book.prices[4].toDouble(), book.prices[5].toDouble()) << "卖一 above 买一";
        EXPECT_FALSE(book.lots[4].isEmpty());

        QTest::mouseClick(depth, Qt::LeftButton, {}, VelDepthPainter::RowRect(depth->rect(), 4).center());
        EXPECT_EQ(trade.Item<QLineEdit>(IDC_TRADE_PRICE)->text(), book.prices[4]);

        Type(&trade, IDC_TRADE_PRICE, book.limitDown);
        const QRegularExpressionMatch capacity =
            QRegularExpression(QStringLiteral("^可买 (\\d+) 股$")).match(depth->View().capacityLine);
        ASSERT_TRUE(capacity.hasMatch()) << depth->View().capacityLine.toStdString();
        const int most = capacity.captured(1).toInt();
        ASSERT_GT(most, 0);

        ASSERT_TRUE(submit(most + c.step));
        EXPECT_TRUE(result().startsWith(QStringLiteral("委托被拒绝：可用资金不足"))) << result().toStdString();
        ASSERT_TRUE(submit(most));
        const QRegularExpressionMatch placed =
            QRegularExpression(QStringLiteral("^委托已受理\r\n委托编号：(\\d+)\r\n")).match(result());
        ASSERT_TRUE(placed.hasMatch()) << result().toStdString();
        const CounterApi::CounterReply cancel =
            CounterApi::CancelOrder(SessionRecord::Instance(), placed.captured(1).toStdString());
        ASSERT_EQ(cancel.kind, CounterApi::CounterReply::Accepted) << cancel.message;
    }
}

// The watchlist managed in the main window: its rows move and go, a code
// comes back in another spelling and is quoted again, and 卖出 opens 交易
// on the row. Each change is in the INI at once; a stored list with two
// spellings of a code stays as stored until the first change.
TEST(VelPagesSimTest, ManageTheWatchlistInTheMainWindow)
{
    TempDir dir;
    ConfigStore::Instance().SetPath(dir.File("VelmoraStockAgent.ini"));
    TokenVault::Instance().SetKeyPath(dir.File("key/token.key"));
    SimProcess sim(VELMORA_SIM_PATH);
    ASSERT_TRUE(sim.Start()) << sim.LastError();
    SessionRecord::Instance().SetEngineAddress("127.0.0.1", sim.EnginePort());
    const std::string stored = "600000,sz300905,SH600000,sh688981";
    ConfigStore::Instance().SetString(IniKeys::kWatchCodes, stored);
    const auto watchCodes = [] {
        return ConfigStore::Instance().GetString(IniKeys::kWatchCodes.section, IniKeys::kWatchCodes.name);
    };
    const auto quoted = [](const KsGridCtrl& grid, int row) {
        return Matches(grid.CellText(row, 2), "[1-9]\\d*\\.\\d\\d");
    };

    CVelDlg window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    KsGridCtrl* watch = KsGridCtrl::FromWindow(window.Page(0)->Item(IDC_QUOTE_GRID));
    ASSERT_NE(watch, nullptr);
    ASSERT_EQ(watch->RowCount(), 3);
    ASSERT_TRUE(WaitUntil([&] { return quoted(*watch, 0) && quoted(*watch, 1) && quoted(*watch, 2); }));
    EXPECT_EQ(watchCodes(), stored);

    RightClickGridRow(*watch, 2, [](QMenu& menu) { ChooseMenuEntry(menu, QStringLiteral("置顶")); });
    EXPECT_EQ(watchCodes(), "sh688981,600000,sz300905");
    EXPECT_EQ(watch->CellText(0, 1), QStringLiteral("中芯国际"));

    watch->View()->setFocus();
    QTest::keyClick(watch->View(), Qt::Key_Down);
    ASSERT_EQ(watch->SelectedRow(), 1);
    QTest::keyClick(watch->View(), Qt::Key_Delete);
    EXPECT_EQ(watchCodes(), "sh688981,sz300905");
    EXPECT_EQ(KsStatusBar::Current()->Message(), QStringLiteral("已删除自选：600000（共 2 支）"));

    Type(window.Page(0), IDC_QUOTE_CODE, QStringLiteral("sh600000"));
    QTest::mouseClick(window.Page(0)->Item<QPushButton>(IDC_QUOTE_ADD), Qt::LeftButton);
    EXPECT_EQ(KsStatusBar::Current()->Message(), QStringLiteral("已加入自选：sh600000（共 3 支）"));
    EXPECT_EQ(watchCodes(), "sh688981,sz300905,sh600000");
    ASSERT_TRUE(WaitUntil([&] { return quoted(*watch, 2); }));
    EXPECT_EQ(watch->CellText(2, 1), QStringLiteral("浦发银行"));
    Type(window.Page(0), IDC_QUOTE_CODE, QStringLiteral("600000"));
    QTest::mouseClick(window.Page(0)->Item<QPushButton>(IDC_QUOTE_ADD), Qt::LeftButton);
    EXPECT_EQ(KsStatusBar::Current()->Message(), QStringLiteral("该代码已在自选列表中"));
    EXPECT_EQ(watch->RowCount(), 3);

    QString price;
    RightClickGridRow(*watch, 2, [&](QMenu& menu) {
        price = watch->CellText(2, 2);
        ChooseMenuEntry(menu, QStringLiteral("卖出"));
    });
    EXPECT_EQ(window.CurrentSection(), 1);
    KsPageBase* trade = window.Page(1);
    EXPECT_TRUE(trade->isVisible());
    EXPECT_EQ(trade->Item<QLineEdit>(IDC_TRADE_CODE)->text(), QStringLiteral("sh600000"));
    EXPECT_EQ(trade->Item<QComboBox>(IDC_TRADE_SIDE)->currentText(), QStringLiteral("卖出"));
    EXPECT_EQ(trade->Item<QComboBox>(IDC_TRADE_PRICE_TYPE)->currentText(), QStringLiteral("限价委托"));
    EXPECT_EQ(trade->Item<QLineEdit>(IDC_TRADE_PRICE)->text(), price);
    EXPECT_EQ(watchCodes(), "sh688981,sz300905,sh600000");
}

// A holding in the main window: a double click on its row opens 交易 as
// 卖出 with its code, its last price and 可卖 (none yet, as shares bought
// today sell from the next trading day), and 查看K线 opens its daily chart.
TEST(VelPagesSimTest, AHoldingOpensTheTicketAndTheChart)
{
    TempDir dir;
    ConfigStore::Instance().SetPath(dir.File("VelmoraStockAgent.ini"));
    TokenVault::Instance().SetKeyPath(dir.File("key/token.key"));
    SimProcess sim(VELMORA_SIM_PATH);
    ASSERT_NO_FATAL_FAILURE(StartAndLogIn(sim));
    CounterApi::OrderTicket ticket;
    ticket.code = "sh600000";
    ticket.market = true;
    ticket.qty = 300;
    ASSERT_EQ(CounterApi::PlaceOrder(SessionRecord::Instance(), ticket).kind, CounterApi::CounterReply::Accepted);

    CVelDlg window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.SelectSection(2);
    KsGridCtrl* holdings = KsGridCtrl::FromWindow(window.Page(2)->Item(IDC_POSITION_GRID));
    ASSERT_NE(holdings, nullptr);
    auto* positions = static_cast<CVelPositionPage*>(window.Page(2));
    ASSERT_TRUE(WaitUntil([&] { return holdings->RowCount() == 1 && !positions->Busy(); }));
    const QString price = holdings->CellText(0, 5);
    EXPECT_TRUE(Matches(price, "[1-9]\\d*\\.\\d\\d")) << price.toStdString();

    KsPageBase* trade = window.Page(1);
    Type(trade, IDC_TRADE_QTY, QStringLiteral("100"));
    // The order's notice may have the holdings read again meanwhile, which
    // replaces the rows under a click: a double click on a row that went
    // is none, so it is made again on the new rows.
    ASSERT_TRUE(WaitUntil([&] {
        QTest::mouseDClick(holdings->View()->viewport(), Qt::LeftButton, {}, holdings->RowRect(0).center());
        return window.CurrentSection() == 1;
    }));
    EXPECT_EQ(window.CurrentSection(), 1);
    EXPECT_EQ(trade->Item<QLineEdit>(IDC_TRADE_CODE)->text(), QStringLiteral("sh600000"));
    EXPECT_EQ(trade->Item<QComboBox>(IDC_TRADE_SIDE)->currentText(), QStringLiteral("卖出"));
    EXPECT_EQ(trade->Item<QLineEdit>(IDC_TRADE_PRICE)->text(), price);
    auto* depth = trade->Item<VelDepthPanel>(IDC_TRADE_DEPTH);
    ASSERT_TRUE(WaitUntil([&] { return depth->View().capacityLine == QStringLiteral("可卖 0 股"); }))
        << depth->View().capacityLine.toStdString();
    EXPECT_EQ(trade->Item<QLineEdit>(IDC_TRADE_QTY)->text(), QStringLiteral("0"));

    window.SelectSection(2);
    ASSERT_TRUE(WaitUntil([&] { return holdings->RowCount() == 1 && !positions->Busy(); }));
    RightClickGridRow(*holdings, 0, [](QMenu& menu) { ChooseMenuEntry(menu, QStringLiteral("查看K线")); });
    EXPECT_EQ(window.CurrentSection(), 3);
    EXPECT_EQ(static_cast<CVelContractPage*>(window.Page(3))->Code(), QStringLiteral("sh600000"));
}

// With 下单前确认 on, the order is shown first, with the name the engine
// sends: 取消 sends nothing to the simulator, 确认下单 sends it once.
TEST(VelPagesSimTest, ConfirmationSendsOnlyWhatIsConfirmed)
{
    TempDir dir;
    ConfigStore::Instance().SetPath(dir.File("VelmoraStockAgent.ini"));
    ConfigStore::Instance().SetBool(IniKeys::kConfirmOrders, true);
    SimProcess sim(VELMORA_SIM_PATH);
    ASSERT_NO_FATAL_FAILURE(StartAndLogIn(sim));
    PageHostWindow host;
    CVelTradePage trade(&host);
    host.Show(&trade);
    trade.OnPageActivated();
    Type(&trade, IDC_TRADE_CODE, QStringLiteral("sh600000"));
    auto* depth = trade.Item<VelDepthPanel>(IDC_TRADE_DEPTH);
    ASSERT_TRUE(WaitUntil([&] { return depth->View().prices[5] != QStringLiteral("--"); }));
    const auto dialog = [&trade] { return trade.findChild<VelOrderConfirmDlg*>(); };
    const auto orders = [&sim] { return SimLogLines(sim, "counter POST /api/order.php"); };

    QTest::mouseClick(trade.Item<QPushButton>(IDC_TRADE_SUBMIT), Qt::LeftButton);
    ASSERT_NE(dialog(), nullptr);
    EXPECT_TRUE(dialog()->Summary().contains(QStringLiteral("股票名称：浦发银行"))) << dialog()->Summary().toStdString();
    QTest::mouseClick(dialog()->CancelButton(), Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return dialog() == nullptr; }));

    QTest::mouseClick(trade.Item<QPushButton>(IDC_TRADE_SUBMIT), Qt::LeftButton);
    ASSERT_NE(dialog(), nullptr);
    QTest::mouseClick(dialog()->ConfirmButton(), Qt::LeftButton);
    // The confirmed order is logged once answered; had 取消 sent one, it
    // would be the second line.
    ASSERT_TRUE(WaitUntil([&] { return orders() >= 1 && !trade.Item<QLabel>(IDC_TRADE_RESULT)->text().startsWith(
                                                           QStringLiteral("正在提交委托")); }));
    EXPECT_EQ(orders(), 1) << sim.Log();
}

} // namespace
