/*
 * Answers what a code stands for from three sources, asked in turn: the named indices, the table
 * of named shares and funds, and a name and price computed from the code's digits. The indices are
 * built out of the table, which supplies their members and their volume, so building the table
 * must not call for the indices. Both lists are made on first use and not changed afterwards,
 * which lets callers keep references and pointers into them.
 */
#include "StockUniverse.h"

#include <algorithm>
#include <initializer_list>
#include <set>

namespace {

// Cheaper securities trade more lots, which keeps the money changing hands of a like size: 10520
// mills gives 2000000 / 10520 = 190 lots, 958 gives 2087. Above 400000 mills the floor of 5 takes
// over, as at 1488000, where the division yields 1. The price must be above 0.
int64_t LotsFor(int64_t priceMills)
{
    return std::max<int64_t>(5, 2000000 / priceMills);
}

StockInfo Make(const char* canonical, const char* name, const char* initials, int64_t mills)
{
    return StockInfo{canonical, name, initials, mills, LotsFor(mills)};
}

// Prices are in mills, 10520 being 10.52 yuan. Shares move on a grid of 10 mills, so their prices
// here end in 0, while a fund may start at any mill. The order of the rows is also the order of
// members in the indices, and a new row joins by itself those indices whose board filter takes it.
std::vector<StockInfo> BuildKnown()
{
    return {
        Make("sh600000", "浦发银行", "PFYH", 10520),   Make("sh600036", "招商银行", "ZSYH", 39680),
        Make("sh600519", "贵州茅台", "GZMT", 1488000), Make("sh601318", "中国平安", "ZGPA", 51250),
        Make("sh601398", "工商银行", "GSYH", 7120),    Make("sh600030", "中信证券", "ZXZQ", 26700),
        Make("sh600900", "长江电力", "CJDL", 28350),   Make("sh601012", "隆基绿能", "LJLN", 17880),
        Make("sh600276", "恒瑞医药", "HRYY", 52300),   Make("sh601888", "中国中免", "ZGZM", 69150),
        Make("sh600887", "伊利股份", "YLGF", 28100),   Make("sh601166", "兴业银行", "XYYH", 20360),
        Make("sh688981", "中芯国际", "ZXGJ", 91200),   Make("sh688111", "金山办公", "JSBG", 285600),
        Make("sh688012", "中微公司", "ZWGS", 182300),  Make("sh688599", "天合光能", "THGN", 19850),
        Make("sz000001", "平安银行", "PAYH", 11460),   Make("sz000002", "万科A", "WKA", 6980),
        Make("sz000858", "五粮液", "WLY", 132500),    Make("sz000333", "美的集团", "MDJT", 75800),
        Make("sz002594", "比亚迪", "BYD", 264800),    Make("sz002415", "海康威视", "HKWS", 30120),
        Make("sz000725", "京东方A", "JDFA", 4250),     Make("sz300905", "宝丽迪", "BLD", 24680),
        Make("sz300750", "宁德时代", "NDSD", 252600),  Make("sz300059", "东方财富", "DFCF", 22150),
        Make("sz300760", "迈瑞医疗", "MRYL", 248300),  Make("sz300015", "爱尔眼科", "AEYK", 13180),
        Make("bj430047", "诺思兰德", "NSLD", 15360),   Make("bj830799", "艾融软件", "ARRJ", 35420),
        Make("bj832982", "锦波生物", "JBSW", 203500),  Make("bj835185", "贝特瑞", "BTR", 25700),
        Make("sh510300", "沪深300ETF", "HS300ETF", 3912),  Make("sh510050", "上证50ETF", "SZ50ETF", 2745),
        Make("sh510500", "中证500ETF", "ZZ500ETF", 5861),  Make("sh512880", "证券ETF", "ZQETF", 958),
        Make("sh518880", "黄金ETF", "HJETF", 5326),     Make("sz159915", "创业板ETF", "CYBETF", 2134),
        Make("sz159949", "创业板50", "CYB50", 905),     Make("sz161005", "富国天惠", "FGTH", 2487),
    };
}

// The canonical code must be one that StockCode::Parse accepts, because the result is dereferenced
// at once. The exchange has to match, and any one of `boards` is enough.
bool OfBoard(const StockInfo& s, StockCode::Exchange exchange, std::initializer_list<StockCode::Board> boards)
{
    const auto code = StockCode::Parse(s.canonical);
    return code->GetExchange() == exchange && std::find(boards.begin(), boards.end(), code->GetBoard()) != boards.end();
}

// An index of the named securities the filter takes, in the order they
// are named, at `level` points.
template <typename Filter>
IndexInfo MakeIndex(const char* canonical, const char* name, const char* initials, int64_t level, Filter take)
{
    // Levels are held in thousandths like prices, so 3300 points become 3300000. The volume rate
    // starts at 0 instead of coming from LotsFor, and grows by the rate of each member taken.
    IndexInfo index{StockInfo{canonical, name, initials, level * 1000, 0}, {}};
    for (const StockInfo& s : StockUniverse::Known()) {
        if (take(s)) {
            index.members.push_back(s.canonical);
            index.info.lotsPerSecond += s.lotsPerSecond;
        }
    }
    return index;
}

// A braced list of codes gives the template no type to deduce for its filter, so such calls land
// here. The set is only asked for membership: members still come out in the table's order, and a
// code that is not in the table is left out without an error.
IndexInfo MakeIndex(const char* canonical, const char* name, const char* initials, int64_t level,
                    std::set<std::string> members)
{
    return MakeIndex(canonical, name, initials, level, [&](const StockInfo& s) { return members.count(s.canonical) > 0; });
}

std::vector<IndexInfo> BuildIndices()
{
    using Exchange = StockCode::Exchange;
    using Board = StockCode::Board;
    // An index given by a lambda follows the table, while one given by codes changes only when its
    // list is edited. A security may count in several, as sh600519 does in sh000016 and sh000300.
    return {
        MakeIndex("sh000001", "上证指数", "SZZS", 3300,
                  [](const StockInfo& s) { return OfBoard(s, Exchange::Shanghai, {Board::Main, Board::Star}); }),
        MakeIndex("sh000016", "上证50", "SZ50", 2700,
                  {"sh600000", "sh600036", "sh600519", "sh601318", "sh601398", "sh600030", "sh600900", "sh600276",
                   "sh601888", "sh600887", "sh601166"}),
        MakeIndex("sh000300", "沪深300", "HS300", 3900,
                  {"sh600036", "sh600519", "sh601318", "sh601398", "sh600030", "sh600900", "sh601012", "sh600276",
                   "sh688981", "sz000001", "sz000858", "sz000333", "sz002594", "sz002415", "sz300750", "sz300059",
                   "sz300760"}),
        MakeIndex("sh000905", "中证500", "ZZ500", 5800,
                  {"sh688012", "sh688599", "sh688111", "sz000725", "sz002415", "sz300015", "sz300905", "sz000002"}),
        MakeIndex("sz399001", "深证成指", "SZCZ", 10500,
                  [](const StockInfo& s) { return OfBoard(s, Exchange::Shenzhen, {Board::Main, Board::ChiNext}); }),
        MakeIndex("sz399006", "创业板指", "CYBZ", 2100,
                  [](const StockInfo& s) { return OfBoard(s, Exchange::Shenzhen, {Board::ChiNext}); }),
        MakeIndex("bj899050", "北证50", "BZ50", 1100,
                  [](const StockInfo& s) { return OfBoard(s, Exchange::Beijing, {Board::Beijing}); }),
    };
}

// FNV-1a over the digits: a fixed, platform-independent spread.
uint64_t DigitHash(const std::string& digits)
{
    // The multiplication is meant to wrap modulo 2^64, which unsigned arithmetic guarantees.
    // Made-up names and prices hang on both constants, so a change to either gives securities new
    // ones.
    uint64_t h = 1469598103934665603ULL;
    for (unsigned char c : digits) {
        h ^= c;
        h *= 1099511628211ULL;
    }
    return h;
}

// A piece of a made-up name and the pinyin initials of its characters.
struct Syllable {
    const char* text;
    const char* initials;
};

// The hash takes the digits alone, so two codes with equal digits, both funds or both not, share a
// name and a price and differ only in their canonical code.
StockInfo Synthetic(const StockCode& code)
{
    static const Syllable kFirst[] = {{"华", "H"}, {"中", "Z"}, {"东", "D"}, {"新", "X"}, {"天", "T"}, {"海", "H"},
                                      {"金", "J"}, {"宏", "H"}, {"恒", "H"}, {"永", "Y"}, {"瑞", "R"}, {"安", "A"}};
    static const Syllable kSecond[] = {{"鑫", "X"}, {"达", "D"}, {"源", "Y"}, {"通", "T"}, {"盛", "S"},
                                       {"泰", "T"}, {"创", "C"}, {"联", "L"}, {"远", "Y"}, {"博", "B"}};
    static const Syllable kSuffix[] = {{"科技", "KJ"}, {"股份", "GF"}, {"实业", "SY"}, {"电子", "DZ"},
                                       {"能源", "NY"}, {"医药", "YY"}, {"材料", "CL"}, {"智能", "ZN"}};
    static const Syllable kFundSuffix[] = {{"ETF", "ETF"}, {"LOF", "LOF"}, {"基金", "JJ"}, {"指数", "ZS"}};
    const uint64_t h = DigitHash(code.Digits());
    const bool fund = code.GetBoard() == StockCode::Board::Fund;
    // Each piece reads the hash from another bit on, so that one choice does not settle the next.
    // The divisors are the lengths of the arrays and must change with them. For a share,
    // remainders 7, 4 and 1 give the initials H, S and GF, joined to HSGF.
    const Syllable parts[] = {kFirst[h % 12], kSecond[(h >> 8) % 10],
                              fund ? kFundSuffix[(h >> 16) % 4] : kSuffix[(h >> 16) % 8]};
    std::string name;
    std::string initials;
    for (const Syllable& part : parts) {
        name += part.text;
        initials += part.initials;
    }
    // Shares from 3.00 to 62.99 yuan, funds from 0.500 to 4.999.
    const int64_t mills = fund ? 500 + static_cast<int64_t>((h >> 24) % 4500)
                               : (300 + static_cast<int64_t>((h >> 24) % 6000)) * 10;
    // The factor of 10 puts a share on the 0.01 yuan grid: a remainder of 1234 gives (300 + 1234)
    // * 10 = 15340 mills, and from that 130 lots a second.
    return StockInfo{code.Canonical(), name, initials, mills, LotsFor(mills)};
}

} // namespace

const std::vector<StockInfo>& StockUniverse::Known()
{
    static const std::vector<StockInfo> known = BuildKnown();
    return known;
}

const std::vector<IndexInfo>& StockUniverse::Indices()
{
    // BuildIndices reads Known(), so the table is built first if nobody has asked for it yet.
    static const std::vector<IndexInfo> indices = BuildIndices();
    return indices;
}

// The pointer leads into the static list: the caller does not own it, and it stays valid as long
// as that list does.
const IndexInfo* StockUniverse::FindIndex(const StockCode& code)
{
    const std::string canonical = code.Canonical();
    for (const IndexInfo& index : Indices()) {
        if (index.info.canonical == canonical)
            return &index;
    }
    return nullptr;
}

// A code in neither list still gets an answer, from Synthetic, so a caller who must know whether
// an index exists asks FindIndex.
StockInfo StockUniverse::Lookup(const StockCode& code)
{
    if (const IndexInfo* index = FindIndex(code))
        return index->info;
    const std::string canonical = code.Canonical();
    const auto& known = Known();
    const auto it = std::find_if(known.begin(), known.end(), [&](const StockInfo& s) { return s.canonical == canonical; });
    return it != known.end() ? *it : Synthetic(code);
}
