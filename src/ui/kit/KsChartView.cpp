/*
 * Keeps a window of bars, m_first and m_count, inside a series of m_total bars. Retotal, Zoom and
 * SetFirst set the window they want and leave it to Clamp to bring it back within the limits.
 */
#include "ui/kit/KsChartView.h"

#include <algorithm>
#include <cmath>

void KsChartView::Reset(int total)
{
    m_total = std::max(0, total);
    m_count = std::min(m_total, kFreshBars);
    m_first = m_total - m_count;
}

void KsChartView::ShowAll(int total)
{
    m_total = std::max(0, total);
    m_count = m_total;
    m_first = 0;
}

void KsChartView::Retotal(int total)
{
    // Asked before m_total changes, because it compares with the old last bar.
    const bool showedLast = Last() >= m_total - 1;
    m_total = std::max(0, total);
    if (showedLast)
        m_first = m_total - m_count;
    Clamp();
}

int KsChartView::Slots() const
{
    return std::max(m_count, kMinBars);
}

void KsChartView::Zoom(int anchor, bool in)
{
    if (m_count <= 0)
        return;
    anchor = std::clamp(anchor, m_first, Last());
    // The place of the anchor's middle in the window: with 120 bars from 380, bar 440 is at 60.5 /
    // 120; zooming in leaves 96 bars, floor(48.4) is 48, and the window starts at 392.
    const double share = (anchor - m_first + 0.5) / m_count;
    int count = static_cast<int>(std::lround(m_count * (in ? 0.8 : 1.25)));
    count = in ? std::min(count, m_count - 1) : std::max(count, m_count + 1);
    m_count = std::clamp(count, std::min(kMinBars, m_total), m_total);
    m_first = anchor - static_cast<int>(std::floor(share * m_count));
    Clamp();
}

void KsChartView::Pan(int bars)
{
    SetFirst(m_first + bars);
}

void KsChartView::SetFirst(int first)
{
    m_first = first;
    Clamp();
}

void KsChartView::Reveal(int index)
{
    if (index < m_first)
        SetFirst(index);
    else if (index > Last())
        SetFirst(index - m_count + 1);
}

void KsChartView::Clamp()
{
    // The count goes first, as it sets the upper limit of m_first.
    m_count = std::clamp(m_count, std::min(kMinBars, m_total), m_total);
    m_first = std::clamp(m_first, 0, m_total - m_count);
}
