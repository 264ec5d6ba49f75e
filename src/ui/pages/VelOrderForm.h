#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <string>

#include "api/CounterApi.h"
#include "api/EngineApi.h"

// The order entry form as the user filled it in, texts already trimmed.
// It knows the checks an order must pass before it is sent, the ticket it
// becomes, and how an accepted order is described back to the user.
struct VelOrderForm {
    QString code;
    int sideIndex = 0;      // 0 买入, else 卖出
    int priceTypeIndex = 0; // 0 限价委托, else 市价委托
    QString priceText;
    QString qtyText;

    bool IsSell() const { return sideIndex != 0; }
    bool IsMarket() const { return priceTypeIndex != 0; }
    double Price() const;
    int Quantity() const;

    // The message of the first check that fails, in the order the user
    // should fix them; empty when the order may be sent.
    QString CheckMessage(bool hasCounterLogin) const;

    CounterApi::OrderTicket Ticket() const;

    // The price as the confirmation and the result show it: "市价", or the
    // limit with the decimals of its code (three for a fund), or with three
    // when it is off that grid, as it is sent.
    QString PriceShown() const;

    // The result text of an accepted order.
    QString AcceptedText(const std::string& orderId, const std::string& message) const;

    // The order as the confirmation shows it: code, name, side, price
    // type, price, quantity and amount. A market order's amount is
    // estimated at the best price of the other side when the book is known.
    QString ConfirmText(const EngineApi::QuoteItem* quote) const;

    // 可买: the largest quantity of this code the counter would take as a
    // purchase now with `cash` free, at the typed price for a limit order
    // (0 off the price grid or outside the day's limits) and at 卖一 for a
    // market order (0 when no one sells). Unknown for a market order
    // without a book.
    std::optional<int64_t> AffordableQuantity(double cash, const EngineApi::QuoteItem* quote) const;
    // 可卖: the available shares of this code's position; 0 without one.
    int64_t SellableQuantity(const CounterApi::AccountSummary& account) const;
};
