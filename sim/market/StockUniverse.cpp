#include "StockUniverse.h"

#include <algorithm>
#include <initializer_list>
#include <set>

namespace {

int64_t LotsFor(int64_t priceMills)
{
    return std::max<int64_t>(5, 2000000 / priceMills);
}

StockInfo Make(const char* canonical, const char* name, int64_t mills)
{
    return StockInfo{canonical, name, mills, LotsFor(mills)};
}

std::vector<StockInfo> BuildKnown()
{
    return {
        Make("sh600000", "浦发银行", 10520),   Make("sh600036", "招商银行", 39680),
        Make("sh600519", "贵州茅台", 1488000), Make("sh601318", "中国平安", 51250),
        Make("sh601398", "工商银行", 7120),    Make("sh600030", "中信证券", 26700),
        Make("sh600900", "长江电力", 28350),   Make("sh601012", "隆基绿能", 17880),
        Make("sh600276", "恒瑞医药", 52300),   Make("sh601888", "中国中免", 69150),
        Make("sh600887", "伊利股份", 28100),   Make("sh601166", "兴业银行", 20360),
        Make("sh688981", "中芯国际", 91200),   Make("sh688111", "金山办公", 285600),
        Make("sh688012", "中微公司", 182300),  Make("sh688599", "天合光能", 19850),
        Make("sz000001", "平安银行", 11460),   Make("sz000002", "万科A", 6980),
        Make("sz000858", "五粮液", 132500),    Make("sz000333", "美的集团", 75800),
        Make("sz002594", "比亚迪", 264800),    Make("sz002415", "海康威视", 30120),
        Make("sz000725", "京东方A", 4250),     Make("sz300905", "宝丽迪", 24680),
        Make("sz300750", "宁德时代", 252600),  Make("sz300059", "东方财富", 22150),
        Make("sz300760", "迈瑞医疗", 248300),  Make("sz300015", "爱尔眼科", 13180),
        Make("bj430047", "诺思兰德", 15360),   Make("bj830799", "艾融软件", 35420),
        Make("bj832982", "锦波生物", 203500),  Make("bj835185", "贝特瑞", 25700),
        Make("sh510300", "沪深300ETF", 3912),  Make("sh510050", "上证50ETF", 2745),
        Make("sh510500", "中证500ETF", 5861),  Make("sh512880", "证券ETF", 958),
        Make("sh518880", "黄金ETF", 5326),     Make("sz159915", "创业板ETF", 2134),
        Make("sz159949", "创业板50", 905),     Make("sz161005", "富国天惠", 2487),
    };
}

bool OfBoard(const StockInfo& s, StockCode::Exchange exchange, std::initializer_list<StockCode::Board> boards)
{
    const auto code = StockCode::Parse(s.canonical);
    return code->GetExchange() == exchange && std::find(boards.begin(), boards.end(), code->GetBoard()) != boards.end();
}

// An index of the named securities the filter takes, in the order they
// are named, at `level` points.
template <typename Filter>
IndexInfo MakeIndex(const char* canonical, const char* name, int64_t level, Filter take)
{
    IndexInfo index{StockInfo{canonical, name, level * 1000, 0}, {}};
    for (const StockInfo& s : StockUniverse::Known()) {
        if (take(s)) {
            index.members.push_back(s.canonical);
            index.info.lotsPerSecond += s.lotsPerSecond;
        }
    }
    return index;
}

IndexInfo MakeIndex(const char* canonical, const char* name, int64_t level, std::set<std::string> members)
{
    return MakeIndex(canonical, name, level, [&](const StockInfo& s) { return members.count(s.canonical) > 0; });
}

std::vector<IndexInfo> BuildIndices()
{
    using Exchange = StockCode::Exchange;
    using Board = StockCode::Board;
    return {
        MakeIndex("sh000001", "上证指数", 3300,
                  [](const StockInfo& s) { return OfBoard(s, Exchange::Shanghai, {Board::Main, Board::Star}); }),
        MakeIndex("sh000016", "上证50", 2700,
                  {"sh600000", "sh600036", "sh600519", "sh601318", "sh601398", "sh600030", "sh600900", "sh600276",
                   "sh601888", "sh600887", "sh601166"}),
        MakeIndex("sh000300", "沪深300", 3900,
                  {"sh600036", "sh600519", "sh601318", "sh601398", "sh600030", "sh600900", "sh601012", "sh600276",
                   "sh688981", "sz000001", "sz000858", "sz000333", "sz002594", "sz002415", "sz300750", "sz300059",
                   "sz300760"}),
        MakeIndex("sh000905", "中证500", 5800,
                  {"sh688012", "sh688599", "sh688111", "sz000725", "sz002415", "sz300015", "sz300905", "sz000002"}),
        MakeIndex("sz399001", "深证成指", 10500,
                  [](const StockInfo& s) { return OfBoard(s, Exchange::Shenzhen, {Board::Main, Board::ChiNext}); }),
        MakeIndex("sz399006", "创业板指", 2100,
                  [](const StockInfo& s) { return OfBoard(s, Exchange::Shenzhen, {Board::ChiNext}); }),
        MakeIndex("bj899050", "北证50", 1100,
                  [](const StockInfo& s) { return OfBoard(s, Exchange::Beijing, {Board::Beijing}); }),
    };
}

// FNV-1a over the digits: a fixed, platform-independent spread.
uint64_t DigitHash(const std::string& digits)
{
    uint64_t h = 1469598103934665603ULL;
    for (unsigned char c : digits) {
        h ^= c;
        h *= 1099511628211ULL;
    }
    return h;
}

StockInfo Synthetic(const StockCode& code)
{
    static const char* const kFirst[] = {"华", "中", "东", "新", "天", "海", "金", "宏", "恒", "永", "瑞", "安"};
    static const char* const kSecond[] = {"鑫", "达", "源", "通", "盛", "泰", "创", "联", "远", "博"};
    static const char* const kSuffix[] = {"科技", "股份", "实业", "电子", "能源", "医药", "材料", "智能"};
    static const char* const kFundSuffix[] = {"ETF", "LOF", "基金", "指数"};
    const uint64_t h = DigitHash(code.Digits());
    const bool fund = code.GetBoard() == StockCode::Board::Fund;
    const char* suffix = fund ? kFundSuffix[(h >> 16) % 4] : kSuffix[(h >> 16) % 8];
    std::string name = std::string(kFirst[h % 12]) + kSecond[(h >> 8) % 10] + suffix;
    // Shares from 3.00 to 62.99 yuan, funds from 0.500 to 4.999.
    const int64_t mills = fund ? 500 + static_cast<int64_t>((h >> 24) % 4500)
                               : (300 + static_cast<int64_t>((h >> 24) % 6000)) * 10;
    return StockInfo{code.Canonical(), name, mills, LotsFor(mills)};
}

} // namespace

const std::vector<StockInfo>& StockUniverse::Known()
{
    static const std::vector<StockInfo> known = BuildKnown();
    return known;
}

const std::vector<IndexInfo>& StockUniverse::Indices()
{
    static const std::vector<IndexInfo> indices = BuildIndices();
    return indices;
}

const IndexInfo* StockUniverse::FindIndex(const StockCode& code)
{
    const std::string canonical = code.Canonical();
    for (const IndexInfo& index : Indices()) {
        if (index.info.canonical == canonical)
            return &index;
    }
    return nullptr;
}

StockInfo StockUniverse::Lookup(const StockCode& code)
{
    if (const IndexInfo* index = FindIndex(code))
        return index->info;
    const std::string canonical = code.Canonical();
    const auto& known = Known();
    const auto it = std::find_if(known.begin(), known.end(), [&](const StockInfo& s) { return s.canonical == canonical; });
    return it != known.end() ? *it : Synthetic(code);
}
