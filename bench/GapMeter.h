#pragma once

#include <QElapsedTimer>
#include <QTimer>

// The longest time the user-interface thread left its event loop alone
// while the meter lives: the longest gap between two firings of a precise
// 1 ms timer. A frame that takes longer than a gap's worth of work shows
// here, down to about a millisecond. The firings also wake loops that wait
// for events, so a benchmark's waiting loop sleeps instead of spinning
// beside the window it measures.
class GapMeter {
public:
    GapMeter();
    double LongestMs() const { return double(m_longest) / 1e6; }

private:
    QTimer m_timer;
    QElapsedTimer m_since;
    qint64 m_longest = 0;
};
