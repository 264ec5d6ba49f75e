// Reading a quote reply of 500 items, every field of every item: our
// scanning reader against simdjson's DOM on the same bytes.
#include "api/EngineApi.h"

#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Builds the reply from the index alone, so every run reads the same bytes. Item 3 has code
// sh600003, last 10.03, pre_close 9.93 and volume 100003.
std::string QuoteReply(int count)
{
    std::string body = R"({"ok":true,"count":)" + std::to_string(count) + R"(,"items":[)";
    for (int i = 0; i < count; ++i) {
        char item[512];
        double last = 10 + i * 0.01;
        // The first %s takes the comma, left out before item 0 so that the array stays valid JSON.
        std::snprintf(item, sizeof item,
                      R"(%s{"code":"sh%06d","name":"样本%d","last":%.2f,"pre_close":%.2f,"open":%.2f,)"
                      R"("high":%.2f,"low":%.2f,"change":%.2f,"change_pct":%.2f,"volume":%d,"bid1":%.2f,"ask1":%.2f})",
                      i ? "," : "", 600000 + i, i, last, last - 0.1, last - 0.05, last + 0.2, last - 0.2, 0.1,
                      1.0, 100000 + i, last - 0.01, last + 0.01);
        body += item;
    }
    return body + "]}";
}

const std::string& Reply()
{
    // Built once and kept, so both readers work on the same string.
    static const std::string reply = QuoteReply(500);
    return reply;
}

void OurReader(benchmark::State& state)
{
    // Declared outside the loop so that its storage can be reused between iterations.
    std::vector<EngineApi::QuoteItem> items;
    for (auto _ : state) {
        EngineApi::ReadQuoteItems(Reply(), items);
        benchmark::DoNotOptimize(items.data());
    }
    // Looks at what the last iteration left, so a reader that loses or repeats items is reported
    // as an error, not as a speed.
    if (items.size() != 500)
        state.SkipWithError("wrong item count");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Reply().size()));
}

// Accepts integers as well as decimals, which volume needs: 100003 becomes 100003.0. A value of
// another type, such as null, counts as 0.
double Number(simdjson::dom::element e)
{
    if (e.is_number())
        return double(e);
    return 0;
}

void Simdjson(benchmark::State& state)
{
    // One parser for all iterations, so its buffers are reused. Each parse invalidates the
    // previous document, which is why the code is copied into the item.
    simdjson::dom::parser parser;
    std::vector<EngineApi::QuoteItem> items;
    for (auto _ : state) {
        items.clear();
        simdjson::dom::element doc = parser.parse(Reply());
        for (simdjson::dom::object o : doc["items"].get_array()) {
            EngineApi::QuoteItem q;
            q.code = std::string(std::string_view(o["code"]));
            q.last = Number(o["last"]);
            q.pre_close = Number(o["pre_close"]);
            q.open = Number(o["open"]);
            q.high = Number(o["high"]);
            q.low = Number(o["low"]);
            q.change = Number(o["change"]);
            q.change_pct = Number(o["change_pct"]);
            q.volume = Number(o["volume"]);
            q.bid1 = Number(o["bid1"]);
            q.ask1 = Number(o["ask1"]);
            items.push_back(std::move(q));
        }
        benchmark::DoNotOptimize(items.data());
    }
    if (items.size() != 500)
        state.SkipWithError("wrong item count");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Reply().size()));
}

} // namespace

BENCHMARK(OurReader);
BENCHMARK(Simdjson);
BENCHMARK_MAIN();
