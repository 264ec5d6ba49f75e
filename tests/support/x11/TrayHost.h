#pragma once

#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

struct xcb_connection_t;

// A minimal notification area (system tray) on the X display of DISPLAY,
// as a desktop panel provides one: it owns the _NET_SYSTEM_TRAY_S0
// selection, announces itself with a MANAGER message, and docks every icon
// that asks (SYSTEM_TRAY_REQUEST_DOCK) into its own window, a 40 x 40
// square at (x, y) of the screen. Its events are served on a thread of its
// own; it leaves with the object, handing docked icons back to the root.
class TrayHost {
public:
    TrayHost(int x, int y);
    ~TrayHost();
    TrayHost(const TrayHost&) = delete;
    TrayHost& operator=(const TrayHost&) = delete;

    // False when the display could not be reached or the selection taken.
    bool Running() const { return m_thread.joinable(); }
    // The icon windows docked so far, in the order they asked.
    std::vector<std::uint32_t> Icons() const;

private:
    void Serve();

    xcb_connection_t* m_connection = nullptr;
    std::uint32_t m_window = 0;
    std::uint32_t m_opcode = 0;
    int m_stop = -1;
    mutable std::mutex m_mutex;
    std::vector<std::uint32_t> m_icons;
    std::thread m_thread;
};
