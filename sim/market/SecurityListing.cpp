#include "SecurityListing.h"

#include "JsonReply.h"
#include "StockCode.h"
#include "StockUniverse.h"

#include <algorithm>
#include <set>

namespace {

// The codes of one board, as runs of real leading digits, and the board's
// share of the made-up listings in percent, about as the boards of the real
// market weigh.
struct Span {
    int first; // the six digits as a number
    int size;
};

struct BoardShare {
    std::vector<Span> spans;
    int percent;
};

const BoardShare kBoards[] = {
    {{{600000, 1000}, {601000, 1000}, {603000, 1000}, {605000, 1000}}, 28}, // Shanghai main board
    {{{688000, 1000}, {689000, 1000}}, 10},                                 // STAR
    {{{1, 999}, {1000, 1000}, {2000, 1000}, {3000, 1000}}, 27},             // Shenzhen main board
    {{{300000, 1000}, {301000, 1000}}, 23},                                 // ChiNext
    {{{830000, 10000}}, 5},                                                 // Beijing
    {{{510000, 10000}}, 4},                                                 // Shanghai funds
    {{{159000, 1000}}, 3},                                                  // Shenzhen funds
};

// A prime that divides none of the boards' sizes: stepping by it visits
// every code of a board once, spread over all its runs.
constexpr int kStride = 7919;

// The code at `offset` into the board's runs laid end to end.
int CodeAt(const BoardShare& board, int offset)
{
    for (const Span& span : board.spans) {
        if (offset < span.size)
            return span.first + offset;
        offset -= span.size;
    }
    return -1;
}

int SizeOf(const BoardShare& board)
{
    int size = 0;
    for (const Span& span : board.spans)
        size += span.size;
    return size;
}

const char* TypeOf(const StockCode& code)
{
    switch (code.GetBoard()) {
    case StockCode::Board::Fund:
        return "fund";
    case StockCode::Board::Index:
        return "index";
    default:
        return "stock";
    }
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
    std::vector<StockInfo> named = StockUniverse::Known();
    for (const IndexInfo& index : StockUniverse::Indices())
        named.push_back(index.info);
    for (const StockInfo& known : named) {
        const auto code = StockCode::Parse(known.canonical);
        m_items.push_back({known.canonical, known.name, known.initials, TypeOf(*code)});
        listed.insert(known.canonical);
    }
    const size_t madeUpCount = std::min(madeUp, kMostMadeUp);
    size_t left = madeUpCount;
    for (size_t b = 0; b < std::size(kBoards); ++b) {
        const BoardShare& board = kBoards[b];
        // The last board takes what rounding left over, so that the count is exact.
        size_t want = b + 1 == std::size(kBoards) ? left : std::min(left, madeUpCount * board.percent / 100);
        left -= want;
        const int size = SizeOf(board);
        for (int step = 0; want > 0 && step < size; ++step) {
            const auto code = StockCode::Parse(SixDigits(CodeAt(board, static_cast<int>(int64_t{step} * kStride % size))));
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
