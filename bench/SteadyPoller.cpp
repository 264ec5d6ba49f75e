// The yardstick of the terminal's idle CPU: a bare libcurl program that
// asks the engine for its status and for the watchlist's quotes once a
// second, each on a fresh handle and connection as the terminal does, and
// does nothing with the answers. It runs until it is stopped.
//
//     SteadyPoller STATUS_URL QUOTE_URL
#include "BareCurlGet.h"

#include <curl/curl.h>

#include <chrono>
#include <string>
#include <thread>

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    curl_global_init(CURL_GLOBAL_DEFAULT);
    auto next = std::chrono::steady_clock::now();
    for (;;) {
        std::string body;
        BareCurlGet(argv[1], 600, body);
        BareCurlGet(argv[2], 2000, body);
        next += std::chrono::seconds(1);
        std::this_thread::sleep_until(next);
    }
}
