/*
 * Plays the system tray of an X display. The constructor opens a window, takes the tray selection,
 * announces itself and starts a thread; Serve() then answers dock requests by moving each icon
 * into the window and noting its id. If there is no screen or the selection is not won, the
 * constructor returns early and no thread runs. The thread is woken for its end through an
 * eventfd, and the mutex guards the icon list shared with Icons().
 */
#include "support/x11/TrayHost.h"

#include "support/x11/XScreenProbe.h"

#include <cstdlib>
#include <poll.h>
#include <string>
#include <sys/eventfd.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace {

constexpr std::uint32_t kRequestDock = 0;  // SYSTEM_TRAY_REQUEST_DOCK
constexpr int kIconOffset = 8;

xcb_atom_t Atom(xcb_connection_t* c, const std::string& name)
{
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(name.size()), name.c_str()), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

} // namespace

TrayHost::TrayHost(int x, int y)
{
    int screenNumber = 0;
    const xcb_screen_t* screen = ConnectToDisplay(&m_connection, &screenNumber);
    if (!screen)
        return;

    m_window = xcb_generate_id(m_connection);
    // The values follow the order of the mask bits: background pixel first, then
    // override-redirect, which keeps a window manager from placing or framing the window.
    const std::uint32_t values[] = {screen->black_pixel, 1};
    xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, screen->root, static_cast<std::int16_t>(x),
                      static_cast<std::int16_t>(y), 40, 40, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                      XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
    xcb_map_window(m_connection, m_window);

    const xcb_atom_t selection = Atom(m_connection, "_NET_SYSTEM_TRAY_S" + std::to_string(screenNumber));
    m_opcode = Atom(m_connection, "_NET_SYSTEM_TRAY_OPCODE");
    xcb_set_selection_owner(m_connection, m_window, selection, XCB_CURRENT_TIME);
    // Setting the owner brings no reply, so the server is asked who holds the selection now.
    xcb_get_selection_owner_reply_t* owner =
        xcb_get_selection_owner_reply(m_connection, xcb_get_selection_owner(m_connection, selection), nullptr);
    const bool owned = owner && owner->owner == m_window;
    std::free(owner);
    if (!owned)
        return;

    // Clients that wait for a tray learn of this one.
    xcb_client_message_event_t manager{};
    manager.response_type = XCB_CLIENT_MESSAGE;
    manager.format = 32;
    manager.window = screen->root;
    manager.type = Atom(m_connection, "MANAGER");
    manager.data.data32[0] = XCB_CURRENT_TIME;
    manager.data.data32[1] = selection;
    manager.data.data32[2] = m_window;
    xcb_send_event(m_connection, 0, screen->root, XCB_EVENT_MASK_STRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&manager));
    // Requests wait in a local buffer; without the flush the announcement could stay there while
    // the thread sleeps in poll.
    xcb_flush(m_connection);

    m_stop = eventfd(0, EFD_CLOEXEC);
    m_thread = std::thread(&TrayHost::Serve, this);
}

TrayHost::~TrayHost()
{
    if (m_thread.joinable()) {
        // An eventfd takes writes of eight bytes, and a nonzero count makes it readable.
        const std::uint64_t one = 1;
        (void)!write(m_stop, &one, sizeof one);
        m_thread.join();
    }
    if (m_stop >= 0)
        close(m_stop);
    // Docked icons are in the save-set: the server hands them back to the
    // root when this connection closes, before it destroys the tray window.
    xcb_disconnect(m_connection);
}

std::vector<std::uint32_t> TrayHost::Icons() const
{
    std::lock_guard lock(m_mutex);
    return m_icons;
}

void TrayHost::Serve()
{
    pollfd fds[2] = {{xcb_get_file_descriptor(m_connection), POLLIN, 0}, {m_stop, POLLIN, 0}};
    for (;;) {
        // The queue is emptied before each poll, because events that xcb has already read from the
        // socket would not wake it.
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
            const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(event);
            // The mask drops the top bit, which the server sets on events that come from another
            // client's send request.
            if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE && message->type == m_opcode
                && message->data.data32[1] == kRequestDock) {
                const std::uint32_t icon = message->data.data32[2];
                // Added to the save-set before the move, so there is no moment when the icon sits
                // in the tray window and would be destroyed with it.
                xcb_change_save_set(m_connection, XCB_SET_MODE_INSERT, icon);
                xcb_reparent_window(m_connection, icon, m_window, kIconOffset, kIconOffset);
                xcb_map_window(m_connection, icon);
                xcb_flush(m_connection);
                // The icon is listed only after its requests are flushed, so a caller that sees it
                // knows they were sent. The lock covers just the list, not the X calls.
                std::lock_guard lock(m_mutex);
                m_icons.push_back(icon);
            }
            std::free(event);
        }
        // A broken connection ends the thread too; otherwise poll would keep returning at once for
        // the dead socket.
        if (xcb_connection_has_error(m_connection) || poll(fds, 2, -1) < 0 || (fds[1].revents & POLLIN))
            return;
    }
}
