#include "ui/pages/VelQuoteReplyReader.h"

std::shared_ptr<const VelQuoteReplyReader::Items> VelQuoteReplyReader::Read(const std::string& body)
{
    if (m_lastItems && body == m_lastBody)
        return m_lastItems;
    auto items = std::make_shared<Items>();
    if (!EngineApi::ReadQuoteItems(body, *items)) {
        m_lastItems.reset();
        return nullptr;
    }
    m_lastBody = body;
    m_lastItems = std::move(items);
    return m_lastItems;
}
