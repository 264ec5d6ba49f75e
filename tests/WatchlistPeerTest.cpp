// The watchlist benchmark's peer makes exactly the cells of the terminal's
// 行情 grid: the same text and colour in every cell, for replies of a real
// velmora-sim played back one after the other, with rows of hand-made
// quotes for the formatting rules' edges and a code the engine does not
// quote.
#include <QTime>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "EndToEndWait.h"
#include "PageHostWindow.h"
#include "PageTestService.h"
#include "WatchlistPeer.h"
#include "api/EngineApi.h"
#include "session/ConfigStore.h"
#include "session/IniKeys.h"
#include "session/SessionRecord.h"
#include "support/SimProcess.h"
#include "support/TempDir.h"
#include "ui/kit/KsGridCtrl.h"
#include "ui/kit/KsRiseFall.h"
#include "ui/pages/VelQuotePage.h"
#include "ui/res/ResourceIds.h"

namespace {

// Codes the simulator quotes, of every board and with a fund's three
// decimals among them, then enough of one block to fill more rows than
// the grid shows.
std::vector<std::string> SimCodes()
{
    std::vector<std::string> codes = {"sh600519", "510300", "sz000001", "300750", "688981", "bj830799", "159915"};
    for (int i = 0; i < 30; ++i)
        codes.push_back(std::to_string(600000 + i));
    return codes;
}

// 602 is no block: the simulator quotes none of its codes, and the
// hand-made items below stand for them. 602999 gets no item at all.
constexpr char kUnquoted[] = "602999";

// Items at the edges of the formatting: halves that round either way, a
// change that prints as zero, a price past any market's, a side of the
// book empty, fields and the name missing. The second reply moves each,
// and renames one. They come in another order than the watchlist's, with
// a code that is not watched among them.
const char* const kEdgeItems[2] = {
    R"({"code":"602003","name":"边界三","last":20000000,"pre_close":12.5,"open":12,"high":13,"low":11.5,)"
    R"("change":-0.5,"change_pct":-4,"volume":99.5,"bid1":12.49,"ask1":12.51},)"
    R"({"code":"602555","name":"未关注","last":5,"pre_close":5},)"
    R"({"code":"602001","name":"边界一","last":10.005,"pre_close":10,"open":10.004,"high":10.006,"low":9.994,)"
    R"("change":0.005,"change_pct":0.05,"volume":123456,"bid1":0,"ask1":10.01},)"
    R"({"code":"602004","last":3.3,"pre_close":3.3,"change":0,"change_pct":0},)"
    R"({"code":"602002","name":"边界二","last":9.996,"pre_close":10,"open":10,"high":10.001,"low":9.995,)"
    R"("change":-0.004,"change_pct":-0.04,"volume":0,"bid1":9.99,"ask1":10})",
    R"({"code":"602003","name":"边界三乙","last":12.25,"pre_close":12.5,"open":12,"high":13,"low":11.5,)"
    R"("change":-0.25,"change_pct":-2,"volume":100.5,"bid1":12.24,"ask1":12.26},)"
    R"({"code":"602555","name":"未关注","last":5.1,"pre_close":5},)"
    R"({"code":"602001","name":"边界一","last":10.02,"pre_close":10,"open":10.004,"high":10.02,"low":9.994,)"
    R"("change":0.02,"change_pct":0.2,"volume":123999,"bid1":10.01,"ask1":10.02},)"
    R"({"code":"602004","name":"边界四","last":-1,"pre_close":3.3,"change":-4.3,"change_pct":-130.3},)"
    R"({"code":"602002","name":"边界二","last":10.004,"pre_close":10,"open":10,"high":10.004,"low":9.995,)"
    R"("change":0.004,"change_pct":0.04,"volume":10,"bid1":10,"ask1":0})",
};

std::vector<std::string> WatchCodes()
{
    std::vector<std::string> codes = SimCodes();
    for (const char* code : {"602001", kUnquoted, "602002", "602003", "602004"})
        codes.emplace_back(code);
    return codes;
}

// The last prices of a quote reply, in its order.
std::vector<double> LastPrices(const std::string& reply)
{
    std::vector<EngineApi::QuoteItem> items;
    EngineApi::ReadQuoteItems(reply, items);
    std::vector<double> prices;
    for (const EngineApi::QuoteItem& item : items)
        prices.push_back(item.last);
    return prices;
}

// The simulator's answer for its codes, now and once its prices have moved.
bool RecordSimReplies(std::string replies[2], std::string& error)
{
    SimProcess sim(VELMORA_SIM_PATH);
    if (!sim.Start()) {
        error = sim.LastError();
        return false;
    }
    SessionRecord::Instance().SetEngineAddress("127.0.0.1", sim.EnginePort());
    replies[0] = EngineApi::RequestQuotes(SessionRecord::Instance(), SimCodes()).body;
    const bool moved = WaitUntil([&] {
        replies[1] = EngineApi::RequestQuotes(SessionRecord::Instance(), SimCodes()).body;
        return LastPrices(replies[1]) != LastPrices(replies[0]);
    });
    error = "the simulator's prices did not move";
    return moved && replies[0].ends_with("]}");
}

// The simulator's reply with the hand-made items added to its own.
std::string WithEdgeItems(const std::string& reply, const char* edgeItems)
{
    return reply.substr(0, reply.size() - 2) + "," + edgeItems + "]}";
}

// The clock's time in whole seconds, as the 更新 column shows it.
QTime Now()
{
    return QTime::fromString(QTime::currentTime().toString(QStringLiteral("HH:mm:ss")), QStringLiteral("HH:mm:ss"));
}

// Whether the time an update shows lies from `from` to `to`, past
// midnight too.
bool Between(const QString& shown, const QTime& from, const QTime& to)
{
    const QTime at = QTime::fromString(shown, QStringLiteral("HH:mm:ss"));
    const auto since = [&from](const QTime& t) { return (from.secsTo(t) + 86400) % 86400; };
    return at.isValid() && since(at) <= since(to);
}

TEST(WatchlistPeerTest, CellsEqualTheTerminalsForEveryReply)
{
    TempDir dir;
    ConfigStore::Instance().SetPath(dir.File("VelmoraStockAgent.ini"));
    std::string simReplies[2];
    std::string error;
    ASSERT_TRUE(RecordSimReplies(simReplies, error)) << error;

    const std::vector<std::string> codes = WatchCodes();
    std::string joined;
    for (const std::string& code : codes)
        joined += (joined.empty() ? "" : ",") + code;
    ConfigStore::Instance().SetString(IniKeys::kWatchCodes, joined);
    PageTestService engine(false, "/api/quote");
    SessionRecord::Instance().SetEngineAddress("127.0.0.1", engine.Port());
    KsRiseFall::SetScheme(KsRiseFall::Scheme::RedRising);

    PageHostWindow host;
    auto page = std::make_unique<CVelQuotePage>(&host);
    host.Show(page.get());
    const KsGridCtrl* grid = KsGridCtrl::FromWindow(page->Item(IDC_QUOTE_GRID));
    ASSERT_EQ(grid->RowCount(), static_cast<int>(codes.size()));
    WatchlistPeer peer(engine.Url() + EngineApi::QuotePath(codes), EngineApi::kQuoteTimeoutMs, codes,
                       WatchlistPeerLook::OfTerminal());
    peer.View().resize(page->Item(IDC_QUOTE_GRID)->size());
    peer.View().show();
    const WatchlistPeerView& view = peer.View();

    // The simulator's own prices, which must move from one reply to the next.
    QString simPrices[2];
    for (int reply = 0; reply < 2; ++reply) {
        SCOPED_TRACE(reply);
        engine.Reply(WithEdgeItems(simReplies[reply], kEdgeItems[reply]));
        const QTime sent = Now();
        page->RefreshQuotes(true);
        ASSERT_TRUE(WaitUntil([&] { return !page->Refreshing(); }));
        ASSERT_TRUE(peer.Refresh());
        const QTime read = Now();

        int moves[3] = {};
        for (int row = 0; row < grid->RowCount(); ++row) {
            for (int column = 0; column < grid->ColumnCount() - 1; ++column) {
                SCOPED_TRACE(testing::Message() << codes[row] << " " << grid->Heading(column).toStdString());
                EXPECT_EQ(view.Text(row, column), grid->CellText(row, column));
                EXPECT_EQ(view.Colour(row, column), KsRiseFall::CellText(grid->CellTrend(row, column)));
                ++moves[static_cast<int>(grid->CellTrend(row, column))];
            }
            if (row < static_cast<int>(SimCodes().size()))
                simPrices[reply] += grid->CellText(row, 2);
            // The time of the update, which each took as its reply came.
            const QString terminalTime = grid->CellText(row, grid->ColumnCount() - 1);
            const QString peerTime = view.Text(row, grid->ColumnCount() - 1);
            if (codes[row] == kUnquoted) {
                EXPECT_TRUE(terminalTime.isEmpty());
                EXPECT_TRUE(peerTime.isEmpty());
            } else {
                EXPECT_TRUE(Between(terminalTime, sent, read)) << codes[row] << " " << terminalTime.toStdString();
                EXPECT_TRUE(Between(peerTime, sent, read)) << codes[row] << " " << peerTime.toStdString();
            }
        }
        // Both replies hold cells of every trend, so the colours are put
        // to the test.
        EXPECT_GT(moves[static_cast<int>(KsRiseFall::Trend::Rising)], 0);
        EXPECT_GT(moves[static_cast<int>(KsRiseFall::Trend::Falling)], 0);
        EXPECT_GT(moves[static_cast<int>(KsRiseFall::Trend::Flat)], 0);
    }
    EXPECT_NE(simPrices[0], simPrices[1]);
}

} // namespace
