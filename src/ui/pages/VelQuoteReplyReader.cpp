#include "ui/pages/VelQuoteReplyReader.h"

VelQuoteReplyReader::Reading VelQuoteReplyReader::Read(const std::string& base, const std::string& body)
{
    if (m_lastItems && base == m_lastBase && body == m_lastBody)
        return {m_lastItems, true};
    auto items = std::make_shared<Items>();
    if (!EngineApi::ReadQuoteItems(body, *items)) {
        m_lastItems.reset();
        return {};
    }
    m_lastBase = base;
    m_lastBody = body;
    m_lastItems = std::move(items);
    return {m_lastItems, false};
}
