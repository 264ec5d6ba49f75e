// The three trading pages against the real velmora-sim: watch, buy, see the
// holding, with the terminal's own requests end to end.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

#include "api/CounterApi.h"
#include "api/EngineApi.h"
#include "net/HttpClient.h"
#include "EndToEndWait.h"
#include "PageHostWindow.h"
#include "PopupMenuChoice.h"
#include "ResourceIds.h"
#include "session/ConfigStore.h"
#include "session/IniKeys.h"
#include "platform/TokenVault.h"
#include "session/SessionRecord.h"
#include "support/SimProcess.h"
#include "support/TempDir.h"
#include "ui/kit/KsGridCtrl.h"
#include "ui/pages/VelPositionPage.h"
#include "ui/pages/VelQuotePage.h"
#include "ui/pages/VelTradePage.h"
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
    ConfigStore::Instance().SetString(IniKeys::kSessionSection, IniKeys::kWatchCodes,
                                      codes.join(',').toStdString());
    auto page = std::make_unique<CVelQuotePage>(&host);
    host.Show(page.get());
    page->OnPageActivated();
    EXPECT_TRUE(WaitUntil([&] { return !page->Refreshing(); }, 60000));
    return page;
}

TEST(VelPagesSimTest, WatchBuyAndHold)
{
    TempDir dir;
    ConfigStore::Instance().SetPath(dir.File("VelmoraStockAgent.ini"));
    SimProcess sim(VELMORA_SIM_PATH);
    ASSERT_TRUE(sim.Start()) << sim.LastError();
    SessionRecord& session = SessionRecord::Instance();
    session.SetApiBase(sim.CounterBase());
    session.SetEngineAddress("127.0.0.1", sim.EnginePort());
    const CounterApi::CounterReply login = CounterApi::Login(session, sim.DemoUser(), sim.DemoPassword());
    ASSERT_EQ(login.kind, CounterApi::CounterReply::Accepted) << login.message;
    session.Account = sim.DemoUser();
    session.Token = CounterApi::ReadToken(login.body);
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
    const QString accepted = trade.Item<QLabel>(IDC_TRADE_RESULT)->text();
    EXPECT_TRUE(Matches(accepted, "委托已受理\r\n委托编号：[^-\r\n][^\r\n]*\r\n买入 sh600000  市价  1000 股  @ 市价\r\n"
                                  "柜台消息：委托已成交"))
        << accepted.toStdString();
    EXPECT_EQ(host.Message(), QStringLiteral("委托已提交柜台"));

    // Bought today, sellable tomorrow.
    QTest::keyClick(trade.Item<QComboBox>(IDC_TRADE_SIDE), Qt::Key_Down);
    QTest::mouseClick(trade.Item<QPushButton>(IDC_TRADE_SUBMIT), Qt::LeftButton);
    EXPECT_TRUE(Matches(trade.Item<QLabel>(IDC_TRADE_RESULT)->text(), "委托被拒绝：可用股份不足.*（可用 0 股）"));
    EXPECT_EQ(host.Message(), QStringLiteral("委托被柜台拒绝"));
    trade.hide();

    CVelPositionPage positions(&host);
    host.Show(&positions);
    positions.OnPageActivated();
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
    std::string body, error;
    ASSERT_TRUE(HttpGet(sim.EngineBase() + EngineApi::QuotePath(wire), 60000, body, error)) << error;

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
    ConfigStore::Instance().SetString(IniKeys::kSessionSection, IniKeys::kWatchCodes, stored);
    const auto watchCodes = [] {
        return ConfigStore::Instance().GetString(IniKeys::kSessionSection, IniKeys::kWatchCodes);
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

} // namespace
