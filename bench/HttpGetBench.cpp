// One GET on loopback: HttpGet against a bare libcurl request, both on a
// fresh connection every time, to the same server and reply.
#include "BareCurlGet.h"
#include "net/HttpClient.h"
#include "support/LoopbackHttpServer.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

LoopbackHttpServer& Server()
{
    // Started once, on first use, and shared by both benchmarks; held by pointer and not deleted,
    // so no destructor runs for it at exit.
    static LoopbackHttpServer* server = [] {
        auto* s = new LoopbackHttpServer();
        std::string reply = R"({"logged_in":true,"sub_count":)" + std::string(2000, '7') + "}";
        // The reply is captured by value because the handler outlives this lambda's local string.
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

void BareCurl(benchmark::State& state)
{
    std::string url = Server().Url("/api/status");
    std::string body;
    for (auto _ : state) {
        if (!BareCurlGet(url, 2000, body))
            state.SkipWithError("curl failed");
        benchmark::DoNotOptimize(body.data());
    }
}

} // namespace

// Real time decides the iteration count, since the calling thread's CPU time leaves out the time
// spent waiting for the server's answer.
BENCHMARK(OurHttpGet)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BareCurl)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK_MAIN();
