// One GET on loopback: HttpGet against a bare libcurl request, both on a
// fresh connection every time, to the same server and reply.
#include "net/HttpClient.h"
#include "support/LoopbackHttpServer.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <string>

namespace {

LoopbackHttpServer& Server()
{
    static LoopbackHttpServer* server = [] {
        auto* s = new LoopbackHttpServer();
        std::string reply = R"({"logged_in":true,"sub_count":)" + std::string(2000, '7') + "}";
        s->Routes().Get("/api/status", [reply](const httplib::Request&, httplib::Response& res) {
            res.set_content(reply, "application/json");
        });
        s->Start();
        return s;
    }();
    return *server;
}

void OurHttpGet(benchmark::State& state)
{
    std::string url = Server().Url("/api/status");
    std::string body, error;
    for (auto _ : state) {
        if (!HttpGet(url, 2000, body, error))
            state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(body.data());
    }
}

size_t Collect(char* data, size_t size, size_t count, void* user)
{
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

void BareCurl(benchmark::State& state)
{
    std::string url = Server().Url("/api/status");
    std::string body;
    for (auto _ : state) {
        body.clear();
        CURL* easy = curl_easy_init();
        curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, Collect);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &body);
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, 2000L);
        if (curl_easy_perform(easy) != CURLE_OK)
            state.SkipWithError("curl failed");
        curl_easy_cleanup(easy);
        benchmark::DoNotOptimize(body.data());
    }
}

} // namespace

BENCHMARK(OurHttpGet)->UseRealTime();
BENCHMARK(BareCurl)->UseRealTime();
BENCHMARK_MAIN();
