/*
 * Answers the quote engine's GET requests with JSON made from the market's current data. A handler
 * for codes has the market admit them before it reads them, so going past the limit of codes is
 * answered by 413 and not mistaken for an unknown code. Other refusals depend on the route: K-line
 * and intraday requests get an empty array with an error under status 200, ticks get 400, and
 * quotes leave the code out. The handlers refer to the market and the listing, which must outlive
 * them.
 */
#include "EngineRoutes.h"

#include "FormFields.h"
#include "Gzip.h"
#include "market/JsonReply.h"
#include "market/KlineBuilder.h"
#include "market/Market.h"
#include "market/QuoteItem.h"
#include "market/SecurityListing.h"
#include "market/TickItem.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

namespace {

using Object = JsonReply::Object;

void Send(SimResponse& res, const Object& reply)
{
    res.body = JsonReply::Text(reply);
}

// An empty array under `key` with an error text for the user.
void SendEmpty(SimResponse& res, const char* key, const std::string& error)
{
    Object reply;
    reply[key] = Object::array();
    reply["error"] = error;
    Send(res, reply);
}

// The whole text must be one number. from_chars stops at the first character that does not fit, so
// "12a" fails on the end pointer although `out` already holds 12; callers must not use `out` after
// false. A number too large for int fails through `ec`.
bool ParseInt(const std::string& text, int& out)
{
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

// Refuses a request that would take the market past its limit of codes.
void SendTooMany(SimResponse& res, const Market& market)
{
    res.status = 413;
    Object reply;
    reply["error"] = "证券数量超出上限：行情引擎最多保存 " + std::to_string(market.MaxCodes()) + " 只证券的行情";
    Send(res, reply);
}

// Admits the one code of a K-line or intraday request; an invalid code is
// left to the route to refuse.
bool AdmitOne(Market& market, const std::string& text)
{
    const auto code = StockCode::Parse(text);
    return !code || market.Admit({*code});
}

void Quote(const SimRequest& req, SimResponse& res, Market& market)
{
    const std::string codes = FormFields::FromTarget(req.target).Get("codes").value_or("");
    std::vector<std::string> requested;
    std::vector<StockCode> valid;
    // Splits at commas and keeps empty pieces: "a,,b" gives three, and "a," gives "a" and an empty
    // one, because `start` may equal the size once. An empty parameter gives none.
    for (size_t start = 0; start <= codes.size() && !codes.empty();) {
        // Without another comma the piece runs to the end of the text, and `start` then passes the
        // size, which ends the loop.
        const size_t comma = std::min(codes.find(',', start), codes.size());
        requested.push_back(codes.substr(start, comma - start));
        if (const auto code = StockCode::Parse(requested.back()))
            valid.push_back(*code);
        start = comma + 1;
    }
    // The valid codes are admitted together, before one is subscribed or read, so a list past the
    // limit gets a single refusal instead of part of its quotes.
    if (!market.Admit(valid))
        return SendTooMany(res, market);
    auto items = Object::array();
    for (const std::string& code : requested) {
        // A code without a snapshot is skipped, so there may be fewer items than codes asked for.
        // The rest keep the order and spelling of the request, and a code given twice is answered
        // twice.
        if (const auto stock = market.Snapshot(code)) {
            // Parse is dereferenced unchecked: this relies on Snapshot finding a stock only for
            // text that Parse accepts.
            market.Subscribe(*StockCode::Parse(code));
            items.push_back(QuoteItem::Of(code, *stock));
        }
    }
    Object reply;
    reply["items"] = items;
    Send(res, reply);
}

void Kline(const SimRequest& req, SimResponse& res, Market& market)
{
    const FormFields query = FormFields::FromTarget(req.target);
    const auto code = query.Get("code");
    if (!code || code->empty())
        return SendEmpty(res, "bars", "缺少证券代码");
    int period = 0;
    // A missing period turns into empty text, which ParseInt refuses, so it gets the same answer
    // as a malformed one; `count` below works likewise.
    if (!ParseInt(query.Get("period").value_or(""), period) || !KlineBuilder::IsPeriod(period))
        return SendEmpty(res, "bars", "不支持的K线周期（可用 0、3、4、5、6、7）");
    int count = 0;
    if (!ParseInt(query.Get("count").value_or(""), count) || count < 1 || count > 1000)
        return SendEmpty(res, "bars", "K线数量须在 1 到 1000 之间");
    // Comes after the checks of period and count, so a request that fails those takes up no place
    // among the market's codes.
    if (!AdmitOne(market, *code))
        return SendTooMany(res, market);
    const auto stock = market.Snapshot(*code);
    if (!stock)
        return SendEmpty(res, "bars", "未知证券代码：" + *code);
    auto bars = Object::array();
    for (const KlineBar& b : KlineBuilder::Build(*stock, market.Seed(), period, count)) {
        Object bar;
        bar["date"] = b.label;
        bar["open"] = JsonReply::Price(b.open);
        bar["high"] = JsonReply::Price(b.high);
        bar["low"] = JsonReply::Price(b.low);
        bar["close"] = JsonReply::Price(b.close);
        bar["volume"] = b.volume;
        bars.push_back(bar);
    }
    Object reply;
    reply["bars"] = bars;
    Send(res, reply);
}

void Minute(const SimRequest& req, SimResponse& res, Market& market)
{
    const auto code = FormFields::FromTarget(req.target).Get("code");
    if (!code || code->empty())
        return SendEmpty(res, "points", "缺少证券代码");
    if (!AdmitOne(market, *code))
        return SendTooMany(res, market);
    const auto stock = market.Snapshot(*code);
    if (!stock)
        return SendEmpty(res, "points", "未知证券代码：" + *code);
    const auto& minutes = stock->day.Minutes();
    if (minutes.empty())
        return SendEmpty(res, "points", "今日尚未开盘");
    auto points = Object::array();
    // Running totals since the first minute, which make `avg` the average price per share of the
    // day so far. With 100 shares for 1,000,000 mills and then 300 for 3,060,000, the second point
    // has 4,060,000 / 400 = 10150, sent as 10.15.
    int64_t volume = 0;
    int64_t turnover = 0;
    for (size_t i = 0; i < minutes.size(); ++i) {
        volume += minutes[i].volume;
        turnover += minutes[i].turnover;
        // Until something has traded there is nothing to divide by, and the minute's close stands
        // in.
        const double avg = volume > 0 ? static_cast<double>(turnover) / static_cast<double>(volume) : minutes[i].close;
        Object point;
        // The label comes from the index alone, so the minutes must be in order and without gaps.
        point["time"] = TradingSession::MinuteStartLabel(static_cast<int>(i));
        point["price"] = JsonReply::Price(minutes[i].close);
        // Rounded to a whole mill first, so the price has at most three decimals: 10153.7 becomes
        // 10.154.
        point["avg"] = std::round(avg) / 1000.0;
        point["volume"] = minutes[i].volume;
        points.push_back(point);
    }
    Object reply;
    reply["points"] = points;
    Send(res, reply);
}

// A ticks request the engine cannot answer: HTTP 400 with the reason.
void SendBadTicks(SimResponse& res, const char* error)
{
    res.status = 400;
    Object reply;
    reply["error"] = error;
    Send(res, reply);
}

void Ticks(const SimRequest& req, SimResponse& res, Market& market)
{
    constexpr char kUnknownCode[] = "证券代码不存在";
    const FormFields query = FormFields::FromTarget(req.target);
    const auto code = StockCode::Parse(query.Get("code").value_or(""));
    if (!code)
        return SendBadTicks(res, kUnknownCode);
    int count = 50;
    // `n` may be left out, and `count` then stays 50; given but empty, it is refused.
    if (const auto n = query.Get("n"); n && (!ParseInt(*n, count) || count < 1 || count > TradeTape::kCapacity))
        return SendBadTicks(res, "n 须在 1 到 500 之间");
    if (!market.Admit({*code}))
        return SendTooMany(res, market);
    // The trades are asked for by the code's canonical form, not by the client's spelling.
    const auto trades = market.Trades(code->Canonical(), count);
    if (!trades)
        return SendBadTicks(res, kUnknownCode);
    auto items = Object::array();
    for (const Trade& trade : *trades)
        items.push_back(TickItem::Of(trade));
    Object reply;
    reply["items"] = items;
    Send(res, reply);
}

void Status(SimResponse& res, Market& market)
{
    Object reply;
    reply["logged_in"] = false;
    // Of the handlers here only Quote subscribes codes; K-line, intraday and ticks requests do not
    // add to this count themselves.
    reply["sub_count"] = market.SubscribedCount();
    Send(res, reply);
}

// The whole list, a few hundred kilobytes of JSON, goes compressed to a
// client that takes gzip.
void Securities(const SimRequest& req, SimResponse& res, const SecurityListing& listing, const std::string& packed)
{
    if (Gzip::Accepted(req.acceptEncoding)) {
        res.body = packed;
        // Has to go with the packed body: without it the client would take the gzip bytes for
        // JSON.
        res.contentEncoding = "gzip";
    } else {
        res.body = listing.Body();
    }
}

} // namespace

void EngineRoutes::Install(SimRouter& router, Market& market, const SecurityListing& listing)
{
    router.Get("/api/quote", [&market](const SimRequest& req, SimResponse& res) { Quote(req, res, market); });
    router.Get("/api/kline", [&market](const SimRequest& req, SimResponse& res) { Kline(req, res, market); });
    router.Get("/api/minute",
               [&market](const SimRequest& req, SimResponse& res) { Minute(req, res, market); });
    router.Get("/api/ticks", [&market](const SimRequest& req, SimResponse& res) { Ticks(req, res, market); });
    router.Get("/api/status", [&market](const SimRequest&, SimResponse& res) { Status(res, market); });
    // Compressed once: the list is the same for the whole run.
    router.Get("/api/securities", [&listing, packed = Gzip::Compress(listing.Body())](const SimRequest& req,
                                                                                    SimResponse& res) {
        Securities(req, res, listing, packed);
    });
}
