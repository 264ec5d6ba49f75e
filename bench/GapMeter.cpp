#include "GapMeter.h"

#include <algorithm>

GapMeter::GapMeter()
{
    m_timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
        m_longest = std::max(m_longest, m_since.nsecsElapsed());
        m_since.restart();
    });
    m_since.start();
    m_timer.start(1);
}
