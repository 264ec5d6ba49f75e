/*
 * Feeds small JSON texts to the reader functions and checks what they return and what they leave
 * in their output argument. Most tests are tables: a loop runs one call per entry, with
 * SCOPED_TRACE or a streamed message naming the entry that failed. Broken input is covered as
 * closely as good input, since the reader answers with whatever it could read before the text went
 * wrong. The array tests at the end compare two routes to the same rows, one that lists the
 * objects first and one that reports members during a single walk.
 */
#include "net/JsonReader.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// One lookup and its expected outcome. A case with found false expects an empty value, because a
// failed lookup clears the output. The text is a std::string so that cases can be joined from
// pieces at run time.
struct RawCase {
    const char* name;
    std::string text;
    const char* key;
    bool found;
    std::string value;
};

} // namespace

TEST(JsonReader, RawValuesAndStringDecoding)
{
    const RawCase cases[] = {
        {"bare true", R"({"ok":true})", "ok", true, "true"},
        {"bare number", R"({"a":-12.5,"b":1})", "a", true, "-12.5"},
        {"null is its letters", R"({"msg":null})", "msg", true, "null"},
        {"token ends at brace", R"({"n":12})", "n", true, "12"},
        {"token ends at bracket", R"({"n":7] )", "n", true, "7"},
        {"spaces around colon", "{ \"a\"\t:\r\n 5 }", "a", true, "5"},
        {"empty string", R"({"msg":""})", "msg", true, ""},
        {"simple escapes", R"({"s":"a\b\f\n\r\tz"})", "s", true, "a\b\f\n\r\tz"},
        {"escaped quote, slash, backslash, other", R"({"s":"\"\/\\\q"})", "s", true, "\"/\\q"},
        {"u-escape three bytes", R"({"s":"\u4e2d"})", "s", true, "\xE4\xB8\xAD"},
        {"u-escape two bytes", R"({"s":"\u00e9"})", "s", true, "\xC3\xA9"},
        {"u-escape one byte, upper hex", R"({"s":"\u004A"})", "s", true, "J"},
        {"non-hex digit counts as 0", R"({"s":"\u4g2d"})", "s", true, "\xE4\x80\xAD"},
        {"surrogate pair is one character", R"({"s":"\ud83d\ude00!"})", "s", true, "\xF0\x9F\x98\x80!"},
        {"lone high surrogate", R"({"s":"\ud83dx"})", "s", true, "\xEF\xBF\xBDx"},
        {"high surrogate before a non-low escape", R"({"s":"\ud83d\u0041"})", "s", true, "\xEF\xBF\xBD" "A"},
        {"lone low surrogate", R"({"s":"\ude00"})", "s", true, "\xEF\xBF\xBD"},
        {"short u-escape at the end is dropped", R"({"s":"x\u12)", "s", true, "x12"},
        {"backslash as last byte is kept", R"({"s":"x\)", "s", true, "x\\"},
        {"unterminated string reads to the end", R"({"s":"abc)", "s", true, "abc"},
        {"non-ASCII bytes pass through", "{\"name\":\"浦发银行\"}", "name", true, "浦发银行"},
        {"absent key", R"({"a":1})", "b", false, ""},
        {"empty text", "", "a", false, ""},
        {"not JSON", "<html>ok</html>", "ok", false, ""},
        {"outermost is an array", R"([{"a":1}])", "a", false, ""},
        {"truncated after colon", R"({"a":1,"b":)", "b", false, ""},
        {"truncated after value", R"({"a":1,"b":2)", "b", true, "2"},
        {"key without colon", R"({"a" 1})", "a", false, ""},
        {"missing comma stops reading", R"({"a":1 "b":2})", "b", false, ""},
        {"first of duplicate members", R"({"a":1,"a":2})", "a", true, "1"},
    };
    for (const RawCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The old content must not survive a miss: cases with found false expect "", so a lookup
        // that merely left the argument alone would fail here.
        std::string value = "stale";
        EXPECT_EQ(JsonGetRaw(c.text, c.key, value), c.found);
        EXPECT_EQ(value, c.value);
    }
}

TEST(JsonReader, LookupSeesOnlyTheOutermostMembers)
{
    // Nested values are passed over whole, so a key inside them neither matches nor ends the
    // search. In the positions case the row has pnl -3, yet the answer is the outer 12.5. In the
    // string case the escaped quotes and the braces belong to the value of s, so the search goes
    // on to the real x and returns 2.
    const RawCase cases[] = {
        {"key inside an array row, then at the top", R"({"items":[{"code":"A"}],"code":"B"})", "code", true, "B"},
        {"key only inside a row", R"({"items":[{"code":"A"}]})", "code", false, ""},
        {"key only in a nested object", R"({"data":{"ok":true}})", "ok", false, ""},
        {"key first seen as a string value", R"({"msg":"token","token":"T1"})", "token", true, "T1"},
        {"key inside a string value", R"({"s":"\"x\":1 } {","x":2})", "x", true, "2"},
        {"positions before the summary",
         R"({"ok":true,"positions":[{"cash":1,"pnl":-3}],"cash":5000,"pnl":12.5})", "pnl", true, "12.5"},
        {"nested arrays of arrays skipped", R"({"m":[[1,[2]],{"x":0}],"x":9})", "x", true, "9"},
    };
    for (const RawCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string value;
        EXPECT_EQ(JsonGetRaw(c.text, c.key, value), c.found);
        EXPECT_EQ(value, c.value);
    }
}

TEST(JsonReader, OneLeadingByteOrderMarkIsSkipped)
{
    // The three bytes of the UTF-8 byte order mark. One whole mark is passed over, with blanks
    // allowed on either side of it; a second mark or only two of the bytes makes the text
    // unreadable, and nothing is found.
    const std::string bom = "\xEF\xBB\xBF";
    const RawCase cases[] = {
        {"mark before the object", bom + R"({"ok":true})", "ok", true, "true"},
        {"mark, then blanks", bom + "\r\n {\"ok\":true}", "ok", true, "true"},
        {"blanks, then the mark", "\n" + bom + "{\"ok\":true}", "ok", true, "true"},
        {"two marks", bom + bom + R"({"ok":true})", "ok", false, ""},
        {"the mark alone", bom, "ok", false, ""},
        {"part of a mark", "\xEF\xBB{\"ok\":true}", "ok", false, ""},
        {"mark before an array", bom + R"([{"ok":true}])", "ok", false, ""},
        {"nested key stays nested", bom + R"({"data":{"ok":true}})", "ok", false, ""},
        {"mark inside a value is kept", "{\"msg\":\"" + bom + "x\"}", "msg", true, bom + "x"},
    };
    for (const RawCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string value = "stale";
        EXPECT_EQ(JsonGetRaw(c.text, c.key, value), c.found);
        EXPECT_EQ(value, c.value);
    }
    // The array lookup accepts the mark too, and the row it returns starts at its own brace,
    // without the mark.
    std::vector<std::string> rows;
    EXPECT_TRUE(JsonGetObjectArray(bom + R"({"items":[{"code":"a"}]})", "items", rows));
    EXPECT_EQ(rows, std::vector<std::string>{R"({"code":"a"})"});
}

TEST(JsonReader, FindValuePointsAtTheValue)
{
    // Positions are offsets into the whole text, past the colon and any blanks. For "a" that is 7,
    // the opening quote of the string and not its first letter; for "b" it is 16, the bracket.
    std::string text = R"({"a" : "x", "b":[1]})";
    EXPECT_EQ(JsonFindValue(text, "a"), text.find("\"x\""));
    EXPECT_EQ(JsonFindValue(text, "b"), text.find('['));
    EXPECT_EQ(JsonFindValue(text, "c"), std::nullopt);
}

// One pass over the members: names as written, the positions lookups
// give, nested values skipped whole, and the walk ends where the visitor
// says or where the text stops being readable.
TEST(JsonReader, ForEachMemberWalksTheOuterObject)
{
    using Members = std::vector<std::pair<std::string, size_t>>;
    // Collects the visited members and returns false from the visitor once limit of them are held,
    // so the member that reaches the limit is still recorded. A limit of 99 is more than these
    // texts hold and means a full walk.
    const auto walk = [](std::string_view text, size_t limit) {
        Members members;
        JsonForEachMember(text, [&](std::string_view name, size_t at) {
            // The name arrives as a view, so it is copied into a string that stays valid after the
            // walk.
            members.emplace_back(name, at);
            return members.size() < limit;
        });
        return members;
    };
    // The comma and brace inside "x,}" must not end the value or the object, and the inner "a" of
    // b must not be reported.
    const std::string text = R"({"a" : "x,}", "b":{"a":[1]}, "a\"c":2, "d":true})";
    // The expected offsets are searched for in the text. The search for a brace starts at 1 to get
    // past the outer one at 0, which gives 18. The third name keeps its backslash, because names
    // are handed over undecoded.
    EXPECT_EQ(walk(text, 99), (Members{{"a", text.find("\"x")},
                                      {"b", text.find('{', 1)},
                                      {"a\\\"c", text.find("2,")},
                                      {"d", text.find("true")}}));
    EXPECT_EQ(walk(text, 2), (Members{{"a", text.find("\"x")}, {"b", text.find('{', 1)}}));
    // With the comma missing, a has already been reported at offset 5 and the walk ends before b.
    EXPECT_EQ(walk(R"({"a":1 "b":2})", 99), (Members{{"a", 5}}));
    // An array that never closes does not hide its own member: a is reported, and only what would
    // follow is lost.
    EXPECT_EQ(walk(R"({"a":[1,2)", 99), (Members{{"a", 5}}));
    EXPECT_EQ(walk(R"([{"a":1}])", 99), Members{});
}

TEST(JsonReader, StringDefaults)
{
    // The default stands in for an absent member only. An empty string is a value and is returned
    // as such, and null comes back as its four letters. Without a default argument a miss gives
    // "".
    EXPECT_EQ(JsonGetString(R"({"msg":""})", "msg", "未知错误"), "");
    EXPECT_EQ(JsonGetString(R"({"ok":false})", "msg", "未知错误"), "未知错误");
    EXPECT_EQ(JsonGetString(R"({"ok":false})", "msg"), "");
    EXPECT_EQ(JsonGetString(R"({"msg":null})", "msg", "d"), "null");
}

TEST(JsonReader, Booleans)
{
    // Only true, false, 1 and 0 count, bare or quoted, and the match is exact: True, 1.0 and yes
    // are refused. In the last case ok is a value and not a key.
    struct Case {
        const char* text;
        bool found;
        bool value;
    } cases[] = {
        {R"({"ok":true})", true, true},
        {R"({"ok":"true"})", true, true},
        {R"({"ok":1})", true, true},
        {R"({"ok":"1"})", true, true},
        {R"({"ok":false})", true, false},
        {R"({"ok":0})", true, false},
        {R"({"ok":"yes"})", false, false},
        {R"({"ok":True})", false, false},
        {R"({"ok":null})", false, false},
        {R"({"ok":1.0})", false, false},
        {R"({"msg":"ok"})", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Running both presets shows that a refused value leaves the output as it was. With one
        // preset, a function that wrote that same value on failure would go unnoticed.
        for (bool preset : {false, true}) {
            bool value = preset;
            EXPECT_EQ(JsonGetBool(c.text, "ok", value), c.found);
            EXPECT_EQ(value, c.found ? c.value : preset);
        }
    }
}

TEST(JsonReader, Numbers)
{
    // Quoted and bare values follow the same rule: leading blanks are allowed, the longest numeric
    // start is taken and the rest ignored, so 12abc gives 12 and 0x1A gives 26. Text without a
    // numeric start is a miss.
    struct Case {
        const char* text;
        bool found;
        double value;
    } cases[] = {
        {R"({"p":10.5})", true, 10.5},
        {R"({"p":"10.50"})", true, 10.5},
        {R"({"p":" 12"})", true, 12},
        {R"({"p":"12abc"})", true, 12},
        {R"({"p":1e3})", true, 1000},
        {R"({"p":-0.25})", true, -0.25},
        {R"({"p":"+5"})", true, 5},
        {R"({"p":"0x1A"})", true, 26},
        // A bare value that is no plain number is read as its text would be.
        {R"({"p":12abc})", true, 12},
        {R"({"p":+5})", true, 5},
        {R"({"p":0x1A})", true, 26},
        {R"({"p": 7 })", true, 7},
        {R"({"p":true})", false, 0},
        {R"({"p":""})", false, 0},
        {R"({"p":"abc"})", false, 0},
        {R"({"p":"-"})", false, 0},
        {R"({"p":null})", false, 0},
        {R"({"q":1})", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // No case expects -99, so finding it afterwards proves that JsonGetDouble did not write on
        // a miss. JsonGetNumber returns 0 instead, which a caller cannot tell from a stored 0.
        double value = -99;
        EXPECT_EQ(JsonGetDouble(c.text, "p", value), c.found);
        EXPECT_DOUBLE_EQ(value, c.found ? c.value : -99);
        EXPECT_DOUBLE_EQ(JsonGetNumber(c.text, "p"), c.found ? c.value : 0);
    }
}

TEST(JsonReader, Integers)
{
    // Fractions are cut towards zero, so -1.5 gives -1. Values beyond the range of int stop at its
    // ends: 1e20 gives INT_MAX. Text that is no number, "nan" and an absent member all give the
    // default, here -7.
    struct Case {
        const char* text;
        int value;
    } cases[] = {
        {R"({"n":99.9})", 99},
        {R"({"n":-1.5})", -1},
        {R"({"n":"7.9"})", 7},
        {R"({"n":42})", 42},
        {R"({"n":1e20})", INT_MAX},
        {R"({"n":-1e20})", INT_MIN},
        {R"({"n":"nan"})", -7},
        {R"({"n":"x"})", -7},
        {R"({"m":3})", -7},
    };
    for (const Case& c : cases)
        EXPECT_EQ(JsonGetInt(c.text, "n", -7), c.value) << c.text;
}

TEST(JsonReader, ObjectArrays)
{
    // The result says whether an array stands under the key, not whether it has rows: [] is found
    // with no objects. A last row that is cut off is dropped while the complete rows before it are
    // kept. Objects come back as their exact text, nested values included.
    struct Case {
        const char* name;
        std::string text;
        const char* key;
        bool found;
        std::vector<std::string> objects;
    } cases[] = {
        {"two rows, a brace inside a string",
         R"({"positions":[{"code":"a}b"},{"code":"c"}]})", "positions", true, {R"({"code":"a}b"})", R"({"code":"c"})"}},
        {"white space before the bracket", "{\"positions\" :\n [ {\"a\":1} ]}", "positions", true, {R"({"a":1})"}},
        {"empty array", R"({"positions":[]})", "positions", true, {}},
        {"absent", R"({"ok":true})", "positions", false, {}},
        {"not an array", R"({"positions":{"a":1}})", "positions", false, {}},
        {"only nested deeper", R"({"data":{"positions":[{"a":1}]}})", "positions", false, {}},
        {"truncated last row", R"({"rows":[{"a":1},{"b":2)", "rows", true, {R"({"a":1})"}},
        {"nested values inside rows",
         R"({"rows":[{"a":{"b":1}}, {"c":[1,{"d":2}]}]})", "rows", true, {R"({"a":{"b":1}})", R"({"c":[1,{"d":2}]})"}},
        {"escaped quote inside a row", R"({"rows":[{"s":"x\"}"},{"t":1}]})", "rows", true, {R"({"s":"x\"}"})", R"({"t":1})"}},
        {"stops at the closing bracket", R"({"rows":[{"a":1}],"more":[{"b":2}]})", "rows", true, {R"({"a":1})"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A preset entry shows that the list is replaced and not appended to, also when the lookup
        // fails.
        std::vector<std::string> objects = {"stale"};
        EXPECT_EQ(JsonGetObjectArray(c.text, c.key, objects), c.found);
        EXPECT_EQ(objects, c.objects);
    }
}

// Each row as "name=raw value;..." for every member, the rows in order.
using Rows = std::vector<std::string>;

// The reference route: the array is first split into objects, then each object is walked by
// itself. The objects are views, so the text behind them has to outlive this call. The found flag
// is dropped here, because only rows are compared.
Rows ListedThenWalked(std::string_view text, std::string_view key)
{
    std::vector<std::string_view> objects;
    JsonGetObjectArray(text, key, objects);
    Rows rows;
    for (std::string_view object : objects) {
        std::string row;
        JsonForEachMember(object, [&](std::string_view name, size_t at) {
            std::string raw;
            // The position counts from the start of this object, so the value must be read from
            // the object and not from the whole text.
            JsonRawAt(object, at, raw);
            row += std::string(name) + "=" + raw + ";";
            return true;
        });
        rows.push_back(row);
    }
    return rows;
}

// The same rows without the intermediate list. The three callbacks share one row string: it is
// emptied when a row begins, grows with each member and is stored when the row is done. A row that
// begins but is never reported done leaves no entry.
Rows WalkedInOnePass(std::string_view text, std::string_view key)
{
    Rows rows;
    std::string row;
    JsonRowWalk walk;
    // Emptying at the start also discards what an abandoned row left behind, which would otherwise
    // run into the next one.
    walk.row = [&] { row.clear(); };
    walk.member = [&](std::string_view name, size_t at) {
        std::string raw;
        // Here the position counts from the start of the whole text, unlike in ListedThenWalked.
        JsonRawAt(text, at, raw);
        row += std::string(name) + "=" + raw + ";";
    };
    walk.done = [&] { rows.push_back(row); };
    JsonWalkObjectArray(text, key, walk);
    return rows;
}

TEST(JsonReader, OnePassWalkReadsTheRowsTheListGives)
{
    // No expected rows are written down: the two routes only have to agree, also where rows are
    // malformed or cut off. A change to how one route treats bad input therefore has to be made in
    // the other as well.
    const char* const texts[] = {
        R"({"items":[{"code":"sh600000","last":10.5},{"code":"sz300905","name":"a}b{"}]})",
        R"({"items":[{"a":1,"a":2}, 7, "x{", {"b":"\"}"}, {}]})",
        // Nested values, whose rows are matched by their braces first.
        R"({"items":[{"a":{"b":1},"c":2},{"d":[1,{"e":2}],"f":3}]})",
        // Brackets that do not pair up, and bare values holding braces and quotes.
        R"({"items":[{"a":[1},"b":2},{"c":1"}","d":4},{"e":1{2}},{"g":3}]})",
        // Rows that end badly: a missing comma, a missing colon, a trailing comma.
        R"({"items":[{"a":1 "b":2},{"c" 1,"d":2},{"e":1,},{"f":5}]})",
        // Cut off inside the last row, and inside a string of it.
        R"({"items":[{"a":1},{"b":2)",
        R"({"items":[{"a":1},{"b":"x)",
        R"({"items":[{"a":1}],"items2":[{"b":2}]})",
        R"({"items":{"a":1}})",
        R"({"items":[]})",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        EXPECT_EQ(WalkedInOnePass(text, "items"), ListedThenWalked(text, "items"));
    }
    // The callbacks do nothing, since these calls check only the result: false for an object in
    // place of the array or an absent key, true for an empty array.
    JsonRowWalk walk{[] {}, [](std::string_view, size_t) {}, [] {}};
    EXPECT_FALSE(JsonWalkObjectArray(R"({"items":{"a":1}})", "items", walk));
    EXPECT_FALSE(JsonWalkObjectArray(R"({"rows":[]})", "items", walk));
    EXPECT_TRUE(JsonWalkObjectArray(R"({"items":[]})", "items", walk));
}

TEST(JsonReader, RowFieldsComeFromTheirOwnRow)
{
    // The second row has no last, while its neighbour has 10.5 and the outer object 99. Reading it
    // must give 0, not either of those.
    std::string text = R"({"items":[{"code":"sh600000","last":10.5},{"code":"sz300905"}],"last":99})";
    std::vector<std::string> rows;
    ASSERT_TRUE(JsonGetObjectArray(text, "items", rows));
    // An ASSERT, because the lines below index both rows.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_DOUBLE_EQ(JsonGetNumber(rows[0], "last"), 10.5);
    EXPECT_EQ(JsonGetString(rows[1], "code"), "sz300905");
    EXPECT_DOUBLE_EQ(JsonGetNumber(rows[1], "last"), 0);
}
