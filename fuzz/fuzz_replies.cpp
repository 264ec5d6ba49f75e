// The counter and engine reply readers over arbitrary reply bodies: every
// reader and the classification of every request.
#include "api/CounterApi.h"
#include "api/EngineApi.h"
#include "net/JsonReader.h"
#include "platform/TextCodec.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Readers hand the widgets UTF-8 whatever bytes the peer sent, GBK
// included. A \u escape is the one exception: its four characters are read
// as hexadecimal whatever they are, so a malformed one may swallow part of
// a character after it.
bool g_expectUtf8 = true;

void CheckUtf8(const std::string& text)
{
    if (g_expectUtf8 && !TextCodec::IsValidUtf8(text))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string body(reinterpret_cast<const char*>(data), size);
    g_expectUtf8 = body.find("\\u") == std::string::npos;

    // A reply that came is never "unreachable"; its outcome is unknown only
    // when it was an order's or a cancel's and no JSON object.
    const bool object = JsonIsObject(TextCodec::ToUtf8(body));
    for (auto request : {CounterApi::Request::Login, CounterApi::Request::PlaceOrder, CounterApi::Request::CancelOrder,
                         CounterApi::Request::Account, CounterApi::Request::Orders}) {
        CounterApi::CounterReply reply = CounterApi::Classify(request, true, true, body, {});
        const bool changesAccount =
            request == CounterApi::Request::PlaceOrder || request == CounterApi::Request::CancelOrder;
        if (reply.kind == CounterApi::CounterReply::Unreachable
            || (reply.kind == CounterApi::CounterReply::OutcomeUnknown) != (changesAccount && !object))
            std::abort();
        CheckUtf8(reply.message);
    }
    CheckUtf8(CounterApi::ReadToken(body));
    CheckUtf8(CounterApi::ReadOrderId(body));
    CounterApi::AccountSummary account = CounterApi::ReadAccount(body);
    for (const auto& position : account.positions) {
        CheckUtf8(position.code);
        CheckUtf8(position.name);
    }
    for (const auto& order : CounterApi::ReadOrders(body)) {
        CheckUtf8(order.time);
        CheckUtf8(order.code);
        CheckUtf8(order.status);
    }

    std::vector<EngineApi::QuoteItem> items;
    EngineApi::ReadQuoteItems(body, items);
    for (const auto& item : items)
        CheckUtf8(item.code);
    for (const auto& bar : EngineApi::ReadBars(body))
        CheckUtf8(bar.date);
    for (const auto& point : EngineApi::ReadPoints(body))
        CheckUtf8(point.time);
    CheckUtf8(EngineApi::ReadError(body));
    EngineApi::ReadStatus(body);
    return 0;
}
