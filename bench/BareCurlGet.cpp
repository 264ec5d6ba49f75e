/*
 * Runs one blocking GET through libcurl's easy interface, its write callback appending each chunk
 * to the caller's string as it arrives.
 */
#include "BareCurlGet.h"

#include <curl/curl.h>

namespace {

size_t Collect(char* data, size_t size, size_t count, void* user)
{
    static_cast<std::string*>(user)->append(data, size * count);
    // Any other count would make libcurl abort the transfer with a write error.
    return size * count;
}

} // namespace

bool BareCurlGet(const std::string& url, long timeoutMs, std::string& body)
{
    body.clear();
    CURL* easy = curl_easy_init();
    if (!easy)
        return false;
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeoutMs);
    const bool done = curl_easy_perform(easy) == CURLE_OK;
    curl_easy_cleanup(easy);
    return done;
}
