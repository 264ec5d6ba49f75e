#include "EngineRecording.h"

#include "api/EngineApi.h"
#include "session/SessionRecord.h"
#include "support/SimProcess.h"

#include <algorithm>
#include <chrono>
#include <string_view>
#include <thread>

namespace {

constexpr std::string_view kReplyStart = R"({"items":[)";
constexpr std::string_view kReplyEnd = "]}";

// One quote reply for all of codes, asked for in pieces the simulator takes.
bool QuoteReply(const SessionRecord& session, const std::vector<std::string>& codes, std::string& reply,
                std::string& error)
{
    std::string items;
    for (size_t first = 0; first < codes.size(); first += EngineRecording::kCodesPerRequest) {
        const size_t last = std::min(codes.size(), first + EngineRecording::kCodesPerRequest);
        const std::vector<std::string> piece(codes.begin() + static_cast<std::ptrdiff_t>(first),
                                             codes.begin() + static_cast<std::ptrdiff_t>(last));
        EngineApi::EngineReply fetched = EngineApi::RequestQuotes(session, piece);
        if (fetched.kind != EngineApi::EngineReply::Answered) {
            error = std::move(fetched.error);
            return false;
        }
        const std::string& body = fetched.body;
        if (!body.starts_with(kReplyStart) || !body.ends_with(kReplyEnd)) {
            error = "velmora-sim's quote reply is not one items array: " + body.substr(0, 200);
            return false;
        }
        const std::string_view inner = std::string_view(body).substr(
            kReplyStart.size(), body.size() - kReplyStart.size() - kReplyEnd.size());
        if (!inner.empty())
            items.append(items.empty() ? "" : ",").append(inner);
    }
    // In a buffer of its own size: the recording lives in the process that
    // is measured, and a joined string's doubled capacity is no part of it.
    reply.clear();
    reply.reserve(kReplyStart.size() + items.size() + kReplyEnd.size());
    reply.append(kReplyStart).append(items).append(kReplyEnd);
    return true;
}

} // namespace

std::vector<std::string> EngineRecording::Codes(int count)
{
    // The Shanghai blocks of shares, a thousand codes each; 602 and 604 are
    // no block, and the engine quotes no code of theirs.
    static constexpr int kBlocks[] = {600, 601, 603, 605, 688, 689};
    std::vector<std::string> codes;
    for (int i = 0; i < count && i / 1000 < static_cast<int>(std::size(kBlocks)); ++i)
        codes.push_back(std::to_string(kBlocks[i / 1000] * 1000 + i % 1000));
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
    SessionRecord& session = SessionRecord::Instance();
    session.SetEngineAddress("127.0.0.1", sim.EnginePort());
    out.codes = codes;
    out.quotes.clear();
    for (int i = 0; i < quoteReplies; ++i) {
        // The pause falls only between replies: three replies wait twice.
        if (i > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1100));
        std::string reply;
        if (!QuoteReply(session, codes, reply, error))
            return false;
        out.quotes.push_back(std::move(reply));
    }
    EngineApi::EngineReply status = EngineApi::RequestStatus(session);
    out.status = std::move(status.body);
    error = std::move(status.error);
    return status.kind == EngineApi::EngineReply::Answered;
}
