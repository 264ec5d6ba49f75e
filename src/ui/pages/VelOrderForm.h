#pragma once

#include <QString>

#include <string>

#include "api/CounterApi.h"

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

    // The result text of an accepted order.
    QString AcceptedText(const std::string& orderId, const std::string& message) const;
};
