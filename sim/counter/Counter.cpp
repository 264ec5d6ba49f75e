/*
 * Runs a simulated stock trading desk: it logs users in, takes and cancels their orders, matches
 * the ones that rest and reports accounts. Requests that carry a token take the books lock, turn
 * the token into an account row, change copies of the rows, store them inside a Write and call
 * Settle before they answer. An order is rejected, filled on arrival, or left resting with its
 * cash or shares held until MatchResting() fills or withdraws it or its owner cancels it. Prices
 * are whole thousandths of a yuan, money is whole cents.
 */
#include "Counter.h"

#include "Credentials.h"
#include "OrderRules.h"
#include "TradeFees.h"
#include "market/ShanghaiTime.h"
#include "market/StockCode.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace {

// The whole text must be the number: from_chars skips no spaces and takes no plus sign, and
// stopping early refuses "100x". Empty or overflowing text gives nullopt; a negative number comes
// through.
std::optional<int64_t> ParseInteger(const std::string& text)
{
    int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// Price text in thousandths of a yuan (the terminal sends "%.3f"). A finer
// price keeps its fraction, so the grid check refuses it instead of
// rounding it to a price nobody asked for.
std::optional<double> ParseMills(const std::string& text)
{
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars also reads "inf" and "nan", and a nan passes both comparisons, hence the isfinite
    // test. The bound of ten million yuan keeps the later llround of the thousandths well inside
    // int64_t.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value) || value < 0 || value > 1e7)
        return std::nullopt;
    return value * 1000;
}

// A decimal such as 10.01 times 1000 may land a hair off 10010, so a distance below 1e-4 counts as
// whole. With a tick of 10, 10010 passes, 10015 fails on the remainder and 10010.5 on the
// distance.
bool OnGrid(double mills, int64_t tick)
{
    const int64_t whole = std::llround(mills);
    return std::abs(mills - static_cast<double>(whole)) < 1e-4 && whole % tick == 0;
}

} // namespace

// The throttle runs on the market's clock, the one that also dates tokens and orders. The stand-by
// hash comes from a random token that is not kept, and making it costs one password hash per
// Counter.
Counter::Counter(AccountStore& store, Market& market, HashPool& hashes, int64_t tokenTtl)
    : m_store(store),
      m_market(market),
      m_hashes(hashes),
      m_tokenTtl(tokenTtl),
      m_throttle(market.Clock()),
      m_unknownHash(Credentials::HashPassword(Credentials::NewToken())),
      m_books(store.Db())
{
}

// The row is copied under the lock, but verifying and hashing are slow and run with the lock
// released, so other requests go on meanwhile. The lock is taken again just for the write, and a
// failed hash returns before anything is written.
bool Counter::EnsureAccount(const std::string& name, const std::string& password)
{
    std::optional<AccountRow> account;
    {
        auto hold = m_books.Lock();
        account = m_store.FindAccount(name);
    }
    if (account && Credentials::VerifyPassword(account->passwordHash, password))
        return true;
    const std::string hash = Credentials::HashPassword(password);
    if (hash.empty())
        return false;
    auto hold = m_books.Lock();
    m_books.Write(hold, [&] {
        if (account)
            m_store.SetPassword(account->id, hash);
        else
            m_store.CreateAccount(name, hash, kStartingCash);
    });
    m_books.Settle(hold);
    return true;
}

// The throttle is asked before queueing and again when the job runs, and no books lock is held
// while waiting for the pool. Only a checked, wrong password counts as a failure; a throttled or
// busy refusal does not.
LoginAnswer Counter::Login(const std::string& user, const std::string& password, const std::string& client)
{
    const auto tooMany = [](int64_t wait) {
        return LoginAnswer{JsonReply::Refused("登录失败次数过多，请 " + std::to_string(wait) + " 秒后再试")};
    };
    if (const int64_t wait = m_throttle.WaitSeconds(user, client))
        return tooMany(wait);
    std::optional<AccountRow> account;
    {
        auto hold = m_books.Lock();
        account = m_store.FindAccount(user);
    }
    const std::string& hash = account ? account->passwordHash : m_unknownHash;
    int64_t wait = 0;
    bool right = false;
    const auto standing = m_throttle.StandingOf(user, client);
    // The job writes to locals of this call by reference, so Login must not return while it is
    // queued or running.
    auto checked = m_hashes.Submit(client, static_cast<int>(standing), [&] {
        // Attempts queued together may find the account locked by the time
        // their turn comes; they are refused without a hash.
        wait = m_throttle.WaitSeconds(user, client);
        if (!wait)
            right = Credentials::VerifyPassword(hash, password);
    });
    // Here the job was never queued, so nothing refers to the locals any more. The flag lets the
    // caller tell this refusal from a wrong password.
    if (!checked)
        return LoginAnswer{JsonReply::Refused("柜台繁忙，请稍后再试"), true};
    // Waits for the job, makes its writes to `wait` and `right` visible here, and rethrows
    // anything it threw.
    checked->get();
    if (wait)
        return tooMany(wait);
    // An unknown account and a wrong password count alike and get the same words, so the answer
    // does not tell which accounts exist.
    if (!account || !right) {
        m_throttle.Failed(user, client);
        return LoginAnswer{JsonReply::Refused("账号或密码错误")};
    }
    m_throttle.Succeeded(user, client);
    const std::string token = Credentials::NewToken();
    if (token.empty())
        return LoginAnswer{JsonReply::Refused("柜台暂时无法登录，请稍后再试")};
    {
        auto hold = m_books.Lock();
        // The store gets the digest and the issue time; the token itself leaves only in the reply.
        // Authenticate() measures the token's age from this time.
        m_books.Write(hold, [&] {
            m_store.SetTokenDigest(account->id, Credentials::TokenDigest(token), m_market.Clock().Now());
        });
        m_books.Settle(hold);
    }
    LoginAnswer answer;
    answer.reply["ok"] = true;
    answer.reply["msg"] = "登录成功";
    answer.reply["token"] = token;
    return answer;
}

// Callers hold the books lock, because the row returned is a copy whose cash they go on to check
// and change. A token is refused from the very second its age reaches the limit: issued at 1000
// with a limit of 43200, it fails from 44200 on.
std::optional<AccountRow> Counter::Authenticate(const std::string& user, const std::string& token)
{
    auto account = m_store.FindAccount(user);
    if (!account || !Credentials::DigestsEqual(account->tokenDigest, Credentials::TokenDigest(token)))
        return std::nullopt;
    if (m_market.Clock().Now() - account->tokenIssued >= m_tokenTtl)
        return std::nullopt;
    return account;
}

// Compares the whole object with a freshly built refusal, so a reply that carries one more field
// or other words does not match.
bool Counter::SessionEnded(const JsonReply::Object& reply)
{
    return reply == JsonReply::Refused(kBadSession);
}

// Shares bought today cannot be sold until a later trading day, and those in resting sells are
// promised already. With 1000 held, 200 frozen and 300 bought today, 500 are left; a todayQty from
// an earlier day no longer counts.
int64_t Counter::Avail(const PositionRow& position, int64_t today) const
{
    const int64_t locked = position.frozen + (position.todayDay == today ? position.todayQty : 0);
    return std::max<int64_t>(0, position.qty - locked);
}

// There are two kinds of refusal. Up to the price check a bad request leaves no trace; once the
// order row is built, a refusal goes through Reject(), which stores it as a rejected order with a
// number of its own.
JsonReply::Object Counter::PlaceOrder(const OrderForm& form)
{
    // The price is not in this list because a market order has none; it is asked for below, once
    // the type is known.
    const std::pair<const char*, const std::optional<std::string>*> required[] = {
        {"user", &form.user}, {"token", &form.token},          {"code", &form.code},
        {"side", &form.side}, {"price_type", &form.priceType}, {"qty", &form.qty}};
    for (const auto& [name, value] : required) {
        if (!*value)
            return JsonReply::Refused(std::string("缺少参数：") + name);
    }
    // Held from here on, so the cash and shares that the rules check are the same ones the order
    // then takes.
    auto hold = m_books.Lock();
    auto account = Authenticate(*form.user, *form.token);
    if (!account)
        return JsonReply::Refused(kBadSession);

    const auto side = OrderWords::Side(*form.side);
    if (!side)
        return JsonReply::Refused("买卖方向无效：应为 buy 或 sell");
    const auto type = OrderWords::Type(*form.priceType);
    if (!type)
        return JsonReply::Refused("价格类型无效：应为 limit 或 market");
    const auto qty = ParseInteger(*form.qty);
    if (!qty)
        return JsonReply::Refused("委托数量无效");
    OrderTicket ticket{*side, *type, 0, *qty};
    const auto code = StockCode::Parse(*form.code);
    if (!ticket.Market()) {
        if (!form.price)
            return JsonReply::Refused("缺少参数：price");
        const auto mills = ParseMills(*form.price);
        if (!mills)
            return JsonReply::Refused("委托价格无效");
        // Off the grid is a typing slip, refused before it becomes an order;
        // a code that is no code, or an index, is a rejected order of its own below.
        if (code && !code->IsIndex() && !OnGrid(*mills, code->TickMills()))
            return JsonReply::Refused(code->TickMills() == 1 ? "委托价格须为 0.001 元的整数倍"
                                                             : "委托价格须为 0.01 元的整数倍");
        // For a tradable code this removes only floating-point noise, since the grid check has
        // passed. For an index or a text that is no code it rounds the price for the rejected
        // order's record.
        ticket.price = std::llround(*mills);
    }

    // The clock is read once, so the order's time, its trading day, the session check and the
    // sellable shares all belong to the same moment.
    const int64_t now = m_market.Clock().Now();
    const int64_t today = m_market.Session().TradingDay(now);
    OrderRow order;
    order.accountId = account->id;
    order.time = ShanghaiTime(now).DateTimeText();
    order.day = today;
    // The code is kept as typed for display; holdings and matching go by order.stock, the
    // canonical code set after the lookup.
    order.code = *form.code;
    order.side = ticket.side;
    order.priceType = ticket.type;
    order.price = ticket.price;
    order.qty = ticket.qty;

    if (code && code->IsIndex())
        return Reject(hold, *account, order, "指数不可交易");
    // The board is read from `code` further down without another test, which relies on this lookup
    // finding no stock for a text that did not parse.
    const auto stock = m_market.Snapshot(*form.code);
    if (!stock)
        return Reject(hold, *account, order, "证券代码不存在");
    order.stock = stock->info.canonical;

    const PositionRow position = m_store.Position(account->id, order.stock);
    OrderContext context;
    context.sessionOpen = m_market.Session().IsOpen(now);
    context.board = code->GetBoard();
    context.tick = stock->day.Tick();
    context.limitUp = stock->day.LimitUp();
    context.limitDown = stock->day.LimitDown();
    context.bid1 = stock->day.Bid1();
    context.ask1 = stock->day.Ask1();
    context.cash = account->cash;
    context.availQty = Avail(position, today);
    context.todayQty = position.todayDay == today ? position.todayQty : 0;
    if (const auto reason = OrderRules::Check(ticket, context))
        return Reject(hold, *account, order, *reason);

    // A price means the order trades at once, in full; none means it has to wait in the book.
    const auto fillPrice = OrderRules::ArrivalPrice(ticket, context);
    // One Write covers the order, the funds and the position, so they are stored together or not
    // at all.
    m_books.Write(hold, [&] {
        if (fillPrice) {
            // It never rests, so Fill() has nothing held to release.
            order.state = OrderState::Filled;
            // Fill() ends by saving the order again with its price and fee, so the insert has to
            // come first and give it an id.
            order.id = m_store.InsertOrder(order);
            Fill(*account, order, *fillPrice);
        } else {
            Rest(*account, order, position, context.board);
        }
    });
    m_books.Settle(hold);
    if (fillPrice)
        m_market.RecordFill(order.stock, *fillPrice, order.qty);
    JsonReply::Object reply;
    reply["ok"] = true;
    reply["msg"] = fillPrice ? "委托已成交" : "委托已报，等待成交";
    reply["order_id"] = std::to_string(order.id);
    return reply;
}

// A buy moves its cost at the limit from cash to frozen, so their sum stays the same: 1000000
// cents with 100500 held becomes 899500 and 100500. The amount is kept in order.reserved, so that
// Fill() and Cancel() give back exactly what was taken. The order is inserted last because its row
// must carry that amount. Runs inside the caller's Write.
void Counter::Rest(AccountRow& account, OrderRow& order, PositionRow position, StockCode::Board board)
{
    order.state = OrderState::Open;
    if (order.side == OrderSide::Sell) {
        position.frozen += order.qty;
        m_store.SavePosition(account.id, position);
    } else {
        order.reserved = OrderRules::BuyCost(order.price, order.qty, board);
        account.cash -= order.reserved;
        account.frozen += order.reserved;
        m_store.SaveFunds(account);
    }
    order.id = m_store.InsertOrder(order);
}

JsonReply::Object Counter::CancelOrder(const std::string& user, const std::string& token, const std::string& orderId)
{
    auto hold = m_books.Lock();
    auto account = Authenticate(user, token);
    if (!account)
        return JsonReply::Refused(kBadSession);
    // A text that is no number ends in the same answer as a number that does not exist.
    const auto id = ParseInteger(orderId);
    auto order = id ? m_store.FindOrder(*id) : std::nullopt;
    // Another account's order is as unknown here as one that never was.
    if (!order || order->accountId != account->id)
        return JsonReply::Refused("委托编号不存在：" + orderId);
    // Only an open order still holds cash or shares; cancelling any other would release them a
    // second time.
    switch (order->state) {
    case OrderState::Filled:
        return JsonReply::Refused("委托已成交，无法撤单");
    case OrderState::Cancelled:
        return JsonReply::Refused("委托已撤，无法重复撤单");
    case OrderState::Rejected:
        return JsonReply::Refused("废单无法撤单");
    case OrderState::Open:
        break;
    }
    m_books.Write(hold, [&] { Cancel(*account, *order); });
    m_books.Settle(hold);
    JsonReply::Object reply;
    reply["ok"] = true;
    reply["msg"] = "撤单成功";
    return reply;
}

// Stores the refused order with its reason but touches neither cash nor shares. The reply is a
// refusal that also carries the order's number, which requests refused earlier do not have.
JsonReply::Object Counter::Reject(GroupCommit::Hold& hold, AccountRow& account, OrderRow& order,
                                  const std::string& reason)
{
    order.state = OrderState::Rejected;
    order.reason = reason;
    order.accountId = account.id;
    m_books.Write(hold, [&] { order.id = m_store.InsertOrder(order); });
    m_books.Settle(hold);
    JsonReply::Object reply = JsonReply::Refused(reason);
    reply["order_id"] = std::to_string(order.id);
    return reply;
}

// Books a trade of the whole order at `price` and saves funds, position and order; the caller
// provides the Write. The state on entry matters: Open means that Rest() held cash or shares,
// which are released here, so the state may change to Filled only after that.
void Counter::Fill(AccountRow& account, OrderRow& order, int64_t price)
{
    const bool sell = order.side == OrderSide::Sell;
    const int64_t amount = OrderRules::Amount(price, order.qty);
    const TradeFees fees = TradeFees::For(amount, order.side, StockCode::Parse(order.stock)->GetBoard());
    PositionRow position = m_store.Position(account.id, order.stock);
    if (sell) {
        account.cash += amount - fees.Total();
        // Takes out the sold shares' part of the cost, and must come before the quantity shrinks.
        // Selling 30 of 100 shares that cost 100500 cents removes 30150 and leaves 70350; selling
        // all of them leaves exactly 0, with no rounding remainder.
        position.cost -= position.cost * order.qty / position.qty;
        position.qty -= order.qty;
        if (order.state == OrderState::Open)
            position.frozen -= order.qty;
    } else {
        // What was held at the limit comes back whole; the fill costs what it cost.
        if (order.state == OrderState::Open) {
            // With 100500 cents held and a fill that costs 99500 with fees, cash ends 1000 higher
            // than it was while the order rested.
            account.frozen -= order.reserved;
            account.cash += order.reserved;
        }
        account.cash -= amount + fees.Total();
        const int64_t today = order.day;
        // The first buy of a new trading day starts the count again, which frees the shares of
        // earlier days for sale.
        if (position.todayDay != today) {
            position.todayDay = today;
            position.todayQty = 0;
        }
        position.todayQty += order.qty;
        position.qty += order.qty;
        // Buying fees are part of the cost, so a new holding starts with a loss of that size.
        // Selling fees come off the proceeds instead.
        position.cost += amount + fees.Total();
    }
    account.fees += fees.Total();
    // A market order has no price of its own: it shows the one it got.
    if (order.priceType == PriceType::Market)
        order.price = price;
    order.fillPrice = price;
    order.reserved = 0;
    order.fee = fees.Total();
    order.state = OrderState::Filled;
    m_store.SaveFunds(account);
    m_store.SavePosition(account.id, position);
    m_store.SaveOrder(order);
}

// Undoes what Rest() held and nothing else, so the order must still be Open and the caller must
// provide the Write. Clearing `reserved` leaves the closed order with no claim on cash.
void Counter::Cancel(AccountRow& account, OrderRow& order)
{
    if (order.side == OrderSide::Sell) {
        PositionRow position = m_store.Position(account.id, order.stock);
        position.frozen -= order.qty;
        m_store.SavePosition(account.id, position);
    } else {
        account.frozen -= order.reserved;
        account.cash += order.reserved;
        m_store.SaveFunds(account);
    }
    order.reserved = 0;
    order.state = OrderState::Cancelled;
    m_store.SaveOrder(order);
}

// First withdraws orders of earlier trading days, whether or not the session is open, and only
// then matches. Fill() dates bought shares by the order's day, so an order left over from
// yesterday must not reach it.
void Counter::MatchResting()
{
    auto hold = m_books.Lock();
    const int64_t now = m_market.Clock().Now();
    const int64_t today = m_market.Session().TradingDay(now);
    // Reads the account anew for each order, because an order settled earlier in the same pass may
    // have changed the same account's funds. Each order has its own Write; no price means cancel.
    const auto settle = [&](OrderRow& order, std::optional<int64_t> price) {
        auto account = m_store.AccountById(order.accountId);
        m_books.Write(hold, [&] {
            if (price)
                Fill(*account, order, *price);
            else
                Cancel(*account, order);
        });
    };
    // Orders of a trading day gone by are withdrawn; they are looked for
    // once a day, not among every resting order every second.
    if (today != m_sweptDay) {
        for (OrderRow& order : m_store.OpenOrdersNotOf(today))
            settle(order, std::nullopt);
        // The day starts at 0, so the first pass after a start sweeps too and catches orders that
        // went stale while the program was down.
        m_sweptDay = today;
    }
    std::vector<OrderRow> fills;
    if (m_market.Session().IsOpen(now)) {
        // Each code's book once, and of its resting orders only those it reaches.
        for (const std::string& code : m_store.RestingCodes()) {
            const auto stock = m_market.Snapshot(code);
            if (!stock) {
                // A code the market no longer has (older releases took codes
                // outside the exchanges' ranges) is withdrawn.
                for (OrderRow& order : m_store.RestingOrders(code, 0, INT64_MAX))
                    settle(order, std::nullopt);
                continue;
            }
            OrderContext context;
            context.bid1 = stock->day.Bid1();
            context.ask1 = stock->day.Ask1();
            // A buy is reached when its limit is at or above the best ask, a sell when its limit
            // is at or below the best bid. With ask 10020 and bid 10010 that means buys from 10020
            // up and sells up to 10010. A side with no quote gets a bound that no order meets; 0
            // and INT64_MAX above take in all of them.
            const int64_t buyFrom = context.ask1 > 0 ? context.ask1 : INT64_MAX;
            const int64_t sellUpTo = context.bid1 > 0 ? context.bid1 : -1;
            for (OrderRow& order : m_store.RestingOrders(code, buyFrom, sellUpTo)) {
                const OrderTicket ticket{order.side, order.priceType, order.price, order.qty};
                // Only the two best quotes are set in this context, so RestingPrice() must not
                // depend on any other field of it.
                if (const auto price = OrderRules::RestingPrice(ticket, context)) {
                    settle(order, price);
                    // Copied after settling, because Fill() has by then written the price into the
                    // order.
                    fills.push_back(order);
                }
            }
        }
    }
    // One Settle covers all the orders of this pass.
    m_books.Settle(hold);
    // The trades show only fills that are on disk.
    for (const OrderRow& fill : fills)
        m_market.RecordFill(fill.stock, fill.fillPrice, fill.qty);
}

// Values each holding at the last price while the lock is held, so funds and positions come from
// the same moment.
JsonReply::Object Counter::Account(const std::string& user, const std::string& token)
{
    auto hold = m_books.Lock();
    const auto account = Authenticate(user, token);
    if (!account)
        return JsonReply::Refused(kBadSession);
    const int64_t today = m_market.Session().TradingDay(m_market.Clock().Now());
    auto rows = JsonReply::Object::array();
    int64_t marketValue = 0;
    int64_t pnl = 0;
    for (const PositionRow& p : m_store.Positions(account->id)) {
        const auto stock = m_market.Snapshot(p.stock);
        // A holding in a code the market no longer has is valued at what it cost.
        const int64_t last = stock ? stock->day.Last() : p.cost * 10 / p.qty;
        const int64_t value = OrderRules::Amount(last, p.qty);
        marketValue += value;
        pnl += value - p.cost;
        JsonReply::Object row;
        row["code"] = p.stock;
        row["name"] = stock ? stock->info.name : p.stock;
        row["qty"] = p.qty;
        row["avail"] = Avail(p, today);
        // Cents per share times ten are thousandths of a yuan: 100500 cents over 100 shares give
        // 10050, shown as 10.05. The fallback for `last` uses the same conversion in whole
        // numbers.
        row["cost"] = std::round(static_cast<double>(p.cost) / static_cast<double>(p.qty) * 10.0) / 1000.0;
        row["price"] = JsonReply::Price(last);
        row["market_value"] = JsonReply::Yuan(value);
        row["pnl"] = JsonReply::Yuan(value - p.cost);
        rows.push_back(row);
    }
    JsonReply::Object reply;
    reply["ok"] = true;
    reply["msg"] = "查询成功";
    // Cash held for resting buys still belongs to the account and is added back. Shares held for
    // resting sells need no such step, as they are still part of the position's quantity.
    reply["total_asset"] = JsonReply::Yuan(account->cash + account->frozen + marketValue);
    reply["cash"] = JsonReply::Yuan(account->cash);
    reply["frozen"] = JsonReply::Yuan(account->frozen);
    reply["market_value"] = JsonReply::Yuan(marketValue);
    reply["pnl"] = JsonReply::Yuan(pnl);
    reply["positions"] = rows;
    // Nothing is shown that is not on disk yet.
    m_books.Settle(hold);
    return reply;
}

// Lists the account's orders in every state, rejected ones included, in the sequence the store
// returns them.
JsonReply::Object Counter::Orders(const std::string& user, const std::string& token)
{
    auto hold = m_books.Lock();
    const auto account = Authenticate(user, token);
    if (!account)
        return JsonReply::Refused(kBadSession);
    auto rows = JsonReply::Object::array();
    for (const OrderRow& o : m_store.Orders(account->id)) {
        JsonReply::Object row;
        row["order_id"] = std::to_string(o.id);
        row["time"] = o.time;
        row["code"] = o.code;
        row["side"] = OrderWords::Word(o.side);
        row["price_type"] = OrderWords::Word(o.priceType);
        row["price"] = JsonReply::Price(o.price);
        row["qty"] = o.qty;
        // Orders fill whole, at one price; a filled order's amount is what it traded for.
        const bool filled = o.state == OrderState::Filled;
        row["filled_qty"] = filled ? o.qty : 0;
        row["avg_price"] = JsonReply::Price(filled ? o.fillPrice : 0);
        // For an order that has not traded this is its value at its own price, not money that has
        // moved.
        row["amount"] = JsonReply::Yuan(OrderRules::Amount(filled ? o.fillPrice : o.price, o.qty));
        row["fee"] = JsonReply::Yuan(o.fee);
        row["status"] = OrderWords::Status(o.state, o.reason);
        rows.push_back(row);
    }
    JsonReply::Object reply;
    reply["ok"] = true;
    reply["msg"] = "查询成功";
    reply["orders"] = rows;
    // The rows may include a change that another request has written but not yet flushed, so the
    // answer waits for it.
    m_books.Settle(hold);
    return reply;
}
