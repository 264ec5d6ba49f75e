// velmora-sim spoken to with the terminal's own requests and readers, so the
// simulator and the terminal cannot drift apart.
#include "api/CounterApi.h"
#include "api/EngineApi.h"
#include "net/HttpClient.h"
#include "net/JsonReader.h"
#include "session/SessionRecord.h"
#include "support/SimProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <ctime>
#include <regex>
#include <thread>

namespace {

// Seconds since midnight and the day of the week (0 Sunday) in Shanghai, now.
std::pair<int, int> ShanghaiClock()
{
    // The offset is a fixed 8 hours, as Shanghai keeps no summer time, so plain arithmetic on the
    // epoch gives local time and the host's own time zone plays no part. The epoch fell on a
    // Thursday, hence the 4: day 0 gives (0 + 4) % 7 = 4, and day 3 gives 0, a Sunday.
    const std::time_t t = std::time(nullptr) + 8 * 3600;
    return {static_cast<int>(t % 86400), static_cast<int>((t / 86400 + 4) % 7)};
}

// The intraday points of a day that has run until s seconds after midnight.
int MinutePointsBy(int s)
{
    // The session is two blocks of 120 minutes, and a minute counts from its first second.
    // 09:30:00 gives 1, 10:00:00 gives (36000 - 34200) / 60 + 1 = 31, the lunch break stays at
    // 120, 13:00:00 gives 121 and 14:59:59 gives 240. Before the open the answer is 1, not 0.
    const int open = 9 * 3600 + 1800;
    return s < open                  ? 1
           : s < 11 * 3600 + 1800    ? (s - open) / 60 + 1
           : s < 13 * 3600           ? 120
           : s < 15 * 3600           ? 120 + (s - 13 * 3600) / 60 + 1
                                     : 240;
}

// Whether the exchange trades at a clock reading from ShanghaiClock, with the opening second
// inside each half and the closing second outside: 11:29:59 is open, 11:30:00 is not.
bool ExchangeOpen(std::pair<int, int> clock)
{
    const auto [s, weekday] = clock;
    return weekday != 0 && weekday != 6 &&
           ((s >= 9 * 3600 + 1800 && s < 11 * 3600 + 1800) || (s >= 13 * 3600 && s < 15 * 3600));
}

// Every test gets its own fixture, and so a simulator of its own with a new account, while the
// session it talks through is shared and has to be pointed at that simulator first.
class SimContract : public ::testing::Test {
protected:
    // The ports are known once Start has succeeded, so the addresses are set after it. Account and
    // token are cleared because an earlier test may have left its own in the shared session. A
    // failed assertion here keeps the test body from running.
    void SetUp() override
    {
        ASSERT_TRUE(sim.Start()) << sim.LastError();
        session.SetApiBase(sim.CounterBase());
        session.SetEngineAddress("127.0.0.1", sim.EnginePort());
        session.Account.clear();
        session.Token.clear();
    }

    // Logs the demo user in and keeps the token in the session, where the later counter requests
    // find it. Tests that only read market data do without it.
    void LogIn()
    {
        const CounterApi::CounterReply reply = CounterApi::Login(session, sim.DemoUser(), sim.DemoPassword());
        ASSERT_EQ(reply.kind, CounterApi::CounterReply::Accepted) << reply.message;
        session.Account = sim.DemoUser();
        session.Token = CounterApi::ReadToken(reply.body);
    }

    // One fresh quote of a single code. The checks are EXPECT and not ASSERT because ASSERT
    // returns without a value, which a function with a result cannot do. When nothing came back
    // the caller gets a default item rather than a read past the end.
    EngineApi::QuoteItem Quote(const std::string& code)
    {
        const EngineApi::EngineReply fetched = EngineApi::RequestQuotes(session, {code});
        EXPECT_EQ(fetched.kind, EngineApi::EngineReply::Answered) << fetched.error;
        const std::string& body = fetched.body;
        std::vector<EngineApi::QuoteItem> items;
        EXPECT_TRUE(EngineApi::ReadQuoteItems(body, items));
        return items.empty() ? EngineApi::QuoteItem{} : items[0];
    }

    // The quotes of codes once each of them has traded. Before the morning
    // open a security the simulator meets for the first time has not traded
    // yet; its first trade comes with one of the next ticks.
    std::vector<EngineApi::QuoteItem> TradedQuotes(const std::vector<std::string>& codes)
    {
        // A steady clock, so that a change of the system time neither cuts the wait short nor
        // stretches it.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        std::vector<EngineApi::QuoteItem> items;
        for (;;) {
            items.clear();
            const EngineApi::EngineReply fetched = EngineApi::RequestQuotes(session, codes);
            EXPECT_EQ(fetched.kind, EngineApi::EngineReply::Answered) << fetched.error;
            EXPECT_TRUE(EngineApi::ReadQuoteItems(fetched.body, items)) << fetched.body;
            // All of the items must have traded in the same reply, so what is returned is one
            // consistent answer. An empty list counts as traded and returns at once, which leaves
            // it to the caller to check the size.
            const bool traded = std::all_of(items.begin(), items.end(), [](const auto& q) { return q.volume > 0; });
            // At the deadline the last reply is returned as it is, without a failure here. A
            // caller that needs volume has to check for it, as the first test does.
            if (traded || std::chrono::steady_clock::now() > deadline)
                return items;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }

    // Runs `read` between two quotes of `code` until no tick fell between
    // them, and hands it the price that held throughout.
    template <typename Read>
    void WithSteadyPrice(const std::string& code, Read read)
    {
        // Each attempt quotes, reads and quotes again. With 12.34 before and 12.35 after, the body
        // may belong to either price, so it is thrown away and read anew; with 12.34 on both sides
        // it goes to check. Expectations inside `read` run on every attempt, those in check once
        // at most.
        for (int attempt = 0; attempt < 20; ++attempt) {
            const double before = Quote(code).last;
            std::string body = read();
            if (Quote(code).last == before)
                return check(body, before);
        }
        FAIL() << "the price of " << code << " never held still";
    }

    // Must be set before WithSteadyPrice is called, as calling an empty std::function throws. It
    // returns nothing, so the lambdas stored here may use ASSERT. They capture by reference, so
    // each has to be replaced before the locals it uses go out of scope and it is called again.
    std::function<void(const std::string&, double)> check;
    SimProcess sim{VELMORA_SIM_PATH};
    // A reference, not a copy: whatever a test stores here stays in the object Instance() hands
    // out after the fixture is gone. SetUp therefore resets addresses, account and token.
    SessionRecord& session = SessionRecord::Instance();
};

// Ten codes go out and five items come back, in the order asked and spelled as asked, a repeated
// code answered twice. The subscription count is read before and after to show that it follows the
// quotes requested.
TEST_F(SimContract, QuotesEchoEveryRequestedCodeAndFillEveryField)
{
    EngineApi::EngineReply fetched = EngineApi::RequestStatus(session);
    ASSERT_EQ(fetched.kind, EngineApi::EngineReply::Answered) << fetched.error;
    EXPECT_EQ(EngineApi::ReadStatus(fetched.body).sub_count, 0);

    // Codes outside the exchanges' ranges are left out, as is what is no code at all.
    const std::vector<std::string> codes = {"sh600000", "SZ300905", "688981", "sz600000", "bj830799", "60000x",
                                            "sh600000", "123456",   "604000", "bj600000"};
    // Waiting for the first trades matters here, as volume is checked below and a security met for
    // the first time before the open may have none yet.
    const std::vector<EngineApi::QuoteItem> items = TradedQuotes(codes);
    const std::vector<std::string> expected = {"sh600000", "SZ300905", "688981", "bj830799", "sh600000"};
    ASSERT_EQ(items.size(), expected.size()) << fetched.body;
    // Matched by index with expected, so the two lists must be changed together: 10 percent for
    // sh600000, 20 for the 300 and 688 codes, 30 for the bj one.
    const double limits[] = {0.10, 0.20, 0.20, 0.30, 0.10};
    for (size_t i = 0; i < items.size(); ++i) {
        const EngineApi::QuoteItem& q = items[i];
        SCOPED_TRACE(q.code);
        EXPECT_EQ(q.code, expected[i]);
        EXPECT_GT(q.pre_close, 0);
        EXPECT_GT(q.volume, 0);
        EXPECT_LE(q.low, q.last);
        EXPECT_LE(q.last, q.high);
        EXPECT_LE(q.low, q.open);
        EXPECT_LE(q.open, q.high);
        // The quoted change is allowed half a cent of rounding. The percentage is worked out from
        // that quoted change and gets slightly more than half of its own last digit, 0.01.
        EXPECT_NEAR(q.change, q.last - q.pre_close, 0.005);
        EXPECT_NEAR(q.change_pct, q.change / q.pre_close * 100, 0.006);
        // The last price may equal the bid or the ask, but the strict comparison of the two means
        // it cannot equal both.
        EXPECT_LE(q.bid1, q.last);
        EXPECT_GE(q.ask1, q.last);
        EXPECT_LT(q.bid1, q.ask1);
        // The real limits are rounded to the cent, so they can lie up to half a cent outside the
        // plain product. A previous close of 10.05 gives 11.055, rounded to 11.06; the 0.006 lets
        // that price through.
        EXPECT_LE(q.high, q.pre_close * (1 + limits[i]) + 0.006);
        EXPECT_GE(q.low, q.pre_close * (1 - limits[i]) - 0.006);
    }

    fetched = EngineApi::RequestStatus(session);
    ASSERT_EQ(fetched.kind, EngineApi::EngineReply::Answered) << fetched.error;
    const EngineApi::EngineStatus status = EngineApi::ReadStatus(fetched.body);
    EXPECT_FALSE(status.logged_in);
    // Four and not five: sh600000 was asked for twice and counts once, and the codes that were
    // left out count not at all.
    EXPECT_EQ(status.sub_count, 4);
}

// Names, the five levels of the book and the limits, read as any terminal
// reads them: by key, from each item's own text.
TEST_F(SimContract, QuotesCarryNameBookAndLimitsOnTheSecuritysGrid)
{
    // One row per kind of security: stocks move in steps of 0.01, the two ETFs and sz159001 in
    // steps of 0.001. The limit is a whole percentage so that the expected limits can be worked
    // out in integers.
    struct Case {
        const char* code;
        const char* name; // nullptr: a made-up one
        int limit; // percent
        double tick;
    } cases[] = {{"sh600000", "浦发银行", 10, 0.01}, {"688981", "中芯国际", 20, 0.01},
                 {"bj830799", "艾融软件", 30, 0.01}, {"sh510300", "沪深300ETF", 10, 0.001},
                 {"159915", "创业板ETF", 10, 0.001}, {"sz300123", nullptr, 20, 0.01},
                 {"sz159001", nullptr, 10, 0.001}};
    std::vector<std::string> codes;
    for (const Case& c : cases)
        codes.push_back(c.code);
    const EngineApi::EngineReply fetched = EngineApi::RequestQuotes(session, codes);
    ASSERT_EQ(fetched.kind, EngineApi::EngineReply::Answered) << fetched.error;
    const std::string& body = fetched.body;
    std::vector<std::string> items;
    ASSERT_TRUE(JsonGetObjectArray(body, "items", items));
    ASSERT_EQ(items.size(), std::size(cases)) << body;
    // Neither 0.01 nor 0.001 has an exact binary form, so a price on the grid may divide to a hair
    // beside a whole number. The distance to the nearest whole step is compared with a small
    // tolerance instead of testing for equality.
    auto onGrid = [](double price, double tick) { return std::abs(price / tick - std::round(price / tick)) < 1e-6; };
    for (size_t i = 0; i < items.size(); ++i) {
        const Case& c = cases[i];
        const std::string& item = items[i];
        SCOPED_TRACE(item);
        EXPECT_EQ(JsonGetString(item, "code"), c.code);
        const std::string name = JsonGetString(item, "name");
        EXPECT_FALSE(name.empty());
        if (c.name) {
            EXPECT_EQ(name, c.name);
        }
        const double preClose = JsonGetNumber(item, "pre_close");
        const double up = JsonGetNumber(item, "limit_up");
        const double down = JsonGetNumber(item, "limit_down");
        // The limits are the previous close moved by the board's percentage,
        // rounded half up to the grid.
        const int64_t steps = std::llround(preClose / c.tick);
        // The division by 100 happens in integers, before the tick turns the result into a price;
        // that is what makes it round half up. With a previous close of 10.05 and 10 percent, 1005
        // steps give (110550 + 50) / 100 = 1106, so 11.06, and (90450 + 50) / 100 = 905, so 9.05.
        EXPECT_NEAR(up, (steps * (100 + c.limit) + 50) / 100 * c.tick, c.tick / 2);
        EXPECT_NEAR(down, (steps * (100 - c.limit) + 50) / 100 * c.tick, c.tick / 2);
        for (const char* key : {"last", "pre_close", "open", "high", "low", "limit_up", "limit_down"})
            EXPECT_TRUE(onGrid(JsonGetNumber(item, key), c.tick)) << key;
        // The walk keeps far from both limits, so every level is there, one
        // step of the grid apart, either side of the last price.
        const double last = JsonGetNumber(item, "last");
        for (int level = 1; level <= 5; ++level) {
            SCOPED_TRACE(level);
            const std::string n = std::to_string(level);
            const double bid = JsonGetNumber(item, "bid" + n), ask = JsonGetNumber(item, "ask" + n);
            // With a last price of 10.00 and a step of 0.01, level 3 is a bid of 9.97 and an ask
            // of 10.03. Half a step of tolerance absorbs floating point error but not a
            // neighbouring level.
            EXPECT_NEAR(bid, last - level * c.tick, c.tick / 2);
            EXPECT_NEAR(ask, last + level * c.tick, c.tick / 2);
            EXPECT_TRUE(onGrid(bid, c.tick) && onGrid(ask, c.tick));
            EXPECT_GE(bid, down);
            EXPECT_LE(ask, up);
            // The volumes at each level are multiples of 100. Zero would pass the remainder test
            // too, so the check for more than 0 has to stand beside it.
            for (const std::string& volume : {"bid" + n + "_vol", "ask" + n + "_vol"}) {
                EXPECT_GT(JsonGetNumber(item, volume), 0) << volume;
                EXPECT_EQ(JsonGetInt(item, volume, 0) % 100, 0) << volume;
            }
        }
    }
}

// The list is checked three ways: against known entries, against the quotes, and against itself
// when sent plain, with another length and after a restart.
TEST_F(SimContract, SecuritiesListTheNamedAndTheMadeUpOnesCompressed)
{
    const EngineApi::EngineReply reply = EngineApi::Classify(HttpFetch(EngineApi::SecuritiesRequest(session)));
    ASSERT_EQ(reply.kind, EngineApi::EngineReply::Answered) << reply.error;
    std::vector<EngineApi::SecurityItem> items;
    ASSERT_TRUE(EngineApi::ReadSecurities(reply.body, items));
    // By default 5000 made-up listings come beside the named ones, which these bounds hold to
    // fewer than 100.
    EXPECT_GT(items.size(), 5000u);
    EXPECT_LT(items.size(), 5100u);
    // A code that is not listed yields an empty item, so the comparisons below fail with a
    // readable message instead of dereferencing the end.
    const auto find = [&](const std::string& code) {
        const auto it = std::find_if(items.begin(), items.end(), [&](const auto& i) { return i.code == code; });
        return it == items.end() ? EngineApi::SecurityItem{} : *it;
    };
    EXPECT_EQ(find("sh600900").pinyin, "CJDL");
    EXPECT_EQ(find("sh510300").type, "fund");
    // A made-up listing is quoted under the name it is listed with.
    const EngineApi::SecurityItem madeUp = items[items.size() / 2];
    EXPECT_EQ(Quote(madeUp.code).name, madeUp.name);
    // Asked without gzip, the engine sends the same list plain.
    NetRequest plain = EngineApi::SecuritiesRequest(session);
    // SecuritiesRequest asks for gzip unless told otherwise. HttpFetch hands over the unpacked
    // text, so the two bodies can be compared byte for byte.
    plain.acceptGzip = false;
    EXPECT_EQ(HttpFetch(plain).body, reply.body);

    // --listings sets how many made-up ones come beside the named, and a
    // new run lists the very same.
    const size_t listedByDefault = items.size();
    // A second simulator, as the argument has to be there before the start. The session's engine
    // address is moved to it; the fixture's own simulator keeps running unused until the end of
    // the test.
    SimProcess few(VELMORA_SIM_PATH);
    few.AddArgument("--listings=30");
    ASSERT_TRUE(few.Start()) << few.LastError();
    session.SetEngineAddress("127.0.0.1", few.EnginePort());
    const std::string firstRun = HttpFetch(EngineApi::SecuritiesRequest(session)).body;
    ASSERT_TRUE(EngineApi::ReadSecurities(firstRun, items));
    // Only the made-up part changes, so the default 5000 are taken off and 30 put in. If 5040 were
    // listed by default, 70 are expected here. The default size was saved beforehand because items
    // has been read into again.
    EXPECT_EQ(items.size(), listedByDefault - 5000 + 30);
    few.Stop();
    // The engine address is not set again, so this relies on Restart coming back on the same port
    // and with the same arguments. The comparison is of the whole reply, which also covers the
    // order of the list.
    ASSERT_TRUE(few.Restart()) << few.LastError();
    EXPECT_EQ(HttpFetch(EngineApi::SecuritiesRequest(session)).body, firstRun);
}

// Each period the engine accepts is asked for with the smallest and the largest count allowed, 1
// and 1000, and one between. The refused periods and counts have their own test further down.
TEST_F(SimContract, KlinesOfEveryPeriodEndAtTheCurrentPrice)
{
    for (int period : {0, 3, 4, 5, 6, 7}) {
        for (int count : {1, 20, 1000}) {
            SCOPED_TRACE("period " + std::to_string(period) + " count " + std::to_string(count));
            // Set anew in each round because it captures count by reference, and a lambda from an
            // earlier round would refer to a variable that no longer exists.
            check = [&](const std::string& body, double last) {
                const auto bars = EngineApi::ReadBars(body);
                ASSERT_EQ(bars.size(), static_cast<size_t>(count)) << body.substr(0, 300);
                // Equality to the last digits is possible only because WithSteadyPrice saw the
                // same price before and after the request; a tick in between would move the close
                // of the newest bar.
                EXPECT_DOUBLE_EQ(bars.back().close, last);
                EXPECT_EQ(EngineApi::ReadError(body), "");
                for (size_t i = 0; i < bars.size(); ++i) {
                    const auto& b = bars[i];
                    EXPECT_LE(b.low, std::min(b.open, b.close)) << b.date;
                    EXPECT_GE(b.high, std::max(b.open, b.close)) << b.date;
                    // The newest bar may be a minute that has only just begun.
                    if (i + 1 < bars.size()) {
                        EXPECT_GT(b.volume, 0) << b.date;
                    } else {
                        EXPECT_GE(b.volume, 0) << b.date;
                    }
                    // Strictly ascending: oldest first, and no two bars with the same date, also
                    // where one day or session ends and the next begins.
                    if (i > 0) {
                        EXPECT_LT(bars[i - 1].date, b.date);
                    }
                }
            };
            WithSteadyPrice("sz300905", [&] {
                const EngineApi::EngineReply fetched = EngineApi::RequestKLine(session, "sz300905", period, count);
                EXPECT_EQ(fetched.kind, EngineApi::EngineReply::Answered) << fetched.error;
                const std::string& body = fetched.body;
                // The lambda's return type is deduced as a plain string, so the body is copied out
                // before fetched, which owns it, is destroyed.
                return body;
            });
        }
    }
}

TEST_F(SimContract, MinutePointsRunFromTheOpeningToNow)
{
    // Called for the wait alone. The averages are compared with the day's low and high below,
    // which needs a security that has already traded.
    TradedQuotes({"600000"});
    check = [&](const std::string& body, double last) {
        const auto points = EngineApi::ReadPoints(body);
        ASSERT_FALSE(points.empty()) << body.substr(0, 300);
        ASSERT_LE(points.size(), 240u);
        EXPECT_EQ(points.front().time, "09:30");
        // The lunch break leaves no points: index 119 is 09:30 plus 119 minutes, 11:29, and the
        // next one is 13:00. With 120 points or fewer the afternoon has not begun and there is
        // nothing to compare.
        if (points.size() > 120) {
            EXPECT_EQ(points[119].time, "11:29");
            EXPECT_EQ(points[120].time, "13:00");
        }
        EXPECT_DOUBLE_EQ(points.back().price, last);
        // Quoted after the points were fetched, and the order matters: in the meantime the day's
        // volume can only grow and its range only widen, so the older points must still fit. A
        // quote taken earlier could miss the latest trades.
        const EngineApi::QuoteItem q = Quote("600000");
        double volume = 0;
        for (const auto& p : points) {
            EXPECT_GE(p.avg, q.low - 0.001) << p.time;
            EXPECT_LE(p.avg, q.high + 0.001) << p.time;
            volume += p.volume;
        }
        EXPECT_LE(volume, q.volume);
    };
    WithSteadyPrice("600000", [&] {
        const EngineApi::EngineReply fetched = EngineApi::RequestMinute(session, "600000");
        EXPECT_EQ(fetched.kind, EngineApi::EngineReply::Answered) << fetched.error;
        const std::string& body = fetched.body;
        return body;
    });

    // Around the clock, every minute of the session up to now has its point.
    // A request that crossed midnight, where the count starts again, is
    // made once more.
    for (int attempt = 0; attempt < 3; ++attempt) {
        // Only the time of day is used, not the weekday, since the simulator in its default mode
        // runs through the session at weekends as well.
        const int expected = MinutePointsBy(ShanghaiClock().first);
        const EngineApi::EngineReply fetched = EngineApi::RequestMinute(session, "sh600000");
        ASSERT_EQ(fetched.kind, EngineApi::EngineReply::Answered) << fetched.error;
        const std::string& body = fetched.body;
        // The count falls only when a new day starts: 240 just before midnight, 1 just after. In
        // that case it is unknown which day the reply belongs to, so it is not compared.
        if (MinutePointsBy(ShanghaiClock().first) < expected)
            continue;
        // One point of leeway, as a minute may turn between reading the clock and the answer.
        // Asked at 10:00:59 the expected count is 31, while an answer given at 10:01:00 has 32.
        EXPECT_NEAR(static_cast<double>(EngineApi::ReadPoints(body).size()), expected, 1.0);
        return;
    }
    FAIL() << "every request crossed midnight";
}

TEST_F(SimContract, UnknownCodesAndBadKlineRequestsAnswerEmptyWithAChineseError)
{
    // `minute` chooses between the intraday and the K-line request. The intraday one takes no
    // period or count, so those rows carry zeros.
    struct Case {
        bool minute;
        std::string code;
        int period, count;
        std::string error;
    } cases[] = {
        {false, "abc", 4, 20, "未知证券代码：abc"},
        {false, "sh900001", 4, 20, "未知证券代码：sh900001"},
        {false, "sz600000", 4, 20, "未知证券代码：sz600000"},
        {true, "sh300750", 0, 0, "未知证券代码：sh300750"},
        {true, "sh000002", 0, 0, "未知证券代码：sh000002"},
        {false, "sh600000", 2, 20, "不支持的K线周期（可用 0、3、4、5、6、7）"},
        {false, "sh600000", 4, 0, "K线数量须在 1 到 1000 之间"},
        {false, "sh600000", 4, 1001, "K线数量须在 1 到 1000 之间"},
        {true, "sz30090", 0, 0, "未知证券代码：sz30090"},
        {true, "", 0, 0, "缺少证券代码"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const EngineApi::EngineReply fetched = c.minute ? EngineApi::RequestMinute(session, c.code)
                                                        : EngineApi::RequestKLine(session, c.code, c.period, c.count);
        // These requests count as answered even though they failed: the reason stands in the body
        // beside an empty list. The ticks request differs and is refused with status 400, so the
        // two kinds of error cannot be checked alike.
        ASSERT_EQ(fetched.kind, EngineApi::EngineReply::Answered) << fetched.error;
        const std::string& body = fetched.body;
        EXPECT_TRUE(c.minute ? EngineApi::ReadPoints(body).empty() : EngineApi::ReadBars(body).empty());
        EXPECT_EQ(EngineApi::ReadError(body), c.error);
    }
}

// The indices are quoted like any security, with their members' volume and
// turnover, near their real levels, with no book and no limits, and have
// K-line and intraday history; every item says what it is. Nobody trades an
// index, nor a code that does not exist.
TEST_F(SimContract, IndicesAreQuotedWithTheirHistoryAndTradeNowhere)
{
    // A level of 0 marks a row that is no index and sends it through the stock checks below. The
    // rows include sh000001 and sz000001, the same digits naming an index in Shanghai and a bank
    // in Shenzhen.
    struct Case {
        const char* code;
        const char* name;
        const char* type;
        double level; // an index's real level
    } cases[] = {{"sh000001", "上证指数", "index", 3300}, {"sh000016", "上证50", "index", 2700},
                 {"sh000300", "沪深300", "index", 3900},  {"sh000905", "中证500", "index", 5800},
                 {"399001", "深证成指", "index", 10500},   {"SZ399006", "创业板指", "index", 2100},
                 {"bj899050", "北证50", "index", 1100},    {"sz000001", "平安银行", "stock", 0},
                 {"sh600000", "浦发银行", "stock", 0},     {"sh510300", "沪深300ETF", "fund", 0}};
    std::vector<std::string> codes;
    for (const Case& c : cases)
        codes.push_back(c.code);
    // The result is dropped; the call only waits until all of them have traded. The quotes are
    // then requested again because the raw items are needed here.
    TradedQuotes(codes);
    const EngineApi::EngineReply fetched = EngineApi::RequestQuotes(session, codes);
    ASSERT_EQ(fetched.kind, EngineApi::EngineReply::Answered) << fetched.error;
    std::vector<std::string> items;
    ASSERT_TRUE(JsonGetObjectArray(fetched.body, "items", items));
    ASSERT_EQ(items.size(), std::size(cases)) << fetched.body;
    for (size_t i = 0; i < items.size(); ++i) {
        const Case& c = cases[i];
        const std::string& item = items[i];
        SCOPED_TRACE(item.substr(0, 200));
        EXPECT_EQ(JsonGetString(item, "code"), c.code);
        EXPECT_EQ(JsonGetString(item, "name"), c.name);
        EXPECT_EQ(JsonGetString(item, "type"), c.type);
        const double last = JsonGetNumber(item, "last"), volume = JsonGetNumber(item, "volume");
        const double amount = JsonGetNumber(item, "amount");
        EXPECT_GT(volume, 0);
        if (c.level == 0) {
            // Lots of 100 shares traded between the day's low and high.
            EXPECT_GE(amount, volume * 100 * JsonGetNumber(item, "low") - 0.01);
            // Volume is in lots and the amount in yuan. With 20 lots traded between 10.00 and
            // 10.50, the amount lies between 20000 and 21000; a volume counted in shares would
            // miss this range by a factor of 100.
            EXPECT_LE(amount, volume * 100 * JsonGetNumber(item, "high") + 0.01);
            EXPECT_GT(JsonGetNumber(item, "ask1"), JsonGetNumber(item, "bid1"));
            continue;
        }
        EXPECT_GT(amount, volume * 100) << "its members' turnover, at more than a yuan a share";
        // The simulated level may stray by a fifth from the listed one: for 3300 anything from
        // 2640 to 3960 passes.
        EXPECT_NEAR(last, c.level, c.level * 0.2);
        for (const char* key : {"limit_up", "limit_down", "bid1", "ask1", "bid5_vol", "ask5_vol"})
            EXPECT_EQ(JsonGetNumber(item, key), 0) << key;
    }

    for (const char* code : {"sh000001", "sz399006"}) {
        SCOPED_TRACE(code);
        // Replaced halfway through the loop, as the body from the second request holds intraday
        // points and not bars.
        check = [&](const std::string& body, double last) {
            const auto bars = EngineApi::ReadBars(body);
            ASSERT_EQ(bars.size(), 60u) << body.substr(0, 300);
            EXPECT_DOUBLE_EQ(bars.back().close, last);
        };
        WithSteadyPrice(code, [&] { return EngineApi::RequestKLine(session, code, 4, 60).body; });
        check = [&](const std::string& body, double last) {
            const auto points = EngineApi::ReadPoints(body);
            ASSERT_FALSE(points.empty()) << body.substr(0, 300);
            EXPECT_DOUBLE_EQ(points.back().price, last);
        };
        WithSteadyPrice(code, [&] { return EngineApi::RequestMinute(session, code).body; });
    }

    // The market data above needed no login, but the orders that follow go to the counter, which
    // wants a valid token.
    LogIn();
    const std::pair<const char*, const char*> refused[] = {
        {"sh000001", "指数不可交易"}, {"399006", "指数不可交易"},      {"bj899050", "指数不可交易"},
        {"sz600000", "证券代码不存在"}, {"bj600000", "证券代码不存在"}, {"604000", "证券代码不存在"}};
    for (const auto& [code, msg] : refused) {
        SCOPED_TRACE(code);
        // The fields are code, sell, market order, price and quantity, so this is a market buy of
        // 100 with the price left at 0.
        const auto reply = CounterApi::PlaceOrder(session, {code, false, true, 0, 100});
        EXPECT_EQ(reply.kind, CounterApi::CounterReply::Refused);
        EXPECT_EQ(reply.message, msg);
    }
    const auto bought = CounterApi::PlaceOrder(session, {"sz000001", false, true, 0, 100});
    ASSERT_EQ(bought.kind, CounterApi::CounterReply::Accepted) << bought.message;
    const auto summary = CounterApi::ReadAccount(CounterApi::QueryAccount(session).body);
    // A single position also shows that none of the six refused orders left anything behind in the
    // account.
    ASSERT_EQ(summary.positions.size(), 1u);
    EXPECT_EQ(summary.positions[0].code, "sz000001");
    EXPECT_EQ(summary.positions[0].name, "平安银行");
}

// The last trades of today, newest first: each at a time of day, on the
// security's grid within the day's range, in whole lots on a side of the
// book; the newest at the last price; and the trader's own fill among
// them, its odd shares as a fraction of a lot.
TEST_F(SimContract, TicksAreTheLastTradesNewestFirstWithTheTradersOwnFills)
{
    // Takes the raw path rather than going through RequestTicks, so that a request can leave n out
    // or spell the code in other ways.
    const auto ticks = [&](const std::string& path) {
        const EngineApi::EngineReply fetched = EngineApi::Classify(HttpFetch(session.EngineRequest(path, 2000)));
        EXPECT_EQ(fetched.kind, EngineApi::EngineReply::Answered) << fetched.error;
        std::vector<EngineApi::TickItem> items;
        EXPECT_TRUE(EngineApi::ReadTicks(fetched.body, items)) << fetched.body;
        return items;
    };
    // Around the clock a security first asked for late at night has traded
    // its first minute only; the live seconds add the rest.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    std::vector<EngineApi::TickItem> items;
    // Every pass replaces items with a fresh reply, so the trades are never added up across
    // requests. The loop ends at 50 or at the deadline, and the assertion after it tells the two
    // apart.
    while ((items = ticks("/api/ticks?code=sh600000")).size() < 50 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_EQ(items.size(), 50u) << "50 unless asked for another number";
    // Quoted after the trades were fetched, so the day's range already contains each of them.
    const EngineApi::QuoteItem quote = Quote("sh600000");
    for (const EngineApi::TickItem& t : items) {
        SCOPED_TRACE(t.time);
        EXPECT_TRUE(std::regex_match(t.time, std::regex(R"(([01]\d|2[0-3]):[0-5]\d:[0-5]\d)")));
        EXPECT_GE(t.price, quote.low);
        EXPECT_LE(t.price, quote.high);
        EXPECT_NEAR(t.price * 100, std::round(t.price * 100), 1e-6);
        EXPECT_GE(t.vol, 1);
        // Whole lots hold here because no order has been placed on this security in this test. The
        // trader's own fill further down is the exception.
        EXPECT_EQ(t.vol, std::floor(t.vol));
        EXPECT_TRUE(t.side == "B" || t.side == "S" || t.side.empty()) << t.side;
    }
    // The bare code and, below, the upper-case prefix are accepted like the usual form.
    EXPECT_EQ(ticks("/api/ticks?code=600000&n=1").size(), 1u);
    // At least 50 trades were there a moment ago, so asking for the maximum of 500 cannot bring
    // fewer.
    const size_t most = ticks("/api/ticks?code=SH600000&n=500").size();
    EXPECT_GE(most, 50u);
    EXPECT_LE(most, 500u);
    EXPECT_TRUE(ticks("/api/ticks?code=sh000001&n=10").empty()) << "nobody trades an index";
    check = [&](const std::string& body, double last) {
        std::vector<EngineApi::TickItem> newest;
        ASSERT_TRUE(EngineApi::ReadTicks(body, newest));
        ASSERT_EQ(newest.size(), 1u);
        EXPECT_DOUBLE_EQ(newest[0].price, last);
    };
    WithSteadyPrice("sh600000", [&] { return EngineApi::RequestTicks(session, "sh600000", 1).body; });

    LogIn();
    const auto bought = CounterApi::PlaceOrder(session, {"bj830799", false, true, 0, 123});
    ASSERT_EQ(bought.kind, CounterApi::CounterReply::Accepted) << bought.message;
    const auto orders = CounterApi::ReadOrders(CounterApi::QueryOrders(session).body);
    ASSERT_EQ(orders.size(), 1u);
    // Asks for the maximum, as newer trades of the walk keep pushing the fill down the list.
    const auto fills = ticks("/api/ticks?code=bj830799&n=500");
    const auto fill = std::find_if(fills.begin(), fills.end(), [](const auto& t) { return t.vol == 1.23; });
    ASSERT_NE(fill, fills.end()) << "123 shares are 1.23 lots, which the walk never trades";
    // The trade and the order history must tell the same price for the same fill, so they are
    // compared exactly.
    EXPECT_EQ(fill->price, orders[0].avg_price);
    EXPECT_EQ(fill->side, "B") << "a market buy takes the ask";
}

TEST_F(SimContract, TicksRefuseUnknownCodesAndCountsOutOfRange)
{
    const std::string unknown = "证券代码不存在", outOfRange = "n 须在 1 到 500 之间";
    const std::pair<const char*, const std::string*> cases[] = {
        {"/api/ticks?code=abc&n=5", &unknown},        {"/api/ticks?n=5", &unknown},
        {"/api/ticks?code=sz600000", &unknown},       {"/api/ticks?code=sh000002&n=5", &unknown},
        {"/api/ticks?code=abc&n=0", &unknown},        {"/api/ticks?code=sh600000&n=0", &outOfRange},
        {"/api/ticks?code=sh600000&n=501", &outOfRange}, {"/api/ticks?code=sh600000&n=-1", &outOfRange},
        {"/api/ticks?code=sh600000&n=x", &outOfRange},   {"/api/ticks?code=sh600000&n=", &outOfRange},
        {"/api/ticks?code=sh600000&n=5.0", &outOfRange},
    };
    for (const auto& [path, error] : cases) {
        SCOPED_TRACE(path);
        const EngineApi::EngineReply fetched = EngineApi::Classify(HttpFetch(session.EngineRequest(path, 2000)));
        EXPECT_EQ(fetched.kind, EngineApi::EngineReply::Refused);
        EXPECT_EQ(fetched.status, 400);
        EXPECT_EQ(EngineApi::ReadError(fetched.body), *error);
        std::vector<EngineApi::TickItem> items;
        // The reader has to fail on an error body. Returning true with an empty list would make a
        // refusal look like an index, which has no trades but is answered normally.
        EXPECT_FALSE(EngineApi::ReadTicks(fetched.body, items));
    }
}

// A wrong password and an unknown user get the same message, so the reply does not tell whether an
// account exists. A correct login gives 64 lowercase hex digits, different each time.
TEST_F(SimContract, LoginGivesAFreshTokenAndRefusesWrongPasswords)
{
    const auto wrong = CounterApi::Login(session, sim.DemoUser(), sim.DemoPassword() + "x");
    EXPECT_EQ(wrong.kind, CounterApi::CounterReply::Refused);
    EXPECT_EQ(wrong.message, "账号或密码错误");
    const auto stranger = CounterApi::Login(session, "nobody", sim.DemoPassword());
    EXPECT_EQ(stranger.kind, CounterApi::CounterReply::Refused);
    EXPECT_EQ(stranger.message, "账号或密码错误");

    const auto first = CounterApi::Login(session, sim.DemoUser(), sim.DemoPassword());
    ASSERT_EQ(first.kind, CounterApi::CounterReply::Accepted);
    EXPECT_EQ(first.message, "登录成功");
    const std::string token = CounterApi::ReadToken(first.body);
    EXPECT_TRUE(std::regex_match(token, std::regex("[0-9a-f]{64}"))) << token;
    const auto second = CounterApi::Login(session, sim.DemoUser(), sim.DemoPassword());
    EXPECT_NE(CounterApi::ReadToken(second.body), token);
}

TEST_F(SimContract, OrdersShowUpInTheAccountAndTheHistory)
{
    LogIn();
    const EngineApi::QuoteItem quote = Quote("sh600000");
    // A market buy, which fills at once and becomes the position. The limit order after it stays
    // open, so the account holds shares and frozen cash at the same time.
    CounterApi::OrderTicket buy{"sh600000", false, true, 0, 1000};
    const auto filled = CounterApi::PlaceOrder(session, buy);
    ASSERT_EQ(filled.kind, CounterApi::CounterReply::Accepted) << filled.message;
    EXPECT_EQ(filled.message, "委托已成交");
    EXPECT_NE(CounterApi::ReadOrderId(filled.body), "-");

    // A bid at the lower limit rests until the market comes down to it.
    const double floor = std::round(quote.pre_close * 90) / 100;
    // The price is 90 percent of the previous close rounded to the cent: 10.00 gives 900 / 100 =
    // 9.00. The code goes without its prefix on purpose, to see how the history gives it back.
    CounterApi::OrderTicket low{"600000", false, false, floor, 200};
    const auto resting = CounterApi::PlaceOrder(session, low);
    ASSERT_EQ(resting.kind, CounterApi::CounterReply::Accepted) << resting.message;
    EXPECT_EQ(resting.message, "委托已报，等待成交");

    const auto account = CounterApi::QueryAccount(session);
    ASSERT_EQ(account.kind, CounterApi::CounterReply::Accepted) << account.message;
    const CounterApi::AccountSummary summary = CounterApi::ReadAccount(account.body);
    // One position, although two orders were accepted: the resting one has bought nothing yet.
    ASSERT_EQ(summary.positions.size(), 1u) << account.body;
    const CounterApi::Position& p = summary.positions[0];
    EXPECT_EQ(p.code, "sh600000");
    EXPECT_EQ(p.name, "浦发银行");
    EXPECT_EQ(p.qty, 1000);
    EXPECT_EQ(p.avail, 0) << "bought today, sellable tomorrow";
    EXPECT_NEAR(p.market_value, p.price * p.qty, 0.005);
    // The cost is a price per share, so any rounding in it is multiplied by the 1000 shares:
    // 0.0005 becomes 0.50. That is why this tolerance is so much wider than the others.
    EXPECT_NEAR(p.pnl, p.market_value - p.cost * p.qty, 0.6);
    EXPECT_NEAR(summary.market_value, p.market_value, 0.005);
    EXPECT_NEAR(summary.pnl, p.pnl, 0.005);
    const double frozen = JsonGetNumber(account.body, "frozen");
    // What is held is the amount, a flat 5 and a hundred-thousandth of the amount rounded to the
    // cent. At 9.00 for 200 shares that is 1800 + 5 + round(1.8) / 100 = 1805.02.
    EXPECT_NEAR(frozen, floor * 200 + 5 + std::round(floor * 200 * 0.001) / 100, 0.005);
    // Frozen money has already left cash, so it must be added back, or placing an order would seem
    // to make the account poorer.
    EXPECT_NEAR(summary.total_asset, summary.cash + frozen + summary.market_value, 0.005);

    const auto history = CounterApi::QueryOrders(session);
    ASSERT_EQ(history.kind, CounterApi::CounterReply::Accepted) << history.message;
    const auto orders = CounterApi::ReadOrders(history.body);
    ASSERT_EQ(orders.size(), 2u);
    // The history is newest first, so the limit order leads, and it shows the code as it was sent,
    // without a prefix.
    EXPECT_EQ(orders[0].code, "600000");
    EXPECT_EQ(orders[0].side, "buy");
    EXPECT_EQ(orders[0].price_type, "limit");
    EXPECT_DOUBLE_EQ(orders[0].price, floor);
    EXPECT_EQ(orders[0].qty, "200");
    EXPECT_NEAR(orders[0].amount, floor * 200, 0.005);
    EXPECT_EQ(orders[0].status, "已报");
    EXPECT_EQ(orders[1].code, "sh600000");
    EXPECT_TRUE(orders[1].IsMarket());
    EXPECT_EQ(orders[1].qty, "1000");
    EXPECT_NEAR(orders[1].amount, orders[1].price * 1000, 0.005);
    EXPECT_EQ(orders[1].status, "已成");
    EXPECT_TRUE(std::regex_match(orders[1].time, std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d)"))) << orders[1].time;
    std::vector<std::string> rows;
    ASSERT_TRUE(JsonGetObjectArray(history.body, "orders", rows));
    // The cost of the position includes the fee of the purchase. With an amount of 10000 and a fee
    // of 5.10 the shares cost 10.0051 each. The fee is read from the raw row, the second being the
    // older order.
    EXPECT_NEAR(p.cost * 1000, orders[1].amount + JsonGetNumber(rows[1], "fee"), 0.6);
}

// One order is filled and one is left resting, so that cancelling can be tried on an order that is
// open, on one already cancelled and on one already filled.
TEST_F(SimContract, CancellingAnOrderReleasesWhatItHeldAndTheHistoryShowsFills)
{
    LogIn();
    const auto filled = CounterApi::PlaceOrder(session, {"sh600000", false, true, 0, 300});
    ASSERT_EQ(filled.kind, CounterApi::CounterReply::Accepted) << filled.message;
    const std::string filledId = CounterApi::ReadOrderId(filled.body);

    const EngineApi::EngineReply fetched = EngineApi::RequestQuotes(session, {"sh600000"});
    ASSERT_EQ(fetched.kind, EngineApi::EngineReply::Answered) << fetched.error;
    const std::string& body = fetched.body;
    std::vector<std::string> items;
    ASSERT_TRUE(JsonGetObjectArray(body, "items", items));
    ASSERT_EQ(items.size(), 1u);
    // The lower limit as the engine quotes it, so the order is priced within the limits yet far
    // enough below the market to rest.
    const double floor = JsonGetNumber(items[0], "limit_down");
    const auto resting = CounterApi::PlaceOrder(session, {"sh600000", false, false, floor, 200});
    ASSERT_EQ(resting.message, "委托已报，等待成交");
    const std::string restingId = CounterApi::ReadOrderId(resting.body);
    const std::string before = CounterApi::QueryAccount(session).body;
    const double held = JsonGetNumber(before, "frozen");
    // More than the bare amount, since the fees are held along with it.
    EXPECT_GT(held, floor * 200);

    const auto cancelled = CounterApi::CancelOrder(session, restingId);
    EXPECT_EQ(cancelled.kind, CounterApi::CounterReply::Accepted) << cancelled.body;
    EXPECT_EQ(cancelled.message, "撤单成功");
    const std::string after = CounterApi::QueryAccount(session).body;
    // Exactly zero: the filled order holds nothing any more, and the cancelled one must give back
    // its fees as well as its amount.
    EXPECT_EQ(JsonGetNumber(after, "frozen"), 0);
    EXPECT_NEAR(JsonGetNumber(after, "cash"), JsonGetNumber(before, "cash") + held, 0.005);
    // The last id contains an ampersand. It comes back whole in the message, which shows that the
    // client encodes it; sent raw, it would be split into the id 7 and a separate user parameter.
    struct Refusal {
        std::string orderId, msg;
    } refusals[] = {{restingId, "委托已撤，无法重复撤单"},
                    {filledId, "委托已成交，无法撤单"},
                    {"7&user=x", "委托编号不存在：7&user=x"}};
    for (const Refusal& r : refusals) {
        const auto reply = CounterApi::CancelOrder(session, r.orderId);
        EXPECT_EQ(reply.kind, CounterApi::CounterReply::Refused) << reply.body;
        EXPECT_EQ(reply.message, r.msg);
    }

    const auto history = CounterApi::QueryOrders(session);
    ASSERT_EQ(history.kind, CounterApi::CounterReply::Accepted) << history.message;
    const auto orders = CounterApi::ReadOrders(history.body);
    ASSERT_EQ(orders.size(), 2u);
    EXPECT_EQ(orders[0].order_id, restingId);
    EXPECT_EQ(orders[0].status, "已撤");
    // The fill fields are present even for an order that never traded, so a quantity of 0 here
    // means no fills and not a missing figure.
    EXPECT_TRUE(orders[0].has_fills);
    EXPECT_EQ(orders[0].filled_qty, 0);
    EXPECT_EQ(orders[0].avg_price, 0);
    EXPECT_EQ(orders[1].order_id, filledId);
    EXPECT_EQ(orders[1].status, "已成");
    EXPECT_TRUE(orders[1].has_fills);
    EXPECT_EQ(orders[1].filled_qty, 300);
    EXPECT_GT(orders[1].price, 0);
    // The market order was filled whole at one price, so the order's price and its average agree.
    EXPECT_DOUBLE_EQ(orders[1].avg_price, orders[1].price);
}

// Two kinds of refusal: one of the order itself, which is still recorded in the history with its
// reason, and one of the session, which ends it for the terminal.
TEST_F(SimContract, RefusalsCarryTheCounterMessage)
{
    LogIn();
    CounterApi::OrderTicket sell{"sh600000", true, true, 0, 100};
    const auto noShares = CounterApi::PlaceOrder(session, sell);
    EXPECT_EQ(noShares.kind, CounterApi::CounterReply::Refused);
    EXPECT_EQ(noShares.message, "可用股份不足（可用 0 股）");
    const auto orders = CounterApi::ReadOrders(CounterApi::QueryOrders(session).body);
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_EQ(orders[0].status, "废单：可用股份不足（可用 0 股）");

    // The second login makes the first token invalid. Putting the old one back afterwards imitates
    // a terminal whose user has logged in elsewhere.
    const std::string oldToken = session.Token;
    LogIn();
    session.Token = oldToken;
    const std::string stale = "登录已失效或令牌无效，请重新登录";
    const auto order = CounterApi::PlaceOrder(session, CounterApi::OrderTicket{"sh600000", false, true, 0, 100});
    EXPECT_EQ(order.kind, CounterApi::CounterReply::SessionEnded) << "refused, not of unknown outcome";
    EXPECT_EQ(order.message, stale);
    // Queries must report the ended session the same way as orders do, so that the terminal can
    // ask for a new login whatever it was doing.
    for (const auto& reply : {CounterApi::QueryAccount(session), CounterApi::QueryOrders(session)}) {
        EXPECT_EQ(reply.kind, CounterApi::CounterReply::SessionEnded);
        EXPECT_EQ(reply.message, stale);
    }
}

TEST_F(SimContract, ExchangeSessionsFollowTheShanghaiClock)
{
    SimProcess exchange(VELMORA_SIM_PATH);
    // Set before Start. The fixture's simulator accepts orders around the clock, so the trading
    // hours need a second one in this mode.
    exchange.SetSession("exchange");
    ASSERT_TRUE(exchange.Start()) << exchange.LastError();
    session.SetApiBase(exchange.CounterBase());
    const auto login = CounterApi::Login(session, exchange.DemoUser(), exchange.DemoPassword());
    // LogIn would use the fixture's simulator and its user, so the steps are repeated here for the
    // second one.
    session.Account = exchange.DemoUser();
    session.Token = CounterApi::ReadToken(login.body);

    // The clock is read on both sides of the order; an order placed just as
    // the market opened or closed is placed again.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const bool open = ExchangeOpen(ShanghaiClock());
        const auto reply = CounterApi::PlaceOrder(session, {"sh600000", false, true, 0, 100});
        // An order sent at 11:29:59 may be handled at 11:30:00. The readings then differ, and
        // neither an acceptance nor a refusal could be called wrong, so the attempt does not
        // count.
        if (ExchangeOpen(ShanghaiClock()) != open)
            continue;
        if (open) {
            EXPECT_EQ(reply.kind, CounterApi::CounterReply::Accepted) << reply.message;
        } else {
            EXPECT_EQ(reply.kind, CounterApi::CounterReply::Refused);
            EXPECT_EQ(reply.message, "当前非交易时段（交易时段 09:30-11:30、13:00-15:00）");
        }
        // Ends the test after the first attempt with equal readings; the failure below is reached
        // only when all three were spoilt.
        return;
    }
    FAIL() << "the market opened or closed during every order";
}

TEST_F(SimContract, LogsEveryRequestButNoSecretAndStopsCleanly)
{
    LogIn();
    // The reply is of no interest here; the request is made for the line it leaves in the log.
    EngineApi::RequestQuotes(session, {"sh600000"});
    // Once a second from every terminal: left out of the log unless asked for.
    ASSERT_EQ(EngineApi::RequestStatus(session).kind, EngineApi::EngineReply::Answered);
    CounterApi::QueryAccount(session);
    // The line is there as soon as the reply is.
    EXPECT_NE(sim.Log().find("counter GET /api/account.php user=demo 200 "), std::string::npos);
    // The exit code has to be 0, which tells an orderly stop from a crash. The log is read again
    // afterwards, so it also covers what was written while stopping.
    EXPECT_EQ(sim.Stop(), 0);

    const std::string log = sim.Log();
    EXPECT_NE(log.find("counter POST /api/login.php user=demo 200 "), std::string::npos) << log;
    EXPECT_NE(log.find("counter GET /api/account.php user=demo 200 "), std::string::npos) << log;
    EXPECT_NE(log.find("engine GET /api/quote?codes=sh600000 200 "), std::string::npos) << log;
    // Both went over the wire in this test, the password with the login and the token with the
    // account query, so the log had every chance to pick them up.
    EXPECT_EQ(log.find(sim.DemoPassword()), std::string::npos);
    EXPECT_EQ(log.find(session.Token), std::string::npos);
    EXPECT_EQ(log.find("/api/status"), std::string::npos) << log;
    // Who asked, and how long the answer took.
    EXPECT_TRUE(std::regex_search(log, std::regex("\nvelmora-sim: 127\\.0\\.0\\.1 counter POST /api/login\\.php "
                                                  "user=demo 200 [0-9]+\\.[0-9] ms\n")))
        << log;
}

} // namespace
