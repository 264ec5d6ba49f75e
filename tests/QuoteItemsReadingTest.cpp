// The quote reply read into items: replies as velmora-sim writes them, and
// bodies that are cut off, of other types or not JSON at all, each with the
// items it must give.
#include "QuoteItemsText.h"

#include "api/EngineApi.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using EngineApi::QuoteItem;
using EngineApi::ReadQuoteItems;

namespace {

// Reads a whole file into memory. One that can't be opened adds no characters, so the result is an
// empty string and not an error; the caller has to check for that.
std::string FileText(const std::string& path)
{
    // Binary mode hands over the bytes as they are stored, so line ends are not translated on any
    // platform.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Splits a file at its newlines. A newline at the very end adds no empty line: "a\nb\n" and "a\nb"
// both give two lines. An empty or unreadable file gives none.
std::vector<std::string> FileLines(const std::string& path)
{
    // A carriage return before a newline would stay at the end of its line and break the
    // comparison, so the files compared must end their lines with a bare newline.
    std::istringstream text(FileText(path));
    std::vector<std::string> lines;
    for (std::string line; std::getline(text, line);)
        lines.push_back(line);
    return lines;
}

} // namespace

// Two replies of a velmora-sim (twelve codes of every market, indices and a
// fund among them, and two codes it does not know), with the items read
// from them once and kept beside them, to the last bit of every number.
TEST(QuoteItemsReading, RepliesOfTheSimulator)
{
    // Each name stands for a pair of files: the body in .json and the expected lines in .items.
    for (const std::string name : {"sim-quotes-1", "sim-quotes-2"}) {
        SCOPED_TRACE(name);
        // QUOTE_REPLIES_DIR is a macro that has to expand to a string literal; making it a
        // std::string first is what lets + join the parts.
        const std::string stem = std::string(QUOTE_REPLIES_DIR) + "/" + name;
        const std::string body = FileText(stem + ".json");
        // Tells a missing file apart from a reader that found nothing in the body.
        ASSERT_FALSE(body.empty());
        std::vector<QuoteItem> items;
        // Without a list there is nothing to compare, so the round ends here.
        ASSERT_TRUE(ReadQuoteItems(body, items));
        // Comparing text is exact enough, as 17 significant digits tell any two different doubles
        // apart. A missing, additional or reordered item fails as well.
        EXPECT_EQ(QuoteItemTexts(items), FileLines(stem + ".items"));
    }
}

// Gives the reader one short body after another. A list cut off midway still counts as found and
// keeps the rows whose closing brace arrived: with {"code":"a","last":1} complete and b's row
// open, only a is left. A field of an unusable type stays 0 and so drops out of the text, while a
// number in quotes is read, "10.5" as 10.5.
TEST(QuoteItemsReading, OddBodies)
{
    // The order of the rows does not matter, since every round starts with its own vector.
    struct Case {
        const char* what;
        std::string body;
        // What ReadQuoteItems must return: whether a list was found, not whether it held anything.
        // {"items":[]} is found and gives no items.
        bool found;
        // One line per item as QuoteItemText writes it, with numbers in that function's order and
        // not the body's. "code= name=" is therefore an item with both texts empty and every
        // number 0.
        std::vector<std::string> items;
    } cases[] = {
        {"plain", R"({"items":[{"code":"600000","name":"浦发银行","last":10.5,"pre_close":10.4}]})", true,
         {"code=600000 name=浦发银行 last=10.5 pre_close=10.4"}},
        {"fields in any order, blanks between",
         " {\n \"items\" : [ { \"limit_down\" : 9 , \"code\" : \"a\" , \"ask5_vol\" : 3 } ] } ", true,
         {"code=a name= ask5_vol=3 limit_down=9"}},
        {"no items", R"({"ok":true,"count":0})", false, {}},
        {"an empty list", R"({"items":[]})", true, {}},
        {"empty items", R"({"items":[{},{}]})", true, {"code= name=", "code= name="}},
        {"not ok, with items", R"({"ok":false,"error":"x","items":[{"code":"a"}]})", true, {"code=a name="}},
        {"not ok", R"({"ok":false,"error":"行情服务不可用"})", false, {}},
        {"an array", R"([{"code":"a"}])", false, {}},
        {"an HTML page", "<html><body>502 Bad Gateway</body></html>", false, {}},
        {"empty", "", false, {}},
        {"items not an array", R"({"items":{"code":"a"}})", false, {}},
        {"items null", R"({"items":null})", false, {}},
        {"items nested deeper only", R"({"data":{"items":[{"code":"a"}]}})", false, {}},
        {"the first items counts", R"({"items":[{"code":"a"}],"items":[{"code":"b"}]})", true, {"code=a name="}},
        {"cut off in a row", R"({"items":[{"code":"a","last":1},{"code":"b","last":2)", true, {"code=a name= last=1"}},
        {"cut off in a string", R"({"items":[{"code":"a","last":1},{"code":"b)", true, {"code=a name= last=1"}},
        {"cut off after the list", R"({"items":[{"code":"a"}],"time":)", true, {"code=a name="}},
        {"cut off before a row ends", R"({"items":[{"code":"a","last":1)", true, {}},
        {"wrong types",
         R"({"items":[{"code":600000,"name":null,"last":"10.5","open":true,"high":null,"low":[1],"change":{"a":1}}]})",
         true, {"code=600000 name=null last=10.5"}},
        {"a string number in a later row", R"({"items":[{"code":"a","last":1},{"code":"b","last":"2.5"}]})", true,
         {"code=a name= last=1", "code=b name= last=2.5"}},
        {"nulls", R"({"items":[{"code":"a","name":"x","last":null,"bid1":null,"volume":null}]})", true,
         {"code=a name=x"}},
        {"escapes in a name", R"({"items":[{"code":"a","name":"\u6d66\u53d1 \"A\" \\ \/ \ud83d\ude00 x\u0041"}]})",
         true, {"code=a name=浦发 \"A\" \\ / 😀 xA"}},
        {"a lone surrogate", R"({"items":[{"code":"a","name":"x\ud800y\udc00"}]})", true,
         {"code=a name=x\xEF\xBF\xBDy\xEF\xBF\xBD"}},
        {"control characters in a name", R"({"items":[{"code":"a\tb","name":"x\ny\u0007z"}]})", true,
         {"code=ab name=xyz"}},
        {"an escaped key is another key", R"({"items":[{"code":"a","na\u006de":"x","\u006cast":1}]})", true,
         {"code=a name="}},
        {"duplicates: the first counts",
         R"({"items":[{"code":"a","code":"b","name":"x","name":"y","last":1,"last":2,"bid1":3,"bid1":"4"}]})", true,
         {"code=a name=x last=1 bid1=3"}},
        {"extra fields", R"({"items":[{"type":"stock","code":"a","x":{"y":[1,{"z":"}]"}]},"last":1,"w":[]}]})",
         true, {"code=a name= last=1"}},
        {"exponents", R"({"items":[{"code":"a","last":1.05e1,"open":1E2,"high":2.5e-1,"change":-3e+0}]})", true,
         {"code=a name= last=10.5 open=100 high=0.25 change=-3"}},
        {"leading zeros and a negative zero", R"({"items":[{"code":"a","last":012,"open":00.5,"change":-0}]})",
         true, {"code=a name= last=12 open=0.5 change=-0"}},
        {"huge numbers", R"({"items":[{"code":"a","open":20000000,"volume":123456789012345678901234567890,"amount":1e308}]})",
         true, {"code=a name= open=nan volume=1.2345678901234568e+29 amount=1e+308"}},
        {"a number beyond a double", R"({"items":[{"code":"a","last":1e400,"open":-1e400}]})", true,
         {"code=a name= last=nan open=nan"}},
        {"many digits", R"({"items":[{"code":"a","last":10.3900000000000005684341886080801486968994140625}]})",
         true, {"code=a name= last=10.390000000000001"}},
        {"not numbers", R"({"items":[{"code":"a","last":NaN,"open":-Infinity,"high":1.,"low":.5,"change":+1}]})",
         true, {"code=a name= last=nan open=nan high=1 low=0.5 change=1"}},
        {"rows among other values, up to a nested list's end",
         R"({"items":[1,"x",{"code":"a"},[{"code":"b"}],null,{"code":"c"}]})", true, {"code=a name=", "code=b name="}},
        {"a missing comma", R"({"items":[{"code":"a" "last":1},{"code":"b"}]})", true,
         {"code=a name=", "code=b name="}},
        {"a byte-order mark", "\xEF\xBB\xBF {\"items\":[{\"code\":\"a\"}]}", true, {"code=a name="}},
        {"GBK, not UTF-8", "{\"items\":[{\"code\":\"600000\",\"name\":\"\xC6\xD6\xB7\xA2\"}]}", true,
         {"code=600000 name=浦发"}},
    };
    // The checks in here don't end the test, so one failing body still lets the later ones run.
    for (const Case& c : cases) {
        // Puts the row's label into the failure message, as the bodies themselves are hard to tell
        // apart.
        SCOPED_TRACE(c.what);
        // Starting with one item shows that the reader empties the vector even when it returns
        // false; a leftover would appear as an additional line.
        std::vector<QuoteItem> items(1); // whatever was there before goes
        EXPECT_EQ(ReadQuoteItems(c.body, items), c.found);
        // Checked for bodies without a list too, where it must be empty.
        EXPECT_EQ(QuoteItemTexts(items), c.items);
    }
}
