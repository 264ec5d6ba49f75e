/*
 * Turns quote items into lines of text, so that tests can compare them as strings and a mismatch
 * prints readably. One table pairs each printed name with a member of QuoteItem, and the text of
 * an item is built by walking that table after its code and name. A list is handled item by item,
 * in its own order.
 */
#include "QuoteItemsText.h"

#include <cmath>
#include <cstdio>
#include <utility>

namespace {

using EngineApi::QuoteItem;

// The order here is the order in the line, which the expected texts rely on: a body with
// limit_down before ask5_vol still gives "ask5_vol=3 limit_down=9". A number left out of this
// table would never be compared.
constexpr std::pair<const char*, double QuoteItem::*> kNumbers[] = {
    {"last", &QuoteItem::last},         {"pre_close", &QuoteItem::pre_close}, {"open", &QuoteItem::open},
    {"high", &QuoteItem::high},         {"low", &QuoteItem::low},             {"change", &QuoteItem::change},
    {"change_pct", &QuoteItem::change_pct}, {"volume", &QuoteItem::volume},   {"amount", &QuoteItem::amount},
    {"bid1", &QuoteItem::bid1},         {"bid1_vol", &QuoteItem::bid1_vol},   {"bid2", &QuoteItem::bid2},
    {"bid2_vol", &QuoteItem::bid2_vol}, {"bid3", &QuoteItem::bid3},           {"bid3_vol", &QuoteItem::bid3_vol},
    {"bid4", &QuoteItem::bid4},         {"bid4_vol", &QuoteItem::bid4_vol},   {"bid5", &QuoteItem::bid5},
    {"bid5_vol", &QuoteItem::bid5_vol}, {"ask1", &QuoteItem::ask1},           {"ask1_vol", &QuoteItem::ask1_vol},
    {"ask2", &QuoteItem::ask2},         {"ask2_vol", &QuoteItem::ask2_vol},   {"ask3", &QuoteItem::ask3},
    {"ask3_vol", &QuoteItem::ask3_vol}, {"ask4", &QuoteItem::ask4},           {"ask4_vol", &QuoteItem::ask4_vol},
    {"ask5", &QuoteItem::ask5},         {"ask5_vol", &QuoteItem::ask5_vol},   {"limit_up", &QuoteItem::limit_up},
    {"limit_down", &QuoteItem::limit_down},
};

} // namespace

std::string QuoteItemText(const QuoteItem& item)
{
    std::string text = "code=" + item.code + " name=" + item.name;
    for (const auto& [name, field] : kNumbers) {
        const double value = item.*field;
        // -0.0 == 0 holds, so the sign bit is what keeps a negative zero in the text. A nan equals
        // nothing and is printed too.
        if (value == 0 && !std::signbit(value))
            continue;
        // The longest output is 24 characters, as in "-1.2345678901234567e-308", so 40 leaves room
        // for the terminator.
        char number[40];
        std::snprintf(number, sizeof number, "%.17g", value);
        text.append(" ").append(name).append("=").append(number);
    }
    return text;
}

std::vector<std::string> QuoteItemTexts(const std::vector<QuoteItem>& items)
{
    std::vector<std::string> texts;
    for (const QuoteItem& item : items)
        texts.push_back(QuoteItemText(item));
    return texts;
}
