/*
 * Translates the order enums to text and back through fixed tables. Word indexes a table by the
 * enum's value and Side, Type and State search the same table, so both directions share one
 * spelling.
 */
#include "OrderWords.h"

#include <array>

namespace {

// Indexed by the enum's value.
constexpr std::array<const char*, 2> kSides = {"buy", "sell"};
constexpr std::array<const char*, 2> kTypes = {"limit", "market"};
// The order has to follow the enum's: OrderState::Cancelled has value 2, so it picks the third
// word.
constexpr std::array<const char*, 4> kStates = {"open", "filled", "cancelled", "rejected"};
// One entry fewer than there are states: Status answers Rejected before it indexes this table, so
// value 3 never reaches it.
constexpr std::array<const char*, 3> kStatuses = {"已报", "已成", "已撤"};

template <typename Enum, size_t N>
std::optional<Enum> Find(const std::array<const char*, N>& words, std::string_view word)
{
    // A word's position is the enum's value: "sell" is found at 1 and becomes OrderSide::Sell.
    for (size_t i = 0; i < N; ++i) {
        if (word == words[i])
            return static_cast<Enum>(i);
    }
    return std::nullopt;
}

} // namespace

const char* OrderWords::Word(OrderSide side)
{
    return kSides[static_cast<size_t>(side)];
}

const char* OrderWords::Word(PriceType type)
{
    return kTypes[static_cast<size_t>(type)];
}

const char* OrderWords::Word(OrderState state)
{
    return kStates[static_cast<size_t>(state)];
}

std::optional<OrderSide> OrderWords::Side(std::string_view word)
{
    return Find<OrderSide>(kSides, word);
}

std::optional<PriceType> OrderWords::Type(std::string_view word)
{
    return Find<PriceType>(kTypes, word);
}

std::optional<OrderState> OrderWords::State(std::string_view word)
{
    return Find<OrderState>(kStates, word);
}

std::string OrderWords::Status(OrderState state, const std::string& reason)
{
    if (state == OrderState::Rejected)
        return "废单：" + reason;
    return kStatuses[static_cast<size_t>(state)];
}
