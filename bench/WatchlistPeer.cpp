/*
 * One refresh runs in order: fetch into m_body, parse into m_rows, then let m_view, built on those
 * same rows, show the changes.
 */
#include "WatchlistPeer.h"

#include "BareCurlGet.h"

WatchlistPeer::WatchlistPeer(std::string url, long timeoutMs, std::vector<std::string> codes,
                             WatchlistPeerLook look)
    : m_url(std::move(url)), m_timeoutMs(timeoutMs), m_rows(std::move(codes)), m_view(m_rows, std::move(look))
{
}

bool WatchlistPeer::Refresh()
{
    if (!BareCurlGet(m_url, m_timeoutMs, m_body) || !m_rows.Read(m_body))
        return false;
    m_view.ShowChanges();
    return true;
}
