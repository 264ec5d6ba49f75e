#pragma once

#include "JsonReply.h"
#include "TradeTape.h"

// One element of a ticks reply's "items": the trade's time ("14:59:58"),
// its price in yuan, its volume in lots of 100 shares ("vol", with the
// odd shares of a fill as a fraction) and its side ("B", "S" or "").
class TickItem {
public:
    static JsonReply::Object Of(const Trade& trade);
};
