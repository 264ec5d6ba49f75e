/*
 * Builds lookup tables over the listed securities and answers typed queries from them. Assign
 * sorts the entries by code and fills the tables with positions in m_items, so tables and list are
 * valid only together and are rebuilt in one go. Match folds the query both ways, because codes
 * are held in lower case but initials and names in upper. It then runs the code, initials and name
 * searches in that order into one list of positions, where the later searches leave out what an
 * earlier one matches.
 */
#include "api/SecurityDirectory.h"

#include "api/SecurityCode.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace {

// Changes only bytes below 0x80, so the bytes of a Chinese character in UTF-8 pass through
// untouched. The casts keep negative char values from the ctype functions, for which they are
// undefined.
std::string Fold(std::string_view text, int (*change)(int))
{
    std::string out(text);
    for (char& c : out) {
        if (static_cast<unsigned char>(c) < 0x80)
            c = static_cast<char>(change(static_cast<unsigned char>(c)));
    }
    return out;
}

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

// The characters of UTF-8 text, one number each (the bytes of a sequence
// packed together: the index needs them told apart, not decoded).
std::vector<uint32_t> Characters(std::string_view text)
{
    std::vector<uint32_t> out;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte tells the length: 银 is E9 93 B6, so three bytes, packed as 0xE993B6. A
        // stray continuation byte counts as one character, so the loop moves on in malformed text
        // too.
        const size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        uint32_t packed = 0;
        // The second bound stops a sequence cut off at the end of the text from being read past
        // it.
        for (size_t k = 0; k < length && i + k < text.size(); ++k)
            packed = packed << 8 | static_cast<unsigned char>(text[i + k]);
        out.push_back(packed);
        i += length;
    }
    return out;
}

// The first entry of a table sorted by key whose key does not come before
// `prefix`; from there on every key that begins with it.
template <typename Key>
std::vector<uint32_t>::const_iterator PrefixStart(const std::vector<uint32_t>& table, const std::string& prefix,
                                                  Key key)
{
    return std::lower_bound(table.begin(), table.end(), prefix,
                            [&](uint32_t i, const std::string& p) { return key(i) < p; });
}

// The three searches share one output list, so the limit covers them together, and an earlier one
// that fills it leaves no room for the rest.
bool Full(const std::vector<uint32_t>& out)
{
    return out.size() >= SecurityDirectory::kMostMatches;
}

} // namespace

void SecurityDirectory::Assign(std::vector<Item> items)
{
    for (Item& item : items) {
        // Folded before the sort, so that "SH600000" and "sh600000" end up side by side and count
        // as duplicates, and so that Find compares like with like.
        item.code = Fold(item.code, std::tolower);
        item.pinyin = Fold(item.pinyin, std::toupper);
    }
    // Must be stable: unique keeps the first of equal codes, which is then the first one given.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.code < b.code; });
    items.erase(std::unique(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.code == b.code; }),
                items.end());
    m_items = std::move(items);
    m_keys.clear();
    m_byInitials.clear();
    m_byDigits.clear();
    m_byCharacter.clear();
    for (uint32_t i = 0; i < m_items.size(); ++i) {
        const Item& item = m_items[i];
        // "sh600000" splits into "sh" and "600000". A code without a digit gives npos, which min
        // turns into its full length, so it is all prefix and its digits are empty.
        const size_t digitsAt = item.code.find_first_of("0123456789");
        const std::string prefix = item.code.substr(0, std::min(digitsAt, item.code.size()));
        m_keys.push_back({item.code.substr(prefix.size()), Fold(item.name, std::toupper)});
        // The sort by code has brought entries such as bj, sh and sz together, so comparing with
        // the last table is enough to know when a new one starts.
        if (m_byDigits.empty() || m_byDigits.back().first != prefix)
            m_byDigits.emplace_back(prefix, std::vector<uint32_t>());
        m_byDigits.back().second.push_back(i);
        m_byInitials.push_back(i);
        const std::vector<uint32_t> characters = Characters(m_keys[i].folded);
        // The set lists an entry once under a character its name holds twice. As i rises in code
        // order, each character's list comes out sorted by code.
        for (uint32_t c : std::set<uint32_t>(characters.begin(), characters.end()))
            m_byCharacter[c].push_back(i);
    }
    for (auto& [prefix, table] : m_byDigits) {
        std::sort(table.begin(), table.end(),
                  [this](uint32_t a, uint32_t b) { return m_keys[a].digits < m_keys[b].digits; });
    }
    std::sort(m_byInitials.begin(), m_byInitials.end(), [this](uint32_t a, uint32_t b) {
        // Equal initials fall back to the position, which is the code order.
        return m_items[a].pinyin != m_items[b].pinyin ? m_items[a].pinyin < m_items[b].pinyin : a < b;
    });
}

// A binary search that relies on the order Assign leaves. The pointer leads into m_items, so it
// does not outlive the next Assign.
const SecurityDirectory::Item* SecurityDirectory::Find(std::string_view code) const
{
    const std::string lower = Fold(code, std::tolower);
    const auto it = std::lower_bound(m_items.begin(), m_items.end(), lower,
                                     [](const Item& item, const std::string& c) { return item.code < c; });
    return it != m_items.end() && it->code == lower ? &*it : nullptr;
}

// The test of the first tier, which the other two use to pass over entries that belong there.
bool SecurityDirectory::CodeMatches(uint32_t i, const std::string& lower) const
{
    return m_items[i].code.starts_with(lower) || m_keys[i].digits.starts_with(lower);
}

void SecurityDirectory::MatchCodes(const std::string& lower, std::vector<uint32_t>& out) const
{
    // The prefixes come in code order, and within one the digits, so the
    // matches of each table follow one another in code order.
    for (const auto& [prefix, table] : m_byDigits) {
        // Every query begins with an empty prefix, so that case is ruled out here; codes without a
        // prefix are found by a query of digits.
        const bool withPrefix = lower.starts_with(prefix) && !prefix.empty();
        const bool digitsOnly = !lower.empty() && std::isdigit(static_cast<unsigned char>(lower[0]));
        if (!withPrefix && !digitsOnly) {
            // A query shorter than the prefix ("s") takes the whole table.
            if (!prefix.starts_with(lower))
                continue;
            for (auto it = table.begin(); it != table.end() && !Full(out); ++it)
                out.push_back(*it);
            continue;
        }
        // "sh600" looks for "600" in the sh table alone, while "600" is looked up in each table.
        // "sh" leaves no digits and so takes its table from the start.
        const std::string digits = withPrefix ? lower.substr(prefix.size()) : lower;
        auto it = PrefixStart(table, digits, [this](uint32_t i) -> const std::string& { return m_keys[i].digits; });
        for (; it != table.end() && m_keys[*it].digits.starts_with(digits) && !Full(out); ++it)
            out.push_back(*it);
    }
}

void SecurityDirectory::MatchInitials(const std::string& lower, const std::string& upper,
                                      std::vector<uint32_t>& out) const
{
    auto it = PrefixStart(m_byInitials, upper, [this](uint32_t i) -> const std::string& { return m_items[i].pinyin; });
    for (; it != m_byInitials.end() && m_items[*it].pinyin.starts_with(upper) && !Full(out); ++it) {
        if (!CodeMatches(*it, lower))
            out.push_back(*it);
    }
}

void SecurityDirectory::MatchNames(const std::string& lower, const std::string& upper,
                                   std::vector<uint32_t>& out) const
{
    // Only the names that hold the query's rarest character are read.
    const std::vector<uint32_t>* fewest = nullptr;
    for (uint32_t c : Characters(upper)) {
        const auto found = m_byCharacter.find(c);
        if (found == m_byCharacter.end())
            return;
        // A name holding the whole query is in the list of each of its characters, so reading the
        // shortest list misses none, and a character in no name ends the search.
        if (!fewest || found->second.size() < fewest->size())
            fewest = &found->second;
    }
    if (!fewest)
        return;
    for (auto it = fewest->begin(); it != fewest->end() && !Full(out); ++it) {
        const uint32_t i = *it;
        // Holding one character is not enough: find confirms that the whole query stands in the
        // name in one piece.
        if (m_keys[i].folded.find(upper) != std::string::npos && !CodeMatches(i, lower)
            && !m_items[i].pinyin.starts_with(upper))
            out.push_back(i);
    }
}

std::vector<SecurityDirectory::Item> SecurityDirectory::Match(std::string_view query) const
{
    query = Trim(query);
    std::vector<Item> matches;
    // An empty query would be a prefix of every code and match them all.
    if (query.empty())
        return matches;
    const std::string lower = Fold(query, std::tolower);
    const std::string upper = Fold(query, std::toupper);
    // Find needs the market prefix, so a typed "600000" is looked up as "sh600000".
    const std::string canonical = SecurityCode::Canonical(query);
    if (!canonical.empty() && !Find(canonical))
        matches.push_back(Item{std::string(query), {}, {}, {}});
    std::vector<uint32_t> found;
    found.reserve(kMostMatches);
    MatchCodes(lower, found);
    MatchInitials(lower, upper, found);
    MatchNames(lower, upper, found);
    for (uint32_t i : found) {
        // The searches may have found twelve entries beside the unlisted code already in matches;
        // then the last of them is left out.
        if (matches.size() < kMostMatches)
            matches.push_back(m_items[i]);
    }
    return matches;
}
