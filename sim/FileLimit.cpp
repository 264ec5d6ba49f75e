/*
 * Raises the soft descriptor limit and shares out what a limit leaves among listeners.
 */
#include "FileLimit.h"

#include <sys/resource.h>

namespace {

constexpr size_t kReserved = 64;

} // namespace

size_t FileLimit::RaiseToHard()
{
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return 1024;
    if (limit.rlim_cur < limit.rlim_max) {
        rlimit raised = limit;
        raised.rlim_cur = limit.rlim_max;
        if (setrlimit(RLIMIT_NOFILE, &raised) == 0)
            limit = raised;
    }
    return static_cast<size_t>(limit.rlim_cur);
}

size_t FileLimit::ConnectionsWithin(size_t limit, size_t ports)
{
    // With limit 1024 and 2 ports this gives (1024 - 64) / 2 = 480; `ports` must not be zero.
    return limit > kReserved ? (limit - kReserved) / ports : 1;
}
