#include "ui/pages/VelWatchList.h"

#include "api/SecurityCode.h"
#include "platform/TextCodec.h"

#include <algorithm>

namespace {

// What users put between codes: commas (ASCII and full-width), the
// enumeration comma, semicolons (ASCII and full-width) and blanks (ASCII
// white space and the full-width space), in UTF-8.
constexpr std::string_view kSeparators[] = {
    ",", "\xEF\xBC\x8C", "\xE3\x80\x81", ";", "\xEF\xBC\x9B", " ", "\t", "\r", "\n", "\v", "\f", "\xE3\x80\x80",
};

// The length of the separator that starts text, 0 when none does.
size_t SeparatorAt(std::string_view text)
{
    for (const std::string_view separator : kSeparators) {
        if (text.starts_with(separator))
            return separator.size();
    }
    return 0;
}

bool HoldsSeparator(std::string_view text)
{
    for (size_t i = 0; i < text.size(); ++i) {
        if (SeparatorAt(text.substr(i)) > 0)
            return true;
    }
    return false;
}

} // namespace

std::vector<std::string> VelWatchList::Pieces(std::string_view text)
{
    std::vector<std::string> pieces;
    std::string piece;
    size_t i = 0;
    while (i < text.size()) {
        const size_t separator = SeparatorAt(text.substr(i));
        if (separator == 0) {
            piece += text[i++];
            continue;
        }
        if (!piece.empty())
            pieces.push_back(std::move(piece));
        piece.clear();
        i += separator;
    }
    if (!piece.empty())
        pieces.push_back(std::move(piece));
    return pieces;
}

void VelWatchList::Load(std::string_view text)
{
    m_codes.clear();
    m_indexByKey.clear();
    for (const std::string& piece : Pieces(text))
        Add(piece);
}

int VelWatchList::IndexOf(std::string_view code) const
{
    const auto found = m_indexByKey.find(Key(code));
    return found == m_indexByKey.end() ? -1 : found->second;
}

bool VelWatchList::Add(std::string_view code)
{
    if (code.empty() || HoldsSeparator(code))
        return false;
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
