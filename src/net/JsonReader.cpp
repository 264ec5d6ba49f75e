#include "net/JsonReader.h"

#include "net/CNumber.h"

#include <array>
#include <climits>
#include <cmath>

namespace {

constexpr size_t kNone = std::string_view::npos;

// What a byte is to the walks: a blank, a byte that ends a bare token, a
// byte that matching braces would take for structure ('{' and '"').
constexpr unsigned char kBlank = 1;
constexpr unsigned char kTokenEnd = 2;
constexpr unsigned char kStructure = 4;

constexpr std::array<unsigned char, 256> kByteKinds = [] {
    std::array<unsigned char, 256> kinds{};
    for (const unsigned char c : {' ', '\t', '\r', '\n'})
        kinds[c] = kBlank | kTokenEnd;
    for (const unsigned char c : {',', '}', ']'})
        kinds[c] = kTokenEnd;
    for (const unsigned char c : {'{', '"'})
        kinds[c] = kStructure;
    return kinds;
}();

unsigned char KindOf(char c)
{
    return kByteKinds[static_cast<unsigned char>(c)];
}

bool IsSpace(char c)
{
    return KindOf(c) & kBlank;
}

bool EndsBareToken(char c)
{
    return KindOf(c) & kTokenEnd;
}

size_t SkipSpace(std::string_view text, size_t i)
{
    while (i < text.size() && IsSpace(text[i]))
        ++i;
    return i;
}

// Where the outermost object should open: past blanks and one UTF-8
// byte-order mark. Counters written in PHP send the mark when a script was
// saved as "UTF-8 with BOM"; the reply is the same JSON all the same.
size_t SkipLead(std::string_view text)
{
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    size_t i = SkipSpace(text, 0);
    if (text.substr(i).starts_with(kByteOrderMark))
        i = SkipSpace(text, i + kByteOrderMark.size());
    return i;
}

// `i` is at an opening quote. Returns the index after the closing quote,
// or kNone when the text ends inside the string.
size_t SkipString(std::string_view text, size_t i)
{
    const char* p = text.data() + i + 1;
    const char* const end = text.data() + text.size();
    while (p < end) {
        const char c = *p++;
        if (c == '"')
            return static_cast<size_t>(p - text.data());
        if (c == '\\')
            ++p;
    }
    return kNone;
}

// `i` is at the first character of a value. Returns the index after it,
// or kNone when the value is cut off or cannot be read.
size_t SkipValue(std::string_view text, size_t i)
{
    char c = text[i];
    if (c == '"')
        return SkipString(text, i);
    if (c == '{' || c == '[') {
        int depth = 0;
        while (i < text.size()) {
            char d = text[i];
            if (d == '"') {
                i = SkipString(text, i);
                if (i == kNone)
                    return kNone;
                continue;
            }
            if (d == '{' || d == '[')
                ++depth;
            else if ((d == '}' || d == ']') && --depth == 0)
                return i + 1;
            ++i;
        }
        return kNone;
    }
    size_t start = i;
    while (i < text.size() && !EndsBareToken(text[i]))
        ++i;
    return i == start ? kNone : i;
}

unsigned HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return 0;
}

unsigned Hex4(std::string_view text, size_t i)
{
    return HexDigit(text[i]) << 12 | HexDigit(text[i + 1]) << 8 | HexDigit(text[i + 2]) << 4 | HexDigit(text[i + 3]);
}

void AppendUtf8(std::string& out, unsigned cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | cp >> 6);
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | cp >> 12);
        out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | cp >> 18);
        out += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool IsHighSurrogate(unsigned cp)
{
    return cp >= 0xD800 && cp <= 0xDBFF;
}

bool IsLowSurrogate(unsigned cp)
{
    return cp >= 0xDC00 && cp <= 0xDFFF;
}

// `i` is just after a backslash and a 'u' with at least four characters
// left. Decodes the escape (and the low half of a surrogate pair that
// follows it) and returns the index after what was consumed.
size_t DecodeUnicodeEscape(std::string_view text, size_t i, std::string& out)
{
    unsigned cp = Hex4(text, i);
    i += 4;
    if (IsHighSurrogate(cp)) {
        bool pairFollows = i + 6 <= text.size() && text[i] == '\\' && text[i + 1] == 'u'
                           && IsLowSurrogate(Hex4(text, i + 2));
        if (pairFollows) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (Hex4(text, i + 2) - 0xDC00);
            i += 6;
        } else {
            cp = 0xFFFD;
        }
    } else if (IsLowSurrogate(cp)) {
        cp = 0xFFFD;
    }
    AppendUtf8(out, cp);
    return i;
}

// `i` is just after the opening quote of a string value. Decodes up to the
// closing quote or the end of the text.
void DecodeString(std::string_view text, size_t i, std::string& out)
{
    while (i < text.size() && text[i] != '"') {
        // The bytes up to the next quote or backslash go in at once.
        size_t plain = i;
        while (plain < text.size() && text[plain] != '"' && text[plain] != '\\')
            ++plain;
        if (plain > i) {
            out.append(text.substr(i, plain - i));
            i = plain;
            continue;
        }
        const char c = text[i];
        if (i + 1 == text.size()) {
            out += c;
            return;
        }
        char e = text[i + 1];
        i += 2;
        switch (e) {
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u':
            // Too short to be an escape: drop it and read on.
            if (text.size() - i >= 4)
                i = DecodeUnicodeEscape(text, i, out);
            break;
        default: out += e; break;
        }
    }
}

// Walks the members of the object whose '{' is at `open`, calling
// visit(name, at) for each, until `visit` returns false or the members
// end. Returns where the walk stopped (the object's closing '}' when all
// went well), or kNone when the text ended inside a key or value. Unless
// `plain` is null, *plain turns false when a value skipped was a nested
// object or array or a bare token holding '{' or '"'. Without such values,
// a walk that stops on a '}' stops on the one MatchingBrace finds.
template <typename Visit>
size_t WalkMembers(std::string_view text, size_t open, const Visit& visit, bool* plain)
{
    size_t i = open + 1;
    for (;;) {
        i = SkipSpace(text, i);
        if (i == text.size() || text[i] != '"')
            return i;
        size_t keyEnd = SkipString(text, i);
        if (keyEnd == kNone)
            return kNone;
        const std::string_view name(text.data() + i + 1, keyEnd - i - 2);
        i = SkipSpace(text, keyEnd);
        if (i == text.size() || text[i] != ':')
            return i;
        i = SkipSpace(text, i + 1);
        if (i == text.size() || !visit(name, i))
            return i;
        const char first = text[i];
        if (first == '"' || first == '{' || first == '[') {
            i = SkipValue(text, i);
            if (i == kNone)
                return kNone;
            if (plain && first != '"')
                *plain = false;
        } else {
            // A bare token, skipped and looked into in one pass: a quote
            // reply is made of tens of thousands of them.
            const size_t start = i;
            unsigned char kinds = 0;
            for (unsigned char kind; i < text.size() && !((kind = KindOf(text[i])) & kTokenEnd); ++i)
                kinds |= kind;
            if (i == start)
                return kNone;
            if (plain && (kinds & kStructure))
                *plain = false;
        }
        i = SkipSpace(text, i);
        if (i == text.size() || text[i] != ',')
            return i;
        ++i;
    }
}

// The '}' that closes the '{' at `open`, counting braces outside strings
// only, or kNone when the text ends first.
size_t MatchingBrace(std::string_view text, size_t open)
{
    int depth = 0;
    bool inString = false;
    for (size_t i = open; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\' && i + 1 < text.size())
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{') {
            ++depth;
        } else if (c == '}' && --depth == 0) {
            return i;
        }
    }
    return kNone;
}

// Calls object(open) for each '{' that stands directly in the array whose
// '[' is at `open`, passing over strings and other values, up to the
// array's ']'. `object` returns where to go on, or kNone to stop.
template <typename Object>
void ForEachArrayObject(std::string_view text, size_t open, const Object& object)
{
    size_t i = open + 1;
    while (i < text.size()) {
        const char c = text[i];
        if (c == ']')
            return;
        if (c == '"')
            i = SkipString(text, i);
        else if (c == '{')
            i = object(i);
        else
            ++i;
    }
}

} // namespace

bool JsonIsObject(std::string_view text)
{
    const size_t i = SkipLead(text);
    return i < text.size() && text[i] == '{';
}

void JsonForEachMember(std::string_view text, const std::function<bool(std::string_view, size_t)>& visit)
{
    const size_t open = SkipLead(text);
    if (open == text.size() || text[open] != '{')
        return;
    WalkMembers(text, open, visit, nullptr);
}

std::optional<size_t> JsonFindValue(std::string_view text, std::string_view key)
{
    std::optional<size_t> found;
    JsonForEachMember(text, [&](std::string_view name, size_t at) {
        if (name == key)
            found = at;
        return !found;
    });
    return found;
}

bool JsonRawAt(std::string_view text, size_t at, std::string& value)
{
    value.clear();
    if (text[at] == '"') {
        DecodeString(text, at + 1, value);
        return true;
    }
    size_t end = at;
    while (end < text.size() && !EndsBareToken(text[end]))
        ++end;
    value.assign(text.substr(at, end - at));
    return !value.empty();
}

namespace {

// JsonDoubleAt for what is not a plain decimal: copied out and read the
// long way. Apart, so that the quick reading sets up no string.
[[gnu::noinline]] bool CopiedDoubleAt(std::string_view text, size_t at, double& value)
{
    std::string raw;
    if (!JsonRawAt(text, at, raw) || raw.empty())
        return false;
    return CNumber::ToDouble(raw, value);
}

} // namespace

bool JsonDoubleAt(std::string_view text, size_t at, double& value)
{
    // A plain decimal is read where it lies, in one pass: a quote reply
    // holds tens of thousands.
    const char* const last = text.data() + text.size();
    double plain = 0;
    const char* const read = CNumber::ReadDecimal(text.data() + at, last, plain);
    if (read && (read == last || EndsBareToken(*read))) {
        value = plain;
        return true;
    }
    return CopiedDoubleAt(text, at, value);
}

bool JsonGetRaw(std::string_view text, std::string_view key, std::string& value)
{
    value.clear();
    std::optional<size_t> at = JsonFindValue(text, key);
    return at && JsonRawAt(text, *at, value);
}

std::string JsonGetString(std::string_view text, std::string_view key, std::string_view def)
{
    std::string value;
    if (JsonGetRaw(text, key, value))
        return value;
    return std::string(def);
}

bool JsonGetDouble(std::string_view text, std::string_view key, double& value)
{
    std::optional<size_t> at = JsonFindValue(text, key);
    return at && JsonDoubleAt(text, *at, value);
}

double JsonGetNumber(std::string_view text, std::string_view key)
{
    double value = 0;
    JsonGetDouble(text, key, value);
    return value;
}

int JsonGetInt(std::string_view text, std::string_view key, int def)
{
    double value = 0;
    if (!JsonGetDouble(text, key, value) || std::isnan(value))
        return def;
    if (value >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (value <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(value);
}

bool JsonGetBool(std::string_view text, std::string_view key, bool& value)
{
    std::string raw;
    if (!JsonGetRaw(text, key, raw))
        return false;
    if (raw == "true" || raw == "1") {
        value = true;
        return true;
    }
    if (raw == "false" || raw == "0") {
        value = false;
        return true;
    }
    return false;
}

bool JsonGetObjectArray(std::string_view text, std::string_view key, std::vector<std::string_view>& objects)
{
    objects.clear();
    std::optional<size_t> at = JsonFindValue(text, key);
    if (!at || text[*at] != '[')
        return false;
    ForEachArrayObject(text, *at, [&](size_t open) {
        const size_t close = MatchingBrace(text, open);
        if (close == kNone)
            return kNone;
        objects.push_back(text.substr(open, close - open + 1));
        return close + 1;
    });
    return true;
}

bool JsonWalkObjectArray(std::string_view text, std::string_view key, const JsonRowWalk& walk)
{
    std::optional<size_t> at = JsonFindValue(text, key);
    if (!at || text[*at] != '[')
        return false;
    const auto member = [&](std::string_view name, size_t valueAt) {
        walk.member(name, valueAt);
        return true;
    };
    ForEachArrayObject(text, *at, [&](size_t open) {
        // Rows of plain values, all a service sends, are walked once, and
        // the walk finds where each ends. Any other row is first matched
        // by its braces, as JsonGetObjectArray does, and walked within them.
        walk.row();
        bool plain = true;
        const size_t stop = WalkMembers(text, open, member, &plain);
        if (plain && stop < text.size() && text[stop] == '}') {
            walk.done();
            return stop + 1;
        }
        const size_t close = MatchingBrace(text, open);
        if (close == kNone)
            return kNone;
        walk.row();
        WalkMembers(text.substr(0, close + 1), open, member, nullptr);
        walk.done();
        return close + 1;
    });
    return true;
}

bool JsonGetObjectArray(std::string_view text, std::string_view key, std::vector<std::string>& objects)
{
    std::vector<std::string_view> views;
    const bool found = JsonGetObjectArray(text, key, views);
    objects.assign(views.begin(), views.end());
    return found;
}
