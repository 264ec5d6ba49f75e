#pragma once

#include "api/EngineApi.h"

#include <QObject>

#include <functional>
#include <string>
#include <vector>

// The last trades of one security (time and sales), asked of the quote
// engine in the background, in a slot of their own like the order book
// beside the order form: while one is on its way the next is not sent, and
// a reply for an engine address since changed, or for a receiver gone, is
// dropped unseen.
namespace VelTicksRequest {

struct Reply {
    // The code as it was asked for.
    std::string code;
    // The engine answered with a list of trades; it may be empty (nothing
    // traded yet, or an index, which nobody trades).
    bool known = false;
    // Newest first.
    std::vector<EngineApi::TickItem> items;
    // Why the engine gave no list, in its own words ("证券代码不存在");
    // empty when it gave one or did not answer.
    std::string error;
};

using Handler = std::function<void(const Reply&)>;

// Asks for the last `count` trades (1 to EngineApi::kMaxTicks) of `code`.
// False, and the handler is never called, while the last ticks request is
// still in flight.
bool Send(QObject* receiver, const std::string& code, int count, Handler handler);

} // namespace VelTicksRequest
