#pragma once

#include "JsonReply.h"
#include "Market.h"

#include <string>

// One element of a quote reply's "items": the security's name, the day so
// far, five levels of the book a side and the day's price limits. Prices
// are yuan on the security's grid; an empty level of the book is 0 with a
// volume of 0.
class QuoteItem {
public:
    // `requested` is the code as the client wrote it; the item echoes it.
    static JsonReply::Object Of(const std::string& requested, const StockSnapshot& stock);
};
