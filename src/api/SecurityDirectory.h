#pragma once

#include "api/EngineApi.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The listed securities, ready to be searched by what a trader types: the
// code, the pinyin initials of the name, or a piece of the name.
//
// Matches come best first, in three tiers: the code begins with the query
// (with or without its market prefix: "600", "sh600"), then the initials
// begin with it ("pfyh", in any letter case), then the name holds it ("银行",
// "etf"). Within the first and third tier by code, within the second by the
// initials and then the code. Each tier is found from sorted tables and a
// character index of the names, never by walking the whole list, so that a
// keystroke costs the same with six thousand securities as with sixty.
class SecurityDirectory {
public:
    using Item = EngineApi::SecurityItem;

    static constexpr size_t kMostMatches = 12;

    // Replaces the list. A code listed twice keeps its first entry.
    void Assign(std::vector<Item> items);
    size_t Size() const { return m_items.size(); }
    // The entry of a code given with its market prefix, or null.
    const Item* Find(std::string_view code) const;

    // Up to kMostMatches entries for the query (trimmed of blanks), best
    // first. A six-digit code, or one with its market prefix, that is not
    // listed comes first as typed, with no name or type: it can still be
    // quoted.
    std::vector<Item> Match(std::string_view query) const;

private:
    struct Keys {
        std::string digits; // the code without its market prefix
        std::string folded; // the name with Latin letters in upper case
    };

    void MatchCodes(const std::string& lower, std::vector<uint32_t>& out) const;
    void MatchInitials(const std::string& lower, const std::string& upper, std::vector<uint32_t>& out) const;
    void MatchNames(const std::string& lower, const std::string& upper, std::vector<uint32_t>& out) const;
    bool CodeMatches(uint32_t i, const std::string& lower) const;

    std::vector<Item> m_items;                 // by code
    std::vector<Keys> m_keys;                  // beside m_items
    std::vector<uint32_t> m_byInitials;        // by initials, then code
    // The codes of each market prefix ("bj", "sh", "sz" ...) by their digits,
    // the prefixes in order, so that a query of digits finds its matches in
    // code order.
    std::vector<std::pair<std::string, std::vector<uint32_t>>> m_byDigits;
    // For each character of the names, the entries whose name holds it, by code.
    std::unordered_map<uint32_t, std::vector<uint32_t>> m_byCharacter;
};
