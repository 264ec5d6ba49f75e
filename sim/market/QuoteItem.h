#pragma once

#include "JsonReply.h"
#include "Market.h"

#include <string>

// One element of a quote reply's "items": the security's name and type
// ("stock", "fund" or "index"), the day so far with its turnover in yuan
// ("amount"), five levels of the book a side and the day's price limits.
// Prices are yuan on the security's grid; an empty level of the book is 0
// with a volume of 0. An index has no book and no limits: all 0.
class QuoteItem {
public:
    // `requested` is the code as the client wrote it; the item echoes it.
    static JsonReply::Object Of(const std::string& requested, const StockSnapshot& stock);
};
