#include "net/HttpClient.h"
#include "net/HttpExchange.h"
#include "net/UrlEncode.h"

#include "support/ClosedPort.h"
#include "support/LoopbackHttpServer.h"
#include "support/NoNetwork.h"
#include "support/RawPeer.h"
#include "support/SelfSignedCert.h"
#include "support/TempDir.h"
#include "support/WireRequests.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

std::string Response(const std::string& statusLine, const std::string& body,
                     const std::string& extraHeaders = "")
{
    return "HTTP/1.1 " + statusLine + "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n"
           + extraHeaders + "Connection: close\r\n\r\n" + body;
}

struct Result {
    bool ok;
    std::string body;
    std::string error;
};

Result Get(const std::string& url, int timeoutMs = 3000)
{
    Result r{true, "stale body", "stale error"};
    r.ok = HttpGet(url, timeoutMs, r.body, r.error);
    return r;
}

long ElapsedMs(Clock::time_point since)
{
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count());
}

} // namespace

TEST(HttpClient, StatusCodesDecideSuccessAndKeepTheBody)
{
    struct Case {
        int status;
        bool ok;
        const char* error;
    } cases[] = {
        {200, true, ""}, {204, true, ""}, {299, true, ""},
        {300, false, "http 300"}, {404, false, "http 404"}, {500, false, "http 500"},
    };
    LoopbackHttpServer server;
    server.Routes().Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
        res.status = std::stoi(req.matches[1]);
        if (res.status == 404)
            res.set_content("<html><body>没有</body></html>", "text/html");
        else if (res.status != 204)
            res.set_content(R"({"ok":false,"msg":"boom"})", "application/json");
    });
    server.Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        Result r = Get(server.Url("/status/" + std::to_string(c.status)));
        EXPECT_EQ(r.ok, c.ok);
        EXPECT_EQ(r.error, c.error);
        if (c.status == 404)
            EXPECT_EQ(r.body, "<html><body>没有</body></html>");
        else if (c.status == 204)
            EXPECT_EQ(r.body, "");
        else
            EXPECT_EQ(r.body, R"({"ok":false,"msg":"boom"})");
    }
}

TEST(HttpClient, InterimStatusWithoutFinalAnswerFails)
{
    RawPeer peer(RawPeer::Answer("HTTP/1.1 199 Odd\r\nContent-Length: 0\r\n\r\n"));
    Result r = Get(peer.Url());
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "send/recv failed");
}

TEST(HttpClient, UrlsThatDoNotParse)
{
    struct Case {
        std::string url;
        const char* error;
    } cases[] = {
        {"", "empty url"},
        {"127.0.0.1:9730/api/status", "bad url"},
        {"ftp://127.0.0.1/file", "bad url"},
        {"file:///etc/passwd", "bad url"},
        {"http://", "bad url"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        Result r = Get(c.url);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.error, c.error);
        EXPECT_EQ(r.body, "");
        bool sent = true;
        std::string body, error;
        EXPECT_FALSE(HttpRequest(c.url, true, "a=1", 3000, body, error, &sent));
        EXPECT_FALSE(sent);
    }
}

// The check of a URL is remembered for the URL asked for again (the
// watchlist's every second); a URL that differs from it by its last byte,
// or by its scheme, is checked as it is.
TEST(HttpClient, EachUrlIsCheckedAsItIs)
{
    LoopbackHttpServer server;
    server.Routes().Get("/api/quote", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("quotes", "text/plain");
    });
    server.Start();
    const std::string good = server.Url("/api/quote?codes=" + std::string(2000, '6'));
    const std::string otherScheme = "ftp" + good.substr(good.find("://"));
    const std::string endingInNul = good + std::string(1, '\0');
    for (const std::string* bad : {&otherScheme, &endingInNul}) {
        for (int round = 0; round < 2; ++round) {
            Result r = Get(good);
            EXPECT_TRUE(r.ok) << r.error;
            EXPECT_EQ(r.body, "quotes");
            r = Get(*bad);
            EXPECT_FALSE(r.ok);
            EXPECT_EQ(r.error, "bad url");
        }
    }
}

// A host name of `length` characters under .invalid, in labels DNS accepts.
std::string HostOfLength(size_t length)
{
    std::string tail = ".invalid";
    std::string host(length - tail.size(), 'a');
    for (size_t i = 63; i < host.size(); i += 64)
        host[i] = '.';
    return host + tail;
}

// The error of a POST whose host must fail to resolve, made where no name
// server can be reached, and " (sent)" after it should the request claim to
// have gone out; none when the test cannot make such a place.
std::optional<std::string> ErrorWithoutNetwork(const std::string& url)
{
    return RunWithoutNetwork([&] {
        std::string body, error;
        bool sent = true;
        HttpRequest(url, true, "a=1", 2000, body, error, &sent);
        return sent ? error + " (sent)" : error;
    });
}

TEST(HttpClient, HostKeepsItsLimitPathsAndQueriesHaveNone)
{
    EXPECT_EQ(Get("http://" + HostOfLength(256) + "/").error, "bad url");
    // One character less parses, and fails only to resolve.
    const auto unresolved = ErrorWithoutNetwork("http://" + HostOfLength(255) + "/");
    if (unresolved) {
        EXPECT_EQ(*unresolved, "send/recv failed");
    }

    RawPeer peer(RawPeer::Answer(Response("200 OK", "{}")));
    std::string codes;
    for (int i = 0; i < 1000; ++i)
        codes += "sh600000%2C";
    std::string target = "/api/quote?codes=" + codes;
    Result r = Get(peer.Url(target));
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(peer.Requests().size(), 1u);
    EXPECT_EQ(peer.Requests()[0].rfind("GET " + target + " HTTP/1.1\r\n", 0), 0u);
}

TEST(HttpClient, ExactBytesOfGetAndPost)
{
    RawPeer peer(RawPeer::Answer(Response("200 OK", "{}")));
    std::string body, error;

    ASSERT_TRUE(HttpGet(peer.Url("/api/quote?codes=sh600000%2Csz300905"), 3000, body, error)) << error;
    ASSERT_TRUE(HttpPost(peer.Url("/api/login.php"), "action=login&user=a%26b&pass=x", 3000, body, error)) << error;

    auto requests = peer.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0], WireGet(peer.Port(), "/api/quote?codes=sh600000%2Csz300905"));
    EXPECT_EQ(requests[1], WirePost(peer.Port(), "/api/login.php", "action=login&user=a%26b&pass=x"));
}

TEST(HttpClient, UserAndPasswordInTheUrlAddNoHeader)
{
    RawPeer peer(RawPeer::Answer(Response("200 OK", "{}")));
    std::string body, error;
    ASSERT_TRUE(HttpGet("http://alice:secret@127.0.0.1:" + std::to_string(peer.Port()) + "/api/status", 3000,
                        body, error))
        << error;
    ASSERT_EQ(peer.Requests().size(), 1u);
    EXPECT_EQ(peer.Requests()[0], "GET /api/status HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(peer.Port())
                                      + "\r\nUser-Agent: KestrinVelmora/1.0\r\n\r\n");
}

TEST(HttpClient, OutputsAreEmptiedWhenACallStarts)
{
    ClosedPort port;
    std::string body = "old", error = "old";
    EXPECT_FALSE(HttpGet("http://127.0.0.1:" + std::to_string(port.Port()) + "/", 2000, body, error));
    EXPECT_EQ(body, "");
    EXPECT_EQ(error, "send/recv failed");
    body = "old";
    error = "old";
    EXPECT_FALSE(HttpGet("", 2000, body, error));
    EXPECT_EQ(body, "");
}

TEST(HttpClient, UnreachableServersAreSendRecvFailed)
{
    ClosedPort port;
    EXPECT_EQ(Get("http://127.0.0.1:" + std::to_string(port.Port()) + "/").error, "send/recv failed");
    const auto unresolved = ErrorWithoutNetwork("http://no-such-host.invalid/api/status");
    if (!unresolved)
        GTEST_SKIP() << "no network namespace to fail a name lookup in";
    EXPECT_EQ(*unresolved, "send/recv failed");
}

TEST(HttpClient, ServerThatNeverAnswersEndsAtTheTimeOut)
{
    RawPeer peer({RawPeer::Read(), RawPeer::Hold()});
    auto start = Clock::now();
    Result r = Get(peer.Url("/api/status"), 600);
    long elapsed = ElapsedMs(start);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "send/recv failed");
    EXPECT_EQ(r.body, "");
    EXPECT_GE(elapsed, 550);
    EXPECT_LT(elapsed, 600 + 400);
}

TEST(HttpClient, BodyThatStallsEndsAtTheTimeOut)
{
    RawPeer peer({RawPeer::Read(), RawPeer::Send("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc"),
                  RawPeer::Hold()});
    auto start = Clock::now();
    Result r = Get(peer.Url(), 500);
    EXPECT_EQ(r.error, "send/recv failed");
    EXPECT_LT(ElapsedMs(start), 500 + 400);
}

TEST(HttpClient, HeaderLinesTrickledPastTheTimeOutFail)
{
    // Each header line comes well within the time-out; the headers as a
    // whole would take three times as long.
    std::string lines;
    for (int i = 0; i < 6; ++i)
        lines += "X-Pad: 1\r\n";
    RawPeer peer({RawPeer::Read(), RawPeer::Send("HTTP/1.1 200 OK\r\n"), RawPeer::Trickle(lines, 25),
                  RawPeer::Send("Content-Length: 2\r\n\r\n{}")});
    auto start = Clock::now();
    Result r = Get(peer.Url(), 500);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "send/recv failed");
    EXPECT_EQ(r.body, "");
    EXPECT_LT(ElapsedMs(start), 500 + 400);
}

TEST(HttpClient, BrokenAnswersAreSendRecvFailed)
{
    struct Case {
        const char* name;
        std::vector<RawPeer::Step> script;
    } cases[] = {
        {"cut before Content-Length", RawPeer::Answer("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n{\"ok\":true")},
        {"chunked without last chunk",
         RawPeer::Answer("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\n{\"ok\"\r\n")},
        {"garbage", RawPeer::Answer("this is not http\r\n\r\n")},
        {"closed without answer", {RawPeer::Read()}},
        {"reset", {RawPeer::Read(), RawPeer::Reset()}},
        {"reset mid-body", {RawPeer::Read(), RawPeer::Send("HTTP/1.1 200 OK\r\nContent-Length: 50\r\n\r\nabc"),
                            RawPeer::Pause(50), RawPeer::Reset()}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        RawPeer peer(std::move(c.script));
        Result r = Get(peer.Url(), 2000);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.error, "send/recv failed");
        EXPECT_EQ(r.body, "");
    }
}

TEST(HttpClient, BodyUntilCloseWithoutLengthIsWhole)
{
    RawPeer peer(RawPeer::Answer("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n{\"ok\":true}"));
    Result r = Get(peer.Url());
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.body, "{\"ok\":true}");
}

TEST(HttpClient, RedirectsAreFollowedUpToTen)
{
    LoopbackHttpServer server;
    server.Routes().Get(R"(/hop/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
        int n = std::stoi(req.matches[1]);
        if (n == 0)
            res.set_content("arrived", "text/plain");
        else
            res.set_redirect("/hop/" + std::to_string(n - 1), 302);
    });
    server.Routes().Post("/form", [](const httplib::Request&, httplib::Response& res) {
        res.set_redirect("/landing", 303);
    });
    server.Routes().Get("/landing", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content(req.method, "text/plain");
    });
    server.Routes().Post("/keep", [](const httplib::Request&, httplib::Response& res) {
        res.set_redirect("/echo", 307);
    });
    server.Routes().Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content(req.body, "text/plain");
    });
    server.Start();

    Result ten = Get(server.Url("/hop/10"));
    EXPECT_TRUE(ten.ok) << ten.error;
    EXPECT_EQ(ten.body, "arrived");

    Result eleven = Get(server.Url("/hop/11"));
    EXPECT_FALSE(eleven.ok);
    EXPECT_EQ(eleven.error, "http 302");

    std::string body, error;
    EXPECT_TRUE(HttpPost(server.Url("/form"), "a=1", 3000, body, error)) << error;
    EXPECT_EQ(body, "GET");
    EXPECT_TRUE(HttpPost(server.Url("/keep"), "a=1", 3000, body, error)) << error;
    EXPECT_EQ(body, "a=1");
}

TEST(HttpClient, RedirectDecision)
{
    struct Case {
        const char* from;
        const char* to;
        bool followed;
    } cases[] = {
        {"http://a.example/x", "http://b.example/y", true},
        {"http://a.example/x", "https://b.example/y", true},
        {"https://a.example/x", "https://b.example/y", true},
        {"https://a.example/x", "http://a.example/x", false},
        {"HTTPS://a.example/x", "HTTP://a.example/x", false},
        {"http://a.example/x", "ftp://a.example/x", false},
        {"http://a.example/x", "file:///etc/passwd", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
        EXPECT_EQ(HttpRedirectAllowed(c.from, c.to), c.followed);
    }
}

TEST(HttpClient, RedirectToAnotherSchemeIsTheAnswer)
{
    RawPeer peer(RawPeer::Answer(Response("302 Found", "moved", "Location: ftp://127.0.0.1/x\r\n")));
    Result r = Get(peer.Url());
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "http 302");
    EXPECT_EQ(r.body, "moved");
}

TEST(HttpClient, SelfSignedCertificateIsRefused)
{
    TempDir dir;
    SelfSignedCert cert(dir.Path());
    LoopbackHttpServer server(cert.CertPath(), cert.KeyPath());
    server.Routes().Get("/api/status", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("{}", "application/json");
    });
    server.Start();
    // The server does serve TLS: a client that skips the check gets through.
    httplib::SSLClient unchecked("127.0.0.1", server.Port());
    unchecked.enable_server_certificate_verification(false);
    auto served = unchecked.Get("/api/status");
    ASSERT_TRUE(served && served->status == 200);

    Result r = Get(server.Url("/api/status"));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "certificate check failed: SSL certificate problem: self-signed certificate");
    EXPECT_EQ(r.body, "");
}

TEST(HttpClient, ProxyFromEnvironmentExceptForLoopback)
{
    RawPeer proxy(RawPeer::Answer(Response("200 OK", "via proxy")));
    RawPeer direct(RawPeer::Answer(Response("200 OK", "direct")));
    setenv("http_proxy", proxy.Url("").c_str(), 1);
    setenv("no_proxy", "", 1);

    Result far = Get("http://quotes.example.invalid/api/status");
    EXPECT_TRUE(far.ok) << far.error;
    EXPECT_EQ(far.body, "via proxy");
    ASSERT_EQ(proxy.Requests().size(), 1u);
    EXPECT_EQ(proxy.Requests()[0].rfind("GET http://quotes.example.invalid/api/status HTTP/1.1\r\n", 0), 0u);

    Result near = Get(direct.Url("/api/status"));
    EXPECT_TRUE(near.ok) << near.error;
    EXPECT_EQ(near.body, "direct");
    EXPECT_EQ(proxy.Requests().size(), 1u);
}

TEST(HttpClient, UrlEncodeTable)
{
    struct Case {
        std::string in;
        std::string out;
    } cases[] = {
        {"", ""},
        {"a b&c=1~", "a%20b%26c%3D1~"},
        {"\xC4\xE3", "%C4%E3"},
        {"浦发", "%E6%B5%A6%E5%8F%91"},
        {"AZaz09-._~", "AZaz09-._~"},
        {"+/?#%,", "%2B%2F%3F%23%25%2C"},
        {std::string("\0\x7F\xFF", 3), "%00%7F%FF"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UrlEncode(c.in), c.out) << c.in;
}

// Once a thread is named as one that must not wait on the network, a
// blocking request there stops the program; other threads go on as before.
TEST(HttpClientDeathTest, BlockingRequestOnTheForbiddenThreadAborts)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    RawPeer peer(RawPeer::Answer(Response("200 OK", "{}")));
    EXPECT_DEATH(
        {
            HttpForbidBlockingOn(std::this_thread::get_id());
            Get(peer.Url());
        },
        "HttpRequest called on the user-interface thread");

    HttpForbidBlockingOn(std::this_thread::get_id());
    Result elsewhere;
    std::thread([&] { elsewhere = Get(peer.Url()); }).join();
    HttpForbidBlockingOn(std::thread::id());
    EXPECT_TRUE(elsewhere.ok) << elsewhere.error;
    EXPECT_TRUE(Get(peer.Url()).ok);
}
