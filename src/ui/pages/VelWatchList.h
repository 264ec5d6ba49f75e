#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The watchlist's codes in the user's order. No entry is empty and no two
// entries are the same code: two spellings of one security (600000,
// SH600000, sh600000) are the same code by their canonical form; a code
// without one (no board its digits name) is the same as another when they
// differ at most in the case of ASCII letters (other bytes, such as those
// of a Chinese character, must match exactly). An entry keeps the letters
// it was typed or stored with.
//
// Every quote reply item is matched to its entry, so finding an entry
// must not walk the list: a map from each entry's key to its index is kept
// in step with the entries.
class VelWatchList {
public:
    // The codes in text as a user types or a file stores them: the pieces
    // between separators (commas, "，", "、", semicolons, "；" and blanks),
    // empty pieces skipped, in order.
    static std::vector<std::string> Pieces(std::string_view text);

    // Replaces the entries by the Pieces of text; repeats of an earlier
    // piece are dropped.
    void Load(std::string_view text);

    // Index of the entry that is the same code, or -1.
    int IndexOf(std::string_view code) const;
    bool Contains(std::string_view code) const { return IndexOf(code) >= 0; }

    // Appends code unless it is empty, holds a separator or is already
    // listed; true when appended.
    bool Add(std::string_view code);
    // Deletes the entry at index; later entries move up one. False (and
    // nothing changed) outside the list.
    bool Remove(int index);
    // Moves the entry at `from` to `to`, the entries between shifting by
    // one to make room. False (and nothing changed) unless both are in the
    // list and differ.
    bool Move(int from, int to);

    // The entries joined by "," with no spaces, as the INI value keeps them.
    std::string Joined() const;

    const std::vector<std::string>& Codes() const { return m_codes; }
    int Size() const { return static_cast<int>(m_codes.size()); }
    bool Empty() const { return m_codes.empty(); }

    // Two codes are the same code exactly when their keys are equal.
    static std::string Key(std::string_view code);

private:
    // Renumbers the keys of the entries from index `first` to `last`.
    void Reindex(int first, int last);

    std::vector<std::string> m_codes;
    std::unordered_map<std::string, int> m_indexByKey;
};
