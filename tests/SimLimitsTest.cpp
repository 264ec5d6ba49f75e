// velmora-sim at the edges of what it takes: watchlists of thousands of
// codes, its limit of codes held, and the limits of its HTTP listener (the
// request line, headers, bodies, framing as RFC 9112 gives it, connection
// caps, deadlines for slow clients, the listen backlog), each over loopback
// as a client would meet them.
#include "session/SessionRecord.h"
#include "api/CounterApi.h"
#include "api/EngineApi.h"
#include "net/HttpClient.h"
#include "net/JsonReader.h"
#include "support/RawExchange.h"
#include "support/SimProcess.h"
#include "support/SlowClients.h"
#include "support/WireRequests.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>
#include <cstdio>
#include <fstream>
#include <memory>
#include <netinet/in.h>
#include <regex>
#include <thread>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// These tests are about what is answered, not how fast.
constexpr int kPatientMs = 60000;
// The listener's limits, as the README gives them.
constexpr size_t kMaxRequestLine = 256 * 1024;
constexpr size_t kMaxBody = 64 * 1024;

// `count` distinct codes of Shanghai in the forms users type: the main
// board and STAR first (6000 of them), then funds.
std::vector<std::string> Codes(int count, int first = 0)
{
    static const char* const kForms[] = {"sh", "", "SH", "Sh"};
    static const int kLeads[] = {600, 601, 603, 605, 688, 689};
    std::vector<std::string> out;
    for (int i = first; i < first + count; ++i) {
        const int digits = i < 6000 ? kLeads[i / 1000] * 1000 + i % 1000 : 500000 + i - 6000;
        out.push_back(kForms[i % 4] + std::to_string(digits));
    }
    return out;
}

// Polls `done` until it holds or `limit` has passed.
bool WaitUntil(const std::function<bool()>& done, std::chrono::seconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

int Answers(const std::string& replies)
{
    int count = 0;
    for (size_t at = replies.find("HTTP/1."); at != std::string::npos; at = replies.find("HTTP/1.", at + 1))
        ++count;
    return count;
}

std::string StatusLine(const std::string& reply)
{
    return reply.substr(0, reply.find("\r\n"));
}

std::string Body(const std::string& reply)
{
    const size_t end = reply.find("\r\n\r\n");
    return end == std::string::npos ? "" : reply.substr(end + 4);
}

class SimLimits : public ::testing::Test {
protected:
    void Start(const std::vector<std::string>& arguments = {})
    {
        for (const std::string& a : arguments)
            sim.AddArgument(a);
        ASSERT_TRUE(sim.Start()) << sim.LastError();
        session.SetApiBase(sim.CounterBase());
        session.SetEngineAddress("127.0.0.1", sim.EnginePort());
    }

    // A quote request for `codes` as the terminal builds it.
    bool Quote(const std::vector<std::string>& codes, std::string& body, std::string& error)
    {
        // The watchlist's own request, with a patient time limit.
        NetRequest request = EngineApi::QuotesRequest(session, codes);
        request.timeoutMs = kPatientMs;
        NetResult result = HttpFetch(request);
        body = std::move(result.body);
        error = std::move(result.error);
        return result.ok;
    }

    int SubCount()
    {
        const EngineApi::EngineReply reply = EngineApi::RequestStatus(session);
        EXPECT_EQ(reply.kind, EngineApi::EngineReply::Answered) << reply.error;
        return EngineApi::ReadStatus(reply.body).sub_count;
    }

    SimProcess sim{VELMORA_SIM_PATH};
    SessionRecord& session = SessionRecord::Instance();
};

TEST_F(SimLimits, AWatchlistOf5000CodesIsAnsweredWhole)
{
    Start();
    const std::vector<std::string> codes = Codes(5000);
    std::string body, error;
    ASSERT_TRUE(Quote(codes, body, error)) << error;
    std::vector<EngineApi::QuoteItem> items;
    ASSERT_TRUE(EngineApi::ReadQuoteItems(body, items));
    ASSERT_EQ(items.size(), codes.size());
    for (size_t i = 0; i < items.size(); ++i) {
        ASSERT_EQ(items[i].code, codes[i]);
        ASSERT_GT(items[i].last, 0) << codes[i];
        ASSERT_GT(items[i].volume, 0) << codes[i];
    }
    EXPECT_EQ(SubCount(), 5000);
}

TEST_F(SimLimits, OneCodePastTheDefaultLimitIsRefusedWith413)
{
    Start();
    const std::vector<std::string> codes = Codes(20001);
    // Short enough for the request line: it is the limit of codes that refuses it.
    ASSERT_LT(EngineApi::QuotePath(codes).size() + 20, kMaxRequestLine);
    std::string body, error;
    EXPECT_FALSE(Quote(codes, body, error));
    EXPECT_EQ(error, "http 413");
    EXPECT_EQ(JsonGetString(body, "error"), "证券数量超出上限：行情引擎最多保存 20000 只证券的行情");
    EXPECT_EQ(SubCount(), 0) << "nothing of the refused request was kept";

    ASSERT_TRUE(Quote(Codes(3), body, error)) << error;
    std::vector<EngineApi::QuoteItem> items;
    ASSERT_TRUE(EngineApi::ReadQuoteItems(body, items));
    EXPECT_EQ(items.size(), 3u);
}

TEST_F(SimLimits, EveryEngineRequestCountsAgainstTheLimitButTheCounterDoesNot)
{
    Start({"--max-codes", "10"});
    std::string body, error;
    ASSERT_TRUE(Quote(Codes(6), body, error)) << error;

    const std::string tooMany = "证券数量超出上限：行情引擎最多保存 10 只证券的行情";
    EXPECT_FALSE(Quote(Codes(5, 6), body, error)) << "6 held and 5 new";
    EXPECT_EQ(error, "http 413");
    EXPECT_EQ(JsonGetString(body, "error"), tooMany);
    ASSERT_TRUE(Quote(Codes(10), body, error)) << error << ": the refused codes were not kept";

    const std::string fresh = Codes(1, 10)[0];
    for (const std::string& path : {EngineApi::KLinePath(fresh, 4, 20), EngineApi::MinutePath(fresh)}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(HttpGet(sim.EngineBase() + path, kPatientMs, body, error));
        EXPECT_EQ(error, "http 413");
        EXPECT_EQ(JsonGetString(body, "error"), tooMany);
    }
    const EngineApi::EngineReply held = EngineApi::RequestKLine(session, Codes(1)[0], 4, 20);
    ASSERT_EQ(held.kind, EngineApi::EngineReply::Answered) << held.error;
    EXPECT_EQ(EngineApi::ReadBars(held.body).size(), 20u) << "a held code is served";

    // The counter prices what it trades whatever the limit; once traded, a
    // code is held and quotes of it take no room.
    const auto login = CounterApi::Login(session, sim.DemoUser(), sim.DemoPassword());
    session.Account = sim.DemoUser();
    session.Token = CounterApi::ReadToken(login.body);
    const auto order = CounterApi::PlaceOrder(session, {fresh, false, true, 0, 100});
    EXPECT_EQ(order.kind, CounterApi::CounterReply::Accepted) << order.message;
    EXPECT_EQ(order.message, "委托已成交");
    EXPECT_TRUE(Quote({fresh}, body, error)) << error;
    EXPECT_FALSE(Quote(Codes(1, 11), body, error));
}

TEST_F(SimLimits, TheListenerTakesLongLinesAndRefusesWhatPassesItsLimits)
{
    Start();
    // A request line of exactly `size` bytes to the status route.
    auto line = [](size_t size) {
        const std::string head = "GET /api/status?pad=";
        const std::string tail = " HTTP/1.1";
        return head + std::string(size - head.size() - tail.size(), 'p') + tail;
    };
    const std::string close = "\r\nHost: 127.0.0.1\r\nConnection: close\r\n";
    const std::string form = "Content-Type: application/x-www-form-urlencoded\r\n";
    auto post = [&](size_t bodySize) {
        return "POST /api/login.php HTTP/1.1" + close + form + "Content-Length: " + std::to_string(bodySize) +
               "\r\n\r\naction=login&user=demo&pass=" + std::string(bodySize - 28, 'x');
    };
    const std::string chunked = "POST /api/login.php HTTP/1.1" + close + form +
                                "Transfer-Encoding: chunked\r\n\r\n5\r\nactio\r\n7\r\nn=login\r\n0\r\n\r\n";
    std::string manyHeaders;
    for (int i = 0; i < 3; ++i)
        manyHeaders += "X-Filler-" + std::to_string(i) + ": " + std::string(30 * 1024, 'h') + "\r\n";
    struct Case {
        const char* what;
        bool counter;
        std::string request;
        const char* status;
        const char* message; // the body's error (engine) or msg (counter); nullptr: not looked at
    } cases[] = {
        {"a request line at the limit", false, line(kMaxRequestLine) + close + "\r\n", "HTTP/1.1 200 OK", nullptr},
        {"one byte more", false, line(kMaxRequestLine + 1) + close + "\r\n", "HTTP/1.1 414 URI Too Long",
         "请求地址过长"},
        {"a request line of 1 MiB", false, line(1 << 20) + close + "\r\n", "HTTP/1.1 414 URI Too Long",
         "请求地址过长"},
        {"headers of 90 KiB", false, "GET /api/status HTTP/1.1" + close + manyHeaders + "\r\n", "HTTP/1.1 200 OK",
         nullptr},
        {"headers of 90 KiB after a long line", false, line(kMaxRequestLine - 16) + close + manyHeaders + "\r\n",
         "HTTP/1.1 431 Request Header Fields Too Large", "请求头过大"},
        {"one header of 100 KiB", false, "GET /api/status HTTP/1.1" + close + "X-Big: " + std::string(100 << 10, 'b') +
         "\r\n\r\n", "HTTP/1.1 431 Request Header Fields Too Large", "请求头过大"},
        {"not HTTP", false, "HELLO THERE\r\n\r\n", "HTTP/1.1 400 Bad Request", "请求格式错误"},
        {"a body at the limit", true, post(kMaxBody), "HTTP/1.1 200 OK", nullptr},
        {"one byte more", true, post(kMaxBody + 1), "HTTP/1.1 413 Payload Too Large", "请求内容过大"},
        {"a body announced too large, waiting to be let send it", true,
         "POST /api/login.php HTTP/1.1" + close + form + "Content-Length: 1048576\r\nExpect: 100-continue\r\n\r\n",
         "HTTP/1.1 413 Payload Too Large", "请求内容过大"},
        {"a chunked body", true, chunked, "HTTP/1.1 200 OK", "缺少参数：user"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string reply = RawExchange(c.counter ? sim.CounterPort() : sim.EnginePort(), c.request);
        EXPECT_EQ(StatusLine(reply), c.status);
        if (c.message) {
            EXPECT_EQ(JsonGetString(Body(reply), c.counter ? "msg" : "error"), c.message) << reply.substr(0, 300);
        }
    }
    // Two requests on one connection, the first kept alive, and a HEAD.
    const std::string two = RawExchange(sim.EnginePort(), "GET /api/status HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"
                                                       "HEAD /api/status HTTP/1.1" + close + "\r\n");
    const size_t second = two.find("HTTP/1.1 200 OK", 1);
    ASSERT_NE(second, std::string::npos) << two;
    EXPECT_EQ(StatusLine(two), "HTTP/1.1 200 OK");
    EXPECT_NE(two.find("\"sub_count\":0"), std::string::npos);
    EXPECT_NE(two.find("Content-Length: 33", second), std::string::npos) << two.substr(second);
    EXPECT_EQ(Body(two.substr(second)), "") << "a HEAD answer has no body";
    EXPECT_EQ(SubCount(), 0) << "still serving";
}

// The login throttle as clients meet it: a guesser of one account, and
// one of many accounts, is held off at its address, while the owner logs
// in from another address all the while.
TEST_F(SimLimits, FailedLoginsHoldOffTheirAddressButNotTheOwnerElsewhere)
{
    Start();
    const auto login = [&](const std::string& user, const std::string& pass, const char* from) {
        const std::string form = "action=login&user=" + user + "&pass=" + pass;
        const std::string reply = RawExchange(sim.CounterPort(), WireClosingPost("/api/login.php", form), from);
        EXPECT_EQ(StatusLine(reply), "HTTP/1.1 200 OK");
        return JsonGetString(Body(reply), "msg");
    };
    // Refused for a time that began at the last failure, a moment ago.
    const auto heldOff = [](const std::string& msg) {
        std::smatch seconds;
        return std::regex_match(msg, seconds, std::regex("登录失败次数过多，请 ([0-9]+) 秒后再试")) &&
               std::stoi(seconds[1]) >= 1 && std::stoi(seconds[1]) <= 30;
    };
    const std::string& user = sim.DemoUser();
    const std::string& pass = sim.DemoPassword();

    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(login(user, "guess" + std::to_string(i), "127.0.0.2"), "账号或密码错误");
    EXPECT_TRUE(heldOff(login(user, pass, "127.0.0.2")));
    EXPECT_EQ(login(user, pass, "127.0.0.3"), "登录成功");

    std::vector<std::thread> guessers;
    for (int t = 0; t < 10; ++t) {
        guessers.emplace_back([&, t] {
            for (int i = 0; i < 5; ++i)
                EXPECT_EQ(login("user" + std::to_string(t * 5 + i), "guess", "127.0.0.4"), "账号或密码错误");
        });
    }
    for (std::thread& g : guessers)
        g.join();
    EXPECT_TRUE(heldOff(login(user, pass, "127.0.0.4")));
    EXPECT_TRUE(heldOff(login("user0", "guess", "127.0.0.4")));
    EXPECT_EQ(login(user, pass, "127.0.0.5"), "登录成功");
}

// A connection that sends nothing until closed, or one request first.
class IdleConnection {
public:
    explicit IdleConnection(int port, const char* from = "127.0.0.1") : m_fd(RawSend(port, "", from))
    {
        connected = m_fd >= 0;
        if (connected) {
            timeval limit{30, 0};
            setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        }
    }
    // Sends `request` and reads its answer (headers and a Content-Length
    // body): its status line, the connection left open.
    std::string Ask(const std::string& request)
    {
        send(m_fd, request.data(), request.size(), MSG_NOSIGNAL);
        std::string reply;
        char buffer[4096];
        for (;;) {
            const size_t head = reply.find("\r\n\r\n");
            if (head != std::string::npos) {
                const size_t length = reply.find("Content-Length: ");
                if (length != std::string::npos &&
                    reply.size() >= head + 4 + std::stoul(reply.substr(length + 16)))
                    break;
            }
            const ssize_t n = recv(m_fd, buffer, sizeof buffer, 0);
            if (n <= 0)
                break;
            reply.append(buffer, static_cast<size_t>(n));
        }
        return StatusLine(reply);
    }
    ~IdleConnection()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    IdleConnection(const IdleConnection&) = delete;
    IdleConnection& operator=(const IdleConnection&) = delete;

    bool connected = false;

private:
    int m_fd;
};

TEST_F(SimLimits, IdleConnectionsHoldUpNoOneAndDoNotDelayTheStop)
{
    Start();
    std::vector<std::unique_ptr<IdleConnection>> idle;
    for (int i = 0; i < 64; ++i) {
        idle.push_back(std::make_unique<IdleConnection>(i % 2 ? sim.CounterPort() : sim.EnginePort()));
        ASSERT_TRUE(idle.back()->connected);
    }
    // Well inside the 10 s an idle connection is given.
    std::string body, error;
    ASSERT_TRUE(HttpGet(sim.EngineBase() + EngineApi::kStatusPath, 5000, body, error)) << error;
    EXPECT_EQ(EngineApi::ReadStatus(body).sub_count, 0);
    const auto login = CounterApi::Login(session, sim.DemoUser(), sim.DemoPassword());
    EXPECT_EQ(login.kind, CounterApi::CounterReply::Accepted) << login.message;
    // A clean stop within SimProcess's 10 s, not one forced after the idle time.
    EXPECT_EQ(sim.Stop(), 0);
}

TEST_F(SimLimits, RequestsAreFramedAndRefusedAsRfc9112Says)
{
    Start();
    const std::string host = "Host: 127.0.0.1\r\n";
    const std::string close = "Connection: close\r\n";
    const std::string form = "Content-Type: application/x-www-form-urlencoded\r\n";
    // A second request hidden in the first one's body: answered, it would
    // give away an account's orders.
    const std::string smuggled = "GET /api/orders.php?user=demo&token=x HTTP/1.1\r\n" + host + "\r\n";
    auto chunkedAs = [&](const std::string& codings) {
        return "POST /api/login.php HTTP/1.1\r\n" + host + form + "Transfer-Encoding: " + codings + "\r\n\r\n" +
               smuggled;
    };
    struct Case {
        const char* what;
        bool counter;
        std::string request;
        const char* status;
        const char* message; // nullptr: a route's answer, not looked at
        const char* allow = nullptr;
    } cases[] = {
        {"a last coding that is not chunked", true, chunkedAs("chunked, identity"), "HTTP/1.1 400 Bad Request",
         "请求格式错误"},
        {"no chunked at all", true, chunkedAs("gzip"), "HTTP/1.1 400 Bad Request", "请求格式错误"},
        {"a coding the server does not decode", true, chunkedAs("gzip, chunked"), "HTTP/1.1 501 Not Implemented",
         "不支持的请求方法或传输编码"},
        {"chunked in capitals", true,
         "POST /api/login.php HTTP/1.1\r\n" + host + close + form + "Transfer-Encoding: CHUNKED\r\n\r\n"
                                                                    "5\r\nactio\r\n7\r\nn=login\r\n0\r\n\r\n",
         "HTTP/1.1 200 OK", "缺少参数：user"},
        {"HTTP/1.1 without Host", false, "GET /api/status HTTP/1.1\r\n" + close + "\r\n", "HTTP/1.1 400 Bad Request",
         "请求格式错误"},
        {"two Hosts", false, "GET /api/status HTTP/1.1\r\n" + host + host + close + "\r\n",
         "HTTP/1.1 400 Bad Request", "请求格式错误"},
        {"HTTP/1.0 needs no Host", false, "GET /api/status HTTP/1.0\r\n\r\n", "HTTP/1.0 200 OK", nullptr},
        {"an unknown method", false, "BREW /api/status HTTP/1.1\r\n" + host + close + "\r\n",
         "HTTP/1.1 501 Not Implemented", "不支持的请求方法或传输编码"},
        {"a method in lower case", false, "get /api/status HTTP/1.1\r\n" + host + close + "\r\n",
         "HTTP/1.1 501 Not Implemented", "不支持的请求方法或传输编码"},
        {"a POST to a GET route", false, "POST /api/status HTTP/1.1\r\n" + host + close + "Content-Length: 0\r\n\r\n",
         "HTTP/1.1 405 Method Not Allowed", "该接口不支持此请求方法", "GET, HEAD"},
        {"a GET to a POST route", true, "GET /api/login.php HTTP/1.1\r\n" + host + close + "\r\n",
         "HTTP/1.1 405 Method Not Allowed", "该接口不支持此请求方法", "POST"},
        {"a DELETE to a GET route", true, "DELETE /api/orders.php HTTP/1.1\r\n" + host + close + "\r\n",
         "HTTP/1.1 405 Method Not Allowed", "该接口不支持此请求方法", "GET, HEAD"},
        {"a known method on no route", false, "PUT /api/nothing HTTP/1.1\r\n" + host + close + "\r\n",
         "HTTP/1.1 404 Not Found", "接口不存在"},
        {"major version 9", false, "GET /api/status HTTP/9.9\r\n" + host + "\r\n",
         "HTTP/1.1 505 HTTP Version Not Supported", "不支持的 HTTP 版本"},
        {"major version 2", true, "GET /api/orders.php HTTP/2.0\r\n" + host + "\r\n",
         "HTTP/1.1 505 HTTP Version Not Supported", "不支持的 HTTP 版本"},
        {"HTTP/1.2 is served as 1.1", false, "GET /api/status HTTP/1.2\r\n" + host + close + "\r\n",
         "HTTP/1.1 200 OK", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Read until the simulator closes: the refusals without
        // "Connection: close" in the request must close by themselves.
        const std::string reply = RawExchange(c.counter ? sim.CounterPort() : sim.EnginePort(), c.request);
        EXPECT_EQ(StatusLine(reply), c.status) << reply.substr(0, 300);
        EXPECT_EQ(Answers(reply), 1) << reply;
        if (c.message) {
            EXPECT_EQ(JsonGetString(Body(reply), c.counter ? "msg" : "error"), c.message) << reply.substr(0, 300);
        }
        if (c.allow) {
            EXPECT_NE(reply.find(std::string("\r\nAllow: ") + c.allow + "\r\n"), std::string::npos) << reply;
        }
    }
    EXPECT_EQ(sim.Log().find("/api/orders.php?user=demo&token=x"), std::string::npos)
        << "the smuggled request was never read as one";
}

TEST_F(SimLimits, PastAConnectionCapAClientIsAnswered503)
{
    Start({"--max-connections", "5", "--max-connections-per-address", "3"});
    const std::string status = "GET /api/status HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
    const std::string account = "GET /api/account.php?user=demo&token=x HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                                "Connection: close\r\n\r\n";
    // Connections held open once served, so each is known to count. A
    // connection just closed may still count for a moment, so one more
    // is asked for until one is served.
    std::vector<std::unique_ptr<IdleConnection>> held;
    auto hold = [&](int port, const char* from) {
        const bool engine = port == sim.EnginePort();
        const std::string path = engine ? "/api/status" : "/api/account.php?user=demo&token=x";
        // The counter serves the unknown token its refusal.
        const std::string served = engine ? "HTTP/1.1 200 OK" : "HTTP/1.1 401 Unauthorized";
        return WaitUntil(
            [&] {
                auto c = std::make_unique<IdleConnection>(port, from);
                if (c->Ask("GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n") != served)
                    return false;
                held.push_back(std::move(c));
                return true;
            },
            std::chrono::seconds(10));
    };
    for (int port : {sim.EnginePort(), sim.CounterPort()}) {
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(hold(port, "127.0.0.1"));
    }
    std::string reply = RawExchange(sim.EnginePort(), status);
    EXPECT_EQ(StatusLine(reply), "HTTP/1.1 503 Service Unavailable");
    EXPECT_EQ(JsonGetString(Body(reply), "error"), "连接过多，请稍后再试");
    reply = RawExchange(sim.CounterPort(), account);
    EXPECT_EQ(StatusLine(reply), "HTTP/1.1 503 Service Unavailable");
    bool ok = true;
    EXPECT_TRUE(JsonGetBool(Body(reply), "ok", ok));
    EXPECT_FALSE(ok);
    EXPECT_EQ(JsonGetString(Body(reply), "msg"), "连接过多，请稍后再试");

    EXPECT_EQ(StatusLine(RawExchange(sim.EnginePort(), status, "127.0.0.2")), "HTTP/1.1 200 OK")
        << "another address has its own cap";
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(hold(sim.EnginePort(), "127.0.0.3"));
    EXPECT_EQ(StatusLine(RawExchange(sim.EnginePort(), status, "127.0.0.4")), "HTTP/1.1 503 Service Unavailable")
        << "five open on the port in all";

    held.front().reset();
    EXPECT_TRUE(WaitUntil([&] { return StatusLine(RawExchange(sim.EnginePort(), status)) == "HTTP/1.1 200 OK"; },
                          std::chrono::seconds(10)))
        << "a closed connection makes room";
}

TEST_F(SimLimits, SlowClientsHoldUpNoOneAndAreCutAtTheirDeadlines)
{
    constexpr int kEach = 2000; // of each kind on each port
    if (!SlowClients::RoomFor(4 * kEach))
        GTEST_SKIP() << "the file limit is too low for " << 4 * kEach << " connections";
    Start();
    const auto login = CounterApi::Login(session, sim.DemoUser(), sim.DemoPassword());
    session.Account = sim.DemoUser();
    session.Token = CounterApi::ReadToken(login.body);

    SlowClients slow;
    std::string error;
    for (int port : {sim.EnginePort(), sim.CounterPort()}) {
        ASSERT_TRUE(slow.Open(port, SlowClients::Kind::Header, kEach, error)) << error;
        ASSERT_TRUE(slow.Open(port, SlowClients::Kind::Body, kEach, error)) << error;
    }
    slow.Trickle(std::chrono::milliseconds(1000));

    // A terminal beside them sees the engine online and trades, within its
    // own time limits (600 ms for the status poll).
    for (int i = 0; i < 5; ++i) {
        const EngineApi::EngineReply status = EngineApi::RequestStatus(session);
        EXPECT_EQ(status.kind, EngineApi::EngineReply::Answered) << status.error;
        const auto order = CounterApi::PlaceOrder(session, {"sh600000", false, true, 0, 100});
        EXPECT_EQ(order.kind, CounterApi::CounterReply::Accepted) << order.message;
    }
    EXPECT_EQ(slow.Closed(SlowClients::Kind::Header), 0u);

    // A byte a second buys a slow client nothing: the head is cut 10 s after
    // its first byte, the body 30 s after.
    EXPECT_TRUE(WaitUntil([&] { return slow.Closed(SlowClients::Kind::Header) == 2u * kEach; },
                          std::chrono::seconds(25)));
    EXPECT_EQ(slow.Closed(SlowClients::Kind::Body), 0u);
    EXPECT_TRUE(WaitUntil([&] { return slow.Closed(SlowClients::Kind::Body) == 2u * kEach; },
                          std::chrono::seconds(40)));
    EXPECT_EQ(EngineApi::RequestStatus(session).kind, EngineApi::EngineReply::Answered);
}

TEST_F(SimLimits, BothListenersKeepADeepBacklog)
{
    Start();
    // The kernel caps every backlog at somaxconn.
    int cap = 4096;
    std::ifstream("/proc/sys/net/core/somaxconn") >> cap;
    for (int port : {sim.EnginePort(), sim.CounterPort()}) {
        SCOPED_TRACE(port);
        // For a listening socket, ss shows the backlog as its send queue.
        const std::string command = "ss -Hltn 'sport = :" + std::to_string(port) + "'";
        FILE* ss = popen(command.c_str(), "r");
        ASSERT_NE(ss, nullptr);
        char state[32] = {};
        long received = -1, backlog = -1;
        const int read = std::fscanf(ss, "%31s %ld %ld", state, &received, &backlog);
        pclose(ss);
        ASSERT_EQ(read, 3);
        EXPECT_STREQ(state, "LISTEN");
        EXPECT_EQ(backlog, std::min(1024, cap));
    }
}

} // namespace
