// The URL handling of the HTTP client: arbitrary URLs for the redirect rule
// and the request entry. A request is only sent when the URL names the
// loopback address, and scripts/run-fuzz runs this target in a network
// namespace of its own, so nothing ever leaves the machine.
#include "net/HttpClient.h"
#include "net/HttpExchange.h"
#include "net/UrlEncode.h"

#include <curl/curl.h>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

bool NamesLoopbackOnly(const std::string& url)
{
    CURLU* parts = curl_url();
    if (!parts)
        return false;
    bool loopback = false;
    char* host = nullptr;
    if (curl_url_set(parts, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK
        && curl_url_get(parts, CURLUPART_HOST, &host, 0) == CURLUE_OK) {
        loopback = std::string(host) == "127.0.0.1";
        curl_free(host);
    }
    curl_url_cleanup(parts);
    return loopback;
}

// Every call ends either in success with no error text or in failure with one.
void CheckedGet(const std::string& url)
{
    std::string body;
    std::string error;
    bool ok = HttpGet(url, 50, body, error);
    if (ok == !error.empty())
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t split = input.find('\n');
    const std::string from = input.substr(0, split);
    const std::string to = split == std::string::npos ? std::string() : input.substr(split + 1);

    HttpRedirectAllowed(from, to);
    HttpRedirectAllowed(to, from);
    UrlEncode(input);

    // Any bytes as path and query, on a port where nothing listens.
    const std::string local = "http://127.0.0.1:9/" + to;
    if (NamesLoopbackOnly(local))
        CheckedGet(local);
    if (NamesLoopbackOnly(from))
        CheckedGet(from);
    return 0;
}
