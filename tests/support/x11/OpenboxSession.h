#pragma once

#include "support/TempDir.h"

#include <string>
#include <sys/types.h>

// Debian's openbox managing the display of DISPLAY, as a user's desktop
// would: frames with a title bar, placement, maximising. It reads the
// system's configuration, never the user's.
// Running() once it has taken the display over; stopped with the object.
class OpenboxSession {
public:
    OpenboxSession();
    ~OpenboxSession();
    OpenboxSession(const OpenboxSession&) = delete;
    OpenboxSession& operator=(const OpenboxSession&) = delete;

    bool Running() const { return m_pid > 0; }
    const std::string& Error() const { return m_error; }

private:
    void Stop();

    TempDir m_dir;
    pid_t m_pid = -1;
    std::string m_error;
};
