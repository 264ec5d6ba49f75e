// Logins at velmora-sim's counter: the pool that checks passwords, the
// throttle on failed attempts, and the counter's answers built on both, on
// a real database in a temporary directory with the clock set by hand.
#include "counter/AccountStore.h"
#include "counter/Counter.h"
#include "counter/HashPool.h"
#include "counter/LoginThrottle.h"
#include "http/CounterRoutes.h"
#include "http/SimRouter.h"
#include "market/Market.h"
#include "market/SimClock.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <string>
#include <vector>

namespace {

constexpr int64_t kFriday10am = 1797559200; // 2026-12-18 10:00 in Shanghai
constexpr auto kPatience = std::chrono::seconds(30);

// Holds the jobs that wait on it until it is opened, and counts them.
class Gate {
public:
    void Pass()
    {
        std::unique_lock lock(m_mutex);
        ++m_inside;
        m_most = std::max(m_most, m_inside);
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_open; });
        --m_inside;
    }
    // Waits (a bounded time) until `count` jobs are held.
    bool Holding(int count)
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, kPatience, [&] { return m_inside == count; });
    }
    void Open()
    {
        std::lock_guard lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }
    int Most()
    {
        std::lock_guard lock(m_mutex);
        return m_most;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_inside = 0, m_most = 0;
    bool m_open = false;
};

bool Done(std::future<void>& job)
{
    return job.wait_for(kPatience) == std::future_status::ready;
}

TEST(HashPool, RunsAtMostItsThreadsAtOnceAndTurnsAwayPastItsQueue)
{
    Gate gate;
    std::vector<std::future<void>> jobs;
    {
        HashPool pool(2, 3);
        for (int i = 0; i < 2; ++i)
            jobs.push_back(*pool.Submit("127.0.0.2", 0, [&] { gate.Pass(); }));
        ASSERT_TRUE(gate.Holding(2));
        for (int i = 0; i < 3; ++i) {
            auto queued = pool.Submit(i % 2 ? "127.0.0.2" : "127.0.0.3", 0, [&] { gate.Pass(); });
            ASSERT_TRUE(queued) << "waiting: " << i;
            jobs.push_back(std::move(*queued));
        }
        EXPECT_FALSE(pool.Submit("127.0.0.4", 0, [] {})) << "three wait already";
        gate.Open();
        for (auto& job : jobs)
            ASSERT_TRUE(Done(job));
        auto later = pool.Submit("127.0.0.4", 0, [] {});
        ASSERT_TRUE(later) << "room again once the queue is served";
        EXPECT_TRUE(Done(*later));
    }
    EXPECT_EQ(gate.Most(), 2);
}

// Lower ranks first, and within a rank the clients in turn, whatever the
// order the jobs came in.
TEST(HashPool, ServesLowerRanksFirstAndTheClientsOfARankInTurn)
{
    HashPool pool(1);
    Gate gate;
    std::mutex mutex;
    std::vector<std::string> order;
    std::vector<std::future<void>> jobs;
    const auto job = [&](const std::string& client, int rank, const std::string& name) {
        jobs.push_back(*pool.Submit(client, rank, [&, name] {
            if (name == "a0")
                gate.Pass();
            std::lock_guard lock(mutex);
            order.push_back(name);
        }));
    };
    job("a", 1, "a0");
    ASSERT_TRUE(gate.Holding(1));
    for (const char* name : {"a1", "a2", "a3"})
        job("a", 1, name);
    job("b", 1, "b1");
    job("b", 1, "b2");
    job("c", 1, "c1");
    job("d", 2, "d1");
    job("e", 0, "e1");
    job("a", 0, "a4");
    job("e", 0, "e2");
    gate.Open();
    for (auto& j : jobs)
        ASSERT_TRUE(Done(j));
    EXPECT_EQ(order, (std::vector<std::string>{"a0", "e1", "a4", "e2", "a1", "b1", "c1", "a2", "b2", "a3", "d1"}));
}

// Steps of failed and right logins against one throttle, each followed by
// the wait it leaves for one account from one address.
struct ThrottleStep {
    int64_t at; // seconds from the start
    enum { Fail, Succeed, Look } what;
    const char* account;
    const char* client;
    int64_t wait; // for `account` from `client` after the step
};

void Play(const std::vector<ThrottleStep>& steps)
{
    SimClock clock(kFriday10am);
    LoginThrottle throttle(clock);
    for (size_t i = 0; i < steps.size(); ++i) {
        const ThrottleStep& s = steps[i];
        SCOPED_TRACE("step " + std::to_string(i) + " at " + std::to_string(s.at) + " s: " + s.account + " from " +
                     s.client);
        clock.Set(kFriday10am + s.at);
        if (s.what == ThrottleStep::Fail)
            throttle.Failed(s.account, s.client);
        else if (s.what == ThrottleStep::Succeed)
            throttle.Succeeded(s.account, s.client);
        EXPECT_EQ(throttle.WaitSeconds(s.account, s.client), s.wait);
    }
}

TEST(LoginThrottle, FiveFailuresLockTheAccountAtThatAddressForADoublingTime)
{
    using enum decltype(ThrottleStep::what);
    const char* a = "trader";
    const char* x = "127.0.0.2";
    const char* y = "127.0.0.3";
    Play({
        {0, Fail, a, x, 0},        {1, Fail, a, x, 0},        {2, Fail, a, x, 0},     {3, Fail, a, x, 0},
        {4, Fail, a, x, 30},
        // Neither the account from elsewhere nor another account from here.
        {4, Look, a, y, 0},        {4, Look, "other", x, 0},
        {33, Look, a, x, 1},       {34, Look, a, x, 0},
        // Each further failure doubles the wait, up to 15 minutes.
        {34, Fail, a, x, 60},      {94, Fail, a, x, 120},     {214, Fail, a, x, 240}, {454, Fail, a, x, 480},
        {934, Fail, a, x, 900},    {1834, Fail, a, x, 900},
        // Ten quiet minutes after the lock ended start the count afresh.
        {2734 + 599, Look, a, x, 0}, {2734 + 600, Fail, a, x, 0},
        {2734 + 601, Succeed, a, x, 0},
        // The right password wiped the count: four more are not yet five.
        {3400, Fail, a, x, 0},     {3401, Fail, a, x, 0},     {3402, Fail, a, x, 0},  {3403, Fail, a, x, 0},
        {3404, Fail, a, x, 30},
    });
}

TEST(LoginThrottle, OnlyFailuresWithinTenMinutesCount)
{
    using enum decltype(ThrottleStep::what);
    const char* a = "trader";
    const char* x = "127.0.0.2";
    Play({
        {0, Fail, a, x, 0},   {150, Fail, a, x, 0}, {300, Fail, a, x, 0}, {450, Fail, a, x, 0},
        // The first has gone out of the window: four within it.
        {600, Fail, a, x, 0}, {601, Fail, a, x, 30},
    });
}

TEST(LoginThrottle, FiftyFailuresAcrossAccountsLockTheAddress)
{
    using enum decltype(ThrottleStep::what);
    const char* x = "127.0.0.2";
    const char* y = "127.0.0.3";
    std::vector<std::string> names;
    for (int i = 0; i < 50; ++i)
        names.push_back("user" + std::to_string(i));
    std::vector<ThrottleStep> steps;
    for (int i = 0; i < 49; ++i)
        steps.push_back({i, Fail, names[i].c_str(), x, 0});
    steps.push_back({49, Look, "trader", x, 0});
    steps.push_back({49, Fail, names[49].c_str(), x, 30});
    steps.push_back({49, Look, "trader", x, 30});
    steps.push_back({49, Look, "trader", y, 0});
    steps.push_back({50, Fail, "trader", y, 0});
    steps.push_back({79, Look, "trader", x, 0});
    // The address is in a run now: its next failure doubles its lock.
    steps.push_back({79, Fail, "trader", x, 60});
    steps.push_back({79, Look, names[0].c_str(), x, 60});
    Play(steps);
}

// How a login stands after steps of failed and right logins, at the times given.
TEST(LoginThrottle, StandingRanksTheOwnersDeskFirstAndFailingAddressesLast)
{
    using enum LoginThrottle::Standing;
    SimClock clock(kFriday10am);
    LoginThrottle throttle(clock);
    const char* desk = "127.0.0.2";
    const char* other = "127.0.0.3";
    const auto at = [&](int64_t seconds, const char* account, const char* client, LoginThrottle::Standing standing) {
        clock.Set(kFriday10am + seconds);
        EXPECT_EQ(throttle.StandingOf(account, client), standing)
            << account << " from " << client << " at " << seconds << " s";
    };
    at(0, "trader", desk, Quiet);
    throttle.Succeeded("trader", desk);
    at(1, "trader", desk, Known);
    at(1, "trader", other, Quiet);
    throttle.Failed("guest", desk);
    at(2, "trader", desk, Known);
    at(2, "guest", desk, Failing);
    at(2, "trader", other, Quiet);
    at(2 + LoginThrottle::kWindowSeconds, "guest", desk, Quiet);
    // A failure of the owner's account at the desk ends its standing there.
    throttle.Failed("trader", desk);
    at(700, "trader", desk, Failing);
    throttle.Succeeded("trader", desk);
    at(701, "trader", desk, Known);
    at(700 + LoginThrottle::kKnownSeconds, "trader", desk, Quiet);
}

class CounterLogin : public ::testing::Test {
protected:
    CounterLogin() : clock(kFriday10am), store(dir.File("sim.db")), market(clock, TradingSession(), 42) {}

    void SetUp() override { ASSERT_TRUE(counter.EnsureAccount("trader", "secret-1")); }

    std::string Msg(const std::string& user, const std::string& password, const std::string& client)
    {
        const LoginAnswer answer = counter.Login(user, password, client);
        EXPECT_FALSE(answer.busy);
        EXPECT_EQ(answer.reply.contains("token"), answer.reply["ok"].get<bool>()) << answer.reply.dump();
        return answer.reply["msg"];
    }

    TempDir dir;
    SimClock clock;
    AccountStore store;
    Market market;
    HashPool hashes{HashPool::kDefaultThreads};
    Counter counter{store, market, hashes};
};

// A guesser at one address is slowed down; the owner at another address
// logs in all the while, and an account that does not exist is refused
// with the very same texts.
TEST_F(CounterLogin, AGuesserIsSlowedAndTheOwnerElsewhereIsNot)
{
    const std::string wrong = "账号或密码错误";
    const std::string tooMany = "登录失败次数过多，请 30 秒后再试";
    for (const char* account : {"trader", "nobody"}) {
        SCOPED_TRACE(account);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(Msg(account, "guess-" + std::to_string(i), "127.0.0.2"), wrong);
        EXPECT_EQ(Msg(account, "guess-5", "127.0.0.2"), tooMany);
    }
    EXPECT_EQ(Msg("trader", "secret-1", "127.0.0.2"), tooMany) << "not even the right password is checked";
    EXPECT_EQ(Msg("trader", "secret-1", "127.0.0.3"), "登录成功");
    clock.Advance(29);
    EXPECT_EQ(Msg("trader", "secret-1", "127.0.0.2"), "登录失败次数过多，请 1 秒后再试");
    clock.Advance(1);
    EXPECT_EQ(Msg("trader", "secret-1", "127.0.0.2"), "登录成功");
    EXPECT_EQ(Msg("nobody", "secret-1", "127.0.0.2"), wrong);
}

// A token works until its time to live has passed since its login, and no
// longer once the account logged in again; every counter request with such
// a token, and one the counter never gave out, is answered 401 with the
// same text, while other refusals stay HTTP 200.
TEST_F(CounterLogin, ATokenEndsWithItsTimeToLiveOrTheNextLogin)
{
    SimRouter routes;
    CounterRoutes::Install(routes, counter);
    const auto ask = [&](const std::string& token) {
        const std::string auth = "user=trader&token=" + token;
        const SimRequest requests[] = {
            {"GET", "/api/account.php", "/api/account.php?" + auth, "", "127.0.0.2", {}},
            {"GET", "/api/orders.php", "/api/orders.php?" + auth, "", "127.0.0.2", {}},
            {"POST", "/api/order.php", "/api/order.php", "action=cancel&order_id=1&" + auth, "127.0.0.2", {}},
            {"POST", "/api/order.php", "/api/order.php",
             "action=place&code=sh600000&side=buy&price_type=limit&price=1.000&qty=100&" + auth, "127.0.0.2", {}},
        };
        std::vector<std::pair<int, std::string>> answers;
        for (const SimRequest& request : requests) {
            SimResponse response;
            EXPECT_TRUE(routes.Dispatch(request, response));
            answers.emplace_back(response.status, nlohmann::json::parse(response.body)["msg"]);
        }
        return answers;
    };
    const std::pair<int, std::string> ended{401, "登录已失效或令牌无效，请重新登录"};
    const std::vector<std::pair<int, std::string>> allEnded(4, ended);

    const std::string first = counter.Login("trader", "secret-1", "127.0.0.2").reply["token"];
    clock.Advance(Counter::kDefaultTokenTtl - 1);
    const auto live = ask(first);
    EXPECT_EQ(live[0], (std::pair<int, std::string>{200, "查询成功"}));
    EXPECT_EQ(live[2], (std::pair<int, std::string>{200, "委托编号不存在：1"}));
    clock.Advance(1);
    EXPECT_EQ(ask(first), allEnded) << "expired at its time to live";

    const std::string second = counter.Login("trader", "secret-1", "127.0.0.2").reply["token"];
    EXPECT_EQ(ask(second)[1].first, 200) << "a new login starts a new time to live";
    counter.Login("trader", "secret-1", "127.0.0.3");
    EXPECT_EQ(ask(second), allEnded) << "replaced by a login elsewhere";
    EXPECT_EQ(ask(std::string(64, 'f')), allEnded) << "never given out";
}

// With every thread busy and the queue full, a login is turned away at
// once with 503, and nothing of it counts as a failure.
TEST(CounterLoginBusy, PastTheQueueALoginIsAnswered503)
{
    TempDir dir;
    SimClock clock(kFriday10am);
    AccountStore store(dir.File("sim.db"));
    Market market(clock, TradingSession(), 42);
    HashPool hashes(1, 1);
    Counter counter(store, market, hashes);
    ASSERT_TRUE(counter.EnsureAccount("trader", "secret-1"));
    SimRouter routes;
    CounterRoutes::Install(routes, counter);

    Gate gate;
    auto running = hashes.Submit("127.0.0.9", 0, [&] { gate.Pass(); });
    ASSERT_TRUE(gate.Holding(1));
    auto waiting = hashes.Submit("127.0.0.9", 0, [] {});
    ASSERT_TRUE(waiting);

    const JsonReply::Object busy{{"ok", false}, {"msg", "柜台繁忙，请稍后再试"}};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const LoginAnswer answer = counter.Login("trader", "guess", "127.0.0.2");
        EXPECT_TRUE(answer.busy);
        EXPECT_EQ(answer.reply, busy);
    }
    const SimRequest request{"POST", "/api/login.php", "/api/login.php", "action=login&user=trader&pass=secret-1",
                             "127.0.0.2", {}};
    SimResponse response;
    ASSERT_TRUE(routes.Dispatch(request, response));
    EXPECT_EQ(response.status, 503);
    EXPECT_EQ(response.body, JsonReply::Text(busy));

    gate.Open();
    ASSERT_TRUE(Done(*running));
    ASSERT_TRUE(Done(*waiting));
    const LoginAnswer answer = counter.Login("trader", "secret-1", "127.0.0.2");
    EXPECT_FALSE(answer.busy);
    EXPECT_EQ(answer.reply["msg"], "登录成功") << "the refusals were no failures";
}

} // namespace
