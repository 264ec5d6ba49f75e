#pragma once

#include <optional>
#include <string>
#include <string_view>

enum class OrderSide { Buy, Sell };
enum class PriceType { Limit, Market };
enum class OrderState { Open, Filled, Cancelled, Rejected };

// The one place that knows how an order's side, price type and state are
// written: the words of the form and the database ("buy", "limit", "open"
// ...) and the status the order history shows (已报, 已成, 已撤, 废单：...).
class OrderWords {
public:
    static const char* Word(OrderSide side);
    static const char* Word(PriceType type);
    static const char* Word(OrderState state);

    // Nullopt for any other text; the words are matched exactly.
    static std::optional<OrderSide> Side(std::string_view word);
    static std::optional<PriceType> Type(std::string_view word);
    static std::optional<OrderState> State(std::string_view word);

    static std::string Status(OrderState state, const std::string& reason);
};
