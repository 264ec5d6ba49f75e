#pragma once

#include "support/SimProcess.h"

#include <QElapsedTimer>
#include <QTest>

#include <functional>
#include <string>

// Processes events until done holds or the deadline passes. The deadline
// is generous: it only stops a test that would otherwise hang.
inline bool WaitUntil(const std::function<bool()>& done, int timeoutMs = 20000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QTest::qWait(20);
    }
    return true;
}

// Lines of the simulator's request log that contain text. A request is
// logged once it has been answered, so callers wait for a count.
inline int SimLogLines(const SimProcess& sim, const std::string& text)
{
    const std::string log = sim.Log();
    int count = 0;
    for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + text.size()))
        ++count;
    return count;
}
