#pragma once

#include <string>
#include <vector>

// What a real velmora-sim answered for a watchlist: its status reply and
// a few quote replies taken a second apart (so prices, volumes and quotes
// moved between them), to be played back byte for byte by SteadyEngine.
struct EngineRecording {
    std::vector<std::string> codes;
    std::string status;
    std::vector<std::string> quotes;

    // Six-digit Shanghai share codes from 600000 up, block after block
    // (600, 601, 603, 605, 688, 689), as many as asked for, up to 6000.
    static std::vector<std::string> Codes(int count);

    // Starts the simulator, records `quoteReplies` quote replies for codes
    // and stops it. False with a reason in `error` when the simulator does
    // not start or does not answer.
    //
    // velmora-sim turns away a request line of more than about 740 codes,
    // so a longer watchlist is asked for kCodesPerRequest codes at a time
    // and the items of those replies are joined, in order, into the one
    // reply {"items":[...]} the engine gives for the whole list.
    static constexpr int kCodesPerRequest = 500;
    static bool Capture(const std::string& simBinary, const std::vector<std::string>& codes,
                        int quoteReplies, EngineRecording& out, std::string& error);
};
