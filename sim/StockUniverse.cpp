/*
 * Gives each valid code a name, a base price and a trading pace. Lookup takes them from a fixed
 * table when the digits are listed there, and otherwise derives them from a hash of the digits, so
 * a made-up stock looks the same at every lookup without being stored.
 */
#include "StockUniverse.h"

#include <algorithm>

namespace {

int64_t LotsFor(int64_t priceCents)
{
    // Cheaper shares trade more lots: 1052 cents gives 190, while 148800 gives 1 and is raised to
    // 5. The price must not be zero.
    return std::max<int64_t>(5, 200000 / priceCents);
}

StockInfo Make(const char* canonical, const char* name, int64_t cents)
{
    return StockInfo{canonical, name, cents, LotsFor(cents)};
}

std::vector<StockInfo> BuildKnown()
{
    return {
        Make("sh600000", "浦发银行", 1052),   Make("sh600036", "招商银行", 3968),
        Make("sh600519", "贵州茅台", 148800), Make("sh601318", "中国平安", 5125),
        Make("sh601398", "工商银行", 712),    Make("sh600030", "中信证券", 2670),
        Make("sh600900", "长江电力", 2835),   Make("sh601012", "隆基绿能", 1788),
        Make("sh600276", "恒瑞医药", 5230),   Make("sh601888", "中国中免", 6915),
        Make("sh600887", "伊利股份", 2810),   Make("sh601166", "兴业银行", 2036),
        Make("sh688981", "中芯国际", 9120),   Make("sh688111", "金山办公", 28560),
        Make("sh688012", "中微公司", 18230),  Make("sh688599", "天合光能", 1985),
        Make("sz000001", "平安银行", 1146),   Make("sz000002", "万科A", 698),
        Make("sz000858", "五粮液", 13250),    Make("sz000333", "美的集团", 7580),
        Make("sz002594", "比亚迪", 26480),    Make("sz002415", "海康威视", 3012),
        Make("sz000725", "京东方A", 425),     Make("sz300905", "宝丽迪", 2468),
        Make("sz300750", "宁德时代", 25260),  Make("sz300059", "东方财富", 2215),
        Make("sz300760", "迈瑞医疗", 24830),  Make("sz300015", "爱尔眼科", 1318),
        Make("bj430047", "诺思兰德", 1536),   Make("bj830799", "艾融软件", 3542),
        Make("bj832982", "锦波生物", 20350),  Make("bj835185", "贝特瑞", 2570),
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
    const uint64_t h = DigitHash(code.Digits());
    // Different bits of the hash pick each part. The moduli must match the array lengths; with 12
    // * 10 * 8 = 960 names, two codes can share one.
    std::string name = std::string(kFirst[h % 12]) + kSecond[(h >> 8) % 10] + kSuffix[(h >> 16) % 8];
    // Prices run from 300 to 6299 cents, so the division in LotsFor never meets a zero.
    const int64_t cents = 300 + static_cast<int64_t>((h >> 24) % 6000);
    return StockInfo{code.Canonical(), name, cents, LotsFor(cents)};
}

} // namespace

const std::vector<StockInfo>& StockUniverse::Known()
{
    // Built once, on the first call; the language makes that safe when several threads come at the
    // same time.
    static const std::vector<StockInfo> known = BuildKnown();
    return known;
}

StockInfo StockUniverse::Lookup(const StockCode& code)
{
    const auto& known = Known();
    // Skips the two-letter prefix and compares the digits alone, so no two table entries may share
    // the same six digits.
    const auto it = std::find_if(known.begin(), known.end(),
                                 [&](const StockInfo& s) { return s.canonical.compare(2, 6, code.Digits()) == 0; });
    return it != known.end() ? *it : Synthetic(code);
}
