#include "support/SimBooks.h"

#include "api/BuyCapacity.h"
#include "net/JsonReader.h"

#include <cmath>
#include <cstdint>
#include <map>
#include <vector>

namespace {

int64_t Cents(std::string_view text, std::string_view key)
{
    // Rounding matters: 0.29 * 100 falls just below 29 in floating point, and truncation would
    // lose a cent.
    return std::llround(JsonGetNumber(text, key) * 100);
}

void CompareCents(std::string& out, const char* what, int64_t got, int64_t expected)
{
    if (got != expected)
        out += std::string(what) + " " + std::to_string(got) + ", the orders give " + std::to_string(expected) + "\n";
}

} // namespace

std::string SimBooks::Mismatch(const std::string& accountReply, const std::string& ordersReply)
{
    std::vector<std::string> orders;
    if (!JsonGetObjectArray(ordersReply, "orders", orders))
        return "no order history\n";

    int64_t net = 0;
    int64_t reserved = 0;
    std::map<std::string, int64_t> shares;
    for (const std::string& o : orders) {
        const bool sell = JsonGetString(o, "side") == "sell";
        const std::string status = JsonGetString(o, "status");
        const int64_t amount = Cents(o, "amount");
        const int64_t fee = Cents(o, "fee");
        const int64_t qty = JsonGetInt(o, "qty", 0);
        if (status == "已成") {
            net += sell ? amount - fee : -(amount + fee);
            shares[JsonGetString(o, "code")] += sell ? -qty : qty;
        } else if (status == "已报" && !sell) {
            // A resting buy holds what it would cost at its limit, fees included.
            const std::string code = JsonGetString(o, "code");
            reserved += BuyCapacity::CostCents(SecurityCode::BoardOf(code),
                                               BuyCapacity::PriceMills(JsonGetNumber(o, "price")), qty);
        }
    }
    std::string out;
    CompareCents(out, "cash", Cents(accountReply, "cash"), kStartingCents + net - reserved);
    CompareCents(out, "frozen", Cents(accountReply, "frozen"), reserved);
    std::vector<std::string> positions;
    JsonGetObjectArray(accountReply, "positions", positions);
    std::map<std::string, int64_t> held;
    for (const std::string& p : positions)
        held[JsonGetString(p, "code")] = JsonGetInt(p, "qty", 0);
    std::erase_if(shares, [](const auto& s) { return s.second == 0; });
    if (held != shares)
        out += "positions differ from what the orders add up to\n";
    return out;
}
