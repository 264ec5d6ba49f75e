// velmora-sim is killed with SIGKILL again and again while several clients
// place orders. After each restart on the same database every order the
// counter answered for is there, in the state its answer promised, and the
// books, read exactly from the database, account for every cent.
#include "counter/AccountStore.h"
#include "counter/Counter.h"
#include "counter/OrderRules.h"
#include "store/SqliteStatement.h"

#include "api/CounterApi.h"
#include "api/EngineApi.h"
#include "net/JsonReader.h"
#include "session/SessionRecord.h"
#include "support/SimProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <thread>

namespace {

constexpr int kKills = 12;
constexpr int kClients = 4;

// An order the counter answered for, and what its answer promised.
struct Answered {
    std::set<OrderState> states; // the states the order may be in now
    std::string reason;           // of a rejected order
};

class SimCrash : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sim.Start()) << sim.LastError();
        session.SetApiBase(sim.CounterBase());
        session.SetEngineAddress("127.0.0.1", sim.EnginePort());
        const auto reply = CounterApi::Login(session, sim.DemoUser(), sim.DemoPassword());
        ASSERT_EQ(reply.kind, CounterApi::CounterReply::Accepted) << reply.message;
        session.Account = sim.DemoUser();
        session.Token = CounterApi::ReadToken(reply.body);
        ReadPrices();
    }

    void ReadPrices()
    {
        const EngineApi::EngineReply fetched = EngineApi::RequestQuotes(session, codes);
        ASSERT_EQ(fetched.kind, EngineApi::EngineReply::Answered) << fetched.error;
        const std::string& body = fetched.body;
        std::vector<EngineApi::QuoteItem> items;
        ASSERT_TRUE(EngineApi::ReadQuoteItems(body, items));
        ASSERT_EQ(items.size(), codes.size()) << body;
        for (const auto& item : items)
            prices.push_back(item.last);
    }

    // Order i of a client: market buys that fill, limit buys that cross
    // the market and fill, limit buys below it that rest, and sales of
    // shares bought today, which the counter rejects.
    CounterApi::OrderTicket Ticket(int client, int i) const
    {
        const size_t stock = static_cast<size_t>(client + i) % codes.size();
        const double last = prices[stock];
        switch (i % 6) {
        case 0:
            return {codes[stock], false, true, 0, 100};
        case 1:
            return {codes[stock], false, false, std::round(last * 102) / 100, 100};
        case 2:
            return {codes[stock], false, false, std::round(last * 95) / 100, 100};
        default:
            return {codes[stock], true, false, last, 100};
        }
    }

    // Places orders until the counter is gone, noting every answer.
    void PlaceUntilUnreachable(int client)
    {
        for (int i = 0;; ++i) {
            const auto reply = CounterApi::PlaceOrder(session, Ticket(client, i));
            // The order in flight at the kill has no answer, whether or not
            // it landed.
            if (reply.kind == CounterApi::CounterReply::Unreachable
                || reply.kind == CounterApi::CounterReply::OutcomeUnknown)
                return;
            const std::string id = JsonGetString(reply.body, "order_id");
            // A refusal without an id never reached the books.
            if (reply.kind == CounterApi::CounterReply::Refused && id.empty())
                continue;
            std::lock_guard lock(mutex);
            if (reply.kind == CounterApi::CounterReply::Refused)
                answered[id] = {{OrderState::Rejected}, reply.message};
            else if (reply.message == "委托已成交")
                answered[id] = {{OrderState::Filled}, ""};
            else
                answered[id] = {{OrderState::Open, OrderState::Filled, OrderState::Cancelled}, ""};
        }
    }

    void ExpectEveryAnsweredOrderKept(AccountStore& store, int64_t accountId)
    {
        std::map<std::string, OrderRow> kept;
        for (const OrderRow& order : store.Orders(accountId))
            kept[std::to_string(order.id)] = order;
        for (const auto& [id, answer] : answered) {
            SCOPED_TRACE("order " + id);
            auto found = kept.find(id);
            ASSERT_NE(found, kept.end());
            EXPECT_TRUE(answer.states.count(found->second.state)) << OrderWords::Word(found->second.state);
            EXPECT_EQ(found->second.reason, answer.reason);
        }
    }

    // Cash and the cash held for resting buys come from the starting cash
    // less what the fills cost; the fees and shares are those of the fills.
    static void ExpectBooksAddUp(AccountStore& store, const AccountRow& account)
    {
        int64_t spent = 0, fees = 0, held = 0;
        std::map<std::string, int64_t> shares, sharesHeld;
        for (const OrderRow& o : store.Orders(account.id)) {
            const bool sell = o.side == OrderSide::Sell;
            if (o.state == OrderState::Filled) {
                const int64_t amount = OrderRules::Amount(o.fillPrice, o.qty);
                spent += sell ? -(amount - o.fee) : amount + o.fee;
                fees += o.fee;
                shares[o.stock] += sell ? -o.qty : o.qty;
            } else if (o.state == OrderState::Open && sell) {
                sharesHeld[o.stock] += o.qty;
            } else if (o.state == OrderState::Open) {
                held += o.reserved;
            } else {
                EXPECT_TRUE(o.state == OrderState::Rejected || o.state == OrderState::Cancelled) << OrderWords::Word(o.state);
                EXPECT_EQ(o.reserved, 0) << "order " << o.id;
            }
        }
        EXPECT_EQ(account.cash + account.frozen, Counter::kStartingCash - spent);
        EXPECT_EQ(account.frozen, held);
        EXPECT_EQ(account.fees, fees);
        std::map<std::string, int64_t> positions, positionsHeld;
        for (const PositionRow& p : store.Positions(account.id)) {
            positions[p.stock] = p.qty;
            if (p.frozen)
                positionsHeld[p.stock] = p.frozen;
        }
        std::erase_if(shares, [](const auto& s) { return s.second == 0; });
        EXPECT_EQ(positions, shares);
        EXPECT_EQ(positionsHeld, sharesHeld);
    }

    // Checks the database as one consistent snapshot.
    void ExpectBooksWhole()
    {
        AccountStore store(sim.DbPath());
        SqliteStatement integrity(store.Db(), "PRAGMA integrity_check");
        ASSERT_TRUE(integrity.Step());
        EXPECT_EQ(integrity.Text(0), "ok");
        store.Db().Exec("BEGIN");
        const auto account = store.FindAccount(sim.DemoUser());
        ASSERT_TRUE(account);
        ExpectEveryAnsweredOrderKept(store, account->id);
        ExpectBooksAddUp(store, *account);
        store.Db().Exec("COMMIT");
    }

    const std::vector<std::string> codes = {"sh600000", "sz000001", "sh601398", "sz000002", "sh600036"};
    std::vector<double> prices;
    SimProcess sim{VELMORA_SIM_PATH};
    SessionRecord& session = SessionRecord::Instance();
    std::mutex mutex;
    std::map<std::string, Answered> answered;
};

} // namespace

TEST_F(SimCrash, KillsUnderOrderLoadLoseNoAnsweredOrderAndKeepTheBooks)
{
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> loadMs(50, 400);

    for (int kill = 0; kill < kKills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        std::vector<std::thread> clients;
        for (int c = 0; c < kClients; ++c)
            clients.emplace_back([this, c] { PlaceUntilUnreachable(c); });
        std::this_thread::sleep_for(std::chrono::milliseconds(loadMs(random)));
        sim.Kill();
        for (std::thread& t : clients)
            t.join();

        ASSERT_TRUE(sim.Restart()) << sim.LastError();
        ExpectBooksWhole();
        if (HasFatalFailure())
            return;
    }
    EXPECT_GT(answered.size(), static_cast<size_t>(kKills)) << "the clients hardly placed an order";
    // The session outlives every restart.
    EXPECT_EQ(CounterApi::QueryOrders(session).kind, CounterApi::CounterReply::Accepted);
}
