// velmora-sim keeps every accepted order through a kill -9, and many clients
// at once never break its books.
#include "api/CounterApi.h"
#include "api/EngineApi.h"
#include "net/JsonReader.h"
#include "session/SessionRecord.h"
#include "support/SimBooks.h"
#include "support/SimProcess.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <map>
#include <mutex>
#include <set>
#include <thread>

namespace {

// Runs the simulator as a child process, trades against it through the client API, and checks that
// order history and balances agree with the replies the clients got. The fixture starts a fresh
// process and logs in, and the tests then place orders from the test thread or from client
// threads. Two tests kill the process and restart it, then read the history again through the same
// session. Balances are checked only while no client is sending, because account and orders come
// from separate requests.
int64_t Cents(std::string_view text, std::string_view key)
{
    // Rounding matters because a decimal amount may sit just below its cent: 0.29 * 100 is
    // 28.999999999999996 as a double, which a plain cast would turn into 28 instead of 29.
    return std::llround(JsonGetNumber(text, key) * 100);
}

class SimDurability : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running, so no test goes on without a live
        // simulator and a login.
        ASSERT_TRUE(sim.Start()) << sim.LastError();
        session.SetApiBase(sim.CounterBase());
        const auto reply = CounterApi::Login(session, sim.DemoUser(), sim.DemoPassword());
        ASSERT_EQ(reply.kind, CounterApi::CounterReply::Accepted) << reply.message;
        session.Account = sim.DemoUser();
        // No test logs in or sets the counter address again after a restart, so the restarted
        // process has to answer at the same address and accept this same token.
        session.Token = CounterApi::ReadToken(reply.body);
    }

    // Order ids of the history, oldest first, each with its status.
    std::map<std::string, std::string> History()
    {
        const auto reply = CounterApi::QueryOrders(session);
        // A function that returns a value cannot use ASSERT, so a failed query is recorded and the
        // function carries on.
        EXPECT_EQ(reply.kind, CounterApi::CounterReply::Accepted) << reply.message;
        std::vector<std::string> rows;
        JsonGetObjectArray(reply.body, "orders", rows);
        std::map<std::string, std::string> out;
        for (const std::string& row : rows)
            EXPECT_TRUE(out.emplace(JsonGetString(row, "order_id"), JsonGetString(row, "status")).second)
                << "order listed twice: " << row;
        return out;
    }

    // Cash, money held for resting bids, the shares held and the fees paid
    // must account for every cent of the starting cash.
    void ExpectBooksAddUp()
    {
        // An order landing between these two queries would make them disagree, so call this only
        // once the client threads have been joined.
        const auto account = CounterApi::QueryAccount(session);
        ASSERT_EQ(account.kind, CounterApi::CounterReply::Accepted) << account.message;
        const auto history = CounterApi::QueryOrders(session);
        ASSERT_EQ(history.kind, CounterApi::CounterReply::Accepted) << history.message;
        // An empty string means the books agree; any other text is shown in the failure.
        EXPECT_EQ(SimBooks::Mismatch(account.body, history.body), "");
    }

    SimProcess sim{VELMORA_SIM_PATH};
    // The record is one shared instance, so what an earlier test in the same process left in it
    // stays until it is overwritten.
    SessionRecord& session = SessionRecord::Instance();
};

TEST_F(SimDurability, AKillBetweenOrdersLosesNothing)
{
    // SetUp sets only the counter's address, and quotes come from the engine.
    session.SetEngineAddress("127.0.0.1", sim.EnginePort());
    const EngineApi::EngineReply fetched = EngineApi::RequestQuotes(session, {"sh601398"});
    ASSERT_EQ(fetched.kind, EngineApi::EngineReply::Answered) << fetched.error;
    const std::string& body = fetched.body;
    std::vector<EngineApi::QuoteItem> quote;
    ASSERT_TRUE(EngineApi::ReadQuoteItems(body, quote) && quote.size() == 1) << body;
    // Ten percent below the previous close, rounded half up to the cent: a close of 6.17 gives
    // 555.3, then 555.8, floored to 555, so 5.55.
    const double lowerLimit = std::floor(quote[0].pre_close * 90 + 0.5) / 100;
    const CounterApi::OrderTicket tickets[] = {
        {"sh600000", false, true, 0, 1000},          // fills
        {"sz300905", false, false, 1, 500},          // below the limit: rejected
        {"sh601398", false, false, lowerLimit, 300}, // rests at the lower limit
        {"sh601398", true, true, 0, 100},    // nothing to sell: rejected
        {"sz000001", false, true, 0, 200},   // fills
    };
    std::map<std::string, std::string> accepted;
    for (const auto& t : tickets) {
        const auto reply = CounterApi::PlaceOrder(session, t);
        accepted[JsonGetString(reply.body, "order_id")] = reply.message;
    }
    // Entries are keyed by order id, so two replies sharing an id would leave fewer than five.
    ASSERT_EQ(accepted.size(), 5u);
    const std::map<std::string, std::string> before = History();
    EXPECT_EQ(std::count_if(before.begin(), before.end(), [](const auto& o) { return o.second == "已成"; }), 2);
    EXPECT_EQ(std::count_if(before.begin(), before.end(), [](const auto& o) { return o.second == "已报"; }), 1);
    const std::string account = CounterApi::QueryAccount(session).body;

    // All five replies are in by now, so the state after the restart must equal the snapshot
    // exactly, with no allowance for an order in flight.
    sim.Kill();
    ASSERT_TRUE(sim.Restart()) << sim.LastError();
    // The session survives the restart, and so does every order.
    EXPECT_EQ(History(), before);
    const std::string after = CounterApi::QueryAccount(session).body;
    EXPECT_EQ(Cents(after, "cash"), Cents(account, "cash"));
    EXPECT_EQ(Cents(after, "frozen"), Cents(account, "frozen"));
    ExpectBooksAddUp();
}

TEST_F(SimDurability, ASecondSimulatorCannotTakeTheSamePorts)
{
    // Each round gives the second process one port that the first one already holds, so both
    // listeners are tested separately.
    for (int port : {sim.EnginePort(), sim.CounterPort()}) {
        SimProcess second(VELMORA_SIM_PATH);
        second.AddArgument(port == sim.EnginePort() ? "--engine-port" : "--counter-port");
        second.AddArgument(std::to_string(port));
        EXPECT_FALSE(second.Start());
        EXPECT_NE(second.LastError().find("cannot listen"), std::string::npos) << second.LastError();
    }
    // The first simulator must still be serving after both failed starts.
    EXPECT_EQ(CounterApi::QueryAccount(session).kind, CounterApi::CounterReply::Accepted);
}

TEST_F(SimDurability, AKillDuringAStreamOfOrdersKeepsEveryAcknowledgedOne)
{
    std::atomic<bool> stop{false};
    std::mutex mutex;
    std::set<std::string> acknowledged;
    std::thread client([&] {
        for (int i = 0; !stop; ++i) {
            // The stock alternates and each third order is a market order, so both stocks get
            // some: i = 0 buys sz000002 at market, i = 3 buys sh600036. Limit prices are 2.0 and
            // 3.0.
            const CounterApi::OrderTicket t{i % 2 ? "sh600036" : "sz000002", false, i % 3 == 0, 1.0 + (i % 3), 100};
            const auto reply = CounterApi::PlaceOrder(session, t);
            if (reply.kind == CounterApi::CounterReply::Unreachable
                || reply.kind == CounterApi::CounterReply::OutcomeUnknown)
                break;
            // Taken only after the reply, so the waiting test thread can read the count while an
            // order is under way.
            std::lock_guard lock(mutex);
            acknowledged.insert(JsonGetString(reply.body, "order_id"));
        }
    });
    // The kill lands in the stream, once it flows: not before, and not
    // after a client that stopped early.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    bool flowing = false;
    while (!flowing && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::lock_guard lock(mutex);
        flowing = acknowledged.size() >= 30;
    }
    // Killing before setting stop matters: the other way round, the client could finish its last
    // order and leave the kill to hit an idle simulator.
    sim.Kill();
    stop = true;
    // The join comes before the assertion because a fatal failure returns at once, and destroying
    // a thread still joinable would terminate the program. It also makes reading the set without
    // the lock sound.
    client.join();
    ASSERT_TRUE(flowing) << "only " << acknowledged.size() << " orders were acknowledged";

    ASSERT_TRUE(sim.Restart()) << sim.LastError();
    const auto history = History();
    for (const std::string& id : acknowledged)
        EXPECT_EQ(history.count(id), 1u) << "order " << id << " was acknowledged and then lost";
    // At most the one order in flight at the kill may have landed unacknowledged.
    EXPECT_LE(history.size(), acknowledged.size() + 1);
    ExpectBooksAddUp();
}

TEST_F(SimDurability, ManyClientsAtOnceKeepTheBooksWhole)
{
    constexpr int kClients = 8;
    constexpr int kOrdersEach = 25;
    std::mutex mutex;
    // A vector keeps repeated ids, which a set would hide from the uniqueness check below.
    std::vector<std::string> ids;
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c) {
        clients.emplace_back([&, c] {
            for (int i = 0; i < kOrdersEach; ++i) {
                static const char* const codes[] = {"sh600000", "sz300905", "sh688981", "bj830799"};
                // 200 to 500 shares: whole lots on every board, the STAR minimum too.
                CounterApi::OrderTicket t{codes[(c + i) % 4], false, i % 2 == 0, 0, 100 * (2 + i % 4)};
                if (!t.market)
                    t.price = i % 4 == 1 ? 1000.0 : 1.0; // crossing, or outside the band
                // Sales of shares bought today: refused under T+1, and recorded.
                if (i % 5 == 4) {
                    // This applies at i = 4, 9, 14, 19 and 24, so 40 of the 200 orders are sales.
                    // Market is forced because 9 and 19 were built as limit orders.
                    t.code = "sh600000";
                    t.sell = true;
                    t.market = true;
                }
                const auto reply = CounterApi::PlaceOrder(session, t);
                std::lock_guard lock(mutex);
                ids.push_back(JsonGetString(reply.body, "order_id"));
            }
        });
    }
    for (auto& t : clients)
        t.join();

    const auto history = History();
    // Rejected orders count as well: 8 clients with 25 orders each must leave 200 entries.
    EXPECT_EQ(history.size(), static_cast<size_t>(kClients * kOrdersEach));
    const std::set<std::string> unique(ids.begin(), ids.end());
    EXPECT_EQ(unique.size(), ids.size()) << "two replies carried the same order id";
    for (const std::string& id : ids)
        EXPECT_EQ(history.count(id), 1u) << id;
    ExpectBooksAddUp();
}

} // namespace

namespace {

mode_t ModeOf(const std::string& path)
{
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

} // namespace

// The database holds every account's password hash, token digests and
// books: a data directory made for it is 0700 and its files are 0600
// whatever the umask, and a database left open to others is closed to
// them at the next start, with a line on standard error.
TEST(SimFiles, TheDatabaseIsPrivateToItsOwner)
{
    SimProcess sim(VELMORA_SIM_PATH);
    const std::string dir = sim.Directory() + "/data";
    const std::string db = dir + "/sim.db";
    sim.SetDbPath(db);
    const mode_t umaskBefore = ::umask(0);
    const bool started = sim.Start();
    ::umask(umaskBefore);
    ASSERT_TRUE(started) << sim.LastError();
    SessionRecord& session = SessionRecord::Instance();
    session.SetApiBase(sim.CounterBase());
    ASSERT_EQ(CounterApi::Login(session, sim.DemoUser(), sim.DemoPassword()).kind,
              CounterApi::CounterReply::Accepted);
    EXPECT_EQ(ModeOf(dir), 0700u);
    for (const char* suffix : {"", "-wal", "-shm"}) {
        SCOPED_TRACE(suffix);
        EXPECT_EQ(ModeOf(db + suffix), 0600u);
    }
    EXPECT_EQ(sim.Log().find("readable by other users"), std::string::npos);

    EXPECT_EQ(sim.Stop(), 0);
    ASSERT_EQ(::chmod(db.c_str(), 0644), 0);
    ASSERT_TRUE(sim.Restart()) << sim.LastError();
    EXPECT_EQ(ModeOf(db), 0600u);
    EXPECT_NE(sim.Log().find("velmora-sim: " + db + " was readable by other users; it is private now (0600)"),
              std::string::npos)
        << sim.Log();
    EXPECT_EQ(sim.Stop(), 0);
}
