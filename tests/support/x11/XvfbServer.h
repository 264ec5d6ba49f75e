#pragma once

#include "support/TempDir.h"

#include <string>
#include <sys/types.h>

// A virtual X display of its own for tests: Xvfb on a display number it
// picks itself (-displayfd), so parallel test programs never share one,
// with one screen of 24-bit colour, 1600 x 1200 unless another size
// ("WIDTHxHEIGHT") is given. Stopped with the object.
class XvfbServer {
public:
    explicit XvfbServer(const std::string& size = "1600x1200");
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    bool Running() const { return m_pid > 0; }
    // ":N", for DISPLAY.
    const std::string& Display() const { return m_display; }
    // Why it did not start, with what Xvfb wrote.
    const std::string& Error() const { return m_error; }

private:
    void Stop();

    TempDir m_dir;
    pid_t m_pid = -1;
    std::string m_display;
    std::string m_error;
};
