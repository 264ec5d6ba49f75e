#include "api/EngineApi.h"

#include "net/HttpClient.h"
#include "net/JsonReader.h"
#include "net/UrlEncode.h"
#include "api/PeerNumber.h"
#include "api/SecurityCode.h"
#include "platform/PeerText.h"
#include "platform/TextCodec.h"
#include "session/SessionRecord.h"

#include <simdjson.h>

#include <algorithm>
#include <bitset>
#include <iterator>
#include <string_view>
#include <utility>

namespace EngineApi {

namespace {

using DepthLevels = double QuoteItem::*[QuoteItem::kDepthLevels];

// In these four tables index 0 is level 1, so the entries must stay in level order.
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
    // The range test comes before the subscript because level 0 would index -1. Level 5 reads
    // levels[4]; level 6 gives 0.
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

// The numbers as the pages take them, the texts as they are shown.
void FinishQuoteItem(QuoteItem& q)
{
    for (const NumberField& f : kNumberFields)
        q.*f.field = f.price ? PeerNumber::Price(q.*f.field) : PeerNumber::Finite(q.*f.field);
    q.code = PeerText::Shown(q.code);
    q.name = PeerText::Shown(q.name);
}

// Which of the fields a row's member sets: a number of kNumberFields, or
// one of these.
constexpr size_t kCodeField = std::size(kNumberFields);
constexpr size_t kNameField = kCodeField + 1;
constexpr size_t kOtherField = kCodeField + 2;

// The field of the member whose name, as written, `isName` tells. The
// engine writes the numbers in the table's order, so the one after the
// last found (`next`) is tried first.
template <typename IsName>
size_t FieldNamed(const IsName& isName, size_t next)
{
    if (isName(kNumberFields[next].name))
        return next;
    if (isName("code"))
        return kCodeField;
    if (isName("name"))
        return kNameField;
    for (size_t f = 0; f < std::size(kNumberFields); ++f) {
        if (isName(kNumberFields[f].name))
            return f;
    }
    return kOtherField;
}

size_t FieldAfter(size_t f)
{
    return f + 1 < std::size(kNumberFields) ? f + 1 : 0;
}

// One row of a well-formed reply into `q`. False when a field the item
// takes holds anything but what the engine writes there (a string for the
// code and the name, a number or null for the rest): the row is then left
// to the lenient reading, which reads such values its own way.
bool ReadWellFormedRow(simdjson::ondemand::object row, QuoteItem& q)
{
    // As with a lookup by key, the first member of a name counts and a
    // later one of the same name is passed over.
    std::bitset<kOtherField> seen;
    size_t next = 0;
    for (auto member : row) {
        simdjson::ondemand::raw_json_string key;
        if (member.key().get(key))
            return false;
        const size_t f = FieldNamed([&](std::string_view name) { return key.unsafe_is_equal(name); }, next);
        if (f == kOtherField || seen.test(f))
            continue;
        seen.set(f);
        simdjson::ondemand::value value;
        if (member.value().get(value))
            return false;
        if (f == kCodeField || f == kNameField) {
            std::string_view text;
            if (value.get_string().get(text))
                return false;
            (f == kCodeField ? q.code : q.name).assign(text);
            continue;
        }
        next = FieldAfter(f);
        simdjson::ondemand::json_type type;
        if (value.type().get(type))
            return false;
        if (type == simdjson::ondemand::json_type::null)
            continue;
        if (type != simdjson::ondemand::json_type::number || value.get_double().get(q.*kNumberFields[f].field))
            return false;
    }
    FinishQuoteItem(q);
    return true;
}

// The parser is kept by each thread that reads quotes, so that its
// buffers, sized for the largest reply read so far, are not set up again
// for every refresh.
simdjson::ondemand::parser& QuoteParser()
{
    thread_local simdjson::ondemand::parser parser;
    return parser;
}

// The reply as the engine writes it (valid UTF-8 JSON, an object with an
// items list of rows, each field of its own type), read with simdjson in
// one pass. False, with `items` in any state, for every other reply: the
// lenient reading then reads it as far as it can.
bool ReadWellFormedQuoteItems(const std::string& body, std::vector<QuoteItem>& items)
{
    // simdjson reads a little past the end of the text; a body without
    // room for that is copied.
    simdjson::padded_string copy;
    simdjson::padded_string_view padded(body.data(), body.size(), body.capacity());
    if (body.capacity() - body.size() < simdjson::SIMDJSON_PADDING) {
        copy = simdjson::padded_string(body);
        padded = copy;
    }
    simdjson::ondemand::document document;
    simdjson::ondemand::object reply;
    if (QuoteParser().iterate(padded).get(document) || document.get_object().get(reply))
        return false;
    for (auto member : reply) {
        simdjson::ondemand::raw_json_string key;
        if (member.key().get(key))
            return false;
        if (!key.unsafe_is_equal("items"))
            continue;
        simdjson::ondemand::array rows;
        if (member.value().get_array().get(rows))
            return false;
        for (auto row : rows) {
            simdjson::ondemand::object object;
            if (row.get_object().get(object) || !ReadWellFormedRow(object, items.emplace_back()))
                return false;
        }
        return true;
    }
    return false;
}

// Any reply, read as far as it can be: cut off, of other types, not JSON
// or not UTF-8 (then read as GBK).
bool ReadQuoteItemsLeniently(const std::string& body, std::vector<QuoteItem>& items)
{
    std::string converted;
    const std::string_view text = Utf8View(body, converted);
    // Each row is walked once, into the item it makes. As with a lookup by
    // key, the first member of a name counts and a later one of the same
    // name is ignored; a field the row lacks stays empty or 0.
    QuoteItem* q = nullptr;
    std::bitset<kOtherField> seen;
    size_t next = 0;
    JsonRowWalk walk;
    walk.row = [&] {
        // A row may start over; the item is then read again from empty.
        if (q)
            *q = QuoteItem();
        else
            q = &items.emplace_back();
        seen.reset();
        next = 0;
    };
    walk.member = [&](std::string_view name, size_t at) {
        const size_t f = FieldNamed([&](std::string_view field) { return name == field; }, next);
        if (f == kOtherField || seen.test(f))
            return;
        seen.set(f);
        if (f == kCodeField || f == kNameField) {
            JsonRawAt(text, at, f == kCodeField ? q->code : q->name);
            return;
        }
        JsonDoubleAt(text, at, q->*kNumberFields[f].field);
        next = FieldAfter(f);
    };
    walk.done = [&] {
        FinishQuoteItem(*q);
        q = nullptr;
    };
    const bool found = JsonWalkObjectArray(text, "items", walk);
    // A row cut off by the end of the text makes no item.
    if (q)
        items.pop_back();
    return found;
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
        // The comma goes before each code but the first, so "600000" and "000001" join as
        // "600000,000001" with none left over at the end.
        if (i > 0)
            joined += ',';
        joined += codes[i];
    }
    return "/api/quote?codes=" + UrlEncode(joined);
}

std::string KLinePath(const std::string& code, int period, int count)
{
    // Only the code needs encoding: to_string yields nothing but digits and perhaps a minus sign.
    // The ranges of period and count are not checked here.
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
    // The order of the tests matters: ok wins, and only then does the status tell a refusal from
    // silence. A failed result with status 404 is Refused, one with status 0 Unreachable.
    reply.kind = result.ok ? EngineReply::Answered
                 : result.status != 0 ? EngineReply::Refused
                                      : EngineReply::Unreachable;
    reply.status = result.status;
    reply.error = std::move(result.error);
    // The body is kept for every kind, not just Answered. The result was taken by value, so its
    // strings can be moved out.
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
    // Returns only once HttpFetch has its result, so this and the three like it don't belong on
    // the thread CVelApp names to HttpForbidBlockingOn. There, QuotesRequest and Classify are used
    // around the network worker.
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
    if (ReadWellFormedQuoteItems(body, items))
        return true;
    items.clear();
    return ReadQuoteItemsLeniently(body, items);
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
    // Leaves the default of false standing when the member is absent.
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
