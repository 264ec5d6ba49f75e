#pragma once

#include <QString>

#include "api/CounterApi.h"

// Which orders of the order history can be withdrawn, and what the status
// bar says of a cancel's reply.
class VelOrderCancel {
public:
    VelOrderCancel() = delete;

    // Only an order still resting on the counter (已报) can be withdrawn,
    // and only by its order_id; anything else is not offered at all, so
    // the user is never asked about a cancel the counter must refuse.
    static bool IsOffered(const CounterApi::OrderRecord& order);

    // Accepted and refused: the counter's msg. An unknown outcome names the
    // HTTP client's error and sends the user to the refreshed list: the
    // cancel may have gone through, and it is never sent again by itself.
    static QString ResultText(const CounterApi::CounterReply& reply);
};
