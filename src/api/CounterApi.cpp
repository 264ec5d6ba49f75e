#include "api/CounterApi.h"

#include "api/PeerNumber.h"
#include "net/CNumber.h"
#include "net/HttpClient.h"
#include "net/JsonReader.h"
#include "net/UrlEncode.h"
#include "platform/PeerText.h"
#include "platform/TextCodec.h"
#include "session/SessionRecord.h"

#include <sodium.h>

#include <algorithm>

namespace CounterApi {

namespace {

// Appends its own "?", so the path must not carry a query already. Encoding keeps an "&" or "="
// inside a value from being taken for a separator.
std::string UserTokenQuery(const char* path, const std::string& account, const std::string& token)
{
    return std::string(path) + "?user=" + UrlEncode(account) + "&token=" + UrlEncode(token);
}

std::vector<std::string> ReadRows(std::string_view text, std::string_view key)
{
    std::vector<std::string> rows;
    JsonGetObjectArray(text, key, rows);
    return rows;
}

// An order's quantity is shown as the counter wrote it, unless it is a
// number past any order's.
std::string ShownQuantity(const std::string& text)
{
    double qty = 0;
    if (CNumber::ToDouble(text, qty) && PeerNumber::IsAbsent(PeerNumber::Quantity(qty)))
        return "--";
    return PeerText::Shown(text);
}

} // namespace

bool OrderRecord::IsSell() const
{
    return TextCodec::EqualsIgnoringAsciiCase(side, "sell");
}

bool OrderRecord::IsMarket() const
{
    return TextCodec::EqualsIgnoringAsciiCase(price_type, "market");
}

std::string LoginBody(const std::string& user, const std::string& pass)
{
    std::string encoded = UrlEncode(pass);
    std::string body = "action=login&user=" + UrlEncode(user) + "&pass=";
    body.reserve(body.size() + encoded.size());
    body += encoded;
    sodium_memzero(encoded.data(), encoded.size());
    return body;
}

// Side and price type are fixed words and need no encoding. A price of 10.5 goes out as "10.500",
// with a point whatever the user's locale.
std::string PlaceOrderBody(const std::string& account, const std::string& token, const OrderTicket& ticket)
{
    return "action=place&user=" + UrlEncode(account) + "&token=" + UrlEncode(token)
           + "&code=" + UrlEncode(ticket.code) + "&side=" + (ticket.sell ? "sell" : "buy")
           + "&price_type=" + (ticket.market ? "market" : "limit")
           + "&price=" + CNumber::Fixed(ticket.price, 3) + "&qty=" + std::to_string(ticket.qty);
}

std::string CancelOrderBody(const std::string& account, const std::string& token, const std::string& orderId)
{
    return "action=cancel&user=" + UrlEncode(account) + "&token=" + UrlEncode(token)
           + "&order_id=" + UrlEncode(orderId);
}

std::string AccountPath(const std::string& account, const std::string& token)
{
    return UserTokenQuery("/api/account.php", account, token);
}

std::string OrdersPath(const std::string& account, const std::string& token)
{
    return UserTokenQuery("/api/orders.php", account, token);
}

bool IsPlainPriceText(std::string_view text)
{
    const size_t dot = text.find('.');
    const std::string_view whole = text.substr(0, dot);
    const std::string_view fraction = dot == std::string_view::npos ? std::string_view() : text.substr(dot + 1);
    const auto digits = [](std::string_view part) {
        return std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if ((whole.empty() && fraction.empty()) || !digits(whole) || !digits(fraction) || fraction.size() > 3)
        return false;
    double price = 0;
    return CNumber::ToDouble(std::string(text), price) && price < PeerNumber::kMaxPrice;
}

double PriceFromText(std::string_view text)
{
    double price = 0;
    if (IsPlainPriceText(text))
        CNumber::ToDouble(std::string(text), price);
    return price;
}

int QuantityFromText(std::string_view text)
{
    return CNumber::ToInt(std::string(text));
}

// The login text does not depend on `accepted`, so a caller must go by the reply's kind, not its
// message, to learn whether a login succeeded.
std::string DefaultMessage(Request request, bool accepted)
{
    switch (request) {
    case Request::Login:
        return "账号或密码错误";
    case Request::PlaceOrder:
        return accepted ? "已受理" : "柜台返回失败";
    case Request::CancelOrder:
        return accepted ? "撤单成功" : "柜台返回失败";
    case Request::Account:
    case Request::Orders:
        // Listing these two instead of using a default label lets the compiler warn when a new
        // Request is not handled.
        break;
    }
    return "未知错误";
}

CounterReply Classify(Request request, bool transportOk, bool requestSent, const std::string& body,
                      const std::string& error)
{
    CounterReply reply;
    reply.body = body;
    const bool changesAccount = request == Request::PlaceOrder || request == Request::CancelOrder;
    if (!transportOk) {
        // Login and the two queries change nothing, so for them a request
        // that may have arrived is as good as one that did not.
        reply.kind = changesAccount && requestSent ? CounterReply::OutcomeUnknown : CounterReply::Unreachable;
        reply.message = error;
        return reply;
    }
    std::string text = TextCodec::ToUtf8(body);
    if (changesAccount && !JsonIsObject(text)) {
        // A 2xx page that is no JSON (a proxy's error page, a PHP warning
        // printed before the reply) says nothing about the order or cancel,
        // which the counter may well have taken.
        reply.kind = CounterReply::OutcomeUnknown;
        reply.message = "应答无法识别";
        return reply;
    }
    bool ok = false;
    JsonGetBool(text, "ok", ok);
    reply.kind = ok ? CounterReply::Accepted : CounterReply::Refused;
    reply.message = PeerText::Shown(JsonGetString(text, "msg", DefaultMessage(request, ok)));
    return reply;
}

CounterReply Classify(Request request, const NetResult& result)
{
    constexpr int kUnauthorized = 401;
    if (result.status != kUnauthorized || request == Request::Login)
        return Classify(request, result.ok, result.requestSent, result.body, result.error);
    CounterReply reply;
    reply.kind = CounterReply::SessionEnded;
    reply.body = result.body;
    reply.message = PeerText::Shown(JsonGetString(TextCodec::ToUtf8(result.body), "msg", "登录已失效，请重新登录"));
    return reply;
}

// Only the request keeps the password from here on; every other copy is
// wiped before its memory goes back to the heap, where a core file or
// another reader of this process's memory could find it later.
NetRequest LoginRequest(const SessionRecord& session, const std::string& user, std::string& pass)
{
    std::string body = LoginBody(user, pass);
    NetRequest request = session.CounterPostRequest(kLoginPath, body, kLoginTimeoutMs);
    sodium_memzero(body.data(), body.size());
    sodium_memzero(pass.data(), pass.size());
    pass.clear();
    return request;
}

NetRequest PlaceOrderRequest(const SessionRecord& session, const OrderTicket& ticket)
{
    return session.CounterPostRequest(kOrderPath, PlaceOrderBody(session.Account, session.Token, ticket),
                                      kOrderTimeoutMs);
}

// Shares its path with placing an order; the action field in the body tells the counter which is
// meant.
NetRequest CancelOrderRequest(const SessionRecord& session, const std::string& orderId)
{
    return session.CounterPostRequest(kOrderPath, CancelOrderBody(session.Account, session.Token, orderId),
                                      kCancelTimeoutMs);
}

NetRequest AccountRequest(const SessionRecord& session)
{
    return WithListLimit(session.CounterGetRequest(AccountPath(session.Account, session.Token), kAccountTimeoutMs));
}

NetRequest OrdersRequest(const SessionRecord& session)
{
    return WithListLimit(session.CounterGetRequest(OrdersPath(session.Account, session.Token), kOrdersTimeoutMs));
}

CounterReply Login(const SessionRecord& session, const std::string& user, const std::string& pass)
{
    std::string password = pass;
    return Classify(Request::Login, HttpFetch(LoginRequest(session, user, password)));
}

CounterReply PlaceOrder(const SessionRecord& session, const OrderTicket& ticket)
{
    return Classify(Request::PlaceOrder, HttpFetch(PlaceOrderRequest(session, ticket)));
}

CounterReply CancelOrder(const SessionRecord& session, const std::string& orderId)
{
    return Classify(Request::CancelOrder, HttpFetch(CancelOrderRequest(session, orderId)));
}

CounterReply QueryAccount(const SessionRecord& session)
{
    return Classify(Request::Account, HttpFetch(AccountRequest(session)));
}

CounterReply QueryOrders(const SessionRecord& session)
{
    return Classify(Request::Orders, HttpFetch(OrdersRequest(session)));
}

// Takes the raw body that Classify stored, not text already converted, since the conversion to
// UTF-8 happens here.
std::string ReadToken(const std::string& body)
{
    return JsonGetString(TextCodec::ToUtf8(body), "token");
}

std::string ReadOrderId(const std::string& body)
{
    return PeerText::Shown(JsonGetString(TextCodec::ToUtf8(body), "order_id", "-"));
}

double ReadFillPrice(const std::string& body)
{
    const double price = PeerNumber::Price(JsonGetNumber(TextCodec::ToUtf8(body), "avg_price"));
    return price > 0 ? price : 0;
}

AccountSummary ReadAccount(const std::string& body)
{
    std::string text = TextCodec::ToUtf8(body);
    AccountSummary summary;
    summary.total_asset = PeerNumber::Finite(JsonGetNumber(text, "total_asset"));
    summary.cash = PeerNumber::Finite(JsonGetNumber(text, "cash"));
    summary.market_value = PeerNumber::Finite(JsonGetNumber(text, "market_value"));
    summary.pnl = PeerNumber::Finite(JsonGetNumber(text, "pnl"));
    for (const std::string& row : ReadRows(text, "positions")) {
        Position p;
        p.code = PeerText::Shown(JsonGetString(row, "code"));
        p.name = PeerText::Shown(JsonGetString(row, "name"));
        p.qty = PeerNumber::Quantity(JsonGetNumber(row, "qty"));
        p.avail = PeerNumber::Quantity(JsonGetNumber(row, "avail"));
        p.cost = PeerNumber::Price(JsonGetNumber(row, "cost"));
        p.price = PeerNumber::Price(JsonGetNumber(row, "price"));
        p.market_value = PeerNumber::Finite(JsonGetNumber(row, "market_value"));
        p.pnl = PeerNumber::Finite(JsonGetNumber(row, "pnl"));
        summary.positions.push_back(std::move(p));
    }
    return summary;
}

std::vector<OrderRecord> ReadOrders(const std::string& body)
{
    std::string text = TextCodec::ToUtf8(body);
    std::vector<OrderRecord> orders;
    for (const std::string& row : ReadRows(text, "orders")) {
        OrderRecord o;
        o.order_id = JsonGetString(row, "order_id");
        o.time = PeerText::Shown(JsonGetString(row, "time"));
        o.code = PeerText::Shown(JsonGetString(row, "code"));
        o.side = JsonGetString(row, "side");
        o.price_type = JsonGetString(row, "price_type", "limit");
        o.price = PeerNumber::Price(JsonGetNumber(row, "price"));
        o.qty = ShownQuantity(JsonGetString(row, "qty", "0"));
        o.amount = PeerNumber::Finite(JsonGetNumber(row, "amount"));
        o.status = PeerText::Shown(JsonGetString(row, "status"));
        const bool filled = JsonGetDouble(row, "filled_qty", o.filled_qty);
        const bool averaged = JsonGetDouble(row, "avg_price", o.avg_price);
        o.has_fills = filled && averaged;
        o.filled_qty = PeerNumber::Quantity(o.filled_qty);
        o.avg_price = PeerNumber::Price(o.avg_price);
        orders.push_back(std::move(o));
    }
    return orders;
}

} // namespace CounterApi
