/*
 * Keeps accounts, positions and orders in SQLite and turns rows into structs and back. The
 * constructor creates the tables and brings an older layout up to date before any other method can
 * run. The Save methods write the values they are given rather than differences, so a caller reads
 * a row, changes it and saves it within one transaction. Orders are marked by state, not deleted,
 * and their growing ids serve as their age wherever a list is sorted.
 */
#include "AccountStore.h"

#include "store/SqliteStatement.h"
#include "store/SqliteTransaction.h"

#include <algorithm>

namespace {

// The tables as first laid out; the constructor's updates add what came later.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS accounts(
    id INTEGER PRIMARY KEY,
    name TEXT NOT NULL UNIQUE,
    password_hash TEXT NOT NULL,
    token_digest TEXT NOT NULL DEFAULT '',
    cash INTEGER NOT NULL,
    frozen INTEGER NOT NULL DEFAULT 0,
    fees INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS positions(
    account_id INTEGER NOT NULL REFERENCES accounts(id),
    stock TEXT NOT NULL,
    qty INTEGER NOT NULL,
    cost INTEGER NOT NULL,
    today_qty INTEGER NOT NULL DEFAULT 0,
    today_day INTEGER NOT NULL DEFAULT 0,
    frozen INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY(account_id, stock));
CREATE TABLE IF NOT EXISTS orders(
    id INTEGER PRIMARY KEY,
    account_id INTEGER NOT NULL REFERENCES accounts(id),
    time TEXT NOT NULL,
    day INTEGER NOT NULL,
    code TEXT NOT NULL,
    stock TEXT NOT NULL,
    side TEXT NOT NULL,
    price_type TEXT NOT NULL,
    price INTEGER NOT NULL,
    qty INTEGER NOT NULL,
    reserved INTEGER NOT NULL DEFAULT 0,
    fee INTEGER NOT NULL DEFAULT 0,
    state TEXT NOT NULL,
    reason TEXT NOT NULL DEFAULT '');
CREATE INDEX IF NOT EXISTS orders_by_account ON orders(account_id, id);
CREATE INDEX IF NOT EXISTS orders_by_state ON orders(state, id);
CREATE INDEX IF NOT EXISTS orders_resting ON orders(state, stock, side, price);
)sql";

// ReadAccount takes these columns by position, so both must change together. The space at the end
// lets a WHERE clause be appended.
constexpr const char* kAccountColumns = "SELECT id, name, password_hash, token_digest, token_issued, cash, frozen, fees FROM accounts ";
// The order must match the indexes in ReadOrder, which differs from the order of the columns in
// the table: fill_price was added last but is read tenth.
constexpr const char* kOrderColumns =
    "SELECT id, account_id, time, day, code, stock, side, price_type, price, fill_price, qty, reserved, fee, state, "
    "reason FROM orders ";

AccountRow ReadAccount(const SqliteStatement& s)
{
    return AccountRow{s.Int(0), s.Text(1), s.Text(2), s.Text(3), s.Int(4), s.Int(5), s.Int(6), s.Int(7)};
}

// The database holds only words this counter wrote. Should a row carry any
// other, it reads as a rejected order: one that never moves money again.
OrderRow ReadOrder(const SqliteStatement& s)
{
    return OrderRow{s.Int(0),
                    s.Int(1),
                    s.Text(2),
                    s.Int(3),
                    s.Text(4),
                    s.Text(5),
                    OrderWords::Side(s.Text(6)).value_or(OrderSide::Buy),
                    OrderWords::Type(s.Text(7)).value_or(PriceType::Limit),
                    s.Int(8),
                    s.Int(9),
                    s.Int(10),
                    s.Int(11),
                    s.Int(12),
                    OrderWords::State(s.Text(13)).value_or(OrderState::Rejected),
                    s.Text(14)};
}

// The statement must have its values bound already; the rows keep the order its ORDER BY gives,
// and no match gives an empty list.
std::vector<OrderRow> ReadOrders(SqliteStatement& s)
{
    std::vector<OrderRow> out;
    while (s.Step())
        out.push_back(ReadOrder(s));
    return out;
}

} // namespace

// The tables, the updates and the version number are written in one transaction, so a database is
// not left with a changed layout under an old number.
AccountStore::AccountStore(const std::string& path) : m_db(path)
{
    SqliteTransaction tx(m_db);
    // A new database starts at version 0 too and passes through every update on empty tables. A
    // column that an update adds must therefore stay out of kSchema, or its ALTER TABLE would fail
    // on a duplicate name.
    m_db.Exec(kSchema);
    // Turns cents into mills, 1052 into 10520. It has to run before the next update, which copies
    // price into fill_price and would otherwise copy cents.
    if (Version() < 1) {
        // Order prices were kept in cents until fund prices needed a third decimal.
        m_db.Exec("UPDATE orders SET price = price * 10; PRAGMA user_version = 1");
    }
    if (Version() < 2) {
        // Until a limit order could fill below its limit, a filled order's
        // price was the price it traded at.
        m_db.Exec("ALTER TABLE orders ADD COLUMN fill_price INTEGER NOT NULL DEFAULT 0;"
                  "UPDATE orders SET fill_price = price WHERE state = 'filled'; PRAGMA user_version = 2");
    }
    if (Version() < 3) {
        // Tokens did not expire before; one stored without its login time
        // reads as issued at the epoch, long expired.
        m_db.Exec("ALTER TABLE accounts ADD COLUMN token_issued INTEGER NOT NULL DEFAULT 0; PRAGMA user_version = 3");
    }
    tx.Commit();
}

int64_t AccountStore::Version()
{
    SqliteStatement s(m_db, "PRAGMA user_version");
    s.Step();
    return s.Int(0);
}

// The name is UNIQUE, so there is one row at most; the comparison distinguishes letter case, as
// SQLite does for text by default.
std::optional<AccountRow> AccountStore::FindAccount(std::string_view name)
{
    SqliteStatement s(m_db, (std::string(kAccountColumns) + "WHERE name = ?1").c_str());
    s.Bind(1, name);
    if (!s.Step())
        return std::nullopt;
    return ReadAccount(s);
}

std::optional<AccountRow> AccountStore::AccountById(int64_t accountId)
{
    SqliteStatement s(m_db, (std::string(kAccountColumns) + "WHERE id = ?1").c_str());
    s.Bind(1, accountId);
    if (!s.Step())
        return std::nullopt;
    return ReadAccount(s);
}

// Token, frozen money and fees start from the column defaults. A name that is already taken breaks
// the UNIQUE rule and adds no row.
int64_t AccountStore::CreateAccount(std::string_view name, std::string_view passwordHash, int64_t cash)
{
    SqliteStatement s(m_db, "INSERT INTO accounts(name, password_hash, cash) VALUES(?1, ?2, ?3) RETURNING id");
    s.Bind(1, name).Bind(2, passwordHash).Bind(3, cash);
    s.Step();
    // The insert happens in the Step above, which also yields the new id; it is copied out while
    // that row is current, before Run.
    const int64_t id = s.Int(0);
    s.Run();
    return id;
}

void AccountStore::SetPassword(int64_t accountId, std::string_view passwordHash)
{
    // Both columns change in one statement, so the new password is never stored beside the old
    // token. token_issued keeps its former value.
    SqliteStatement s(m_db, "UPDATE accounts SET password_hash = ?2, token_digest = '' WHERE id = ?1");
    s.Bind(1, accountId).Bind(2, passwordHash).Run();
}

void AccountStore::SetTokenDigest(int64_t accountId, std::string_view digest, int64_t issuedAt)
{
    // Digest and login time are written together, so the age of a token is counted from its own
    // login.
    SqliteStatement s(m_db, "UPDATE accounts SET token_digest = ?2, token_issued = ?3 WHERE id = ?1");
    s.Bind(1, accountId).Bind(2, digest).Bind(3, issuedAt).Run();
}

void AccountStore::SaveFunds(const AccountRow& account)
{
    // Overwrites all three amounts, so a change made by someone else since `account` was read
    // would be lost. Name, password and token are left alone.
    SqliteStatement s(m_db, "UPDATE accounts SET cash = ?2, frozen = ?3, fees = ?4 WHERE id = ?1");
    s.Bind(1, account.id).Bind(2, account.cash).Bind(3, account.frozen).Bind(4, account.fees).Run();
}

PositionRow AccountStore::Position(int64_t accountId, std::string_view stock)
{
    SqliteStatement s(m_db, "SELECT stock, qty, cost, today_qty, today_day, frozen FROM positions "
                            "WHERE account_id = ?1 AND stock = ?2");
    s.Bind(1, accountId).Bind(2, stock);
    // No row means no shares: the caller gets a position with the code set and every number 0,
    // which a first buy can add to.
    if (!s.Step())
        return PositionRow{std::string(stock)};
    return PositionRow{s.Text(0), s.Int(1), s.Int(2), s.Int(3), s.Int(4), s.Int(5)};
}

std::vector<PositionRow> AccountStore::Positions(int64_t accountId)
{
    SqliteStatement s(m_db, "SELECT stock, qty, cost, today_qty, today_day, frozen FROM positions "
                            "WHERE account_id = ?1 ORDER BY stock");
    s.Bind(1, accountId);
    std::vector<PositionRow> out;
    while (s.Step())
        out.push_back(PositionRow{s.Text(0), s.Int(1), s.Int(2), s.Int(3), s.Int(4), s.Int(5)});
    return out;
}

void AccountStore::SavePosition(int64_t accountId, const PositionRow& p)
{
    // Deleting the row also drops its cost and frozen shares, so an order that still holds shares
    // must be settled before zero is saved. Deleting a position that was never stored does
    // nothing.
    if (p.qty == 0) {
        SqliteStatement s(m_db, "DELETE FROM positions WHERE account_id = ?1 AND stock = ?2");
        s.Bind(1, accountId).Bind(2, p.stock).Run();
        return;
    }
    // Inserts the first time and updates afterwards, decided by the primary key of account and
    // stock, so the caller need not know whether a row exists.
    SqliteStatement s(m_db, "INSERT INTO positions(account_id, stock, qty, cost, today_qty, today_day, frozen) "
                            "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7) "
                            "ON CONFLICT(account_id, stock) DO UPDATE SET qty = ?3, cost = ?4, today_qty = ?5, "
                            "today_day = ?6, frozen = ?7");
    s.Bind(1, accountId).Bind(2, p.stock).Bind(3, p.qty).Bind(4, p.cost).Bind(5, p.todayQty).Bind(6, p.todayDay);
    s.Bind(7, p.frozen).Run();
}

// The id in `o` is ignored: SQLite assigns one above the highest in the table, and the caller has
// to keep the returned value for a later SaveOrder.
int64_t AccountStore::InsertOrder(const OrderRow& o)
{
    SqliteStatement s(m_db, "INSERT INTO orders(account_id, time, day, code, stock, side, price_type, price, qty, "
                            "reserved, fee, state, reason, fill_price) "
                            "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14) RETURNING id");
    s.Bind(1, o.accountId).Bind(2, o.time).Bind(3, o.day).Bind(4, o.code).Bind(5, o.stock);
    s.Bind(6, OrderWords::Word(o.side)).Bind(7, OrderWords::Word(o.priceType)).Bind(8, o.price).Bind(9, o.qty);
    s.Bind(10, o.reserved).Bind(11, o.fee).Bind(12, OrderWords::Word(o.state)).Bind(13, o.reason);
    s.Bind(14, o.fillPrice);
    s.Step();
    const int64_t id = s.Int(0);
    s.Run();
    return id;
}

// Writes only what may change after placing. Edits to other fields of `o`, such as qty or side,
// are dropped silently, and an unknown id updates nothing.
void AccountStore::SaveOrder(const OrderRow& o)
{
    SqliteStatement s(m_db, "UPDATE orders SET price = ?2, reserved = ?3, fee = ?4, state = ?5, reason = ?6, "
                            "fill_price = ?7 WHERE id = ?1");
    s.Bind(1, o.id).Bind(2, o.price).Bind(3, o.reserved).Bind(4, o.fee).Bind(5, OrderWords::Word(o.state));
    s.Bind(6, o.reason).Bind(7, o.fillPrice).Run();
}

// Looks up by id alone, so the order may belong to any account; accountId in the row tells whose
// it is.
std::optional<OrderRow> AccountStore::FindOrder(int64_t orderId)
{
    SqliteStatement s(m_db, (std::string(kOrderColumns) + "WHERE id = ?1").c_str());
    s.Bind(1, orderId);
    if (!s.Step())
        return std::nullopt;
    return ReadOrder(s);
}

std::vector<OrderRow> AccountStore::Orders(int64_t accountId)
{
    SqliteStatement s(m_db, (std::string(kOrderColumns) + "WHERE account_id = ?1 ORDER BY id DESC").c_str());
    s.Bind(1, accountId);
    return ReadOrders(s);
}

std::vector<OrderRow> AccountStore::OpenOrdersNotOf(int64_t day)
{
    // The test is for a different day, not an earlier one, so open orders dated after `day` are
    // returned as well.
    SqliteStatement s(m_db, (std::string(kOrderColumns) + "WHERE state = ?1 AND day <> ?2 ORDER BY id").c_str());
    s.Bind(1, OrderWords::Word(OrderState::Open)).Bind(2, day);
    return ReadOrders(s);
}

std::vector<std::string> AccountStore::RestingCodes()
{
    // One step of the index from each code to the next, however many
    // orders rest on each.
    std::vector<std::string> codes;
    for (;;) {
        // Each round asks for the first code after the last one found. Three orders on sh600000
        // and one on sz000001 take three queries: one for each code and one that finds nothing.
        SqliteStatement s(m_db, "SELECT stock FROM orders WHERE state = ?1 AND stock > ?2 ORDER BY stock LIMIT 1");
        s.Bind(1, OrderWords::Word(OrderState::Open)).Bind(2, codes.empty() ? std::string() : codes.back());
        if (!s.Step())
            return codes;
        codes.push_back(s.Text(0));
    }
}

std::vector<OrderRow> AccountStore::RestingOrders(std::string_view stock, int64_t buyFrom, int64_t sellUpTo)
{
    // Buys and sells are bounded from opposite sides, so each gets its own query, which the
    // orders_resting index can answer as one price range. Both bounds are included: with `buyFrom`
    // 10530, a buy at 10530 is returned and one at 10520 is not.
    SqliteStatement buys(m_db, (std::string(kOrderColumns) +
                                "WHERE state = ?1 AND stock = ?2 AND side = ?3 AND price >= ?4 ORDER BY id")
                                   .c_str());
    buys.Bind(1, OrderWords::Word(OrderState::Open)).Bind(2, stock).Bind(3, OrderWords::Word(OrderSide::Buy)).Bind(4, buyFrom);
    std::vector<OrderRow> orders = ReadOrders(buys);
    SqliteStatement sells(m_db, (std::string(kOrderColumns) +
                                 "WHERE state = ?1 AND stock = ?2 AND side = ?3 AND price <= ?4 ORDER BY id")
                                    .c_str());
    sells.Bind(1, OrderWords::Word(OrderState::Open)).Bind(2, stock).Bind(3, OrderWords::Word(OrderSide::Sell)).Bind(4, sellUpTo);
    for (OrderRow& order : ReadOrders(sells))
        orders.push_back(std::move(order));
    // Each list is sorted by itself, but joined they are not: buys 3 and 7 followed by sell 5
    // become 3, 5, 7. Ids are unique, so no ties arise.
    std::sort(orders.begin(), orders.end(), [](const OrderRow& a, const OrderRow& b) { return a.id < b.id; });
    return orders;
}
