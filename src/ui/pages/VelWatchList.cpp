/*
 * Holds a list of codes twice: a vector in display order and a hash map from each code's key to
 * its position. Load feeds every piece through Add, so the checks for empty and repeated codes sit
 * in one place. Remove and Move change the vector first and then let Reindex rewrite the positions
 * that shifted.
 */
#include "ui/pages/VelWatchList.h"

#include "api/SecurityCode.h"
#include "platform/TextCodec.h"

#include <algorithm>

namespace {

std::string_view StripSpacesAndTabs(std::string_view piece)
{
    const auto first = piece.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const auto last = piece.find_last_not_of(" \t");
    return piece.substr(first, last - first + 1);
}

} // namespace

void VelWatchList::Load(std::string_view text)
{
    m_codes.clear();
    m_indexByKey.clear();
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(',', start);
        const size_t end = comma == std::string_view::npos ? text.size() : comma;
        // A trailing comma or an empty text yields an empty last piece, which Add refuses.
        Add(StripSpacesAndTabs(text.substr(start, end - start)));
        if (comma == std::string_view::npos)
            break;
        start = comma + 1;
    }
}

int VelWatchList::IndexOf(std::string_view code) const
{
    const auto found = m_indexByKey.find(Key(code));
    return found == m_indexByKey.end() ? -1 : found->second;
}

bool VelWatchList::Add(std::string_view code)
{
    if (code.empty())
        return false;
    // Size() is read before the append, so it is the index the new entry is about to get.
    if (!m_indexByKey.try_emplace(Key(code), Size()).second)
        return false;
    m_codes.emplace_back(code);
    return true;
}

bool VelWatchList::Remove(int index)
{
    if (index < 0 || index >= Size())
        return false;
    // The key is built from the entry's text, so it must leave the map before the entry leaves the
    // vector.
    m_indexByKey.erase(Key(m_codes[index]));
    m_codes.erase(m_codes.begin() + index);
    // Size() is already the reduced count; after removing the last entry the range is empty.
    Reindex(index, Size() - 1);
    return true;
}

bool VelWatchList::Move(int from, int to)
{
    if (from < 0 || from >= Size() || to < 0 || to >= Size() || from == to)
        return false;
    // Moving 1 to 3 in A B C D rotates the last three and gives A C D B.
    if (from < to)
        std::rotate(m_codes.begin() + from, m_codes.begin() + from + 1, m_codes.begin() + to + 1);
    else
        std::rotate(m_codes.begin() + to, m_codes.begin() + from, m_codes.begin() + from + 1);
    Reindex(std::min(from, to), std::max(from, to));
    return true;
}

void VelWatchList::Reindex(int first, int last)
{
    for (int i = first; i <= last; ++i)
        m_indexByKey[Key(m_codes[i])] = i;
}

std::string VelWatchList::Joined() const
{
    std::string joined;
    for (const std::string& code : m_codes) {
        if (!joined.empty())
            joined += ',';
        joined += code;
    }
    return joined;
}

std::string VelWatchList::Key(std::string_view code)
{
    std::string canonical = SecurityCode::Canonical(code);
    return canonical.empty() ? TextCodec::LowerAscii(code) : canonical;
}
