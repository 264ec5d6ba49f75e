#pragma once

#include "net/NetRequest.h"

#include <string>
#include <string_view>
#include <vector>

class SessionRecord;

// The five requests of the counter (柜台) and the reading of their replies.
// Windows and pages call these; they never build a counter URL or body or
// parse a counter reply themselves. Values are passed as the caller holds
// them (already trimmed), in UTF-8; every user or session value is
// percent-encoded here, numbers are written in the "C" locale.
namespace CounterApi {

enum class Request { Login, PlaceOrder, CancelOrder, Account, Orders };

inline constexpr char kLoginPath[] = "/api/login.php";
inline constexpr char kOrderPath[] = "/api/order.php";
inline constexpr int kLoginTimeoutMs = 9000;
inline constexpr int kOrderTimeoutMs = 9000;
inline constexpr int kCancelTimeoutMs = 9000;
inline constexpr int kAccountTimeoutMs = 6000;
inline constexpr int kOrdersTimeoutMs = 6000;

// What the order entry page sends.
struct OrderTicket {
    std::string code;
    bool sell = false;   // "sell", else "buy"
    bool market = false; // "market", else "limit"
    double price = 0;    // sent with three decimals, for market orders too
    int qty = 0;
};

// "action=login&user=…&pass=…"
std::string LoginBody(const std::string& user, const std::string& pass);
// "action=place&user=…&token=…&code=…&side=…&price_type=…&price=%.3f&qty=%d"
std::string PlaceOrderBody(const std::string& account, const std::string& token, const OrderTicket& ticket);
// "action=cancel&user=…&token=…&order_id=…", posted to kOrderPath
std::string CancelOrderBody(const std::string& account, const std::string& token, const std::string& orderId);
// "/api/account.php?user=…&token=…"
std::string AccountPath(const std::string& account, const std::string& token);
// "/api/orders.php?user=…&token=…"
std::string OrdersPath(const std::string& account, const std::string& token);

// A plain decimal price: digits with at most one decimal point and at most
// three digits after it ("12", "12.5", "12.", ".5"), below
// PeerNumber::kMaxPrice. No sign, exponent, hexadecimal, inf or nan: the
// C library would read "0x10" as 16 and "1e300" as a 301-digit price.
bool IsPlainPriceText(std::string_view text);
// The typed price when IsPlainPriceText, else 0.
double PriceFromText(std::string_view text);
// The typed quantity as the C library's string-to-integer reads it; 0 when
// the text holds no number, clamped to the 32-bit range.
int QuantityFromText(std::string_view text);

// One counter reply, classified.
struct CounterReply {
    // Unreachable: no definite answer, and nothing that changes the account
    // can have reached the counter. OutcomeUnknown (placing or cancelling
    // an order only): the request went out whole but no definite answer came back (time
    // limit passed, connection broken, a status outside 200..299, such as a
    // proxy's 502 or 504), so the counter may have taken it; sending it
    // again may fill it twice, and a cancel may have gone through.
    // SessionEnded (every request but the login): HTTP 401, the counter no
    // longer takes the session's token (expired, or the account logged in
    // elsewhere). It took nothing of the request: an order so answered was
    // refused, not of unknown outcome.
    enum Kind { Unreachable, OutcomeUnknown, Refused, Accepted, SessionEnded };
    Kind kind = Unreachable;
    // Unreachable and OutcomeUnknown: the HTTP client's error text.
    // SessionEnded: the reply's msg, or "登录已失效，请重新登录".
    // Refused and Accepted: the reply's msg (UTF-8), or DefaultMessage when
    // it has none.
    std::string message;
    // The reply as received; read it with the readers below.
    std::string body;
};

// The msg shown when a reply has none: login "账号或密码错误"; place order
// "已受理" when accepted, else "柜台返回失败"; cancel "撤单成功" when accepted,
// else "柜台返回失败"; account and orders "未知错误".
std::string DefaultMessage(Request request, bool accepted);

// When the transport failed (the body is not looked at, even for a JSON
// error body with a non-2xx status): OutcomeUnknown for an order or a
// cancel whose request went out whole (`requestSent`), else Unreachable.
// An order or cancel whose 2xx body is not a JSON object is OutcomeUnknown
// too ("应答无法识别").
// Otherwise Refused unless ok is true or 1, and Accepted.
CounterReply Classify(Request request, bool transportOk, bool requestSent, const std::string& body,
                      const std::string& error);

// Classify the network worker's result of one request: a counter request
// answered HTTP 401 is SessionEnded, whatever its body; else as above.
CounterReply Classify(Request request, const NetResult& result);

// The requests as values for the network worker, built on the session's
// counter address and login as they are now.
// LoginRequest wipes `pass` (zeroes its bytes and empties it) once the
// request holds it.
NetRequest LoginRequest(const SessionRecord& session, const std::string& user, std::string& pass);
NetRequest PlaceOrderRequest(const SessionRecord& session, const OrderTicket& ticket);
NetRequest CancelOrderRequest(const SessionRecord& session, const std::string& orderId);
NetRequest AccountRequest(const SessionRecord& session);
NetRequest OrdersRequest(const SessionRecord& session);

// Send one request through the session's counter address and classify it.
CounterReply Login(const SessionRecord& session, const std::string& user, const std::string& pass);
CounterReply PlaceOrder(const SessionRecord& session, const OrderTicket& ticket);
// Sent once: an OutcomeUnknown cancel is never repeated by itself.
CounterReply CancelOrder(const SessionRecord& session, const std::string& orderId);
CounterReply QueryAccount(const SessionRecord& session);
CounterReply QueryOrders(const SessionRecord& session);

// Readers of accepted replies. They take the body as received and return
// UTF-8 (a body that is not valid UTF-8 is read as GBK). Absent or
// unreadable fields take the defaults shown.
// Every text shown to the user (a message, a name, a code, a time, a
// status, the placed order's id) comes through PeerText::Shown: without
// control characters and at most 512 characters long.
// A number that is not finite, a price above PeerNumber::kMaxPrice or a
// quantity of shares above PeerNumber::kMaxQuantity reads as absent
// (PeerNumber::kAbsent), as a field the reply lacks would on the pages. The order_id of an
// order record is kept as received, since a cancel must name it exactly.

// Login: the session token; empty (no login) when absent.
std::string ReadToken(const std::string& body);
// Place order: order_id, "-" when absent.
std::string ReadOrderId(const std::string& body);
// Place order: the average price the order filled at when the counter
// sends it with the answer (avg_price, as in its order list); 0 when it
// does not, or sends no price that can be one.
double ReadFillPrice(const std::string& body);

struct Position {
    std::string code;
    std::string name;
    double qty = 0;
    double avail = 0;
    double cost = 0;
    double price = 0;
    double market_value = 0;
    double pnl = 0;
};

struct AccountSummary {
    double total_asset = 0;
    double cash = 0;
    double market_value = 0;
    double pnl = 0;
    std::vector<Position> positions; // in reply order; none without the key
};

// Account: the summary from the reply's top level, each position from its
// own object.
AccountSummary ReadAccount(const std::string& body);

struct OrderRecord {
    std::string order_id;             // what a cancel names; empty when absent
    std::string time;
    std::string code;
    std::string side;                 // "sell" in any ASCII case is a sale, anything else a purchase
    std::string price_type = "limit"; // "market" in any ASCII case is a market order, anything else limit
    double price = 0;
    std::string qty = "0";            // shown exactly as received
    double amount = 0;
    std::string status;
    double filled_qty = 0; // shares filled so far
    double avg_price = 0;  // their average price; 0 while nothing filled
    // Whether the counter sent filled_qty and avg_price; older counters do not.
    bool has_fills = false;

    // Counters write these words in either case ("SELL", "Market"); only
    // ASCII letters are folded, so no other text can pass for one of them.
    bool IsSell() const;
    bool IsMarket() const;
};

// Order history: one record per object of orders, in reply order.
std::vector<OrderRecord> ReadOrders(const std::string& body);

} // namespace CounterApi
