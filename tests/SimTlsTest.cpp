// velmora-sim beyond loopback: both listeners over TLS (1.2 and 1.3 only)
// with a certificate of the user's own, and a warning when it listens
// beyond this machine in clear.
#include "api/CounterApi.h"
#include "net/JsonReader.h"
#include "session/SessionRecord.h"
#include "support/CertAuthority.h"
#include "support/ScopedEnv.h"
#include "support/SelfSignedCert.h"
#include "support/SimProcess.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <curl/curl.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

namespace {

// Starts the simulator as a separate process and probes its two ports from outside, over TLS and
// in clear. Fetch makes whole HTTP requests and gathers the body through the callback below, while
// Handshakes stops after the TLS negotiation so that single protocol versions can be tried. The
// fixture supplies a temporary directory, a certificate in it and a simulator not yet started.
// Arguments must be added before Start, and ports are read after it. One test drives the program's
// own login code instead, through the shared session record.
size_t Collect(char* data, size_t size, size_t count, void* out)
{
    // libcurl may deliver one body in several pieces, so each is appended; the length is explicit
    // because the data has no terminating zero.
    static_cast<std::string*>(out)->append(data, size * count);
    // Returning any other count than the one received makes libcurl abort the transfer with a
    // write error.
    return size * count;
}

struct Answer {
    CURLcode code = CURLE_OK;
    // Stays 0 when no HTTP response arrives, for example after a failed handshake, so code has to
    // be checked first to tell why.
    long status = 0;
    std::string body;
};

// One request with libcurl, trusting `caFile` alone; a POST when `form` is given.
Answer Fetch(const std::string& url, const std::string& caFile, const char* form = nullptr)
{
    Answer answer;
    CURL* curl = curl_easy_init();
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_CAINFO, caFile.c_str());
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, 10000L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer.body);
    // libcurl keeps this pointer without copying the text, so the caller's string must live until
    // the transfer ends. Setting it also turns the request into a POST.
    if (form)
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, form);
    answer.code = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &answer.status);
    curl_easy_cleanup(curl);
    return answer;
}

// Whether a TLS handshake limited to the versions from `lowest` to
// `highest` succeeds. The client itself would take any version.
bool Handshakes(int port, int lowest, int highest)
{
    SSL_CTX* context = SSL_CTX_new(TLS_client_method());
    // OpenSSL's default security level can rule out TLS 1.0 and 1.1 on the client side. At level 0
    // a refusal of those versions comes from the server, which is what the test measures.
    SSL_CTX_set_security_level(context, 0);
    SSL_CTX_set_min_proto_version(context, lowest);
    SSL_CTX_set_max_proto_version(context, highest);
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Ten seconds for each receive, so a peer that accepts the connection but stays silent cannot
    // hang the test.
    timeval limit{10, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bool done = false;
    // A failed connection also gives false, just like a refused handshake. The cases that expect
    // true are what show the port is really listening.
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        SSL* ssl = SSL_new(context);
        SSL_set_fd(ssl, fd);
        // No verification is requested, and an OpenSSL client checks no certificate by default, so
        // the result depends on the negotiation and not on trust.
        done = SSL_connect(ssl) == 1;
        SSL_free(ssl);
    }
    // SSL_set_fd leaves ownership of the descriptor with the caller, so SSL_free has not closed
    // it.
    close(fd);
    SSL_CTX_free(context);
    return done;
}

constexpr char kWarning[] = "passwords and tokens cross the network in clear";

class SimTls : public ::testing::Test {
protected:
    // Must stay first: members are built in order of declaration, and the certificate needs the
    // directory's path. Destruction runs in reverse, so the directory outlives the simulator.
    TempDir dir;
    SelfSignedCert cert{dir.Path()};
    SimProcess sim{VELMORA_SIM_PATH};
};

TEST_F(SimTls, BothListenersServeTls12And13Only)
{
    sim.AddArgument("--tls-cert");
    sim.AddArgument(cert.CertPath());
    // The certificate was passed as two arguments and the key as one joined by an equals sign, so
    // both spellings are exercised.
    sim.AddArgument("--tls-key=" + cert.KeyPath());
    ASSERT_TRUE(sim.Start()) << sim.LastError();
    const std::string engine = "https://127.0.0.1:" + std::to_string(sim.EnginePort());
    const std::string counter = "https://127.0.0.1:" + std::to_string(sim.CounterPort());

    // The certificate is self-signed, so it serves as its own trust anchor here.
    const Answer status = Fetch(engine + "/api/status", cert.CertPath());
    ASSERT_EQ(status.code, CURLE_OK) << curl_easy_strerror(status.code);
    EXPECT_EQ(status.status, 200);
    EXPECT_NE(status.body.find("\"sub_count\":0"), std::string::npos) << status.body;
    const std::string form = "action=login&user=" + sim.DemoUser() + "&pass=" + sim.DemoPassword();
    const Answer login = Fetch(counter + "/api/login.php", cert.CertPath(), form.c_str());
    ASSERT_EQ(login.code, CURLE_OK) << curl_easy_strerror(login.code);
    bool ok = false;
    EXPECT_TRUE(JsonGetBool(login.body, "ok", ok));
    EXPECT_TRUE(ok) << login.body;

    // Nothing in clear on a TLS port.
    const Answer plain = Fetch("http://127.0.0.1:" + std::to_string(sim.EnginePort()) + "/api/status", "");
    EXPECT_NE(plain.status, 200);
    EXPECT_EQ(plain.body.find("sub_count"), std::string::npos);

    struct Case {
        const char* what;
        int lowest, highest;
        bool served;
    } cases[] = {
        {"TLS 1.0", TLS1_VERSION, TLS1_VERSION, false},
        {"TLS 1.1", TLS1_1_VERSION, TLS1_1_VERSION, false},
        {"TLS 1.2", TLS1_2_VERSION, TLS1_2_VERSION, true},
        {"TLS 1.3", TLS1_3_VERSION, TLS1_3_VERSION, true},
    };
    // Equal bounds pin the client to one version: the TLS 1.1 row offers 1.1 alone and must fail
    // on both ports, the 1.2 row must succeed on both.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Handshakes(sim.EnginePort(), c.lowest, c.highest), c.served);
        EXPECT_EQ(Handshakes(sim.CounterPort(), c.lowest, c.highest), c.served);
    }
    EXPECT_EQ(sim.Stop(), 0);
    EXPECT_EQ(sim.Log().find(kWarning), std::string::npos);
}

// The terminal's own login over https://, trusting a classroom's private
// authority as the README tells its users to.
TEST_F(SimTls, TheTerminalLogsInOverHttpsWhenItTrustsTheAuthority)
{
    const CertAuthority authority(dir.Path());
    const CertAuthority::Issued issued = authority.Issue("sim", "IP:127.0.0.1");
    sim.AddArgument("--tls-cert=" + issued.cert);
    sim.AddArgument("--tls-key=" + issued.key);
    ASSERT_TRUE(sim.Start()) << sim.LastError();
    SessionRecord& session = SessionRecord::Instance();
    session.SetApiBase("https://127.0.0.1:" + std::to_string(sim.CounterPort()));
    {
        // Confined to this block so that the override ends before the next one of the same
        // variable begins.
        const ScopedEnv untrusted("CURL_CA_BUNDLE", std::nullopt);
        const CounterApi::CounterReply login = CounterApi::Login(session, sim.DemoUser(), sim.DemoPassword());
        EXPECT_EQ(login.kind, CounterApi::CounterReply::Unreachable);
        // rfind with position 0 can match only at the start, so this tests for a prefix. It
        // separates a rejected certificate from other causes of Unreachable, such as a closed
        // port.
        EXPECT_EQ(login.message.rfind("certificate check failed: ", 0), 0u) << login.message;
    }
    const ScopedEnv trusted("CURL_CA_BUNDLE", authority.CertPath());
    const CounterApi::CounterReply login = CounterApi::Login(session, sim.DemoUser(), sim.DemoPassword());
    ASSERT_EQ(login.kind, CounterApi::CounterReply::Accepted) << login.message;
    session.Account = sim.DemoUser();
    // The account query takes only the session, so the name and token from the login are stored
    // there first.
    session.Token = CounterApi::ReadToken(login.body);
    const CounterApi::CounterReply account = CounterApi::QueryAccount(session);
    EXPECT_EQ(account.kind, CounterApi::CounterReply::Accepted) << account.message;
}

TEST_F(SimTls, ClearTextBeyondLoopbackIsWarnedOf)
{
    struct Case {
        const char* bind;
        bool tls;
        bool warned;
    } cases[] = {
        {"127.0.0.1", false, false},
        {"127.0.0.2", false, false},
        {"0.0.0.0", false, true},
        {"0.0.0.0", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.bind) + (c.tls ? " with TLS" : ""));
        // A new process for each row keeps arguments and log output from carrying over; the
        // fixture's own simulator is never started here.
        SimProcess one(VELMORA_SIM_PATH);
        one.AddArgument("--bind=" + std::string(c.bind));
        if (c.tls) {
            one.AddArgument("--tls-cert=" + cert.CertPath());
            one.AddArgument("--tls-key=" + cert.KeyPath());
        }
        ASSERT_TRUE(one.Start()) << one.LastError();
        EXPECT_EQ(one.Stop(), 0);
        // Compares presence with expectation, so a missing warning and a needless one both fail.
        EXPECT_EQ(one.Log().find(kWarning) != std::string::npos, c.warned) << one.Log();
    }
}

TEST_F(SimTls, ACertificateThatCannotBeUsedStopsTheStart)
{
    // A second directory keeps this pair's files apart from the fixture's. Its key is valid in
    // itself and fails only because it belongs to another certificate.
    TempDir otherDir;
    SelfSignedCert other(otherDir.Path());
    struct Case {
        std::string certFile, keyFile;
        const char* error;
    } cases[] = {
        {dir.File("missing.pem"), cert.KeyPath(), "cannot read the certificate"},
        {cert.CertPath(), dir.File("missing.pem"), "cannot use the private key"},
        {cert.CertPath(), other.KeyPath(), "(key values mismatch)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        SimProcess one(VELMORA_SIM_PATH);
        one.AddArgument("--tls-cert=" + c.certFile);
        one.AddArgument("--tls-key=" + c.keyFile);
        EXPECT_FALSE(one.Start());
        // Start returning false is not enough: the text shows that this row's own cause stopped
        // it, down to OpenSSL's reason for the mismatched pair.
        EXPECT_NE(one.LastError().find(c.error), std::string::npos) << one.LastError();
    }
}

} // namespace
