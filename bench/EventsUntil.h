#pragma once

#include <functional>

// Handles events, sleeping between them, until done() holds; false when it
// does not within timeoutMs. A GapMeter or any other timer wakes the loop.
bool EventsUntil(const std::function<bool()>& done, int timeoutMs = 5000);
