// The simulated market: codes, the universe, the seeded price walk, the
// trading minutes and the K-line history built on them.
#include "http/Gzip.h"
#include "market/KlineBuilder.h"
#include "market/Market.h"
#include "market/SecurityListing.h"
#include "market/ShanghaiTime.h"
#include "market/StockCode.h"
#include "market/StockUniverse.h"
#include "market/TradeTape.h"
#include "market/TradingSession.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace {

// Checks a simulated stock market from security codes up to price history, plus the listing of
// securities and its gzip packing. Most market tests set a SimClock, build a Market on it with a
// fixed seed, then read snapshots or trades, so time moves just when the test moves the clock and
// runs repeat exactly. Tables of cases drive many tests, with SCOPED_TRACE naming the row that
// failed. Shared helpers check the order book, sum trades, build code lists and compare K-line
// history with today's snapshot. Prices are whole mills, 1000 to the yuan or index point, so grid
// checks are exact remainders.
constexpr int64_t kFriday10am = 1797559200; // 2026-12-18 10:00 in Shanghai
// Seconds in a day. Shanghai keeps one offset all year, so adding whole days to kFriday10am keeps
// the time at 10:00.
constexpr int64_t kDay = 86400;

TEST(StockCode, AcceptsTheCodesOfTheExchangesRangesWithOrWithoutAPrefix)
{
    using Board = StockCode::Board;
    // One spelling and what it must parse to. Rows with a null canonical leave the remaining
    // fields as fillers, since the loop reads them just for codes that parsed.
    struct Case {
        const char* text;
        const char* canonical; // nullptr: not a code
        Board board;
        int limit;
        // The smallest price step: 10 mills is 0.01 and 1 mill is 0.001, which is why the fund
        // rows carry 1 and the rest 10.
        int64_t tick; // mills
    } cases[] = {
        {"600000", "sh600000", Board::Main, 10, 10},    {"sh600000", "sh600000", Board::Main, 10, 10},
        {"SH600000", "sh600000", Board::Main, 10, 10},  {"sZ300905", "sz300905", Board::ChiNext, 20, 10},
        {"688981", "sh688981", Board::Star, 20, 10},    {"000001", "sz000001", Board::Main, 10, 10},
        {"301236", "sz301236", Board::ChiNext, 20, 10}, {"bj830799", "bj830799", Board::Beijing, 30, 10},
        {"430047", "bj430047", Board::Beijing, 30, 10}, {"sh510300", "sh510300", Board::Fund, 10, 1},
        {"588000", "sh588000", Board::Fund, 10, 1},     {"sz159915", "sz159915", Board::Fund, 10, 1},
        {"161005", "sz161005", Board::Fund, 10, 1},     {"180101", "sz180101", Board::Fund, 10, 1},
        {"603288", "sh603288", Board::Main, 10, 10},    {"605499", "sh605499", Board::Main, 10, 10},
        {"689009", "sh689009", Board::Star, 20, 10},    {"002594", "sz002594", Board::Main, 10, 10},
        {"003816", "sz003816", Board::Main, 10, 10},    {"873223", "bj873223", Board::Beijing, 30, 10},
        {"889999", "bj889999", Board::Beijing, 30, 10}, {"920002", "bj920002", Board::Beijing, 30, 10},
        // The indices: no price limit, moving in points of 0.01.
        {"sh000001", "sh000001", Board::Index, 0, 10},  {"399001", "sz399001", Board::Index, 0, 10},
        {"Bj899050", "bj899050", Board::Index, 0, 10},
        // A written prefix names the exchange; the code must be in its ranges.
        {"SZ000001", "sz000001", Board::Main, 10, 10},  {"sz510300", nullptr, {}, 0, 0},
        {"Sh830799", nullptr, {}, 0, 0},                {"sz600000", nullptr, {}, 0, 0},
        {"bj600000", nullptr, {}, 0, 0},                {"sh399001", nullptr, {}, 0, 0},
        {"602000", nullptr, {}, 0, 0},   {"604000", nullptr, {}, 0, 0},   {"690000", nullptr, {}, 0, 0},
        {"004001", nullptr, {}, 0, 0},   {"302001", nullptr, {}, 0, 0},   {"440001", nullptr, {}, 0, 0},
        {"921001", nullptr, {}, 0, 0},   {"sh001001", nullptr, {}, 0, 0},
        {"900901", nullptr, {}, 0, 0},   {"200002", nullptr, {}, 0, 0},   {"110011", nullptr, {}, 0, 0},   {"127001", nullptr, {}, 0, 0},
        {"60000", nullptr, {}, 0, 0},    {"6000000", nullptr, {}, 0, 0},  {"hk600000", nullptr, {}, 0, 0}, {"sh60000a", nullptr, {}, 0, 0},
        {" 600000", nullptr, {}, 0, 0},  {"", nullptr, {}, 0, 0},         {"sh'; DROP", nullptr, {}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto code = StockCode::Parse(c.text);
        // Both directions count here: a valid spelling that is refused fails, and so does a bad
        // one that is accepted. A mismatch leaves the test at once, so later rows are not tried.
        ASSERT_EQ(code.has_value(), c.canonical != nullptr);
        if (code) {
            EXPECT_EQ(code->Canonical(), c.canonical);
            EXPECT_EQ(code->GetBoard(), c.board);
            EXPECT_EQ(code->LimitPercent(), c.limit);
            EXPECT_EQ(code->TickMills(), c.tick);
        }
    }
}

TEST(StockUniverse, KnowsRealSharesAndFundsOfBothExchangesAndMakesUpTheRest)
{
    const auto& known = StockUniverse::Known();
    EXPECT_GE(known.size(), 38u);
    std::set<std::string> prefixes;
    int funds = 0;
    for (const StockInfo& s : known) {
        SCOPED_TRACE(s.canonical);
        // The stored code goes through the parser and must come back unchanged. An entry whose
        // prefix does not suit its digits either fails to parse or returns another canonical form.
        const auto code = StockCode::Parse(s.canonical);
        ASSERT_TRUE(code);
        EXPECT_EQ(code->Canonical(), s.canonical) << "prefix and digits disagree";
        EXPECT_GT(s.basePriceMills, 0);
        EXPECT_EQ(s.basePriceMills % code->TickMills(), 0) << "off the price grid";
        prefixes.insert(s.canonical.substr(0, 2));
        // The comparison is a bool and adds 1 for a fund, 0 otherwise.
        funds += code->GetBoard() == StockCode::Board::Fund;
    }
    EXPECT_EQ(prefixes, (std::set<std::string>{"sh", "sz", "bj"}));
    EXPECT_GE(funds, 2);
    struct Case {
        const char* code;
        const char* name;
    } names[] = {{"sh600000", "浦发银行"}, {"sz300905", "宝丽迪"}, {"SH688981", "中芯国际"},
                 {"sh510300", "沪深300ETF"}, {"159915", "创业板ETF"}};
    for (const Case& c : names)
        EXPECT_EQ(StockUniverse::Lookup(*StockCode::Parse(c.code)).name, c.name) << c.code;

    // 600123 and sh600123 are two spellings of one security, so the made-up name and price must
    // agree; 600124 is its neighbour and serves as the contrast.
    const StockInfo a = StockUniverse::Lookup(*StockCode::Parse("600123"));
    const StockInfo b = StockUniverse::Lookup(*StockCode::Parse("sh600123"));
    const StockInfo c = StockUniverse::Lookup(*StockCode::Parse("600124"));
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.basePriceMills, b.basePriceMills);
    EXPECT_FALSE(a.name.empty());
    // Two made-up securities may share a name or a price by chance, so the neighbours fail this
    // just when both are the same.
    EXPECT_TRUE(a.name != c.name || a.basePriceMills != c.basePriceMills);
    EXPECT_GE(a.basePriceMills, 3000);
    EXPECT_LT(a.basePriceMills, 63000);
    EXPECT_EQ(a.basePriceMills % 10, 0);

    // Made-up funds cost a few yuan, priced to the mill.
    std::set<int64_t> lastDigits;
    for (const char* digits : {"510999", "159001", "160002", "180003", "501004", "588005"}) {
        SCOPED_TRACE(digits);
        const StockInfo fund = StockUniverse::Lookup(*StockCode::Parse(digits));
        EXPECT_FALSE(fund.name.empty());
        EXPECT_GE(fund.basePriceMills, 500);
        EXPECT_LT(fund.basePriceMills, 5000);
        lastDigits.insert(fund.basePriceMills % 10);
    }
    // Six prices all on the 0.01 grid would leave the single last digit 0 in the set. Two
    // different digits therefore prove that at least one price uses the third decimal.
    EXPECT_GT(lastDigits.size(), 1u) << "every made-up fund price is on the 0.01 grid";
}

TEST(TradingSession, MinutesOfTheExchangeDay)
{
    const TradingSession exchange(TradingSession::Mode::Exchange);
    const TradingSession always(TradingSession::Mode::Always);
    // Ten hours back from 10:00 gives Shanghai midnight, from which each row's time of day is
    // counted.
    const int64_t midnight = kFriday10am - 10 * 3600;
    struct Case {
        int hour, minute, second;
        int exchangeIndex, alwaysIndex;
        // Expected for the exchange's hours alone; the round-the-clock session must be open in
        // every row. The indices differ only before 09:30, where the exchange has -1 and the other
        // already 0. In the lunch break and after the close both hold the last minute reached, 119
        // or 239, though the exchange is closed.
        bool open;
    } cases[] = {
        {8, 0, 0, -1, 0, false},     {9, 30, 0, 0, 0, true},       {9, 30, 59, 0, 0, true},
        {9, 31, 0, 1, 1, true},      {11, 29, 59, 119, 119, true}, {11, 30, 0, 119, 119, false},
        {13, 0, 0, 120, 120, true},  {14, 59, 59, 239, 239, true}, {15, 0, 0, 239, 239, false},
        {23, 59, 59, 239, 239, false},
    };
    for (const Case& c : cases) {
        const int64_t t = midnight + c.hour * 3600 + c.minute * 60 + c.second;
        SCOPED_TRACE(ShanghaiTime(t).DateTimeText());
        EXPECT_EQ(exchange.MinuteIndex(t), c.exchangeIndex);
        EXPECT_EQ(always.MinuteIndex(t), c.alwaysIndex);
        EXPECT_EQ(exchange.IsOpen(t), c.open);
        EXPECT_TRUE(always.IsOpen(t));
    }
    // The weekend belongs to Friday's finished day.
    EXPECT_EQ(exchange.TradingDay(kFriday10am + 2 * kDay), exchange.TradingDay(kFriday10am));
    // Saturday at 10:00 counts as the finished Friday, so the index is 239 and not the 30 that
    // 10:00 has on a trading day. The next line shows that the round-the-clock session gives
    // Saturday a day of its own.
    EXPECT_EQ(exchange.MinuteIndex(kFriday10am + kDay), 239);
    EXPECT_NE(always.TradingDay(kFriday10am + kDay), always.TradingDay(kFriday10am));

    // The start and end labels of a minute part ways at the lunch break: minute 119 runs from
    // 11:29 to 11:30, yet minute 120 starts at 13:00. A plain offset from 09:30 would be wrong for
    // the whole afternoon.
    EXPECT_EQ(TradingSession::MinuteStartLabel(0), "09:30");
    EXPECT_EQ(TradingSession::MinuteStartLabel(119), "11:29");
    EXPECT_EQ(TradingSession::MinuteStartLabel(120), "13:00");
    EXPECT_EQ(TradingSession::MinuteEndLabel(119), "11:30");
    EXPECT_EQ(TradingSession::MinuteEndLabel(239), "15:00");
    EXPECT_EQ(ShanghaiTime(kFriday10am).DateTimeText(), "2026-12-18 10:00:00");
}

// The book of one moment: each side a run of adjacent grid prices from its
// best level, within the day's limits, then empty levels; the two sides
// apart; a side empty exactly when the price sits on the limit behind it.
void ExpectBookConsistent(const StockDay& d)
{
    const OrderBook book = d.Book();
    const int64_t tick = d.Tick();
    // One check serves both sides: direction is -1 for bids, whose prices fall from the best
    // level, and +1 for asks, whose prices rise. With a tick of 10 and a best bid of 5000 the next
    // bid must be 4990.
    auto expectSide = [&](const std::array<BookLevel, OrderBook::kLevels>& levels, int64_t direction) {
        bool ended = false;
        for (int i = 0; i < OrderBook::kLevels; ++i) {
            const BookLevel& l = levels[i];
            // Price 0 marks an empty level. It must hold no volume, and the flag set here makes a
            // filled level after it fail, so gaps within a side are caught. The grid and limit
            // checks are skipped, as 0 would fail them.
            if (l.price == 0) {
                EXPECT_EQ(l.volume, 0) << "level " << i;
                ended = true;
                continue;
            }
            EXPECT_FALSE(ended) << "level " << i << " after an empty one";
            EXPECT_EQ(l.price % tick, 0) << "level " << i;
            EXPECT_GE(l.price, d.LimitDown()) << "level " << i;
            EXPECT_LE(l.price, d.LimitUp()) << "level " << i;
            EXPECT_GT(l.volume, 0) << "level " << i;
            EXPECT_EQ(l.volume % 100, 0) << "level " << i;
            if (i > 0) {
                EXPECT_EQ(l.price, levels[i - 1].price + direction * tick) << "level " << i;
            }
        }
    };
    expectSide(book.bids, -1);
    expectSide(book.asks, 1);
    EXPECT_EQ(d.Bid1(), book.bids[0].price);
    EXPECT_EQ(d.Ask1(), book.asks[0].price);
    // The two equalities below compare bool with bool, so they hold in both directions: no asks
    // means the price is at the upper limit, and at the upper limit there are no asks. The bids
    // mirror this at the lower limit.
    const bool atUp = d.Last() == d.LimitUp();
    const bool atDown = d.Last() == d.LimitDown();
    EXPECT_EQ(book.asks[0].price == 0, atUp);
    EXPECT_EQ(book.bids[0].price == 0, atDown);
    if (atUp) {
        EXPECT_EQ(book.bids[0].price, d.LimitUp()) << "buyers queue at the limit";
    }
    if (atDown) {
        EXPECT_EQ(book.asks[0].price, d.LimitDown()) << "sellers queue at the limit";
    }
    // Away from the limits the last price lies strictly between the best bid and the best ask. At
    // a limit this cannot hold, because the queue there stands at the last price itself.
    if (!atUp && !atDown) {
        EXPECT_LT(book.bids[0].price, d.Last());
        EXPECT_GT(book.asks[0].price, d.Last());
    }
}

TEST(Market, AroundTheClockASecurityFirstAskedForBeforeTheOpenHasTraded)
{
    // Every hour before 09:30 is the first minute of the day; a security
    // first asked for then has traded that minute, whatever the hour.
    for (const int hoursBefore : {10, 5, 1}) {
        // The three starts are 00:00, 05:00 and 09:00, all before the open and all in minute 0 of
        // the round-the-clock day, so the security must show one minute bar with volume whichever
        // it is.
        SimClock clock(kFriday10am - hoursBefore * 3600);
        Market market(clock, TradingSession(TradingSession::Mode::Always), 7);
        const auto snapshot = market.Snapshot("sh600000");
        ASSERT_TRUE(snapshot);
        EXPECT_GT(snapshot->day.Volume(), 0) << hoursBefore << " h before 10:00";
        EXPECT_EQ(snapshot->day.Minutes().size(), 1u) << hoursBefore << " h before 10:00";
    }
    // On the exchange's hours nothing trades before the open.
    SimClock clock(kFriday10am - 5 * 3600);
    // The same early clock under exchange hours has minute index -1, so the day exists with its
    // prices but holds no bars and no volume.
    Market exchange(clock, TradingSession(TradingSession::Mode::Exchange), 7);
    const auto snapshot = exchange.Snapshot("sh600000");
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(snapshot->day.Volume(), 0);
    EXPECT_TRUE(snapshot->day.Minutes().empty());
}

TEST(Market, TheWalkIsSeededAndStaysInsideTheLimitsOnTheGrid)
{
    SimClock clock(kFriday10am);
    // Same seed as a, so the two must agree at every tick; the third market differs from a in its
    // seed alone and must part from it at some point.
    Market a(clock, TradingSession(TradingSession::Mode::Always), 7);
    Market b(clock, TradingSession(TradingSession::Mode::Always), 7);
    Market other(clock, TradingSession(TradingSession::Mode::Always), 8);
    const char* codes[] = {"sh600000", "sz300905", "bj830799", "sh600519", "sh510300", "sz159949"};
    for (const char* code : codes) {
        // The codes are asked for before the first tick, so all six walks start at the same moment
        // in every market. Otherwise a difference in starting time could pass for a difference in
        // the walk.
        a.Snapshot(code);
        other.Snapshot(code);
    }
    // b meets the codes in another order: each security walks on its own.
    for (int i = std::size(codes) - 1; i >= 0; --i)
        b.Snapshot(codes[i]);

    std::map<std::string, int64_t> previous;
    std::map<std::string, int> offTheCentGrid;
    bool differs = false;
    for (int tick = 0; tick < 20000; ++tick) {
        clock.Advance(1);
        a.Tick();
        b.Tick();
        other.Tick();
        for (const char* code : codes) {
            const StockSnapshot s = *a.Snapshot(code);
            const StockDay& d = s.day;
            // The markets a and b met the codes in opposite orders. A random sequence shared
            // between securities would give them different prices here, even with equal seeds.
            ASSERT_EQ(d.Last(), b.Snapshot(code)->day.Last()) << code << " at tick " << tick;
            differs = differs || d.Last() != other.Snapshot(code)->day.Last();
            ASSERT_GE(d.Last(), d.LimitDown());
            ASSERT_LE(d.Last(), d.LimitUp());
            ASSERT_LE(d.Low(), d.Last());
            ASSERT_GE(d.High(), d.Last());
            for (int64_t price : {d.Last(), d.Open(), d.High(), d.Low(), d.PreClose(), d.LimitUp(), d.LimitDown()})
                ASSERT_EQ(price % d.Tick(), 0) << code << " at tick " << tick;
            // Counts the ticks at which the price has a third decimal: 4123 mills adds 1, 4120
            // adds nothing.
            offTheCentGrid[code] += d.Last() % 10 != 0;
            if (previous.count(code) && d.Day() == a.Snapshot(code)->day.Day()) {
                // The most a price may move in a second is 0.02 percent of itself, rounded to
                // whole ticks but at least one. With a tick of 10, a price of 100000 allows 2
                // ticks, or 20 mills; a price of 10000 works out at 0.2 ticks, rounds to 0 and is
                // raised to one tick.
                const int64_t step = std::max<int64_t>(1, std::llround(previous[code] * 0.0002 / d.Tick())) * d.Tick();
                ASSERT_LE(std::abs(d.Last() - previous[code]), step) << code;
            }
            previous[code] = d.Last();
            // The full book check runs at every 97th tick, 207 times for each code over the 20000
            // ticks, while the price checks above run at each one.
            if (tick % 97 == 0) {
                SCOPED_TRACE(std::string(code) + " at tick " + std::to_string(tick));
                ExpectBookConsistent(d);
            }
        }
    }
    EXPECT_TRUE(differs) << "another seed gave the same walk";
    // The funds must leave the 0.01 grid often, not just once, while the share below must not
    // leave it at all; together these catch a tick size applied to the wrong kind of security.
    EXPECT_GT(offTheCentGrid["sh510300"], 1000) << "a fund keeps its third decimal";
    EXPECT_GT(offTheCentGrid["sz159949"], 1000);
    EXPECT_EQ(offTheCentGrid["sh600000"], 0);
}

TEST(StockDay, TheBookStaysWholeAtAndNearBothLimits)
{
    // A band of one percent, two steps of the grid either side: the walk
    // spends much of its time on or next to a limit, so every state of the
    // book comes up.
    struct Case {
        const char* what;
        int64_t preClose, tick;
    } cases[] = {{"share", 2000, 10}, {"fund", 200, 1}};
    // One percent of 2000 is 20 mills, two ticks of 10, so the share has the five prices 1980 to
    // 2020. One percent of 200 is 2 mills, two ticks of 1, so the fund has 198 to 202.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StockDay day(1, c.preClose, 1, c.tick, 50, 99);
        int atUp = 0, atDown = 0, between = 0;
        int64_t deepestQueue = 0, deepestLevel = 0;
        // A whole day is 240 trading minutes of 60 seconds, 14400 steps, and dividing by 60 gives
        // the minute index 0 to 239 that each step belongs to.
        for (int second = 0; second < 14400; ++second) {
            day.Step(second / 60);
            const OrderBook book = day.Book();
            // At a limit the queue to measure is on the side that still exists: the bids at the
            // upper limit, the asks at the lower one. Between the limits both best levels are
            // taken as ordinary depth to compare with.
            if (day.Last() == day.LimitUp()) {
                ++atUp;
                deepestQueue = std::max(deepestQueue, book.bids[0].volume);
            } else if (day.Last() == day.LimitDown()) {
                ++atDown;
                deepestQueue = std::max(deepestQueue, book.asks[0].volume);
            } else {
                ++between;
                deepestLevel = std::max({deepestLevel, book.bids[0].volume, book.asks[0].volume});
            }
            ExpectBookConsistent(day);
            // The book checks record failures without stopping. Leaving at the first bad second
            // keeps one fault from being reported thousands of times and names the second where it
            // began.
            if (HasFailure())
                FAIL() << "at second " << second;
        }
        EXPECT_GT(atUp, 0);
        EXPECT_GT(atDown, 0);
        EXPECT_GT(between, 0);
        EXPECT_GT(deepestQueue, deepestLevel) << "buyers and sellers pile up at a limit";
    }
}

// Each second's trade is the new last price; a price that moved always
// traded. A move up took the ask, a move down hit the bid; at the upper
// limit, where nobody sells, a trade hits the queued bids, and at the lower
// limit it takes the queued asks.
TEST(StockDay, EachSecondTradesAtTheLastPriceOnTheSideOfTheBookItMet)
{
    const std::map<std::string, char> sideOf = {{"up", 'B'},
                                                {"down", 'S'},
                                                {"held at the upper limit", 'S'},
                                                {"held at the lower limit", 'B'},
                                                {"held between", 0}};
    // The band of one percent keeps the walk near its limits.
    StockDay day(1, 2000, 1, 10, 50, 99);
    day.Step(0); // the opening auction; from here on the book stands around the price
    std::map<std::string, int> seen;
    for (int second = 1; second < 14400; ++second) {
        // Read before the step, because Step changes the last price and the direction of the move
        // is judged against the old one.
        const int64_t before = day.Last();
        const Trade trade = day.Step(second / 60);
        ASSERT_EQ(trade.price, day.Last());
        ASSERT_EQ(trade.shares % 100, 0);
        // The two moves are tested first, so a price that has just risen to the upper limit counts
        // as up and not as held there. The limits matter only when the price stayed where it was.
        const std::string move = trade.price > before        ? "up"
                                 : trade.price < before      ? "down"
                                 : before == day.LimitUp()   ? "held at the upper limit"
                                 : before == day.LimitDown() ? "held at the lower limit"
                                                             : "held between";
        ASSERT_EQ(trade.side, sideOf.at(move)) << move << " at second " << second;
        if (trade.price != before) {
            ASSERT_GT(trade.shares, 0) << move << " at second " << second;
        }
        ++seen[move];
    }
    // The lookup with at() throws for a label outside the table, so seen holds no foreign keys and
    // equal sizes mean that all five kinds occurred.
    EXPECT_EQ(seen.size(), sideOf.size()) << "every kind of move came up";
}

TEST(TradeTape, KeepsTheLatestTradesNewestFirstUpToItsCapacity)
{
    // The rows surround the capacity of 500: one below it, exactly on it and well past it, along
    // with an empty tape and a request for no trades.
    struct Case {
        int added, asked;
        size_t count;
    } cases[] = {{0, 50, 0}, {3, 50, 3}, {3, 2, 2}, {499, 500, 499}, {500, 500, 500}, {1234, 500, 500},
                 {1234, 1, 1}, {1234, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.added) + " added, " + std::to_string(c.asked) + " asked");
        TradeTape tape;
        for (int i = 0; i < c.added; ++i)
            tape.Add({i, 1000 + i, 100, 'B'});
        const std::vector<Trade> latest = tape.Latest(c.asked);
        ASSERT_EQ(latest.size(), c.count);
        for (size_t i = 0; i < latest.size(); ++i) {
            // The loop counter was stored as the second, and the price is that number plus 1000,
            // so a trade out of place shows in both. After 1234 trades the newest has second 1233
            // and the last of the 500 kept has 734.
            EXPECT_EQ(latest[i].secondOfDay, c.added - 1 - static_cast<int>(i));
            EXPECT_EQ(latest[i].price, 1000 + latest[i].secondOfDay);
        }
        tape.Clear();
        EXPECT_TRUE(tape.Latest(c.asked).empty());
    }
}

TEST(StockDay, LimitPricesRoundHalfUpToTheGrid)
{
    // A negative percent asks for the lower limit. For 24680 at 20 percent the exact result is
    // 29616 mills, 2961.6 ticks of 10, which rounds to 2962 ticks or 29620.
    struct Case {
        int64_t preClose;
        int percent;
        int64_t tick;
        int64_t limit;
    } cases[] = {
        {9990, 10, 10, 10990},  {9990, -10, 10, 8990},  // 10.989 and 8.991
        {10050, 10, 10, 11060}, {10050, -10, 10, 9050}, // 11.055 rounds up; 9.045 too
        {24680, 20, 10, 29620}, {35420, 30, 10, 46050}, {35420, -30, 10, 24790},
        {3912, 10, 1, 4303},    {3912, -10, 1, 3521},   // a fund: 4.3032 and 3.5208
        {1005, 10, 1, 1106},    {1005, -10, 1, 905},    // 1.1055 rounds up; 0.9045 too
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.preClose) + " " + std::to_string(c.percent));
        EXPECT_EQ(StockDay::LimitPrice(c.preClose, c.percent, c.tick), c.limit);
    }
}

TEST(Market, ANewTradingDayStartsFromTheLastClose)
{
    SimClock clock(kFriday10am);
    Market market(clock, TradingSession(TradingSession::Mode::Exchange), 3);
    const StockDay friday = market.Snapshot("sz000002")->day;
    EXPECT_EQ(friday.Minutes().size(), 30u) << "09:30 to 09:59 traded before anyone looked";
    EXPECT_EQ(friday.Minutes().back().close, friday.Last());
    // The volumes of the minute bars must add up to the day's own total, so trades made up while
    // catching up are counted once in each.
    int64_t volume = 0;
    for (const MinuteBar& m : friday.Minutes())
        volume += m.volume;
    EXPECT_EQ(volume, friday.Volume());

    clock.Set(kFriday10am + 6 * 3600); // 16:00: the day is complete
    const StockDay closed = market.Snapshot("sz000002")->day;
    EXPECT_EQ(closed.Minutes().size(), 240u);
    // The clock stands at 16:00, so this tick must leave the price as it closed. Monday's previous
    // close is compared with that same price below.
    market.Tick();
    EXPECT_EQ(market.Snapshot("sz000002")->day.Last(), closed.Last()) << "no trading after the close";

    // The clock jumps over the weekend without a look in between, so the new day has to be made
    // from Friday's close at this first request. At 08:00 it has its previous close and limits but
    // no trades yet.
    clock.Set(kFriday10am + 3 * kDay - 2 * 3600); // Monday 08:00, before the opening
    const StockDay monday = market.Snapshot("sz000002")->day;
    EXPECT_EQ(monday.PreClose(), closed.Last());
    EXPECT_EQ(monday.Last(), closed.Last());
    EXPECT_EQ(monday.Volume(), 0);
    EXPECT_TRUE(monday.Minutes().empty());
    EXPECT_EQ(monday.LimitUp(), StockDay::LimitPrice(closed.Last(), 10, 10));
}

// The shares of `trades` together.
int64_t SharesIn(const std::vector<Trade>& trades)
{
    int64_t shares = 0;
    for (const Trade& t : trades)
        shares += t.shares;
    return shares;
}

// The tape holds today's trades with the volume the day has, the live
// seconds at their time of day and the trader's fills beside them; it keeps
// the latest 500, and starts empty on a new day.
TEST(Market, TheTapeHoldsTodaysTradesWithTheDaysVolume)
{
    const int64_t open = kFriday10am - 1800;
    SimClock clock(open + 3 * 60); // 09:33:00, three minutes traded before anyone looked
    Market market(clock, TradingSession(TradingSession::Mode::Exchange), 5);
    const auto first = market.Trades("sh600000", 500);
    ASSERT_TRUE(first);
    ASSERT_FALSE(first->empty());
    EXPECT_LE(first->size(), 180u);
    // The day counts volume in lots of 100 shares while the tape counts shares, hence the factor.
    // The sums can match because three minutes are at most 180 trades, well under the 500 the tape
    // keeps.
    EXPECT_EQ(SharesIn(*first), market.Snapshot("sh600000")->day.Volume() * 100);
    EXPECT_EQ(first->front().price, market.Snapshot("sh600000")->day.Last());
    for (size_t i = 0; i < first->size(); ++i) {
        const int second = (*first)[i].secondOfDay;
        EXPECT_GE(second, 9 * 3600 + 1800);
        EXPECT_LT(second, 9 * 3600 + 1800 + 180);
        if (i > 0) {
            EXPECT_LT(second, (*first)[i - 1].secondOfDay) << "newest first, one step a second";
        }
    }

    // Live seconds, until one of them trades.
    std::optional<Trade> live;
    // A second may pass without a trade, so up to 59 are tried. Growth in the day's volume tells
    // that the second just ticked did trade, and its trade is then the newest on the tape.
    for (int s = 1; !live && s < 60; ++s) {
        const int64_t volume = market.Snapshot("sh600000")->day.Volume();
        clock.Set(open + 3 * 60 + s);
        market.Tick();
        if (market.Snapshot("sh600000")->day.Volume() > volume)
            live = market.Trades("sh600000", 1)->front();
    }
    ASSERT_TRUE(live);
    // A live trade carries the clock's own second. Seconds made up later stop one short of it: a
    // first look at 13:30:00, as below, finds 13:29:59 as the newest.
    EXPECT_EQ(live->secondOfDay, ShanghaiTime(clock.Now()).SecondsOfDay());
    // A fill at the ask and one at the bid.
    const StockDay now = market.Snapshot("sh600000")->day;
    // The price alone decides the side: a fill at the ask is a buy and one at the bid a sell. Both
    // prices come from one snapshot, so they belong to the same book. 150 shares shows that fills
    // need not be whole lots.
    market.RecordFill("sh600000", now.Ask1(), 150);
    market.RecordFill("sh600000", now.Bid1(), 300);
    // Asked for without the prefix, which must reach the same tape. The newest fill comes first,
    // then the earlier one, then the live trade they were added after.
    const auto fills = market.Trades("600000", 3);
    ASSERT_EQ(fills->size(), 3u);
    EXPECT_EQ((*fills)[0].price, now.Bid1());
    EXPECT_EQ((*fills)[0].shares, 300);
    EXPECT_EQ((*fills)[0].side, 'S');
    EXPECT_EQ((*fills)[1].price, now.Ask1());
    EXPECT_EQ((*fills)[1].shares, 150);
    EXPECT_EQ((*fills)[1].side, 'B');
    EXPECT_EQ((*fills)[1].secondOfDay, live->secondOfDay);
    EXPECT_EQ((*fills)[2].price, live->price);

    // Four hours after the open is 13:30, so 30 minutes of the afternoon have passed, up to 1800
    // trades. That is enough to push the morning and the two fills off the tape.
    clock.Set(open + 4 * 3600); // 13:30: far more trades than the tape keeps
    const auto afternoon = market.Trades("sh600000", 500);
    ASSERT_EQ(afternoon->size(), 500u);
    EXPECT_EQ(afternoon->front().secondOfDay, 13 * 3600 + 29 * 60 + 59);
    EXPECT_GT(afternoon->back().secondOfDay, 13 * 3600) << "the latest trades, none of the morning";

    // Seconds of the day alone cannot tell Monday's trades from Friday's, so the proof that the
    // tape was emptied is in the count, at most 60, and in the share total matching the new day's
    // volume.
    clock.Set(open + 3 * kDay + 60); // Monday 09:31:00
    const auto monday = market.Trades("sh600000", 500);
    ASSERT_FALSE(monday->empty());
    EXPECT_LE(monday->size(), 60u);
    EXPECT_LT(monday->front().secondOfDay, 9 * 3600 + 1860);
    EXPECT_EQ(SharesIn(*monday), market.Snapshot("sh600000")->day.Volume() * 100) << "nothing of Friday";

    // A known index gives an empty list, whereas the codes below give no list at all; callers can
    // tell a security without trades from one that does not exist.
    EXPECT_TRUE(market.Trades("sh000001", 50)->empty()) << "nobody trades an index";
    for (const char* unknown : {"sz600000", "sh000002", "abc", ""})
        EXPECT_FALSE(market.Trades(unknown, 50)) << unknown;
}

// Codes 600000 + first .. in the forms users type them.
std::vector<StockCode> Codes(int first, int count)
{
    // The prefix goes round with the number: 0 gives 600000, 1 gives sh600001 and 2 gives
    // SH600002. The numbers must stay in ranges the parser accepts, as the result is dereferenced
    // unchecked: 2000 would give 602000, which is no code.
    static const char* const kForms[] = {"", "sh", "SH"};
    std::vector<StockCode> out;
    for (int i = first; i < first + count; ++i)
        out.push_back(*StockCode::Parse(kForms[i % 3] + std::to_string(600000 + i)));
    return out;
}

TEST(Market, AdmitsTheCodesOfARequestAllOrNone)
{
    SimClock clock(kFriday10am);
    // The fourth argument is the limit on held codes, set to 10 here so that a handful of requests
    // reaches it.
    Market market(clock, TradingSession(TradingSession::Mode::Exchange), 5, 10);
    EXPECT_EQ(market.MaxCodes(), 10u);
    ASSERT_TRUE(market.Admit(Codes(0, 6)));
    EXPECT_FALSE(market.Admit(Codes(6, 5))) << "6 held and 5 new pass the limit of 10";
    // Had the refused request kept any of its codes, these four would not fit.
    std::vector<StockCode> twice = Codes(11, 4);
    // The second copy is a vector of its own because inserting a vector's own range into itself is
    // not allowed. The request then has 8 entries but 4 distinct codes, which with the 6 held
    // makes exactly 10.
    const std::vector<StockCode> again = Codes(11, 4);
    twice.insert(twice.end(), again.begin(), again.end());
    EXPECT_TRUE(market.Admit(twice)) << "a code asked for twice counts once";
    EXPECT_TRUE(market.Admit(Codes(0, 6))) << "held codes take no room";
    // The market is now full at 10, so one new code is refused, while an empty request, which
    // needs no room, still succeeds on the next line.
    EXPECT_FALSE(market.Admit(Codes(20, 1)));
    EXPECT_TRUE(market.Admit({}));

    // The counter prices what it trades whatever the limit; held codes are
    // still served once it has taken the market past it.
    const auto traded = market.Snapshot("600030");
    ASSERT_TRUE(traded);
    EXPECT_GT(traded->day.Last(), 0);
    EXPECT_TRUE(market.Admit(Codes(0, 6)));
    // The snapshot above made 600030 the eleventh held code. Being held it is admitted again under
    // its prefixed form, but a new code is still refused on the next line.
    EXPECT_TRUE(market.Admit({*StockCode::Parse("sh600030")}));
    EXPECT_FALSE(market.Admit(Codes(21, 1)));
}

TEST(Market, AWatchlistCaughtUpAtOnceMatchesOneCodeAtATime)
{
    SimClock clock(kFriday10am + 4 * 3600); // 14:00, most of the day to catch up
    // Equal seeds and one clock, so any difference between the two markets can come only from how
    // their codes were brought up to date: in one batch by Admit, or singly by Snapshot.
    Market together(clock, TradingSession(TradingSession::Mode::Exchange), 9);
    Market single(clock, TradingSession(TradingSession::Mode::Exchange), 9);
    std::vector<StockCode> codes = Codes(0, 150);
    for (const StockInfo& known : StockUniverse::Known())
        codes.push_back(*StockCode::Parse(known.canonical));
    ASSERT_TRUE(together.Admit(codes));
    for (const StockCode& code : codes) {
        SCOPED_TRACE(code.Canonical());
        const StockDay a = together.Snapshot(code.Canonical())->day;
        const StockDay b = single.Snapshot(code.Canonical())->day;
        ASSERT_EQ(a.Minutes().size(), 180u) << "09:30-11:30 and 13:00-14:00";
        ASSERT_EQ(a.Minutes().size(), b.Minutes().size());
        for (size_t m = 0; m < a.Minutes().size(); ++m)
            ASSERT_EQ(a.Minutes()[m].close, b.Minutes()[m].close) << "minute " << m;
        EXPECT_EQ(a.Open(), b.Open());
        EXPECT_EQ(a.High(), b.High());
        EXPECT_EQ(a.Low(), b.Low());
        EXPECT_EQ(a.Volume(), b.Volume());
    }
}

// Every index is the mean of its members' prices, each over its base
// price, times the index's base level: at the start of a day and as the
// members move, with their volume and turnover, and with no book.
TEST(Market, AnIndexIsTheMeanOfItsMembersAgainstTheirBasePrices)
{
    SimClock clock(kFriday10am);
    Market market(clock, TradingSession(TradingSession::Mode::Exchange), 13);
    const auto& indices = StockUniverse::Indices();
    ASSERT_EQ(indices.size(), 7u);
    // Name and base level by code, the level in whole points. It is multiplied by 1000 to compare
    // with the stored mills, so 3300 points is 3300000.
    const std::map<std::string, std::pair<std::string, int64_t>> named = {
        {"sh000001", {"上证指数", 3300}}, {"sh000016", {"上证50", 2700}},  {"sh000300", {"沪深300", 3900}},
        {"sh000905", {"中证500", 5800}},  {"sz399001", {"深证成指", 10500}}, {"sz399006", {"创业板指", 2100}},
        {"bj899050", {"北证50", 1100}}};
    for (const IndexInfo& index : indices) {
        SCOPED_TRACE(index.info.canonical);
        ASSERT_TRUE(named.count(index.info.canonical));
        EXPECT_EQ(index.info.name, named.at(index.info.canonical).first);
        EXPECT_EQ(index.info.basePriceMills, named.at(index.info.canonical).second * 1000);
        ASSERT_GE(index.members.size(), 4u);
        for (const std::string& member : index.members) {
            const auto code = StockCode::Parse(member);
            // The first half guards the second, which would otherwise read a code that failed to
            // parse. Refusing indices as members keeps an index from resting on another index.
            ASSERT_TRUE(code && !code->IsIndex()) << member;
            EXPECT_TRUE(std::any_of(StockUniverse::Known().begin(), StockUniverse::Known().end(),
                                    [&](const StockInfo& s) { return s.canonical == member; }))
                << member << " is named";
        }
    }
    bool moved = false;
    std::map<std::string, int64_t> opening;
    for (int tick = 0; tick <= 120; tick += 30) {
        // Ticks each second up to the wanted one, then compares with the clock standing still, so
        // the index and its members are read at the same moment. In the first round the loop does
        // nothing and the start of the test is checked as it is.
        for (; clock.Now() < kFriday10am + tick; clock.Advance(1))
            market.Tick();
        for (const IndexInfo& index : indices) {
            SCOPED_TRACE(index.info.canonical + " after " + std::to_string(tick) + " s");
            const StockSnapshot level = *market.Snapshot(index.info.canonical);
            double sum = 0, preSum = 0;
            int64_t volume = 0, amount = 0;
            for (const std::string& member : index.members) {
                const StockSnapshot m = *market.Snapshot(member);
                // Dividing by the base price gives each member equal weight whatever its price:
                // one at 11000 on a base of 10000 adds 1.1, just as one at 110000 on 100000 does.
                sum += static_cast<double>(m.day.Last()) / m.info.basePriceMills;
                preSum += static_cast<double>(m.day.PreClose()) / m.info.basePriceMills;
                volume += m.day.Volume();
                amount += m.day.Amount();
            }
            const double base = static_cast<double>(index.info.basePriceMills);
            const auto n = static_cast<double>(index.members.size());
            // Indices move in steps of 10 mills, so rounding the exact mean to the grid can shift
            // it by up to 5.
            EXPECT_NEAR(level.day.Last(), base * sum / n, 5.0);
            EXPECT_EQ(level.day.PreClose(), std::llround(base * preSum / n / 10) * 10);
            EXPECT_EQ(level.day.PreClose(), index.info.basePriceMills) << "the first day starts at the base level";
            EXPECT_EQ(level.day.Volume(), volume);
            EXPECT_EQ(level.day.Amount(), amount);
            EXPECT_LE(level.day.Low(), level.day.Last());
            EXPECT_GE(level.day.High(), level.day.Last());
            EXPECT_EQ(level.day.Minutes().back().close, level.day.Last());
            EXPECT_EQ(level.day.LimitUp(), 0);
            EXPECT_EQ(level.day.LimitDown(), 0);
            const OrderBook book = level.day.Book();
            for (int i = 0; i < OrderBook::kLevels; ++i) {
                EXPECT_EQ(book.bids[i].price + book.bids[i].volume + book.asks[i].price + book.asks[i].volume, 0);
            }
            // The first round stores each index's level, and later rounds compare with it. One
            // index that has moved in one round is enough.
            if (tick == 0)
                opening[index.info.canonical] = level.day.Last();
            moved = moved || level.day.Last() != opening[index.info.canonical];
        }
    }
    EXPECT_TRUE(moved) << "the members' walk moves the indices";
    EXPECT_FALSE(market.Snapshot("sh000002")) << "an index code that names no index";
}

void ExpectHistoryEndsAtToday(const char* code)
{
    SimClock clock(kFriday10am);
    Market market(clock, TradingSession(TradingSession::Mode::Exchange), 11);
    const StockSnapshot s = *market.Snapshot(code);
    struct Case {
        int period;
        int count;
        // Labels give the end of a bar, so the first minute of the day is 09:31 and the first five
        // minutes 09:35. The hour bar already says 10:30 at 10:00, though half of it is still to
        // come.
        const char* firstTodayLabel; // of today's bars
        size_t todayBars;
    } cases[] = {
        {7, 100, "2026-12-18 09:31", 30}, {0, 100, "2026-12-18 09:35", 6}, {3, 10, "2026-12-18 10:30", 1},
        {4, 30, "2026-12-18", 1},         {7, 10, "2026-12-18 09:51", 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.period);
        const auto bars = KlineBuilder::Build(s, 11, c.period, c.count);
        ASSERT_EQ(bars.size(), static_cast<size_t>(c.count));
        EXPECT_EQ(bars.back().close, s.day.Last());
        // With 100 one-minute bars, 30 of them today's, today starts at position 70 and position
        // 69 is yesterday's last bar. The row asking for 10 bars gives 0: today alone fills it,
        // starting at 09:51, and there is no yesterday to check.
        const size_t firstToday = bars.size() - c.todayBars;
        EXPECT_EQ(bars[firstToday].label, c.firstTodayLabel);
        if (firstToday > 0) {
            EXPECT_EQ(bars[firstToday - 1].close, s.day.PreClose()) << "yesterday closed at the previous close";
            EXPECT_EQ(bars[firstToday - 1].label.substr(0, 10), "2026-12-17");
        }
        // Labels put the year first and pad with zeros, so comparing them as text is comparing
        // them in time; equal neighbours fail as well.
        for (size_t i = 1; i < bars.size(); ++i)
            EXPECT_LT(bars[i - 1].label, bars[i].label);
        EXPECT_EQ(KlineBuilder::Build(s, 11, c.period, c.count).front().open, bars.front().open) << "reproducible";
    }

    // The unfinished week is labelled with today, the finished one before it with its last trading
    // day, the Friday a week earlier. The months below follow the same rule, the last complete one
    // ending on 2026-11-30.
    const auto weeks = KlineBuilder::Build(s, 11, 5, 8);
    ASSERT_EQ(weeks.size(), 8u);
    EXPECT_EQ(weeks.back().label, "2026-12-18");
    EXPECT_EQ(weeks[6].label, "2026-12-11");
    EXPECT_EQ(weeks.back().close, s.day.Last());
    const auto months = KlineBuilder::Build(s, 11, 6, 1000);
    ASSERT_EQ(months.size(), 1000u);
    EXPECT_EQ(months.back().label, "2026-12-18");
    EXPECT_EQ(months[998].label, "2026-11-30");
    // A thousand months reach back more than 83 years, and walking the price back that far must
    // not bring it to zero or below.
    for (const auto& m : months)
        ASSERT_GT(m.low, 0);

    // A period without bars of its own and a count of zero both give an empty list instead of an
    // error.
    EXPECT_TRUE(KlineBuilder::Build(s, 11, 1, 10).empty());
    EXPECT_TRUE(KlineBuilder::Build(s, 11, 4, 0).empty());
}

TEST(KlineBuilder, HistoryEndsAtTodaysPriceAndPreviousClose)
{
    for (const char* code : {"sh601398", "sh000001"}) {
        SCOPED_TRACE(code);
        ExpectHistoryEndsAtToday(code);
    }
}

TEST(KlineBuilder, BarsStayOnTheirSecuritysGrid)
{
    SimClock clock(kFriday10am);
    Market market(clock, TradingSession(TradingSession::Mode::Exchange), 5);
    struct Case {
        const char* code;
        int64_t tick;
        bool thirdDecimal; // some price needs it
    } cases[] = {{"sh600000", 10, false}, {"sh510300", 1, true}, {"sz159915", 1, true}, {"sz399006", 10, false}};
    for (const Case& c : cases) {
        const StockSnapshot s = *market.Snapshot(c.code);
        for (int period : {0, 3, 4, 5, 6, 7}) {
            SCOPED_TRACE(std::string(c.code) + " period " + std::to_string(period));
            bool third = false;
            for (const KlineBar& b : KlineBuilder::Build(s, 5, period, 300)) {
                for (int64_t price : {b.open, b.high, b.low, b.close}) {
                    ASSERT_GT(price, 0) << b.label;
                    ASSERT_EQ(price % c.tick, 0) << b.label;
                    third = third || price % 10 != 0;
                }
            }
            // Checked both ways for every period: shares and indices must not show a third
            // decimal, and the funds must show one somewhere, so bars rounded to 0.01 for all
            // securities would fail.
            EXPECT_EQ(third, c.thirdDecimal);
        }
    }
}

// The initials of a name are one upper-case letter for each Chinese
// character and its Latin letters and digits as they are: a syllable of a
// made-up name without its initials breaks this.
bool InitialsFitTheName(const std::string& name, const std::string& initials)
{
    // Two positions advance at different speeds: this one by a letter for each character, the
    // other by that character's bytes. A name of two Chinese characters and an A has 7 bytes but 3
    // initials.
    size_t at = 0;
    for (size_t i = 0; i < name.size(); ++at) {
        // Plain char may be signed, in which case the bytes of Chinese characters would be
        // negative and pass the test for ASCII below.
        const auto lead = static_cast<unsigned char>(name[i]);
        if (at >= initials.size())
            return false;
        if (lead < 0x80) {
            if (initials[at] != static_cast<char>(std::toupper(lead)))
                return false;
            ++i;
        } else {
            if (initials[at] < 'A' || initials[at] > 'Z')
                return false;
            // The first byte of a UTF-8 character tells its length: from 0xF0 four bytes, from
            // 0xE0 three, otherwise two. Stepping by it keeps the loop from landing inside a
            // character.
            i += lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        }
    }
    // Initials that run out early were refused in the loop; this refuses those with letters left
    // over.
    return at == initials.size();
}

TEST(SecurityListing, ListsTheNamedAndAFixedSpreadOverTheBoards)
{
    const SecurityListing listing(SecurityListing::kDefaultMadeUp);
    const auto& items = listing.Items();
    const size_t namedCount = StockUniverse::Known().size() + StockUniverse::Indices().size();
    ASSERT_EQ(items.size(), namedCount + SecurityListing::kDefaultMadeUp);
    std::map<StockCode::Board, int> madeUpByBoard;
    std::set<std::string> named;
    for (const StockInfo& known : StockUniverse::Known())
        named.insert(known.canonical);
    for (const IndexInfo& index : StockUniverse::Indices())
        named.insert(index.info.canonical);
    for (size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(items[i].code);
        if (i > 0) {
            // Strictly smaller, so a code listed twice fails as well as one out of order.
            ASSERT_LT(items[i - 1].code, items[i].code); // ordered, each once
        }
        const auto code = StockCode::Parse(items[i].code);
        ASSERT_TRUE(code);
        EXPECT_EQ(code->Canonical(), items[i].code);
        // The name is the one the quotes carry.
        EXPECT_EQ(StockUniverse::Lookup(*code).name, items[i].name);
        EXPECT_TRUE(InitialsFitTheName(items[i].name, items[i].initials)) << items[i].name << " " << items[i].initials;
        const StockCode::Board board = code->GetBoard();
        EXPECT_STREQ(items[i].type, board == StockCode::Board::Fund    ? "fund"
                                    : board == StockCode::Board::Index ? "index"
                                                                       : "stock");
        if (!named.count(items[i].code))
            ++madeUpByBoard[code->GetBoard()];
    }
    // About as the real market weighs its boards: main boards over half,
    // ChiNext about a quarter, STAR a tenth, Beijing and funds the rest.
    using Board = StockCode::Board;
    // The five counts add up to 5000, which makes the shares 55, 23, 10, 5 and 7 percent. They are
    // exact, so a change to how the made-up codes are spread must change these numbers too.
    EXPECT_EQ(madeUpByBoard[Board::Main], 2750);
    EXPECT_EQ(madeUpByBoard[Board::ChiNext], 1150);
    EXPECT_EQ(madeUpByBoard[Board::Star], 500);
    EXPECT_EQ(madeUpByBoard[Board::Beijing], 250);
    EXPECT_EQ(madeUpByBoard[Board::Fund], 350);

    // The same list every time, and the count asked for.
    const SecurityListing again(SecurityListing::kDefaultMadeUp);
    EXPECT_EQ(again.Body(), listing.Body());
    EXPECT_EQ(SecurityListing(0).Items().size(), namedCount);
    EXPECT_EQ(SecurityListing(SecurityListing::kMostMadeUp).Items().size(), namedCount + SecurityListing::kMostMadeUp);
}

TEST(SecurityListing, NamedSecuritiesCarryTheirInitialsWithTheRightReadings)
{
    // With no made-up securities the listing holds the named ones alone, so a made-up name cannot
    // replace one of the entries looked up here.
    const SecurityListing listing(0);
    std::map<std::string, std::string> initials;
    for (const auto& item : listing.Items())
        initials[item.name] = item.initials;
    // 长 reads chang in 长江, 行 hang in 银行.
    const std::pair<const char*, const char*> cases[] = {
        {"长江电力", "CJDL"}, {"浦发银行", "PFYH"}, {"工商银行", "GSYH"},     {"万科A", "WKA"},
        {"沪深300ETF", "HS300ETF"}, {"创业板50", "CYB50"}, {"京东方A", "JDFA"}, {"上证指数", "SZZS"},
        {"深证成指", "SZCZ"},       {"沪深300", "HS300"},
    };
    // Looking up a name that is not listed yields an empty string, so a missing security shows up
    // as a mismatch with its name in the message.
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(initials[name], expected) << name;
}

TEST(Gzip, CompressesWhatAClientThatTakesItAsksFor)
{
    const struct {
        const char* header;
        // A weight of zero is a refusal in either spelling, with or without a space after the
        // semicolon, while any of the positive weights here accepts. The name must match whole but
        // in any case: GZip is taken, x-gzip is not.
        bool accepted;
    } cases[] = {
        {"gzip", true},        {"deflate, gzip;q=1.0, *;q=0.5", true}, {"GZip", true}, {" br , gzip ", true},
        {"", false},           {"deflate", false},  {"gzip;q=0", false}, {"gzip; q=0.000", false},
        {"x-gzip", false},     {"gzip;q=0.5", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Gzip::Accepted(c.header), c.accepted) << c.header;

    const std::string body = SecurityListing(200).Body();
    const std::string packed = Gzip::Compress(body);
    EXPECT_LT(packed.size(), body.size() / 3);
    // Zeroed fields make zlib use its own memory functions; inflateInit2 reads them, so they must
    // be set before the call.
    z_stream stream{};
    ASSERT_EQ(inflateInit2(&stream, 15 + 16), Z_OK); // gzip wrapper only
    // The 16 spare bytes leave room for a result that is slightly too long, which then shows up as
    // a different size in the comparison at the end.
    std::string unpacked(body.size() + 16, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    stream.avail_in = static_cast<uInt>(packed.size());
    stream.next_out = reinterpret_cast<Bytef*>(unpacked.data());
    stream.avail_out = static_cast<uInt>(unpacked.size());
    // All input and enough room for the output are given at once, so one call must reach the end.
    // Z_STREAM_END also means that zlib found the checksum and length in the gzip trailer to be
    // right.
    EXPECT_EQ(inflate(&stream, Z_FINISH), Z_STREAM_END);
    // Cuts the buffer to the bytes actually written; otherwise the padding would make it differ
    // from the body.
    unpacked.resize(stream.total_out);
    inflateEnd(&stream);
    EXPECT_EQ(unpacked, body);
}

} // namespace
