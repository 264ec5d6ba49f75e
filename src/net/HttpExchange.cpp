#include "net/HttpExchange.h"

#include "net/CurlLibrary.h"
#include "net/UrlEncode.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <utility>

namespace {

constexpr char kUserAgent[] = "KestrinVelmora/1.0";
constexpr char kFormContentType[] = "Content-Type: application/x-www-form-urlencoded; charset=utf-8";
constexpr size_t kMaxHostLength = 255;
constexpr int kMaxRedirects = 10;
// Loopback is always reached directly, whatever proxy the environment names.
constexpr char kLoopbackHosts[] = "localhost,127.0.0.0/8,::1";

constexpr char kSendRecvFailed[] = "send/recv failed";
constexpr char kReplyTooLarge[] = "reply too large";
constexpr char kOpenFailed[] = "winhttp open failed";

// The URL with every byte from 0x80 up after the host percent-encoded.
// libcurl does so in a path but sends a query as it is, and a request line
// must be ASCII. The host is left alone: a non-ASCII host is an
// international domain name.
std::string EncodeHighBytes(const std::string& url)
{
    size_t scheme = url.find("://");
    size_t start = scheme == std::string::npos ? std::string::npos : url.find_first_of("/?#", scheme + 3);
    if (start == std::string::npos)
        return url;
    std::string out = url.substr(0, start);
    for (size_t i = start; i < url.size(); ++i) {
        if (static_cast<unsigned char>(url[i]) < 0x80)
            out += url[i];
        else
            out += UrlEncode(std::string_view(url).substr(i, 1));
    }
    return out;
}

// An absolute http or https URL whose host fits its limit: its lower-case
// scheme and the URL to request. A user name or password written in the
// URL is left out of the latter, so that no Authorization line joins the
// request. The scheme is empty when the URL does not qualify.
struct CheckedUrl {
    std::string scheme;
    std::string target;
};

CheckedUrl CheckUrl(const CurlLibrary& curl, const std::string& url)
{
    // A NUL would end the URL early and send the request elsewhere.
    if (url.find('\0') != std::string::npos)
        return {};
    CURLU* parts = curl.url();
    if (!parts)
        return {};
    CheckedUrl checked;
    char* value = nullptr;
    if (curl.url_set(parts, CURLUPART_URL, EncodeHighBytes(url).c_str(), 0) == CURLUE_OK
        && curl.url_get(parts, CURLUPART_SCHEME, &value, 0) == CURLUE_OK) {
        std::string scheme = value;
        curl.free(value);
        value = nullptr;
        if ((scheme == "http" || scheme == "https")
            && curl.url_get(parts, CURLUPART_HOST, &value, 0) == CURLUE_OK) {
            bool hostFits = std::string_view(value).size() <= kMaxHostLength;
            curl.free(value);
            value = nullptr;
            if (hostFits && curl.url_set(parts, CURLUPART_USER, nullptr, 0) == CURLUE_OK
                && curl.url_set(parts, CURLUPART_PASSWORD, nullptr, 0) == CURLUE_OK
                && curl.url_get(parts, CURLUPART_URL, &value, 0) == CURLUE_OK) {
                checked = {scheme, value};
                curl.free(value);
            }
        }
    }
    curl.url_cleanup(parts);
    return checked;
}

// CheckUrl of the URL, remembered for the last URL checked on this thread:
// the watchlist asks for the same URL of thousands of codes every second,
// and the check, libcurl's parser run over all of it, gives the same answer
// for the same text.
const CheckedUrl& CheckUrlAgain(const CurlLibrary& curl, const std::string& url)
{
    struct Checked {
        bool done = false;
        std::string url;
        CheckedUrl checked;
    };
    thread_local Checked last;
    if (!last.done || url != last.url) {
        last.checked = CheckUrl(curl, url);
        last.url = url;
        last.done = true;
    }
    return last.checked;
}

// The no-proxy list of the environment, with loopback added.
std::string NoProxyList()
{
    const char* env = std::getenv("no_proxy");
    if (!env || !*env)
        env = std::getenv("NO_PROXY");
    std::string list = env ? env : "";
    if (list == "*")
        return list;
    if (!list.empty())
        list += ',';
    return list + kLoopbackHosts;
}

// The trust store the environment names, read as curl's command-line tool
// reads it (libcurl itself only knows its built-in bundle): CURL_CA_BUNDLE
// alone when set, else SSL_CERT_FILE and SSL_CERT_DIR. Empty where unset.
struct TrustStore {
    std::string file;
    std::string dir;
};

TrustStore TrustStoreFromEnvironment()
{
    const auto value = [](const char* name) {
        const char* text = std::getenv(name);
        return std::string(text ? text : "");
    };
    TrustStore store{value("CURL_CA_BUNDLE"), {}};
    if (store.file.empty())
        store = {value("SSL_CERT_FILE"), value("SSL_CERT_DIR")};
    return store;
}

// The certificate of the peer was refused, or the trust store to check it
// with could not be read.
bool IsCertificateFailure(CURLcode code)
{
    return code == CURLE_PEER_FAILED_VERIFICATION || code == CURLE_SSL_CACERT_BADFILE;
}

bool IsRedirectStatus(long status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// Room past an announced body's end: the quote reply's JSON parser reads
// up to 64 bytes beyond the text, and a body with that room is read where
// it lies instead of copied first.
constexpr std::size_t kReadRoom = 64;

// What one request has seen on the wire so far.
struct Exchange {
    const CurlLibrary* curl = nullptr;
    CURL* easy = nullptr;
    std::string body;
    std::size_t maxBody = kReplyLimit;
    bool tooLarge = false;       // the body outgrew maxBody; the hop was stopped
    bool requestStarted = false; // connected; the request is about to go out
    bool interimHeaders = false; // the header block being read is a 1xx one
    bool headersEnded = false;   // the final response's headers came whole
};

// Past the limit the hop is stopped at once: a short count makes libcurl
// end it. A body whose length the answer announces is given that room at
// once (a quote reply of thousands of codes is a megabyte, copied again at
// every doubling); otherwise the buffer grows by doubling. Either way it
// stays within the limit, so a body at the limit holds no more than the
// limit.
size_t OnBody(char* data, size_t size, size_t count, void* user)
{
    auto* exchange = static_cast<Exchange*>(user);
    std::string& body = exchange->body;
    const size_t bytes = size * count;
    if (bytes > exchange->maxBody - body.size()) {
        exchange->tooLarge = true;
        return 0;
    }
    curl_off_t announced = -1;
    if (body.empty()
        && exchange->curl->easy_getinfo(exchange->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced) == CURLE_OK
        && announced > 0)
        body.reserve(std::min(static_cast<size_t>(announced), exchange->maxBody) + kReadRoom);
    if (body.size() + bytes > body.capacity())
        body.reserve(std::min(std::max(body.capacity() * 2, body.size() + bytes), exchange->maxBody));
    body.append(data, bytes);
    return bytes;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user)
{
    auto* exchange = static_cast<Exchange*>(user);
    std::string_view line(data, size * count);
    if (line.starts_with("HTTP/")) {
        size_t space = line.find(' ');
        exchange->interimHeaders = space != std::string_view::npos && space + 1 < line.size()
                                   && line[space + 1] == '1';
        exchange->headersEnded = false;
    } else if ((line == "\r\n" || line == "\n") && !exchange->interimHeaders) {
        exchange->headersEnded = true;
    }
    return size * count;
}

int OnRequestStart(void* user, char*, char*, int, int)
{
    static_cast<Exchange*>(user)->requestStarted = true;
    return CURL_PREREQFUNC_OK;
}

// One response of one hop.
struct HopAnswer {
    long status = 0;
    std::string body;
    std::string location; // absolute target of a redirect, if any
    bool requestSent = false;
    bool tooLarge = false;
    std::string certificateProblem; // curl's reason, when the certificate check failed
};

} // namespace

// One hop: an easy handle of its own with every option set, and what it
// has seen on the wire.
class HttpExchange::Hop {
public:
    explicit Hop(const CurlLibrary& curl) : m_curl(curl), m_easy(curl.easy_init()) {}
    ~Hop()
    {
        if (m_easy)
            m_curl.easy_cleanup(m_easy);
        m_curl.slist_free_all(m_headers);
    }
    Hop(const Hop&) = delete;
    Hop& operator=(const Hop&) = delete;

    CURL* Easy() const { return m_easy; }

    // libcurl's time-out covers the whole hop: name resolution,
    // connecting, the TLS handshake, sending and every byte of the answer.
    bool SetConnection(const std::string& url, std::chrono::milliseconds timeLeft)
    {
        m_noProxy = NoProxyList();
        const TrustStore trust = TrustStoreFromEnvironment();
        m_errorText[0] = '\0';
        return (trust.file.empty() || Set(CURLOPT_CAINFO, trust.file.c_str()))
               && (trust.dir.empty() || Set(CURLOPT_CAPATH, trust.dir.c_str()))
               && Set(CURLOPT_ERRORBUFFER, m_errorText)
               && Set(CURLOPT_URL, url.c_str())
               && Set(CURLOPT_PROTOCOLS_STR, "http,https")
               && Set(CURLOPT_NOPROXY, m_noProxy.c_str())
               && Set(CURLOPT_USERAGENT, kUserAgent)
               && Set(CURLOPT_TIMEOUT_MS, static_cast<long>(timeLeft.count()))
               && Set(CURLOPT_FOLLOWLOCATION, 0L)
               && Set(CURLOPT_FORBID_REUSE, 1L)
               && Set(CURLOPT_FRESH_CONNECT, 1L)
               && Set(CURLOPT_NOSIGNAL, 1L);
    }

    bool SetRequest(bool isPost, const std::string& requestBody, std::size_t maxBody, bool acceptGzip)
    {
        m_exchange.curl = &m_curl;
        m_exchange.easy = m_easy;
        m_exchange.maxBody = maxBody;
        // libcurl's own Accept and Expect lines are removed; a POST carries
        // the one Content-Type line.
        m_headers = m_curl.slist_append(m_headers, "Accept:");
        if (!m_headers || !(m_headers = m_curl.slist_append(m_headers, "Expect:")))
            return false;
        if (isPost && !(m_headers = m_curl.slist_append(m_headers, kFormContentType)))
            return false;
        m_bodySize = isPost ? static_cast<curl_off_t>(requestBody.size()) : 0;
        bool methodSet = isPost
            ? Set(CURLOPT_POSTFIELDSIZE_LARGE, m_bodySize) && Set(CURLOPT_POSTFIELDS, requestBody.data())
            : Set(CURLOPT_HTTPGET, 1L);
        if (acceptGzip && !Set(CURLOPT_ACCEPT_ENCODING, "gzip"))
            return false;
        return methodSet
               && Set(CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1))
               && Set(CURLOPT_HTTPHEADER, m_headers)
               && Set(CURLOPT_WRITEFUNCTION, OnBody)
               && Set(CURLOPT_WRITEDATA, &m_exchange)
               && Set(CURLOPT_HEADERFUNCTION, OnHeader)
               && Set(CURLOPT_HEADERDATA, &m_exchange)
               && Set(CURLOPT_PREREQFUNCTION, OnRequestStart)
               && Set(CURLOPT_PREREQDATA, &m_exchange);
    }

    // The hop ended with `result`. False when it did not complete;
    // answer.requestSent is filled either way.
    bool Finish(CURLcode result, HopAnswer& answer)
    {
        // The request went out whole once the connection stood, no send
        // failed and every body byte was handed over; a request line and
        // headers alone fit in any fresh connection's send buffer.
        curl_off_t uploaded = 0;
        m_curl.easy_getinfo(m_easy, CURLINFO_SIZE_UPLOAD_T, &uploaded);
        answer.requestSent = m_exchange.requestStarted && result != CURLE_SEND_ERROR && uploaded == m_bodySize;
        answer.tooLarge = m_exchange.tooLarge;
        if (IsCertificateFailure(result))
            answer.certificateProblem = m_errorText[0] ? m_errorText : m_curl.easy_strerror(result);
        // libcurl takes a connection closed inside the headers for their
        // end; the answer is broken all the same.
        if (result != CURLE_OK || !m_exchange.headersEnded)
            return false;
        m_curl.easy_getinfo(m_easy, CURLINFO_RESPONSE_CODE, &answer.status);
        char* location = nullptr;
        if (m_curl.easy_getinfo(m_easy, CURLINFO_REDIRECT_URL, &location) == CURLE_OK && location)
            answer.location = location;
        answer.body = std::move(m_exchange.body);
        return true;
    }

private:
    template <typename T>
    bool Set(CURLoption option, T value)
    {
        return m_curl.easy_setopt(m_easy, option, value) == CURLE_OK;
    }

    const CurlLibrary& m_curl;
    CURL* m_easy;
    curl_slist* m_headers = nullptr;
    curl_off_t m_bodySize = 0;
    std::string m_noProxy;
    char m_errorText[CURL_ERROR_SIZE];
    Exchange m_exchange;
};

bool HttpRedirectAllowed(const std::string& fromUrl, const std::string& toUrl)
{
    const CurlLibrary* curl = CurlLibrary::Get();
    if (!curl)
        return false;
    std::string to = CheckUrl(*curl, toUrl).scheme;
    if (to.empty())
        return false;
    return !(CheckUrl(*curl, fromUrl).scheme == "https" && to == "http");
}

// The deadline is taken first, so that nothing below can stretch the
// request past its time limit.
HttpExchange::HttpExchange(NetRequest request)
    : m_deadline(Clock::now() + std::chrono::milliseconds(request.timeoutMs < 1 ? 1 : request.timeoutMs)),
      m_request(std::move(request))
{
}

HttpExchange::~HttpExchange() = default;

CURL* HttpExchange::Fail(std::string error)
{
    m_hop.reset();
    m_result.ok = false;
    m_result.body.clear();
    m_result.error = std::move(error);
    m_result.status = 0;
    return nullptr;
}

CURL* HttpExchange::Start()
{
    if (m_request.url.empty())
        return Fail("empty url");
    m_curl = CurlLibrary::Get();
    // Without libcurl no request can go out, as when no handle can be made.
    if (!m_curl)
        return Fail(kOpenFailed);
    const CheckedUrl& checked = CheckUrlAgain(*m_curl, m_request.url);
    if (checked.scheme.empty())
        return Fail("bad url");
    m_target = checked.target;
    return OpenHop();
}

// One request and its response, on a connection of its own, within what
// is left until the deadline.
CURL* HttpExchange::OpenHop()
{
    const auto timeLeft = std::chrono::ceil<std::chrono::milliseconds>(m_deadline - Clock::now());
    if (timeLeft.count() <= 0)
        return Fail(kSendRecvFailed);
    m_hop = std::make_unique<Hop>(*m_curl);
    if (!m_hop->Easy())
        return Fail(kOpenFailed);
    if (!m_hop->SetConnection(m_target, timeLeft))
        return Fail("connect failed");
    if (!m_hop->SetRequest(m_request.isPost, m_request.body, m_request.maxBodyBytes, m_request.acceptGzip))
        return Fail("open request failed");
    return m_hop->Easy();
}

CURL* HttpExchange::HopDone(CURLcode code)
{
    HopAnswer answer;
    const bool answered = m_hop->Finish(code, answer);
    m_hop.reset();
    // A server that answered with a redirect may have acted on the
    // request first, so one hop sent whole counts for the whole request.
    m_result.requestSent = m_result.requestSent || answer.requestSent;
    if (answer.tooLarge)
        return Fail(kReplyTooLarge);
    if (!answer.certificateProblem.empty())
        return Fail("certificate check failed: " + answer.certificateProblem);
    if (!answered)
        return Fail(kSendRecvFailed);
    if (IsRedirectStatus(answer.status) && !answer.location.empty() && m_redirects < kMaxRedirects
        && HttpRedirectAllowed(m_target, answer.location)) {
        ++m_redirects;
        // As browsers do: 303, and 301 or 302 after a POST, continue as a
        // GET; 307 and 308 repeat the request as it was.
        if (answer.status == 301 || answer.status == 302 || answer.status == 303)
            m_request.isPost = false;
        m_target = CheckUrl(*m_curl, answer.location).target;
        return OpenHop();
    }
    m_result.body = std::move(answer.body);
    m_result.status = static_cast<int>(answer.status);
    m_result.ok = answer.status >= 200 && answer.status <= 299;
    if (!m_result.ok)
        m_result.error = "http " + std::to_string(answer.status);
    return nullptr;
}
