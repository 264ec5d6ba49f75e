#include "StockUniverse.h"

#include <algorithm>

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

StockInfo StockUniverse::Lookup(const StockCode& code)
{
    const auto& known = Known();
    const auto it = std::find_if(known.begin(), known.end(),
                                 [&](const StockInfo& s) { return s.canonical.compare(2, 6, code.Digits()) == 0; });
    return it != known.end() ? *it : Synthetic(code);
}
