/*
 * Turns one trade from the tape into the JSON object a client reads, converting seconds, mills and
 * shares into clock time, yuan and lots.
 */
#include "TickItem.h"

#include <cstdio>

JsonReply::Object TickItem::Of(const Trade& trade)
{
    char time[16];
    std::snprintf(time, sizeof time, "%02d:%02d:%02d", trade.secondOfDay / 3600, trade.secondOfDay / 60 % 60,
                  trade.secondOfDay % 60);
    JsonReply::Object item;
    item["time"] = time;
    item["price"] = JsonReply::Price(trade.price);
    // Whole lots stay integers, 300 shares giving 3, while 250 give 2.5.
    if (trade.shares % 100 == 0)
        item["vol"] = trade.shares / 100;
    else
        item["vol"] = static_cast<double>(trade.shares) / 100.0;
    // A side of 0 must become an empty string, not one holding a NUL character.
    item["side"] = trade.side ? std::string(1, trade.side) : std::string();
    return item;
}
