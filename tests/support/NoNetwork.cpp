#include "support/NoNetwork.h"

#include "support/ChildProcess.h"

#include <sched.h>

namespace {

bool EnterEmptyNetwork()
{
    if (unshare(CLONE_NEWNET) == 0)
        return true;
    // Not root: a user namespace of our own may still allow it.
    return unshare(CLONE_NEWUSER | CLONE_NEWNET) == 0;
}

} // namespace

std::optional<std::string> RunWithoutNetwork(const std::function<std::string()>& work)
{
    return RunInChild(EnterEmptyNetwork, work);
}
