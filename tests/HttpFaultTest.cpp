// Every way a peer can fail the HTTP client, one peer per row: the exact
// error text, the body handed back, whether the request went out whole,
// and a call that ends within its time limit (plus whatever the peer itself
// spends on purpose inside it) and a margin. The blocking client and the
// network worker must end each row alike.
#include "net/HttpClient.h"
#include "net/NetWorker.h"

#include "support/CertAuthority.h"
#include "support/ClosedPort.h"
#include "support/ExpiredCert.h"
#include "support/LoopbackHttpServer.h"
#include "support/OpensslTool.h"
#include "support/RawPeer.h"
#include "support/ScopedEnv.h"
#include "support/SelfSignedCert.h"
#include "support/TempDir.h"
#include "support/WorkerResults.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kTimeoutMs = 1000;
// Room for a busy machine and the sanitizers.
constexpr long kMarginMs = 2000;
constexpr size_t kBigBody = 10 << 20;

// A running peer and the URL the client asks it for; `raw` is the peer
// when it is a RawPeer, which counts the requests it read.
struct Peer {
    std::shared_ptr<void> alive;
    std::string url;
    std::shared_ptr<RawPeer> raw;
    // The PEM file the client trusts for this peer; the built-in store when empty.
    std::string caBundle = {};
};

Peer Raw(std::vector<RawPeer::Step> script, const std::string& path = "/api/quote?codes=sh600000")
{
    auto peer = std::make_shared<RawPeer>(std::move(script));
    return {peer, peer->Url(path), peer};
}

Peer Refusing()
{
    auto port = std::make_shared<ClosedPort>();
    return {port, "http://127.0.0.1:" + std::to_string(port->Port()) + "/api/status", nullptr};
}

// A peer that reads the request and sends it on to a port that refuses.
Peer RedirectToRefusing()
{
    struct Both {
        ClosedPort closed;
        std::unique_ptr<RawPeer> peer;
    };
    auto both = std::make_shared<Both>();
    both->peer = std::make_unique<RawPeer>(RawPeer::Answer(
        "HTTP/1.1 307 Temporary Redirect\r\nLocation: http://127.0.0.1:" + std::to_string(both->closed.Port())
        + "/api/order.php\r\nContent-Length: 0\r\n\r\n"));
    return {both, both->peer->Url("/api/order.php"), std::shared_ptr<RawPeer>(both, both->peer.get())};
}

// An https server with the certificate and key given that would answer
// "{}" to a client that accepts it; the client trusts `trust` (a PEM
// file named in CURL_CA_BUNDLE) when it is given.
Peer Https(const std::string& cert, const std::string& key, std::string trust = {})
{
    auto server = std::make_shared<LoopbackHttpServer>(cert, key);
    server->Routes().Get("/api/status", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("{}", "application/json");
    });
    server->Start();
    return {server, server->Url("/api/status"), nullptr, std::move(trust)};
}

template <typename Cert>
Peer Https(const TempDir& dir, bool trusted)
{
    Cert cert(dir.Path());
    return Https(cert.CertPath(), cert.KeyPath(), trusted ? cert.CertPath() : std::string());
}

// A server whose certificate a private authority issued for `subjectAltName`,
// to a client that trusts the authority.
Peer HttpsUnderPrivateCa(const TempDir& dir, const std::string& subjectAltName)
{
    CertAuthority authority(dir.Path());
    CertAuthority::Issued issued = authority.Issue("server", subjectAltName);
    return Https(issued.cert, issued.key, authority.CertPath());
}

// The trust store a row names, and no other: the machine's environment may
// name one of its own.
struct TrustOnly {
    explicit TrustOnly(const std::string& bundle)
        : bundle("CURL_CA_BUNDLE", bundle.empty() ? std::nullopt : std::optional<std::string>(bundle))
    {
    }
    ScopedEnv bundle;
    ScopedEnv file{"SSL_CERT_FILE", std::nullopt};
    ScopedEnv dir{"SSL_CERT_DIR", std::nullopt};
};

std::string Head(const std::string& statusLine, const std::string& headers)
{
    return "HTTP/1.1 " + statusLine + "\r\n" + headers + "\r\n";
}

std::string Lines(const std::string& line, int count)
{
    std::string out;
    for (int i = 0; i < count; ++i)
        out += line;
    return out;
}

struct Case {
    const char* name;
    std::function<Peer(const TempDir&)> start;
    bool ok;
    std::string error;
    std::string body;
    // The whole request went out, so the peer may have acted on it.
    bool sent;
    // What the peer spends on purpose before the outcome is settled.
    long peerMs = 0;
    // Requests a raw peer reads: nothing is retried, redirects aside. None
    // where the deadline cuts a chain of redirects wherever it falls.
    std::optional<size_t> requests = 1;
    int timeoutMs = kTimeoutMs;
    // A POST of this body; a GET when empty.
    std::string post = {};
    std::size_t maxBody = kReplyLimit;
    // The process's peak memory over the row stays below this; 0 where
    // it is not measured.
    long peakMiB = 0;
};

std::vector<Case> Cases()
{
    const std::string body = R"({"ok":true,"msg":"查询成功"})";
    const std::string big(kBigBody, 'x');
    const std::string loop = Head("302 Found", "Location: /loop\r\nContent-Length: 5\r\n") + "moved";
    // A quote reply of 167 bytes, as the watchlist gets it.
    const std::string quote = R"({"items":[{"code":"sh600000","last":10.52,"pre_close":10.4,"open":10.41,)"
                              R"("high":10.6,"low":10.38,"change":0.12,"change_pct":1.15,"volume":8,)"
                              R"("bid1":10.51,"ask1":10.53}]})";
    const std::string badGateway = "<html>502 Bad Gateway</html>";
    const std::string atLimit(kReplyLimit, 'y');
    // 16 KiB chunks, one after another for ever.
    const std::string endlessChunk = "4000\r\n" + std::string(0x4000, 'z') + "\r\n";
    return {
        {"refused", [](const TempDir&) { return Refusing(); }, false, "send/recv failed", "", false},
        {"reset before the headers", [](const TempDir&) { return Raw({RawPeer::Read(), RawPeer::Reset()}); },
         false, "send/recv failed", "", true},
        {"reset in the body",
         [](const TempDir&) {
             return Raw({RawPeer::Read(), RawPeer::Send(Head("200 OK", "Content-Length: 50\r\n") + "{\"ok\":"),
                         RawPeer::Pause(50), RawPeer::Reset()});
         },
         false, "send/recv failed", "", true},
        // Each line comes well within the time-out, but the blank line
        // that ends the headers never does.
        {"headers that never end",
         [](const TempDir&) {
             return Raw({RawPeer::Read(), RawPeer::Send("HTTP/1.1 200 OK\r\n"),
                         RawPeer::Trickle(Lines("X-Pad: 1\r\n", 30), 25)});
         },
         false, "send/recv failed", "", true},
        {"connection closed inside the headers",
         [](const TempDir&) { return Raw(RawPeer::Answer("HTTP/1.1 200 OK\r\nServer: x\r\n")); }, false,
         "send/recv failed", "", true},
        {"stall after the headers",
         [](const TempDir&) {
             return Raw({RawPeer::Read(), RawPeer::Send(Head("200 OK", "Content-Length: 28\r\n")), RawPeer::Hold()});
         },
         false, "send/recv failed", "", true},
        // 26 bytes at 40 ms: slow, but the whole body is in well before
        // the time limit.
        {"body trickled a byte at a time",
         [](const TempDir&) {
             return Raw({RawPeer::Read(), RawPeer::Send(Head("200 OK", "Content-Length: 26\r\n")),
                         RawPeer::Trickle("abcdefghijklmnopqrstuvwxyz", 40)});
         },
         true, "", "abcdefghijklmnopqrstuvwxyz", true, 1040, 1, 4000},
        // A byte every 300 ms, never a long pause: the 600 ms status poll
        // and the 2000 ms quote refresh still end at their limits.
        {"body trickled past a short limit",
         [](const TempDir&) {
             return Raw({RawPeer::Read(), RawPeer::Send(Head("200 OK", "Content-Length: 40\r\n")),
                         RawPeer::Trickle(std::string(40, 'x'), 300)});
         },
         false, "send/recv failed", "", true, 0, 1, 600},
        {"quote reply trickled past a long limit",
         [quote](const TempDir&) {
             return Raw({RawPeer::Read(),
                         RawPeer::Send(Head("200 OK", "Content-Length: " + std::to_string(quote.size()) + "\r\n")),
                         RawPeer::Trickle(quote, 300)});
         },
         false, "send/recv failed", "", true, 0, 1, 2000},
        // Each hop answers well within the limit; together they do not.
        {"redirect hops that together outlast the limit",
         [loop](const TempDir&) { return Raw({RawPeer::Read(), RawPeer::Pause(400), RawPeer::Send(loop)}, "/loop"); },
         false, "send/recv failed", "", true, 0, std::nullopt},
        {"body cut short",
         [](const TempDir&) {
             return Raw(RawPeer::Answer(Head("200 OK", "Content-Length: 100\r\n") + R"({"ok":true,"msg":)"));
         },
         false, "send/recv failed", "", true},
        // The whole reply came, but its length promises more and the peer
        // keeps the connection open.
        {"Content-Length past the end of the body",
         [body](const TempDir&) {
             return Raw({RawPeer::Read(), RawPeer::Send(Head("200 OK", "Content-Length: 64\r\n") + body),
                         RawPeer::Hold()});
         },
         false, "send/recv failed", "", true},
        {"chunked body without its last chunk",
         [](const TempDir&) {
             return Raw(RawPeer::Answer(Head("200 OK", "Transfer-Encoding: chunked\r\n") + "5\r\n{\"ok\"\r\n"));
         },
         false, "send/recv failed", "", true},
        {"chunked body that stops before its last chunk",
         [](const TempDir&) {
             return Raw({RawPeer::Read(), RawPeer::Send(Head("200 OK", "Transfer-Encoding: chunked\r\n") + "5\r\n{\"ok\"\r\n"),
                         RawPeer::Hold()});
         },
         false, "send/recv failed", "", true},
        {"garbage instead of HTTP",
         [](const TempDir&) { return Raw(RawPeer::Answer("SSH-2.0-OpenSSH_9.2\r\n\x01\x02\xff\r\n\r\n")); }, false,
         "send/recv failed", "", true},
        // A proxy in front of a counter that did not answer it in time.
        {"bad gateway after the request was read",
         [badGateway](const TempDir&) {
             return Raw(RawPeer::Answer(
                 Head("502 Bad Gateway", "Content-Length: " + std::to_string(badGateway.size()) + "\r\n") + badGateway));
         },
         false, "http 502", badGateway, true},
        // The peer plays the same answer on every connection: the eleventh
        // 302 is not followed and is the result.
        {"redirect loop", [loop](const TempDir&) { return Raw(RawPeer::Answer(loop), "/loop"); }, false, "http 302",
         "moved", true, 0, 11},
        {"redirect to an unparsable URL",
         [](const TempDir&) {
             return Raw(RawPeer::Answer(Head("302 Found", "Location: http://[::1/x\r\nContent-Length: 5\r\n") + "moved"));
         },
         false, "http 302", "moved", true},
        // The first server had the whole request before it pointed on.
        {"redirect to a refused port", [](const TempDir&) { return RedirectToRefusing(); }, false,
         "send/recv failed", "", true, 0, 1, kTimeoutMs, "action=place&qty=100"},
        // More than the socket buffers hold, to a peer that reads nothing.
        {"POST body the peer never takes", [](const TempDir&) { return Raw({RawPeer::Pause(60000)}); }, false,
         "send/recv failed", "", false, 0, 0, kTimeoutMs, std::string(kBigBody * 4, 'q')},
        {"10 MiB body",
         [big](const TempDir&) {
             return Raw(RawPeer::Answer(Head("200 OK", "Content-Length: " + std::to_string(big.size()) + "\r\n") + big));
         },
         true, "", big, true, 0, 1, kTimeoutMs, {}, kListReplyLimit},
        {"body at the size limit",
         [atLimit](const TempDir&) {
             return Raw(RawPeer::Answer(Head("200 OK", "Content-Length: " + std::to_string(atLimit.size()) + "\r\n")
                                        + atLimit));
         },
         true, "", atLimit, true},
        {"body a byte past the size limit",
         [atLimit](const TempDir&) {
             return Raw(RawPeer::Answer(
                 Head("200 OK", "Content-Length: " + std::to_string(atLimit.size() + 1) + "\r\n") + atLimit + "y"));
         },
         false, "reply too large", "", true},
        // A peer that never stops sending: the list limit ends the request
        // long before the deadline, and memory stays bounded.
        {"endless chunked body",
         [endlessChunk](const TempDir&) {
             return Raw({RawPeer::Read(), RawPeer::Send(Head("200 OK", "Transfer-Encoding: chunked\r\n")),
                         RawPeer::Repeat(endlessChunk)});
         },
         false, "reply too large", "", true, 0, 1, 30000, {}, kListReplyLimit, 200},
        {"endless body until the connection closes",
         [](const TempDir&) {
             return Raw({RawPeer::Read(), RawPeer::Send(Head("200 OK", "Connection: close\r\n")),
                         RawPeer::Repeat(std::string(0x10000, 'z'))});
         },
         false, "reply too large", "", true, 0, 1, 30000, {}, kListReplyLimit, 200},
        // A certificate failure names curl's reason, so that it reads
        // differently from a server that is down.
        {"https with an expired certificate",
         [](const TempDir& dir) { return Https<ExpiredCert>(dir, false); }, false,
         "certificate check failed: SSL certificate problem: self-signed certificate", "", false},
        {"https with an expired certificate, trusted",
         [](const TempDir& dir) { return Https<ExpiredCert>(dir, true); }, false,
         "certificate check failed: SSL certificate problem: certificate has expired", "", false},
        {"https with a self-signed certificate",
         [](const TempDir& dir) { return Https<SelfSignedCert>(dir, false); }, false,
         "certificate check failed: SSL certificate problem: self-signed certificate", "", false},
        {"https with a certificate for another host, from a trusted authority",
         [](const TempDir& dir) { return HttpsUnderPrivateCa(dir, "DNS:other.invalid"); }, false,
         "certificate check failed: SSL: no alternative certificate subject name matches target host name "
         "'127.0.0.1'",
         "", false},
        {"https with a certificate from a private authority the environment trusts",
         [](const TempDir& dir) { return HttpsUnderPrivateCa(dir, "IP:127.0.0.1"); }, true, "", "{}", true},
    };
}

// What one row expects of a result that took `elapsedMs`.
void ExpectOutcome(const Case& c, const Peer& peer, const NetResult& r, long elapsedMs)
{
    EXPECT_EQ(r.ok, c.ok);
    EXPECT_EQ(r.error, c.error);
    EXPECT_EQ(r.body.size(), c.body.size());
    EXPECT_TRUE(r.body == c.body) << r.body.substr(0, 200);
    EXPECT_EQ(r.requestSent, c.sent);
    EXPECT_LT(elapsedMs, c.peerMs + c.timeoutMs + kMarginMs);
    if (peer.raw && c.requests) {
        EXPECT_EQ(peer.raw->Requests().size(), *c.requests);
    }
}

// The sanitizers keep freed memory aside and shadow every byte, so the
// process's peak says nothing about the client there.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kPeakMeasured = false;
#else
constexpr bool kPeakMeasured = true;
#endif

// Starts the process's peak resident size afresh from what it holds now.
void ResetPeakMemory()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

long PeakMemoryMiB()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmHWM:"))
            return std::stol(line.substr(6)) / 1024;
    }
    return -1;
}

// Runs one row's request with `send`, and checks the row's peak memory:
// the most the process held during the row beyond what it held before
// (the rows' own fixtures are large).
template <typename Send>
void RunRow(const Case& c, Send send)
{
    if (!c.peakMiB || !kPeakMeasured) {
        send();
        return;
    }
    ResetPeakMemory();
    const long before = PeakMemoryMiB();
    ASSERT_GT(before, 0);
    send();
    EXPECT_LT(PeakMemoryMiB() - before, c.peakMiB);
}

long MsBetween(Clock::time_point start, Clock::time_point end)
{
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(end - start).count());
}

} // namespace

TEST(HttpFault, EachBrokenPeerEndsWithItsErrorWithinTheTimeLimit)
{
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        Peer peer = c.start(dir);
        TrustOnly trust(peer.caBundle);
        RunRow(c, [&] {
            const auto started = Clock::now();
            NetResult r = HttpFetch({peer.url, !c.post.empty(), c.post, c.timeoutMs, c.maxBody});
            ExpectOutcome(c, peer, r, MsBetween(started, Clock::now()));
        });
    }
}

// Every row again, one after another on one worker: each ends as it does
// on the blocking client. (Rows at once would race the 10 MiB body against
// its time limit on a loaded machine; many requests in flight together are
// NetWorkerTest's part.)
TEST(HttpFault, EachBrokenPeerEndsAlikeOnTheNetworkWorker)
{
    NetWorker worker;
    int id = 0;
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        Peer peer = c.start(dir);
        TrustOnly trust(peer.caBundle);
        RunRow(c, [&] {
            WorkerResults results;
            const auto started = Clock::now();
            ASSERT_TRUE(worker.Submit({peer.url, !c.post.empty(), c.post, c.timeoutMs, c.maxBody}, results.For(id)));
            ASSERT_TRUE(results.WaitFor(1));
            const auto arrival = results.Get(id++);
            ExpectOutcome(c, peer, arrival->result, MsBetween(started, arrival->at));
        });
    }
}

// The https rows fail on the certificate alone: the servers do serve TLS,
// and the expired one is refused for its dates even by a client that
// trusts it.
TEST(HttpFault, CertificateFixturesFailForTheirOwnReason)
{
    TempDir dir;
    ExpiredCert expired(dir.Path());
    LoopbackHttpServer server(expired.CertPath(), expired.KeyPath());
    server.Routes().Get("/", [](const httplib::Request&, httplib::Response& res) { res.set_content("{}", "text/plain"); });
    server.Start();

    httplib::SSLClient unchecked("127.0.0.1", server.Port());
    unchecked.enable_server_certificate_verification(false);
    auto served = unchecked.Get("/");
    ASSERT_TRUE(served);
    EXPECT_EQ(served->status, 200);

    httplib::SSLClient trusting("127.0.0.1", server.Port());
    trusting.set_ca_cert_path(expired.CertPath().c_str());
    EXPECT_FALSE(trusting.Get("/"));
    EXPECT_EQ(trusting.get_openssl_verify_result(), X509_V_ERR_CERT_HAS_EXPIRED);
}

// The environment's trust store, read as curl's command-line tool reads
// it: CURL_CA_BUNDLE alone when set, else SSL_CERT_FILE and SSL_CERT_DIR.
TEST(HttpFault, TrustStoreNamedByTheEnvironment)
{
    TempDir dir;
    std::filesystem::create_directories(dir.File("company"));
    std::filesystem::create_directories(dir.File("stranger"));
    std::filesystem::create_directories(dir.File("hashed"));
    CertAuthority company(dir.File("company"));
    CertAuthority stranger(dir.File("stranger"));
    std::filesystem::copy_file(company.CertPath(), dir.File("hashed/company.pem"));
    RunOpenssl({"rehash", dir.File("hashed")});
    CertAuthority::Issued issued = company.Issue("server", "IP:127.0.0.1");
    LoopbackHttpServer server(issued.cert, issued.key);
    server.Routes().Get("/api/status", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("{}", "application/json");
    });
    server.Start();

    struct Case {
        const char* name;
        std::vector<std::pair<const char*, std::string>> env;
        bool ok;
        std::string error;
    } cases[] = {
        {"the built-in store alone", {}, false, "certificate check failed: SSL certificate problem: unable to get local issuer certificate"},
        {"SSL_CERT_FILE", {{"SSL_CERT_FILE", company.CertPath()}}, true, ""},
        {"SSL_CERT_DIR", {{"SSL_CERT_DIR", dir.File("hashed")}}, true, ""},
        {"CURL_CA_BUNDLE before SSL_CERT_FILE",
         {{"CURL_CA_BUNDLE", stranger.CertPath()}, {"SSL_CERT_FILE", company.CertPath()}}, false,
         "certificate check failed: SSL certificate problem: unable to get local issuer certificate"},
        {"CURL_CA_BUNDLE before SSL_CERT_DIR",
         {{"CURL_CA_BUNDLE", stranger.CertPath()}, {"SSL_CERT_DIR", dir.File("hashed")}}, false,
         "certificate check failed: SSL certificate problem: unable to get local issuer certificate"},
        {"a bundle that is not there", {{"CURL_CA_BUNDLE", dir.File("missing.pem")}}, false,
         "certificate check failed: error setting certificate file: " + dir.File("missing.pem")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TrustOnly builtIn({});
        std::vector<std::unique_ptr<ScopedEnv>> env;
        for (const auto& [name, value] : c.env)
            env.push_back(std::make_unique<ScopedEnv>(name, value));
        NetResult r = HttpFetch({server.Url("/api/status"), false, {}, kTimeoutMs});
        EXPECT_EQ(r.ok, c.ok);
        EXPECT_EQ(r.error, c.error);
        EXPECT_EQ(r.body, c.ok ? "{}" : "");
    }
}
