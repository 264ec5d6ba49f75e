#include "api/EngineApi.h"

#include "net/HttpClient.h"
#include "net/JsonReader.h"
#include "net/UrlEncode.h"
#include "api/PeerNumber.h"
#include "api/SecurityCode.h"
#include "platform/PeerText.h"
#include "platform/TextCodec.h"
#include "session/SessionRecord.h"

#include <algorithm>
#include <bitset>
#include <iterator>
#include <string_view>
#include <utility>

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

double DepthValue(const QuoteItem& item, const DepthLevels& levels, int level)
{
    return level >= 1 && level <= QuoteItem::kDepthLevels ? item.*levels[level - 1] : 0;
}

// The numbers of a quote item by their names in the reply, in the order
// the engine writes them.
struct NumberField {
    std::string_view name;
    double QuoteItem::*field;
    // Prices above PeerNumber::kMaxPrice are absent; other numbers only
    // when they are not finite.
    bool price;
};

constexpr NumberField kNumberFields[] = {
    {"last", &QuoteItem::last, true},         {"pre_close", &QuoteItem::pre_close, true},
    {"open", &QuoteItem::open, true},         {"high", &QuoteItem::high, true},
    {"low", &QuoteItem::low, true},           {"change", &QuoteItem::change, false},
    {"change_pct", &QuoteItem::change_pct, false}, {"volume", &QuoteItem::volume, false},
    {"amount", &QuoteItem::amount, false},
    {"bid1", &QuoteItem::bid1, true},         {"bid1_vol", &QuoteItem::bid1_vol, false},
    {"bid2", &QuoteItem::bid2, true},         {"bid2_vol", &QuoteItem::bid2_vol, false},
    {"bid3", &QuoteItem::bid3, true},         {"bid3_vol", &QuoteItem::bid3_vol, false},
    {"bid4", &QuoteItem::bid4, true},         {"bid4_vol", &QuoteItem::bid4_vol, false},
    {"bid5", &QuoteItem::bid5, true},         {"bid5_vol", &QuoteItem::bid5_vol, false},
    {"ask1", &QuoteItem::ask1, true},         {"ask1_vol", &QuoteItem::ask1_vol, false},
    {"ask2", &QuoteItem::ask2, true},         {"ask2_vol", &QuoteItem::ask2_vol, false},
    {"ask3", &QuoteItem::ask3, true},         {"ask3_vol", &QuoteItem::ask3_vol, false},
    {"ask4", &QuoteItem::ask4, true},         {"ask4_vol", &QuoteItem::ask4_vol, false},
    {"ask5", &QuoteItem::ask5, true},         {"ask5_vol", &QuoteItem::ask5_vol, false},
    {"limit_up", &QuoteItem::limit_up, true}, {"limit_down", &QuoteItem::limit_down, true},
};

// A reply of thousands of rows is read where it lies unless it needs
// converting from GBK, into `converted`.
std::string_view Utf8View(const std::string& body, std::string& converted)
{
    if (TextCodec::IsValidUtf8(body))
        return body;
    converted = TextCodec::ToUtf8(body);
    return converted;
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

std::string TicksPath(const std::string& code, int count)
{
    return "/api/ticks?code=" + UrlEncode(code) + "&n=" + std::to_string(count);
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
    return WithListLimit(session.EngineRequest(QuotePath(codes), kQuoteTimeoutMs));
}

NetRequest KLineRequest(const SessionRecord& session, const std::string& code, int period, int count)
{
    return WithListLimit(session.EngineRequest(KLinePath(code, period, count), kKLineTimeoutMs));
}

NetRequest MinuteRequest(const SessionRecord& session, const std::string& code)
{
    return WithListLimit(session.EngineRequest(MinutePath(code), kMinuteTimeoutMs));
}

NetRequest StatusRequest(const SessionRecord& session)
{
    return session.EngineRequest(kStatusPath, kStatusTimeoutMs);
}

NetRequest TicksRequest(const SessionRecord& session, const std::string& code, int count)
{
    return session.EngineRequest(TicksPath(code, count), kTicksTimeoutMs);
}

NetRequest SecuritiesRequest(const SessionRecord& session)
{
    NetRequest request = WithListLimit(session.EngineRequest(kSecuritiesPath, kSecuritiesTimeoutMs));
    request.acceptGzip = true;
    return request;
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

EngineReply RequestTicks(const SessionRecord& session, const std::string& code, int count)
{
    return Classify(HttpFetch(TicksRequest(session, code, count)));
}

bool ReadQuoteItems(const std::string& body, std::vector<QuoteItem>& items)
{
    items.clear();
    std::string converted;
    const std::string_view text = Utf8View(body, converted);
    // Each row is walked once, into the item it makes. As with a lookup by
    // key, the first member of a name counts and a later one of the same
    // name is ignored; a field the row lacks stays empty or 0.
    QuoteItem* q = nullptr;
    std::bitset<std::size(kNumberFields)> seen;
    bool codeSeen = false;
    bool nameSeen = false;
    size_t next = 0;
    JsonRowWalk walk;
    walk.row = [&] {
        // A row may start over; the item is then read again from empty.
        if (q)
            *q = QuoteItem();
        else
            q = &items.emplace_back();
        seen.reset();
        codeSeen = nameSeen = false;
        next = 0;
    };
    const auto number = [&](size_t f, size_t at) {
        if (!seen.test(f)) {
            seen.set(f);
            JsonDoubleAt(text, at, q->*kNumberFields[f].field);
        }
        next = f + 1 < std::size(kNumberFields) ? f + 1 : 0;
    };
    walk.member = [&](std::string_view name, size_t at) {
        // The engine writes the fields in the table's order: the one after
        // the last field found is tried first.
        if (kNumberFields[next].name == name)
            return number(next, at);
        if (name == "code") {
            if (!std::exchange(codeSeen, true))
                JsonRawAt(text, at, q->code);
            return;
        }
        if (name == "name") {
            if (!std::exchange(nameSeen, true))
                JsonRawAt(text, at, q->name);
            return;
        }
        for (size_t f = 0; f < std::size(kNumberFields); ++f) {
            if (kNumberFields[f].name == name)
                return number(f, at);
        }
    };
    walk.done = [&] {
        for (const NumberField& f : kNumberFields)
            q->*f.field = f.price ? PeerNumber::Price(q->*f.field) : PeerNumber::Finite(q->*f.field);
        q->code = PeerText::Shown(q->code);
        q->name = PeerText::Shown(q->name);
        q = nullptr;
    };
    const bool found = JsonWalkObjectArray(text, "items", walk);
    // A row cut off by the end of the text makes no item.
    if (q)
        items.pop_back();
    return found;
}

const QuoteItem* FindQuoteItem(const std::vector<QuoteItem>& items, const std::string& code)
{
    const auto item = std::find_if(items.begin(), items.end(),
                                   [&code](const QuoteItem& q) { return SecurityCode::SameCode(q.code, code); });
    return item == items.end() ? nullptr : &*item;
}

std::vector<KLineBar> ReadBars(const std::string& body)
{
    std::vector<std::string> rows;
    JsonGetObjectArray(TextCodec::ToUtf8(body), "bars", rows);
    std::vector<KLineBar> bars;
    bars.reserve(rows.size());
    for (const std::string& row : rows) {
        KLineBar b;
        b.date = PeerText::Shown(JsonGetString(row, "date"));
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
        p.time = PeerText::Shown(JsonGetString(row, "time"));
        p.price = JsonGetNumber(row, "price");
        p.avg = JsonGetNumber(row, "avg");
        p.volume = JsonGetInt(row, "volume", 0);
        points.push_back(std::move(p));
    }
    return points;
}

bool ReadTicks(const std::string& body, std::vector<TickItem>& items)
{
    items.clear();
    std::vector<std::string> rows;
    if (!JsonGetObjectArray(TextCodec::ToUtf8(body), "items", rows))
        return false;
    items.reserve(rows.size());
    for (const std::string& row : rows) {
        TickItem t;
        t.time = PeerText::Shown(JsonGetString(row, "time"));
        t.price = PeerNumber::Price(JsonGetNumber(row, "price"));
        t.vol = PeerNumber::Quantity(JsonGetNumber(row, "vol"));
        const std::string side = JsonGetString(row, "side");
        if (side == "B" || side == "S")
            t.side = side;
        items.push_back(std::move(t));
    }
    return true;
}

std::string ReadError(const std::string& body)
{
    return PeerText::Shown(JsonGetString(TextCodec::ToUtf8(body), "error"));
}

EngineStatus ReadStatus(const std::string& body)
{
    std::string text = TextCodec::ToUtf8(body);
    EngineStatus status;
    JsonGetBool(text, "logged_in", status.logged_in);
    status.sub_count = JsonGetInt(text, "sub_count", 0);
    return status;
}

bool ReadSecurities(const std::string& body, std::vector<SecurityItem>& items)
{
    items.clear();
    std::string converted;
    const std::string_view text = Utf8View(body, converted);
    // The first member of a name counts, as in every lookup by key.
    SecurityItem item;
    std::string SecurityItem::*const fields[] = {&SecurityItem::code, &SecurityItem::name, &SecurityItem::pinyin,
                                                 &SecurityItem::type};
    constexpr std::string_view kNames[] = {"code", "name", "pinyin", "type"};
    std::bitset<std::size(kNames)> seen;
    JsonRowWalk walk;
    walk.row = [&] {
        item = SecurityItem();
        seen.reset();
    };
    walk.member = [&](std::string_view name, size_t at) {
        for (size_t f = 0; f < std::size(kNames); ++f) {
            if (kNames[f] == name && !seen.test(f)) {
                seen.set(f);
                JsonRawAt(text, at, item.*fields[f]);
            }
        }
    };
    walk.done = [&] {
        for (std::string SecurityItem::*field : fields)
            item.*field = PeerText::Shown(item.*field);
        if (!item.code.empty())
            items.push_back(std::move(item));
    };
    return JsonWalkObjectArray(text, "items", walk);
}

} // namespace EngineApi
