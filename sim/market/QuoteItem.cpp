/*
 * Flattens one stock snapshot into the JSON object of a quote. The canonical code picks the type
 * and the day supplies the prices and totals. The order book is built once and then written a side
 * at a time, so bids and asks describe the same step. Prices go through JsonReply::Price, while
 * volumes are written unconverted.
 */
#include "QuoteItem.h"

#include <cmath>

namespace {

void AddSide(JsonReply::Object& item, const char* side, const std::array<BookLevel, OrderBook::kLevels>& levels)
{
    for (int i = 0; i < OrderBook::kLevels; ++i) {
        const std::string key = side + std::to_string(i + 1);
        item[key] = JsonReply::Price(levels[i].price);
        item[key + "_vol"] = levels[i].volume;
    }
}

// The text must be a valid code, because the parse result is dereferenced unchecked.
const char* TypeOf(const std::string& canonical)
{
    switch (StockCode::Parse(canonical)->GetBoard()) {
    case StockCode::Board::Index:
        return "index";
    case StockCode::Board::Fund:
        return "fund";
    case StockCode::Board::Main:
    case StockCode::Board::ChiNext:
    case StockCode::Board::Star:
    case StockCode::Board::Beijing:
        break;
    }
    return "stock";
}

} // namespace

JsonReply::Object QuoteItem::Of(const std::string& requested, const StockSnapshot& stock)
{
    const StockDay& d = stock.day;
    JsonReply::Object item;
    item["code"] = requested;
    item["name"] = stock.info.name;
    item["type"] = TypeOf(stock.info.canonical);
    item["last"] = JsonReply::Price(d.Last());
    item["pre_close"] = JsonReply::Price(d.PreClose());
    item["open"] = JsonReply::Price(d.Open());
    item["high"] = JsonReply::Price(d.High());
    item["low"] = JsonReply::Price(d.Low());
    item["change"] = JsonReply::Price(d.Last() - d.PreClose());
    // Rounded in hundredths of a percent, then scaled: a previous close of 10000 and a last of
    // 10123 mills give 123, written as 1.23.
    item["change_pct"] = std::round((d.Last() - d.PreClose()) * 10000.0 / d.PreClose()) / 100.0;
    item["volume"] = d.Volume();
    item["amount"] = JsonReply::Yuan(d.Amount());
    const OrderBook book = d.Book();
    AddSide(item, "bid", book.bids);
    AddSide(item, "ask", book.asks);
    item["limit_up"] = JsonReply::Price(d.LimitUp());
    item["limit_down"] = JsonReply::Price(d.LimitDown());
    return item;
}
