// The yardstick of the terminal's idle CPU: a bare libcurl program that
// asks the engine for its status and for the watchlist's quotes once a
// second, each on a fresh handle and connection as the terminal does, and
// does nothing with the answers. It runs until it is stopped.
//
//     SteadyPoller STATUS_URL QUOTE_URL
#include <curl/curl.h>

#include <chrono>
#include <string>
#include <thread>

namespace {

size_t Collect(char* data, size_t size, size_t count, void* user)
{
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

void Get(const char* url, long timeoutMs)
{
    std::string body;
    CURL* easy = curl_easy_init();
    curl_easy_setopt(easy, CURLOPT_URL, url);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_perform(easy);
    curl_easy_cleanup(easy);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    curl_global_init(CURL_GLOBAL_DEFAULT);
    auto next = std::chrono::steady_clock::now();
    for (;;) {
        Get(argv[1], 600);
        Get(argv[2], 2000);
        next += std::chrono::seconds(1);
        std::this_thread::sleep_until(next);
    }
}
