// The search over the listed securities: the three tiers, their order, the
// typed code that is not listed, and the cap of twelve.
#include "api/SecurityDirectory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Item = SecurityDirectory::Item;

SecurityDirectory Fixture()
{
    // Out of code order on purpose, one code twice (the first entry counts)
    // and one written in upper case.
    SecurityDirectory directory;
    directory.Assign({
        {"sz000001", "平安银行", "PAYH", "stock"},     {"sh600000", "浦发银行", "PFYH", "stock"},
        {"sh600036", "招商银行", "ZSYH", "stock"},     {"sh600900", "长江电力", "CJDL", "stock"},
        {"sz000002", "万科A", "WKA", "stock"},         {"sh510300", "沪深300ETF", "HS300ETF", "fund"},
        {"sz159915", "创业板ETF", "CYBETF", "fund"},   {"sh601318", "中国平安", "ZGPA", "stock"},
        {"sh601888", "中国中免", "ZGZM", "stock"},     {"bj830799", "艾融软件", "ARRJ", "stock"},
        {"sh000001", "上证指数", "SZZS", "index"},     {"sz399001", "深证成指", "SZCZ", "index"},
        {"sh600000", "重复的", "CFD", "stock"},        {"SZ300750", "宁德时代", "ndsd", "stock"},
    });
    return directory;
}

std::string Codes(const std::vector<Item>& items)
{
    std::string out;
    for (const Item& item : items)
        out += (out.empty() ? "" : " ") + item.code;
    return out;
}

TEST(SecurityDirectory, FindsByCodeThenInitialsThenNameBestFirst)
{
    const SecurityDirectory directory = Fixture();
    const struct {
        const char* query;
        const char* codes;
    } cases[] = {
        {"600", "sh600000 sh600036 sh600900"},              // digits: a code prefix, in code order
        {"sh60", "sh600000 sh600036 sh600900 sh601318 sh601888"}, // with the market prefix
        {"SH6000", "sh600000 sh600036"},                    // the prefix in any case
        {"000001", "sh000001 sz000001"},                    // one set of digits on two markets
        {"pfyh", "sh600000"},                               // initials, lower case
        {"ZsY", "sh600036"},                                // initials, mixed case
        {"zg", "sh601318 sh601888"},                        // initials in their order
        {"sz", "sz000001 sz000002 sz159915 sz300750 sz399001 sh000001"}, // the market, then 上证指数 by SZZS
        {"银行", "sh600000 sh600036 sz000001"},             // a Chinese substring
        {"平安", "sh601318 sz000001"},
        {"etf", "sh510300 sz159915"},                       // Latin letters of a name, any case
        {"300", "sz300750 sh510300"},                       // a code prefix before a name that holds it
        {"ndsd", "sz300750"},                               // initials sent in lower case
        {"  cjdl ", "sh600900"},                            // blanks around
        {"600123", "600123"},                               // a code not listed, offered as typed
        {"sz300751", "sz300751"},
        {"qqq", ""},                                        // no match
        {"中国人", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        EXPECT_EQ(Codes(directory.Match(c.query)), c.codes);
    }
}

TEST(SecurityDirectory, KeepsTheFirstEntryOfACodeAndAnswersByCode)
{
    const SecurityDirectory directory = Fixture();
    EXPECT_EQ(directory.Size(), 13u);
    ASSERT_NE(directory.Find("SH600000"), nullptr);
    EXPECT_EQ(directory.Find("sh600000")->name, "浦发银行");
    EXPECT_EQ(directory.Find("600000"), nullptr); // the list holds prefixed codes only
    const std::vector<Item> typed = directory.Match("600000");
    ASSERT_EQ(typed.size(), 1u);
    EXPECT_EQ(typed[0].pinyin, "PFYH");
    EXPECT_EQ(typed[0].type, "stock");
}

TEST(SecurityDirectory, StopsAtTwelveWithTheBestKept)
{
    std::vector<Item> items;
    for (int i = 0; i < 40; ++i) {
        const std::string digits = std::to_string(600100 + i);
        items.push_back({"sh" + digits, "华达科技", "HDKJ", "stock"});
    }
    items.push_back({"sz000009", "中国宝安", "ZGBA", "stock"}); // matches "6" by nothing
    items.push_back({"sh688001", "华兴源创", "HXYC", "stock"});
    SecurityDirectory directory;
    directory.Assign(items);
    const std::vector<Item> matches = directory.Match("6");
    ASSERT_EQ(matches.size(), SecurityDirectory::kMostMatches);
    EXPECT_EQ(matches.front().code, "sh600100");
    EXPECT_EQ(matches.back().code, "sh600111");
    // A typed code takes the first of the twelve places.
    const std::vector<Item> typed = directory.Match("600099");
    ASSERT_EQ(typed.size(), 1u);
    EXPECT_EQ(typed[0].code, "600099");
    EXPECT_EQ(Codes(directory.Match("hx")), "sh688001");
    EXPECT_EQ(directory.Match("华").size(), SecurityDirectory::kMostMatches);
}

} // namespace
