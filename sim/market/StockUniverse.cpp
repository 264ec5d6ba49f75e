#include "StockUniverse.h"

#include <algorithm>

namespace {

int64_t LotsFor(int64_t priceMills)
{
    return std::max<int64_t>(5, 2000000 / priceMills);
}

StockInfo Make(const char* canonical, const char* name, const char* initials, int64_t mills)
{
    return StockInfo{canonical, name, initials, mills, LotsFor(mills)};
}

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

// A piece of a made-up name and the pinyin initials of its characters.
struct Syllable {
    const char* text;
    const char* initials;
};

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
    return StockInfo{code.Canonical(), name, initials, mills, LotsFor(mills)};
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
