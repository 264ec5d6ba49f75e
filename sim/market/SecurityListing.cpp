#include "SecurityListing.h"

#include "JsonReply.h"
#include "StockCode.h"
#include "StockUniverse.h"

#include <algorithm>
#include <set>

namespace {

// A run of codes of one board and its share of the made-up listings, in
// percent, about as the boards of the real market weigh.
struct BoardRange {
    int first; // the six digits as a number
    int size;
    int percent;
};

constexpr BoardRange kBoards[] = {
    {600000, 6000, 28},  // Shanghai main board
    {688000, 2000, 10},  // STAR
    {1, 5000, 27},       // Shenzhen main board
    {300000, 3000, 23},  // ChiNext
    {830000, 10000, 5},  // Beijing
    {510000, 10000, 4},  // Shanghai funds
    {159000, 1000, 3},   // Shenzhen funds
};

// A prime that divides none of the ranges' sizes: stepping by it visits
// every code of a range once, spread over the whole range.
constexpr int kStride = 7919;

const char* TypeOf(const StockCode& code)
{
    return code.GetBoard() == StockCode::Board::Fund ? "fund" : "stock";
}

std::string SixDigits(int number)
{
    std::string digits = std::to_string(number);
    return std::string(6 - digits.size(), '0') + digits;
}

} // namespace

SecurityListing::SecurityListing(size_t madeUp)
{
    std::set<std::string> listed;
    for (const StockInfo& known : StockUniverse::Known()) {
        const auto code = StockCode::Parse(known.canonical);
        m_items.push_back({known.canonical, known.name, known.initials, TypeOf(*code)});
        listed.insert(known.canonical);
    }
    const size_t madeUpCount = std::min(madeUp, kMostMadeUp);
    size_t left = madeUpCount;
    for (size_t b = 0; b < std::size(kBoards); ++b) {
        const BoardRange& board = kBoards[b];
        // The last board takes what rounding left over, so that the count is exact.
        size_t want = b + 1 == std::size(kBoards) ? left : std::min(left, madeUpCount * board.percent / 100);
        left -= want;
        for (int step = 0; want > 0 && step < board.size; ++step) {
            const auto code = StockCode::Parse(SixDigits(board.first + (step * kStride) % board.size));
            if (!code || !listed.insert(code->Canonical()).second)
                continue;
            const StockInfo info = StockUniverse::Lookup(*code);
            m_items.push_back({info.canonical, info.name, info.initials, TypeOf(*code)});
            --want;
        }
    }
    std::sort(m_items.begin(), m_items.end(), [](const Item& a, const Item& b) { return a.code < b.code; });

    auto items = JsonReply::Object::array();
    for (const Item& item : m_items)
        items.push_back({{"code", item.code}, {"name", item.name}, {"pinyin", item.initials}, {"type", item.type}});
    JsonReply::Object reply;
    reply["items"] = items;
    m_body = JsonReply::Text(reply);
}
