#pragma once

#include "OrderWords.h"
#include "store/SqliteDb.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct AccountRow {
    int64_t id = 0;
    std::string name;
    std::string passwordHash;
    std::string tokenDigest;
    int64_t tokenIssued = 0; // epoch seconds of the login that issued the token
    int64_t cash = 0;   // cents free to use
    int64_t frozen = 0; // cents held for resting buy orders
    int64_t fees = 0;   // cents of fees paid so far
};

struct PositionRow {
    std::string stock;     // canonical code, e.g. "sh600000"
    int64_t qty = 0;       // shares held
    int64_t cost = 0;      // cents paid for the shares held, fees included
    int64_t todayQty = 0;  // shares bought on todayDay, not sellable that day
    int64_t todayDay = 0;  // trading day of todayQty
    int64_t frozen = 0;    // shares held for resting sell orders
};

struct OrderRow {
    int64_t id = 0;
    int64_t accountId = 0;
    std::string time;      // "YYYY-MM-DD HH:MM:SS", Shanghai
    int64_t day = 0;       // trading day placed
    std::string code;      // exactly as the client sent it
    std::string stock;     // canonical code; empty when the code was not valid
    OrderSide side = OrderSide::Buy;
    PriceType priceType = PriceType::Limit;
    int64_t price = 0;     // mills: the limit, or the fill price of a market order
    int64_t fillPrice = 0; // mills: the price it traded at; 0 until it fills
    int64_t qty = 0;
    int64_t reserved = 0;  // cents held while a buy rests
    int64_t fee = 0;       // cents charged on the fill
    OrderState state = OrderState::Open;
    std::string reason;    // why it was rejected
};

// The counter's books in SQLite: accounts, positions and orders. Callers
// group the writes of one order or fill into one SqliteTransaction. Money is
// in cents, prices in mills; a database of an older layout is brought up to
// date when it is opened.
class AccountStore {
public:
    explicit AccountStore(const std::string& path);

    SqliteDb& Db() { return m_db; }

    std::optional<AccountRow> FindAccount(std::string_view name);
    int64_t CreateAccount(std::string_view name, std::string_view passwordHash, int64_t cash);
    // A new password also ends the account's session.
    void SetPassword(int64_t accountId, std::string_view passwordHash);
    // The token of a login at `issuedAt` (epoch seconds) replaces any other.
    void SetTokenDigest(int64_t accountId, std::string_view digest, int64_t issuedAt);
    void SaveFunds(const AccountRow& account);

    PositionRow Position(int64_t accountId, std::string_view stock);
    std::vector<PositionRow> Positions(int64_t accountId);
    // Stores the position, or removes it once no share is left.
    void SavePosition(int64_t accountId, const PositionRow& position);

    int64_t InsertOrder(const OrderRow& order);
    std::optional<OrderRow> FindOrder(int64_t orderId);
    void SaveOrder(const OrderRow& order);
    // The account's orders, newest first.
    std::vector<OrderRow> Orders(int64_t accountId);
    // Resting orders placed on another trading day than `day`, oldest first.
    std::vector<OrderRow> OpenOrdersNotOf(int64_t day);
    // The codes that have resting orders.
    std::vector<std::string> RestingCodes();
    // Resting orders of `stock` that the book reaches: buys at `buyFrom`
    // (mills) or above and sells at `sellUpTo` or below, oldest first.
    std::vector<OrderRow> RestingOrders(std::string_view stock, int64_t buyFrom, int64_t sellUpTo);
    std::optional<AccountRow> AccountById(int64_t accountId);

private:
    int64_t Version();

    SqliteDb m_db;
};
