// The simulated market: codes, the universe, the seeded price walk, the
// trading minutes and the K-line history built on them.
#include "KlineBuilder.h"
#include "Market.h"
#include "ShanghaiTime.h"
#include "StockCode.h"
#include "StockUniverse.h"
#include "TradingSession.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

constexpr int64_t kFriday10am = 1797559200; // 2026-12-18 10:00 in Shanghai
constexpr int64_t kDay = 86400;

TEST(StockCode, AcceptsSixDigitsWithOrWithoutAPrefix)
{
    struct Case {
        const char* text;
        const char* canonical; // nullptr: not a code
        int limit;
    } cases[] = {
        {"600000", "sh600000", 10}, {"sh600000", "sh600000", 10}, {"SH600000", "sh600000", 10},
        {"sZ300905", "sz300905", 20}, {"688981", "sh688981", 20},  {"000001", "sz000001", 10},
        {"301236", "sz301236", 20},   {"bj830799", "bj830799", 30}, {"430047", "bj430047", 30},
        {"sh000001", "sz000001", 10}, // the digits decide the exchange
        {"900901", nullptr, 0},       {"200002", nullptr, 0},       {"60000", nullptr, 0},
        {"6000000", nullptr, 0},      {"hk600000", nullptr, 0},     {"sh60000a", nullptr, 0},
        {" 600000", nullptr, 0},      {"", nullptr, 0},             {"sh'; DROP", nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto code = StockCode::Parse(c.text);
        ASSERT_EQ(code.has_value(), c.canonical != nullptr);
        if (code) {
            EXPECT_EQ(code->Canonical(), c.canonical);
            EXPECT_EQ(code->LimitPercent(), c.limit);
        }
    }
}

TEST(StockUniverse, KnowsRealSharesOfBothExchangesAndMakesUpTheRest)
{
    const auto& known = StockUniverse::Known();
    EXPECT_GE(known.size(), 30u);
    std::set<std::string> prefixes;
    for (const StockInfo& s : known) {
        SCOPED_TRACE(s.canonical);
        const auto code = StockCode::Parse(s.canonical);
        ASSERT_TRUE(code);
        EXPECT_EQ(code->Canonical(), s.canonical) << "prefix and digits disagree";
        EXPECT_GT(s.basePriceCents, 0);
        prefixes.insert(s.canonical.substr(0, 2));
    }
    EXPECT_EQ(prefixes, (std::set<std::string>{"sh", "sz", "bj"}));
    EXPECT_EQ(StockUniverse::Lookup(*StockCode::Parse("sh600000")).name, "浦发银行");
    EXPECT_EQ(StockUniverse::Lookup(*StockCode::Parse("sz300905")).name, "宝丽迪");
    EXPECT_EQ(StockUniverse::Lookup(*StockCode::Parse("SH688981")).name, "中芯国际");

    const StockInfo a = StockUniverse::Lookup(*StockCode::Parse("600123"));
    const StockInfo b = StockUniverse::Lookup(*StockCode::Parse("sh600123"));
    const StockInfo c = StockUniverse::Lookup(*StockCode::Parse("600124"));
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.basePriceCents, b.basePriceCents);
    EXPECT_FALSE(a.name.empty());
    EXPECT_TRUE(a.name != c.name || a.basePriceCents != c.basePriceCents);
    EXPECT_GE(a.basePriceCents, 300);
    EXPECT_LT(a.basePriceCents, 6300);
}

TEST(TradingSession, MinutesOfTheExchangeDay)
{
    const TradingSession exchange(TradingSession::Mode::Exchange);
    const TradingSession always(TradingSession::Mode::Always);
    const int64_t midnight = kFriday10am - 10 * 3600;
    struct Case {
        int hour, minute, second;
        int exchangeIndex, alwaysIndex;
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
    EXPECT_EQ(exchange.MinuteIndex(kFriday10am + kDay), 239);
    EXPECT_NE(always.TradingDay(kFriday10am + kDay), always.TradingDay(kFriday10am));

    EXPECT_EQ(TradingSession::MinuteStartLabel(0), "09:30");
    EXPECT_EQ(TradingSession::MinuteStartLabel(119), "11:29");
    EXPECT_EQ(TradingSession::MinuteStartLabel(120), "13:00");
    EXPECT_EQ(TradingSession::MinuteEndLabel(119), "11:30");
    EXPECT_EQ(TradingSession::MinuteEndLabel(239), "15:00");
    EXPECT_EQ(ShanghaiTime(kFriday10am).DateTimeText(), "2026-12-18 10:00:00");
}

TEST(Market, TheWalkIsSeededAndStaysInsideTheLimits)
{
    SimClock clock(kFriday10am);
    Market a(clock, TradingSession(TradingSession::Mode::Always), 7);
    Market b(clock, TradingSession(TradingSession::Mode::Always), 7);
    Market other(clock, TradingSession(TradingSession::Mode::Always), 8);
    const char* codes[] = {"sh600000", "sz300905", "bj830799", "sh600519"};
    for (const char* code : codes) {
        a.Snapshot(code);
        other.Snapshot(code);
    }
    // b meets the codes in another order: each security walks on its own.
    for (int i = 3; i >= 0; --i)
        b.Snapshot(codes[i]);

    std::map<std::string, int64_t> previous;
    bool differs = false;
    for (int tick = 0; tick < 20000; ++tick) {
        clock.Advance(1);
        a.Tick();
        b.Tick();
        other.Tick();
        for (const char* code : codes) {
            const StockDay d = a.Snapshot(code)->day;
            ASSERT_EQ(d.Last(), b.Snapshot(code)->day.Last()) << code << " at tick " << tick;
            differs = differs || d.Last() != other.Snapshot(code)->day.Last();
            ASSERT_GE(d.Last(), d.LimitDown());
            ASSERT_LE(d.Last(), d.LimitUp());
            ASSERT_LE(d.Low(), d.Last());
            ASSERT_GE(d.High(), d.Last());
            ASSERT_EQ(d.Bid1(), std::max(d.LimitDown(), d.Last() - 1));
            ASSERT_EQ(d.Ask1(), std::min(d.LimitUp(), d.Last() + 1));
            if (previous.count(code) && d.Day() == a.Snapshot(code)->day.Day()) {
                const int64_t step = std::max<int64_t>(1, std::llround(previous[code] * 0.0002));
                ASSERT_LE(std::abs(d.Last() - previous[code]), step) << code;
            }
            previous[code] = d.Last();
        }
    }
    EXPECT_TRUE(differs) << "another seed gave the same walk";
}

TEST(Market, ANewTradingDayStartsFromTheLastClose)
{
    SimClock clock(kFriday10am);
    Market market(clock, TradingSession(TradingSession::Mode::Exchange), 3);
    const StockDay friday = market.Snapshot("sz000002")->day;
    EXPECT_EQ(friday.Minutes().size(), 30u) << "09:30 to 09:59 traded before anyone looked";
    EXPECT_EQ(friday.Minutes().back().close, friday.Last());
    int64_t volume = 0;
    for (const MinuteBar& m : friday.Minutes())
        volume += m.volume;
    EXPECT_EQ(volume, friday.Volume());

    clock.Set(kFriday10am + 6 * 3600); // 16:00: the day is complete
    const StockDay closed = market.Snapshot("sz000002")->day;
    EXPECT_EQ(closed.Minutes().size(), 240u);
    market.Tick();
    EXPECT_EQ(market.Snapshot("sz000002")->day.Last(), closed.Last()) << "no trading after the close";

    clock.Set(kFriday10am + 3 * kDay - 2 * 3600); // Monday 08:00, before the opening
    const StockDay monday = market.Snapshot("sz000002")->day;
    EXPECT_EQ(monday.PreClose(), closed.Last());
    EXPECT_EQ(monday.Last(), closed.Last());
    EXPECT_EQ(monday.Volume(), 0);
    EXPECT_TRUE(monday.Minutes().empty());
    EXPECT_EQ(monday.LimitUp(), StockDay::LimitPrice(closed.Last(), 10));
}

// Codes 600000 + first .. in the forms users type them.
std::vector<StockCode> Codes(int first, int count)
{
    static const char* const kForms[] = {"", "sh", "SH"};
    std::vector<StockCode> out;
    for (int i = first; i < first + count; ++i)
        out.push_back(*StockCode::Parse(kForms[i % 3] + std::to_string(600000 + i)));
    return out;
}

TEST(Market, AdmitsTheCodesOfARequestAllOrNone)
{
    SimClock clock(kFriday10am);
    Market market(clock, TradingSession(TradingSession::Mode::Exchange), 5, 10);
    EXPECT_EQ(market.MaxCodes(), 10u);
    ASSERT_TRUE(market.Admit(Codes(0, 6)));
    EXPECT_FALSE(market.Admit(Codes(6, 5))) << "6 held and 5 new pass the limit of 10";
    // Had the refused request kept any of its codes, these four would not fit.
    std::vector<StockCode> twice = Codes(11, 4);
    const std::vector<StockCode> again = Codes(11, 4);
    twice.insert(twice.end(), again.begin(), again.end());
    EXPECT_TRUE(market.Admit(twice)) << "a code asked for twice counts once";
    EXPECT_TRUE(market.Admit(Codes(0, 6))) << "held codes take no room";
    EXPECT_FALSE(market.Admit(Codes(20, 1)));
    EXPECT_TRUE(market.Admit({}));

    // The counter prices what it trades whatever the limit; held codes are
    // still served once it has taken the market past it.
    const auto traded = market.Snapshot("600030");
    ASSERT_TRUE(traded);
    EXPECT_GT(traded->day.Last(), 0);
    EXPECT_TRUE(market.Admit(Codes(0, 6)));
    EXPECT_TRUE(market.Admit({*StockCode::Parse("sh600030")}));
    EXPECT_FALSE(market.Admit(Codes(21, 1)));
}

TEST(Market, AWatchlistCaughtUpAtOnceMatchesOneCodeAtATime)
{
    SimClock clock(kFriday10am + 4 * 3600); // 14:00, most of the day to catch up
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

TEST(KlineBuilder, HistoryEndsAtTodaysPriceAndPreviousClose)
{
    SimClock clock(kFriday10am);
    Market market(clock, TradingSession(TradingSession::Mode::Exchange), 11);
    const StockSnapshot s = *market.Snapshot("sh601398");
    struct Case {
        int period;
        int count;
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
        const size_t firstToday = bars.size() - c.todayBars;
        EXPECT_EQ(bars[firstToday].label, c.firstTodayLabel);
        if (firstToday > 0) {
            EXPECT_EQ(bars[firstToday - 1].close, s.day.PreClose()) << "yesterday closed at the previous close";
            EXPECT_EQ(bars[firstToday - 1].label.substr(0, 10), "2026-12-17");
        }
        for (size_t i = 1; i < bars.size(); ++i)
            EXPECT_LT(bars[i - 1].label, bars[i].label);
        EXPECT_EQ(KlineBuilder::Build(s, 11, c.period, c.count).front().open, bars.front().open) << "reproducible";
    }

    const auto weeks = KlineBuilder::Build(s, 11, 5, 8);
    ASSERT_EQ(weeks.size(), 8u);
    EXPECT_EQ(weeks.back().label, "2026-12-18");
    EXPECT_EQ(weeks[6].label, "2026-12-11");
    EXPECT_EQ(weeks.back().close, s.day.Last());
    const auto months = KlineBuilder::Build(s, 11, 6, 1000);
    ASSERT_EQ(months.size(), 1000u);
    EXPECT_EQ(months.back().label, "2026-12-18");
    EXPECT_EQ(months[998].label, "2026-11-30");
    for (const auto& m : months)
        ASSERT_GT(m.low, 0);

    EXPECT_TRUE(KlineBuilder::Build(s, 11, 1, 10).empty());
    EXPECT_TRUE(KlineBuilder::Build(s, 11, 4, 0).empty());
}

} // namespace
