#include "ui/pages/VelWatchList.h"

#include "platform/TextCodec.h"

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
    if (!m_indexByKey.try_emplace(Key(code), Size()).second)
        return false;
    m_codes.emplace_back(code);
    return true;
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
    return TextCodec::LowerAscii(code);
}
