#include "api/EngineApi.h"

#include "net/HttpClient.h"
#include "net/JsonReader.h"
#include "platform/TextCodec.h"
#include "session/SessionRecord.h"

namespace EngineApi {

namespace {

using DepthLevels = double QuoteItem::*[QuoteItem::kDepthLevels];

constexpr DepthLevels kBidPrices = {&QuoteItem::bid1, &QuoteItem::bid2, &QuoteItem::bid3, &QuoteItem::bid4,
                                    &QuoteItem::bid5};
constexpr DepthLevels kAskPrices = {&QuoteItem::ask1, &QuoteItem::ask2, &QuoteItem::ask3, &QuoteItem::ask4,
                                    &QuoteItem::ask5};
constexpr DepthLevels kBidVolumes = {&QuoteItem::bid1_vol, &QuoteItem::bid2_vol, &QuoteItem::bid3_vol,
                                     &QuoteItem::bid4_vol, &QuoteItem::bid5_vol};
constexpr DepthLevels kAskVolumes = {&QuoteItem::ask1_vol, &QuoteItem::ask2_vol, &QuoteItem::ask3_vol,
                                     &QuoteItem::ask4_vol, &QuoteItem::ask5_vol};

double* DepthField(QuoteItem& item, const DepthLevels& levels, int level)
{
    return &(item.*levels[level - 1]);
}

double DepthValue(const QuoteItem& item, const DepthLevels& levels, int level)
{
    return level >= 1 && level <= QuoteItem::kDepthLevels ? item.*levels[level - 1] : 0;
}

} // namespace

double QuoteItem::Bid(int level) const
{
    return DepthValue(*this, kBidPrices, level);
}

double QuoteItem::Ask(int level) const
{
    return DepthValue(*this, kAskPrices, level);
}

double QuoteItem::BidVolume(int level) const
{
    return DepthValue(*this, kBidVolumes, level);
}

double QuoteItem::AskVolume(int level) const
{
    return DepthValue(*this, kAskVolumes, level);
}

std::string QuotePath(const std::vector<std::string>& codes)
{
    std::string joined;
    for (size_t i = 0; i < codes.size(); ++i) {
        if (i > 0)
            joined += ',';
        joined += codes[i];
    }
    return "/api/quote?codes=" + UrlEncode(joined);
}

std::string KLinePath(const std::string& code, int period, int count)
{
    return "/api/kline?code=" + UrlEncode(code) + "&period=" + std::to_string(period)
           + "&count=" + std::to_string(count);
}

std::string MinutePath(const std::string& code)
{
    return "/api/minute?code=" + UrlEncode(code);
}

EngineReply Classify(NetResult result)
{
    EngineReply reply;
    reply.kind = result.ok ? EngineReply::Answered
                 : result.status != 0 ? EngineReply::Refused
                                      : EngineReply::Unreachable;
    reply.status = result.status;
    reply.error = std::move(result.error);
    reply.body = std::move(result.body);
    return reply;
}

NetRequest QuotesRequest(const SessionRecord& session, const std::vector<std::string>& codes)
{
    return session.EngineRequest(QuotePath(codes), kQuoteTimeoutMs);
}

NetRequest KLineRequest(const SessionRecord& session, const std::string& code, int period, int count)
{
    return session.EngineRequest(KLinePath(code, period, count), kKLineTimeoutMs);
}

NetRequest MinuteRequest(const SessionRecord& session, const std::string& code)
{
    return session.EngineRequest(MinutePath(code), kMinuteTimeoutMs);
}

NetRequest StatusRequest(const SessionRecord& session)
{
    return session.EngineRequest(kStatusPath, kStatusTimeoutMs);
}

EngineReply RequestQuotes(const SessionRecord& session, const std::vector<std::string>& codes)
{
    return Classify(HttpFetch(QuotesRequest(session, codes)));
}

EngineReply RequestKLine(const SessionRecord& session, const std::string& code, int period, int count)
{
    return Classify(HttpFetch(KLineRequest(session, code, period, count)));
}

EngineReply RequestMinute(const SessionRecord& session, const std::string& code)
{
    return Classify(HttpFetch(MinuteRequest(session, code)));
}

EngineReply RequestStatus(const SessionRecord& session)
{
    return Classify(HttpFetch(StatusRequest(session)));
}

bool ReadQuoteItems(const std::string& body, std::vector<QuoteItem>& items)
{
    items.clear();
    std::vector<std::string> rows;
    if (!JsonGetObjectArray(TextCodec::ToUtf8(body), "items", rows))
        return false;
    items.reserve(rows.size());
    for (const std::string& row : rows) {
        QuoteItem q;
        q.code = JsonGetString(row, "code");
        q.name = JsonGetString(row, "name");
        q.last = JsonGetNumber(row, "last");
        q.pre_close = JsonGetNumber(row, "pre_close");
        q.open = JsonGetNumber(row, "open");
        q.high = JsonGetNumber(row, "high");
        q.low = JsonGetNumber(row, "low");
        q.change = JsonGetNumber(row, "change");
        q.change_pct = JsonGetNumber(row, "change_pct");
        q.volume = JsonGetNumber(row, "volume");
        for (int level = 1; level <= QuoteItem::kDepthLevels; ++level) {
            const std::string n = std::to_string(level);
            *DepthField(q, kBidPrices, level) = JsonGetNumber(row, "bid" + n);
            *DepthField(q, kAskPrices, level) = JsonGetNumber(row, "ask" + n);
            *DepthField(q, kBidVolumes, level) = JsonGetNumber(row, "bid" + n + "_vol");
            *DepthField(q, kAskVolumes, level) = JsonGetNumber(row, "ask" + n + "_vol");
        }
        q.limit_up = JsonGetNumber(row, "limit_up");
        q.limit_down = JsonGetNumber(row, "limit_down");
        items.push_back(std::move(q));
    }
    return true;
}

std::vector<KLineBar> ReadBars(const std::string& body)
{
    std::vector<std::string> rows;
    JsonGetObjectArray(TextCodec::ToUtf8(body), "bars", rows);
    std::vector<KLineBar> bars;
    bars.reserve(rows.size());
    for (const std::string& row : rows) {
        KLineBar b;
        b.date = JsonGetString(row, "date");
        b.open = JsonGetNumber(row, "open");
        b.high = JsonGetNumber(row, "high");
        b.low = JsonGetNumber(row, "low");
        b.close = JsonGetNumber(row, "close");
        b.volume = JsonGetNumber(row, "volume");
        bars.push_back(std::move(b));
    }
    return bars;
}

std::vector<MinutePoint> ReadPoints(const std::string& body)
{
    std::vector<std::string> rows;
    JsonGetObjectArray(TextCodec::ToUtf8(body), "points", rows);
    std::vector<MinutePoint> points;
    points.reserve(rows.size());
    for (const std::string& row : rows) {
        MinutePoint p;
        p.time = JsonGetString(row, "time");
        p.price = JsonGetNumber(row, "price");
        p.avg = JsonGetNumber(row, "avg");
        p.volume = JsonGetInt(row, "volume", 0);
        points.push_back(std::move(p));
    }
    return points;
}

std::string ReadError(const std::string& body)
{
    return JsonGetString(TextCodec::ToUtf8(body), "error");
}

EngineStatus ReadStatus(const std::string& body)
{
    std::string text = TextCodec::ToUtf8(body);
    EngineStatus status;
    JsonGetBool(text, "logged_in", status.logged_in);
    status.sub_count = JsonGetInt(text, "sub_count", 0);
    return status;
}

} // namespace EngineApi
