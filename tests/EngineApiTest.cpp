/*
 * Checks the client side of the engine's HTTP interface in three steps: paths built from codes and
 * counts, JSON bodies read into items, and finished exchanges sorted into answered, refused or
 * unreachable. The reading tests hand literal bodies straight to the readers and need no network.
 * The network tests script a RawPeer, point the SessionRecord singleton at its port, and compare
 * both the reply and the request text the peer recorded. The singleton keeps whatever an earlier
 * test in the same process left in it, so the tests that send requests first set the address or
 * host they need.
 */
#include "api/EngineApi.h"
#include "api/PeerNumber.h"

#include "http/Gzip.h"

#include "net/HttpClient.h"
#include "platform/TextCodec.h"
#include "session/SessionRecord.h"
#include "support/ClosedPort.h"
#include "support/RawPeer.h"

#include <gtest/gtest.h>

using namespace EngineApi;

// Codes are joined with commas and the joined text is percent-encoded, so the separator itself
// arrives as %2C. Letter case is kept, an empty list still yields the bare "codes=" parameter, and
// non-ASCII text is encoded by its UTF-8 bytes: 中 becomes %E4%B8%AD. Encoding & and = keeps "60
// 0&n=9" one code instead of letting it add a second n parameter.
TEST(EngineApi, RequestPaths)
{
    // The path functions run while this table is initialised, so built already holds the result
    // and the loop only compares.
    struct Case {
        std::string built;
        std::string expected;
    } cases[] = {
        {QuotePath({"sh600000", "sz300905", "sh688981"}), "/api/quote?codes=sh600000%2Csz300905%2Csh688981"},
        {QuotePath({"sh600000", "SZ300905"}), "/api/quote?codes=sh600000%2CSZ300905"},
        {QuotePath({"600000"}), "/api/quote?codes=600000"},
        {QuotePath({}), "/api/quote?codes="},
        {QuotePath({"a b", "招商"}), "/api/quote?codes=a%20b%2C%E6%8B%9B%E5%95%86"},
        {KLinePath("sh600000", 4, 100), "/api/kline?code=sh600000&period=4&count=100"},
        {KLinePath("60 0", 7, 1000), "/api/kline?code=60%200&period=7&count=1000"},
        {MinutePath("sz300905"), "/api/minute?code=sz300905"},
        {MinutePath("中"), "/api/minute?code=%E4%B8%AD"},
        {TicksPath("sh600000", 50), "/api/ticks?code=sh600000&n=50"},
        {TicksPath("60 0&n=9", 1), "/api/ticks?code=60%200%26n%3D9&n=1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.built, c.expected);
}

// Lengths well past what a small fixed buffer would hold, so that a path cut short shows up as a
// wrong size or a wrong ending.
TEST(EngineApi, LongPathsAreBuiltWhole)
{
    std::string code(400, 'x');
    EXPECT_EQ(KLinePath(code, 0, 5), "/api/kline?code=" + code + "&period=0&count=5");

    std::vector<std::string> codes(300, "sh600000");
    std::string path = QuotePath(codes);
    // 300 codes of 8 characters and 299 separators of 3 (%2C) give 2400 + 897 = 3297 characters
    // after the prefix.
    EXPECT_EQ(path.size(), std::string("/api/quote?codes=").size() + 300 * 8 + 299 * 3);
    // The last 11 characters are one separator (3) and one code (8), which shows the list ends on
    // a whole code with no separator after it.
    EXPECT_EQ(path.substr(path.size() - 11), "%2Csh600000");
}

// A reply names a code as the engine spells it; the item is found under
// any spelling of the same security, and never under another's.
TEST(EngineApi, FindQuoteItemUnderAnySpelling)
{
    std::vector<QuoteItem> items(2);
    items[0].code = "600000";
    items[1].code = "sz000001";
    // Bare digits match the sh form of the same security. Addresses are compared, because the
    // result points into the vector passed in and is valid only while that vector stays unchanged.
    EXPECT_EQ(FindQuoteItem(items, "sh600000"), &items[0]);
    EXPECT_EQ(FindQuoteItem(items, "SZ000001"), &items[1]);
    // The digits equal those of sz000001, but the market differs, so matching on the six digits
    // alone would return the wrong security here.
    EXPECT_EQ(FindQuoteItem(items, "sh000001"), nullptr); // 上证指数, not 平安银行
    EXPECT_EQ(FindQuoteItem({}, "sh600000"), nullptr);
}

// Numbers are taken from JSON numbers and from numeric strings alike ("12.5" reads as 12.5). In
// the second row null, "-" and missing fields all read as 0, and the "last":99 behind the array
// belongs to no row.
TEST(EngineApi, QuoteItems)
{
    std::vector<QuoteItem> items;
    ASSERT_TRUE(ReadQuoteItems(
        R"({"items":[{"code":"sh600000","name":"浦发银行","last":"12.5","pre_close":12.0,"open":12.1,"high":12.8,)"
        R"("low":11.9,"change":0.5,"change_pct":4.17,"volume":123456,"amount":154320000.5,"bid1":12.49,"ask1":12.51},)"
        R"({"code":"sz300905","last":null,"high":"-"}],"last":99})",
        items));
    ASSERT_EQ(items.size(), 2u);
    const QuoteItem& q = items[0];
    EXPECT_EQ(q.code, "sh600000");
    EXPECT_EQ(q.name, "浦发银行");
    EXPECT_DOUBLE_EQ(q.last, 12.5);
    EXPECT_DOUBLE_EQ(q.pre_close, 12.0);
    EXPECT_DOUBLE_EQ(q.open, 12.1);
    EXPECT_DOUBLE_EQ(q.high, 12.8);
    EXPECT_DOUBLE_EQ(q.low, 11.9);
    EXPECT_DOUBLE_EQ(q.change, 0.5);
    EXPECT_DOUBLE_EQ(q.change_pct, 4.17);
    EXPECT_DOUBLE_EQ(q.volume, 123456);
    EXPECT_DOUBLE_EQ(q.amount, 154320000.5);
    EXPECT_DOUBLE_EQ(q.bid1, 12.49);
    EXPECT_DOUBLE_EQ(q.ask1, 12.51);
    const QuoteItem& d = items[1];
    EXPECT_EQ(d.code, "sz300905");
    EXPECT_EQ(d.name, "");
    // One sum covers the eleven numeric fields of the sparse row; the outer 99 would show up here
    // if the reader looked for "last" beyond the row's own braces.
    EXPECT_EQ(d.last + d.pre_close + d.open + d.high + d.low + d.change + d.change_pct + d.volume + d.amount + d.bid1 + d.ask1, 0);

    // The vector starts with three stale items to show that a read replaces the contents instead
    // of appending. An empty list is a success, unlike a reply that has no items.
    items.assign(3, QuoteItem());
    EXPECT_TRUE(ReadQuoteItems(R"({"items":[]})", items));
    EXPECT_TRUE(items.empty());
    EXPECT_TRUE(ReadQuoteItems(R"({"items" : [{"code":"a"}]})", items));
    EXPECT_EQ(items.size(), 1u);
    // A failed read clears the vector too: the item left by the call before must not pass for an
    // answer to this one.
    EXPECT_FALSE(ReadQuoteItems(R"({"error":"no data"})", items));
    EXPECT_TRUE(items.empty());
    EXPECT_FALSE(ReadQuoteItems("", items));

    // A byte-order mark before the reply, as PHP sends it.
    ASSERT_TRUE(ReadQuoteItems("\xEF\xBB\xBF" R"({"items":[{"code":"sh600000","last":10.5}]})", items));
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].code, "sh600000");
    EXPECT_DOUBLE_EQ(items[0].last, 10.5);
}

// A row is read in one pass but as a lookup by key reads it: any order
// of fields, and the first member of a name counts even when it is not a
// number, a later one of that name being ignored. A reply in GBK is
// converted first.
TEST(EngineApi, QuoteItemFieldsInOnePass)
{
    std::vector<QuoteItem> items;
    ASSERT_TRUE(ReadQuoteItems(
        R"({"items":[{"limit_down":8.99,"last":"-","code":"sh600000","last":10.5,"code":"x","volume":5,)"
        R"("name":"浦发银行","ask5_vol":7,"ask5_vol":8,"name":"y","high":11}]})",
        items));
    ASSERT_EQ(items.size(), 1u);
    const QuoteItem& q = items[0];
    EXPECT_EQ(q.code, "sh600000");
    EXPECT_EQ(q.name, "浦发银行");
    // The "-" comes first and settles the field at 0; skipping on to the next usable number would
    // give 10.5.
    EXPECT_EQ(q.last, 0);
    EXPECT_DOUBLE_EQ(q.limit_down, 8.99);
    EXPECT_DOUBLE_EQ(q.volume, 5);
    EXPECT_DOUBLE_EQ(q.ask5_vol, 7);
    EXPECT_DOUBLE_EQ(q.high, 11);

    // The GBK bytes are spliced between two raw strings, so the body as a whole is not UTF-8 and
    // the name comes out right only if it is converted.
    ASSERT_TRUE(ReadQuoteItems(
        R"({"items":[{"code":"sh600000","name":")" + TextCodec::Utf8ToGbk("浦发银行") + R"(","last":10.5}]})", items));
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].name, "浦发银行");
    EXPECT_DOUBLE_EQ(items[0].last, 10.5);
}

// Five levels a side, each field read from its own key (bid1 is not taken
// from bid1_vol, which comes first here), and the day's limits; levels the
// engine leaves out or sends empty read as 0.
TEST(EngineApi, QuoteItemDepth)
{
    std::vector<QuoteItem> items;
    ASSERT_TRUE(ReadQuoteItems(
        R"({"items":[{"code":"sh600000","bid1_vol":900,"bid1":9.99,"bid2":9.98,"bid2_vol":"1200",)"
        R"("bid3":9.97,"bid3_vol":300,"bid4":9.96,"bid4_vol":400,"bid5":9.95,"bid5_vol":500,)"
        R"("ask1":10.01,"ask1_vol":100,"ask2":10.02,"ask2_vol":200,"ask3":10.03,"ask3_vol":0,)"
        R"("ask4":0,"ask4_vol":0,"limit_up":10.99,"limit_down":8.99}]})",
        items));
    ASSERT_EQ(items.size(), 1u);
    const QuoteItem& q = items[0];
    // Level n is at index n - 1. The fourth ask is sent as 0 and the fifth is not sent at all, and
    // both are expected as 0; bid2_vol arrives as the string "1200".
    const double bids[] = {9.99, 9.98, 9.97, 9.96, 9.95};
    const double bidVolumes[] = {900, 1200, 300, 400, 500};
    const double asks[] = {10.01, 10.02, 10.03, 0, 0};
    const double askVolumes[] = {100, 200, 0, 0, 0};
    for (int level = 1; level <= QuoteItem::kDepthLevels; ++level) {
        SCOPED_TRACE(level);
        EXPECT_DOUBLE_EQ(q.Bid(level), bids[level - 1]);
        EXPECT_DOUBLE_EQ(q.BidVolume(level), bidVolumes[level - 1]);
        EXPECT_DOUBLE_EQ(q.Ask(level), asks[level - 1]);
        EXPECT_DOUBLE_EQ(q.AskVolume(level), askVolumes[level - 1]);
    }
    EXPECT_DOUBLE_EQ(q.bid1, 9.99);
    EXPECT_DOUBLE_EQ(q.ask1, 10.01);
    EXPECT_DOUBLE_EQ(q.bid5_vol, 500);
    EXPECT_DOUBLE_EQ(q.limit_up, 10.99);
    EXPECT_DOUBLE_EQ(q.limit_down, 8.99);
    // Levels count from 1. One below the first or above the fifth gives 0, so a caller's loop that
    // runs over shows an empty level.
    EXPECT_EQ(q.Bid(0), 0);
    EXPECT_EQ(q.Ask(6), 0);
}

// A row that is an empty object still counts as a row, with empty text and zero numbers, so
// positions in the result match positions in the reply.
TEST(EngineApi, BarsPointsAndError)
{
    std::vector<KLineBar> bars = ReadBars(
        R"({"code":"sh600000","bars":[{"date":"2024-05-06","open":10,"high":"10.9","low":9.8,"close":10.5,"volume":8800},{}]})");
    ASSERT_EQ(bars.size(), 2u);
    EXPECT_EQ(bars[0].date, "2024-05-06");
    EXPECT_DOUBLE_EQ(bars[0].open, 10);
    EXPECT_DOUBLE_EQ(bars[0].high, 10.9);
    EXPECT_DOUBLE_EQ(bars[0].low, 9.8);
    EXPECT_DOUBLE_EQ(bars[0].close, 10.5);
    EXPECT_DOUBLE_EQ(bars[0].volume, 8800);
    EXPECT_EQ(bars[1].date, "");
    EXPECT_EQ(bars[1].open + bars[1].high + bars[1].low + bars[1].close + bars[1].volume, 0);

    std::vector<MinutePoint> points = ReadPoints(
        R"({"points":[{"time":"09:30","price":10.01,"avg":"10.0","volume":7.9},{"time":"09:31"}]})");
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0].time, "09:30");
    EXPECT_DOUBLE_EQ(points[0].price, 10.01);
    EXPECT_DOUBLE_EQ(points[0].avg, 10.0);
    // The volume of a minute point is cut to a whole number, not rounded: 7.9 becomes 7.
    EXPECT_EQ(points[0].volume, 7);
    EXPECT_EQ(points[1].price + points[1].avg + points[1].volume, 0);

    // ReadBars returns just the list, so the reason for an empty one has to be read from the same
    // body with ReadError.
    EXPECT_TRUE(ReadBars(R"({"bars":[],"error":"停牌"})").empty());
    EXPECT_EQ(ReadError(R"({"bars":[],"error":"停牌"})"), "停牌");
    // Only an error member of the outermost object counts; one inside a row does not turn the
    // reply into a refusal.
    EXPECT_EQ(ReadError(R"({"points":[{"error":"row"}]})"), "");
    EXPECT_EQ(ReadError("{\"error\":\"" + TextCodec::Utf8ToGbk("代码不存在") + "\"}"), "代码不存在");
}

// Time and sales: the side is "B", "S" or nothing, whatever else a peer
// writes; a number past any market's is absent; a reply without items (a
// refusal, an engine that has no such request) reads as no list at all.
TEST(EngineApi, Ticks)
{
    std::vector<TickItem> items;
    ASSERT_TRUE(ReadTicks(R"({"items":[{"time":"14:59:58","price":10.52,"vol":12,"side":"B"},)"
                          R"({"time":"14:59:57\u0007","price":"10.51","vol":1.5,"side":"S"},)"
                          R"({"time":"14:59:56","price":1e300,"vol":1e12,"side":"b"},{}]})",
                          items));
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].time, "14:59:58");
    EXPECT_DOUBLE_EQ(items[0].price, 10.52);
    EXPECT_DOUBLE_EQ(items[0].vol, 12);
    EXPECT_EQ(items[0].side, "B");
    EXPECT_EQ(items[1].time, "14:59:57");
    EXPECT_DOUBLE_EQ(items[1].price, 10.51);
    EXPECT_DOUBLE_EQ(items[1].vol, 1.5);
    EXPECT_EQ(items[1].side, "S");
    // Numbers out of range are marked absent while their row stays in the list. That differs from
    // the fields missing in the last row, which read as 0.
    EXPECT_TRUE(PeerNumber::IsAbsent(items[2].price));
    EXPECT_TRUE(PeerNumber::IsAbsent(items[2].vol));
    // The side is matched by exact case, so "b" is dropped and not taken as a buy.
    EXPECT_EQ(items[2].side, "");
    EXPECT_EQ(items[3].time, "");
    EXPECT_EQ(items[3].price + items[3].vol, 0);

    EXPECT_TRUE(ReadTicks(R"({"items":[]})", items));
    EXPECT_TRUE(items.empty());
    EXPECT_FALSE(ReadTicks(R"({"error":"证券代码不存在"})", items));
    EXPECT_FALSE(ReadTicks("<html>404</html>", items));
}

// ReadStatus reports no failure of its own: a body that is not JSON gives logged out and 0. For
// logged_in, true and the number 1 count but the string "yes" does not, while sub_count accepts a
// numeric string and cuts 7.9 to 7.
TEST(EngineApi, Status)
{
    struct Case {
        std::string body;
        bool logged_in;
        int sub_count;
    } cases[] = {
        {R"({"logged_in":true,"sub_count":12})", true, 12},
        {"\xEF\xBB\xBF" R"({"logged_in":true,"sub_count":5})", true, 5},
        {R"({"logged_in":1,"sub_count":7.9})", true, 7},
        {R"({"logged_in":"yes","sub_count":"3"})", false, 3},
        {R"({"logged_in":false})", false, 0},
        {"not json", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        EngineStatus s = ReadStatus(c.body);
        EXPECT_EQ(s.logged_in, c.logged_in);
        EXPECT_EQ(s.sub_count, c.sub_count);
    }
}

// The first check expects the address the session starts with, so this test has to run before the
// tests that change it, or in a process of its own.
TEST(EngineApi, BaseUrlFollowsTheSession)
{
    SessionRecord& session = SessionRecord::Instance();
    EXPECT_EQ(session.EngineBaseUrl(), "http://127.0.0.1:9730");
    session.SetEngineAddress("quotes.lan", 80);
    // The port is written out even when it is 80, the default for http.
    EXPECT_EQ(session.EngineBaseUrl(), "http://quotes.lan:80");
}

TEST(EngineApi, RequestsReachTheCurrentAddress)
{
    std::string status = R"({"logged_in":true,"sub_count":1})";
    RawPeer first(RawPeer::Answer("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\n{}"));
    // The second peer refuses but still sends a complete status body, so the test can tell that a
    // refusal keeps its body.
    RawPeer second(RawPeer::Answer("HTTP/1.1 503 Busy\r\nContent-Length: " + std::to_string(status.size())
                                   + "\r\n\r\n" + status));
    SessionRecord& session = SessionRecord::Instance();
    session.SetEngineAddress("127.0.0.1", first.Port());
    // A braced list is evaluated from left to right, so the four requests are sent in this order,
    // and before the loop body first runs. The indexes into the recorded requests below rely on
    // that.
    for (const EngineReply& reply : {RequestQuotes(session, {"sh600000", "sz300905"}),
                                     RequestKLine(session, "sh600000", 5, 120), RequestMinute(session, "sh600000"),
                                     RequestStatus(session)}) {
        EXPECT_EQ(reply.kind, EngineReply::Answered) << reply.error;
        EXPECT_EQ(reply.status, 200);
        EXPECT_EQ(reply.error, "");
        EXPECT_EQ(reply.body, "{}");
    }
    auto requests = first.Requests();
    ASSERT_EQ(requests.size(), 4u);
    // rfind with position 0 can match only at the start, so a result of 0 means the request begins
    // with this line.
    EXPECT_EQ(requests[0].rfind("GET /api/quote?codes=sh600000%2Csz300905 HTTP/1.1\r\n", 0), 0u);
    EXPECT_EQ(requests[1].rfind("GET /api/kline?code=sh600000&period=5&count=120 HTTP/1.1\r\n", 0), 0u);
    EXPECT_EQ(requests[2].rfind("GET /api/minute?code=sh600000 HTTP/1.1\r\n", 0), 0u);
    EXPECT_EQ(requests[3].rfind("GET /api/status HTTP/1.1\r\n", 0), 0u);
    // These requests do not offer compression; the securities request further down does.
    for (const std::string& request : requests)
        EXPECT_EQ(request.find("Accept-Encoding"), std::string::npos) << request;

    session.SetEngineAddress("127.0.0.1", second.Port());
    EngineReply reply = RequestStatus(session);
    EXPECT_EQ(reply.kind, EngineReply::Refused);
    EXPECT_EQ(reply.status, 503);
    EXPECT_EQ(reply.error, "http 503");
    EXPECT_EQ(reply.body, status);
    // One request at the new peer and still four at the old one: the address is taken from the
    // session for the new request, not remembered from earlier ones.
    EXPECT_EQ(second.Requests().size(), 1u);
    EXPECT_EQ(first.Requests().size(), 4u);
}

// An engine that answers a refusal runs; one that gives no answer at all
// does not, whatever the reason.
TEST(EngineApi, RepliesTellARefusalFromNoAnswer)
{
    RawPeer tooLarge(RawPeer::Answer("HTTP/1.1 413 Payload Too Large\r\nContent-Length: 0\r\n\r\n"));
    RawPeer uriTooLong(RawPeer::Answer("HTTP/1.1 414 URI Too Long\r\nContent-Length: 0\r\n\r\n"));
    // The header promises 50 bytes and 8 follow. Although a 200 line has arrived, the table
    // expects status 0, as an incomplete reply counts as no answer.
    RawPeer cutOff({RawPeer::Read(), RawPeer::Send("HTTP/1.1 200 OK\r\nContent-Length: 50\r\n\r\n{\"items\"")});
    RawPeer reset({RawPeer::Read(), RawPeer::Reset()});
    ClosedPort closed;
    struct Case {
        int port;
        EngineReply::Kind kind;
        int status;
        std::string error;
    };
    // The table reads the peers' ports, so the peers are created above it and live until the end
    // of the test.
    const Case cases[] = {
        {tooLarge.Port(), EngineReply::Refused, 413, "http 413"},
        {uriTooLong.Port(), EngineReply::Refused, 414, "http 414"},
        {cutOff.Port(), EngineReply::Unreachable, 0, "send/recv failed"},
        {reset.Port(), EngineReply::Unreachable, 0, "send/recv failed"},
        {closed.Port(), EngineReply::Unreachable, 0, "send/recv failed"},
    };
    SessionRecord& session = SessionRecord::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.port);
        session.SetEngineAddress("127.0.0.1", c.port);
        const EngineReply reply = RequestQuotes(session, {"sh600000"});
        EXPECT_EQ(reply.kind, c.kind);
        EXPECT_EQ(reply.status, c.status);
        EXPECT_EQ(reply.error, c.error);
        // Whatever part of a body came in before the connection broke must not be handed on; the
        // cut-off case would otherwise leave {"items" here.
        if (c.kind == EngineReply::Unreachable) {
            EXPECT_EQ(reply.body, "");
        }
    }
}

// The request fails over its URL, which the error text tells apart from a failed connection
// ("send/recv failed"). The host is not put back afterwards.
TEST(EngineApi, EmptyHostFails)
{
    SessionRecord& session = SessionRecord::Instance();
    session.EngineHost = "";
    const EngineReply reply = RequestStatus(session);
    EXPECT_EQ(reply.kind, EngineReply::Unreachable);
    EXPECT_EQ(reply.error, "bad url");
}

// Names, times and error texts from the engine reach the pages without
// control characters and at most 512 characters long.
TEST(EngineApi, PeerTextsAreMadeFitToShow)
{
    std::vector<QuoteItem> items;
    ASSERT_TRUE(ReadQuoteItems(R"({"items":[{"code":"sh600000\u202E","name":"浦发\u202E银行\u0000\u2066","last":1}]})",
                               items));
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].code, "sh600000");
    EXPECT_EQ(items[0].name, "浦发银行");
    const std::vector<KLineBar> bars = ReadBars(R"({"bars":[{"date":"2026-01-02\r\n\u202E","close":1}]})");
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_EQ(bars[0].date, "2026-01-02");
    const std::vector<MinutePoint> points = ReadPoints(R"({"points":[{"time":"09:31\u0007","price":1}]})");
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0].time, "09:31");
    // 4000 characters are cut to 511 plus an ellipsis, so the ellipsis is counted within the 512.
    EXPECT_EQ(ReadError(R"({"error":")" + std::string(4000, 'e') + "\"}"), std::string(511, 'e') + "\u2026");
}

TEST(EngineApi, SecuritiesComeCompressedAndAreReadDecoded)
{
    const std::string list = R"({"items":[{"code":"sh600900","name":"长江电力","pinyin":"CJDL","type":"stock"},)"
                             R"({"code":"sh510300","name":"沪深300ETF","pinyin":"HS300ETF","type":"fund","code":"x"},)"
                             R"({"name":"无代码"},{"code":"sz399001"}]})";
    const std::string packed = Gzip::Compress(list);
    // Content-Length counts the packed bytes, since it describes what is sent and not the decoded
    // list.
    RawPeer engine(RawPeer::Answer("HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nContent-Length: "
                                   + std::to_string(packed.size()) + "\r\n\r\n" + packed));
    SessionRecord& session = SessionRecord::Instance();
    session.SetEngineAddress("127.0.0.1", engine.Port());
    // Fetching and classifying are called separately here; the body compared below is the list as
    // it was before packing, so decoding has happened by this point.
    const EngineReply reply = Classify(HttpFetch(SecuritiesRequest(session)));
    ASSERT_EQ(reply.kind, EngineReply::Answered) << reply.error;
    EXPECT_EQ(reply.body, list);
    ASSERT_EQ(engine.Requests().size(), 1u);
    EXPECT_EQ(engine.Requests()[0].rfind("GET /api/securities HTTP/1.1\r\n", 0), 0u);
    EXPECT_NE(engine.Requests()[0].find("\r\nAccept-Encoding: gzip\r\n"), std::string::npos);

    std::vector<SecurityItem> items;
    ASSERT_TRUE(ReadSecurities(reply.body, items));
    ASSERT_EQ(items.size(), 3u); // the row without a code is left out
    EXPECT_EQ(items[0].name, "长江电力");
    EXPECT_EQ(items[0].pinyin, "CJDL");
    EXPECT_EQ(items[1].code, "sh510300"); // the first member of a name counts
    EXPECT_EQ(items[1].type, "fund");
    EXPECT_EQ(items[2].code, "sz399001");
    EXPECT_EQ(items[2].name, "");
    // The same vector is read into again, so item 0 must now come from this GBK reply and no
    // longer be 长江电力.
    EXPECT_TRUE(ReadSecurities("{\"items\":[{\"code\":\"sh600000\",\"name\":\"" + TextCodec::Utf8ToGbk("浦发银行")
                                   + "\"}]}",
                               items));
    EXPECT_EQ(items.at(0).name, "浦发银行");
    EXPECT_FALSE(ReadSecurities(R"({"error":"no"})", items));
    EXPECT_TRUE(items.empty());
}
