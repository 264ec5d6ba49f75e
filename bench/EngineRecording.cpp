#include "EngineRecording.h"

#include "api/EngineApi.h"
#include "net/HttpClient.h"
#include "support/SimProcess.h"

#include <chrono>
#include <thread>

std::vector<std::string> EngineRecording::Codes(int count)
{
    std::vector<std::string> codes;
    for (int i = 0; i < count; ++i)
        codes.push_back(std::to_string(600000 + i));
    return codes;
}

bool EngineRecording::Capture(const std::string& simBinary, const std::vector<std::string>& codes,
                              int quoteReplies, EngineRecording& out, std::string& error)
{
    SimProcess sim(simBinary);
    if (!sim.Start()) {
        error = "velmora-sim did not start: " + sim.LastError();
        return false;
    }
    out.codes = codes;
    out.quotes.clear();
    const std::string quoteUrl = sim.EngineBase() + EngineApi::QuotePath(codes);
    for (int i = 0; i < quoteReplies; ++i) {
        if (i > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1100));
        std::string body;
        if (!HttpGet(quoteUrl, EngineApi::kQuoteTimeoutMs, body, error))
            return false;
        out.quotes.push_back(std::move(body));
    }
    return HttpGet(sim.EngineBase() + EngineApi::kStatusPath, EngineApi::kStatusTimeoutMs, out.status, error);
}
