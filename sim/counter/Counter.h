#pragma once

#include "AccountStore.h"
#include "HashPool.h"
#include "LoginThrottle.h"
#include "market/JsonReply.h"
#include "market/Market.h"
#include "store/GroupCommit.h"

#include <optional>
#include <string>

// A place-order request as it came in; an absent field is nullopt.
struct OrderForm {
    std::optional<std::string> user, token, code, side, priceType, price, qty;
};

// The answer to a login, and whether the counter was too busy to check the
// password at all (the one refusal that is not HTTP 200).
struct LoginAnswer {
    JsonReply::Object reply;
    bool busy = false;
};

// The paper-trading counter: logins, orders, matching and the books, over
// the account store and the market. Each order and each fill is a unit of
// its own in the store, whole or not at all, and is answered only once it
// is on disk; the orders that come together share one flush (GroupCommit).
// Its lock keeps the books whole under the server's many threads;
// passwords are checked outside it, on the hash pool.
class Counter {
public:
    static constexpr int64_t kStartingCash = 100000000; // 1,000,000 yuan in cents
    // Twelve hours: a trading day and its evening, then a new login.
    static constexpr int64_t kDefaultTokenTtl = 43200;
    // The refusal of a request whose token is unknown, replaced by a later
    // login or expired; the HTTP layer answers it with 401.
    static constexpr const char* kBadSession = "登录已失效或令牌无效，请重新登录";

    // A token expires `tokenTtl` seconds after its login.
    Counter(AccountStore& store, Market& market, HashPool& hashes, int64_t tokenTtl = kDefaultTokenTtl);

    // Whether `reply` is the refusal of a session that is over (kBadSession).
    static bool SessionEnded(const JsonReply::Object& reply);

    // Creates the account with the starting cash, or gives an existing one
    // this password (ending its session only when the password changed).
    // False when the password cannot be hashed.
    bool EnsureAccount(const std::string& name, const std::string& password);

    // A login from the client address `client`, throttled by LoginThrottle.
    LoginAnswer Login(const std::string& user, const std::string& password, const std::string& client);
    JsonReply::Object PlaceOrder(const OrderForm& form);
    // Withdraws a resting order of the account and releases what it held.
    JsonReply::Object CancelOrder(const std::string& user, const std::string& token, const std::string& orderId);
    JsonReply::Object Account(const std::string& user, const std::string& token);
    JsonReply::Object Orders(const std::string& user, const std::string& token);

    // Fills resting orders the market has reached and cancels those of a
    // trading day gone by. Called after every market tick.
    void MatchResting();

private:
    std::optional<AccountRow> Authenticate(const std::string& user, const std::string& token);
    int64_t Avail(const PositionRow& position, int64_t today) const;
    JsonReply::Object Reject(GroupCommit::Hold& hold, AccountRow& account, OrderRow& order, const std::string& reason);
    // Records an order that waits for the market, holding its cash or shares.
    void Rest(AccountRow& account, OrderRow& order, PositionRow position, StockCode::Board board);
    void Fill(AccountRow& account, OrderRow& order, int64_t price);
    void Cancel(AccountRow& account, OrderRow& order);

    AccountStore& m_store;
    Market& m_market;
    HashPool& m_hashes;
    const int64_t m_tokenTtl;
    LoginThrottle m_throttle;
    // What an unknown account's password is checked against, so that its
    // answer takes as long as a known one's and the time does not tell
    // which accounts exist.
    const std::string m_unknownHash;
    int64_t m_sweptDay = 0; // the trading day whose start withdrew the orders of the days before
    GroupCommit m_books;
};
