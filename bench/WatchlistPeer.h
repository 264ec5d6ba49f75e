#pragma once

#include "WatchlistPeerRows.h"
#include "WatchlistPeerView.h"

#include <string>
#include <vector>

// The watchlist done as a plain Qt program does it, the peer of the
// terminal's 行情 page: one GET with bare libcurl for all codes, the reply
// read once with simdjson into a plain array of rows, and a bare painted
// table that repaints only the cells in view that changed. It shows the
// terminal's columns, texts, names and trend colours.
class WatchlistPeer {
public:
    // url: the engine's quote request for codes.
    WatchlistPeer(std::string url, long timeoutMs, std::vector<std::string> codes, WatchlistPeerLook look);

    // One refresh: the request, the reading and the repaint it asks for
    // (painted by the event loop). False when the request or the reading
    // failed.
    bool Refresh();

    WatchlistPeerView& View() { return m_view; }
    const WatchlistPeerView& View() const { return m_view; }

private:
    std::string m_url;
    long m_timeoutMs;
    // Kept from one refresh to the next, so its room (and simdjson's
    // padding) is found again.
    std::string m_body;
    WatchlistPeerRows m_rows;
    WatchlistPeerView m_view;
};
