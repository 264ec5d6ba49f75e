/*
 * Asks the X server what it shows and feeds it input over a connection apart from Qt's, so the
 * answers are the server's state and not Qt's idea of it. A query blocks for its reply, frees it,
 * and turns a missing one into a neutral value such as unmapped, zero or an empty list. Requests
 * without a reply are merely queued by xcb, so the methods that send input, messages or marks end
 * in Sync, which returns after the server has carried them out. Window lookups walk the tree,
 * because a window manager may put frames between the root and a client's window.
 */
#include "support/x11/XScreenProbe.h"

#include <QGuiApplication>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <cstring>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

// xcb_connect returns a connection object even when it fails, so the caller has to disconnect
// *connection in either case; a null screen does not mean there is nothing to release.
xcb_screen_t* ConnectToDisplay(xcb_connection_t** connection, int* screenNumber)
{
    *connection = xcb_connect(nullptr, screenNumber);
    if (xcb_connection_has_error(*connection))
        return nullptr;
    // The setup lists the screens in order, so DISPLAY ":0.1" gives screenNumber 1 and the
    // iterator steps once.
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(*connection));
    for (int i = 0; i < *screenNumber; ++i)
        xcb_screen_next(&screens);
    return screens.data;
}

XScreenProbe::XScreenProbe()
{
    int screenNumber = 0;
    // Without a display m_root stays 0, and the failed connection is kept for Connected() to
    // report and the destructor to release.
    if (const xcb_screen_t* screen = ConnectToDisplay(&m_connection, &screenNumber))
        m_root = screen->root;
}

XScreenProbe::~XScreenProbe()
{
    xcb_disconnect(m_connection);
}

bool XScreenProbe::Connected() const
{
    // xcb keeps a connection error for good, so this also turns false, and stays so, when the
    // server goes away later.
    return xcb_connection_has_error(m_connection) == 0;
}

int XScreenProbe::MapState(std::uint32_t window)
{
    // With no error pointer given, xcb drops the error itself; a window destroyed in the meantime
    // shows up as a null reply. The other queries here count on the same.
    xcb_get_window_attributes_reply_t* reply =
        xcb_get_window_attributes_reply(m_connection, xcb_get_window_attributes(m_connection, window), nullptr);
    const int state = reply ? int{reply->map_state} : int{XCB_MAP_STATE_UNMAPPED};
    std::free(reply);
    return state;
}

bool XScreenProbe::Viewable(std::uint32_t window)
{
    return MapState(window) == XCB_MAP_STATE_VIEWABLE;
}

// Also true for a window that is mapped inside an unmapped ancestor, which the server calls
// unviewable and Viewable() rejects.
bool XScreenProbe::Mapped(std::uint32_t window)
{
    return MapState(window) != XCB_MAP_STATE_UNMAPPED;
}

// Translates the window's middle point into root coordinates, since the position in its geometry
// counts from the parent, which may be a frame. A 40 x 40 window whose origin lies at (100, 200)
// of the screen asks for (20, 20) and gets (120, 220). Gives (0, 0) when the window is gone.
XScreenProbe::Point XScreenProbe::Centre(std::uint32_t window)
{
    xcb_get_geometry_reply_t* geometry =
        xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr);
    const int w = geometry ? geometry->width : 0;
    const int h = geometry ? geometry->height : 0;
    std::free(geometry);
    xcb_translate_coordinates_reply_t* moved = xcb_translate_coordinates_reply(
        m_connection,
        xcb_translate_coordinates(m_connection, window, m_root, static_cast<std::int16_t>(w / 2),
                                  static_cast<std::int16_t>(h / 2)),
        nullptr);
    const Point centre{moved ? moved->dst_x : 0, moved ? moved->dst_y : 0};
    std::free(moved);
    return centre;
}

// Takes the size from the geometry but the position from translating (0, 0) to the root, for the
// geometry's own x and y are relative to the parent. A window that is gone gives four zeros.
XScreenProbe::Rect XScreenProbe::ScreenRect(std::uint32_t window)
{
    xcb_get_geometry_reply_t* geometry =
        xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr);
    Rect rect{0, 0, geometry ? geometry->width : 0, geometry ? geometry->height : 0};
    std::free(geometry);
    xcb_translate_coordinates_reply_t* moved =
        xcb_translate_coordinates_reply(m_connection, xcb_translate_coordinates(m_connection, window, m_root, 0, 0), nullptr);
    if (moved) {
        rect.x = moved->dst_x;
        rect.y = moved->dst_y;
    }
    std::free(moved);
    return rect;
}

// Climbs from parent to parent until the next step would be the root. A failed query counts as
// having arrived there, so the loop ends even when a window vanishes during the climb; the root
// itself has no parent and comes back unchanged.
std::uint32_t XScreenProbe::TopLevel(std::uint32_t window)
{
    std::uint32_t top = window;
    for (;;) {
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, top), nullptr);
        const std::uint32_t parent = tree ? tree->parent : m_root;
        std::free(tree);
        if (parent == m_root || parent == XCB_NONE)
            return top;
        top = parent;
    }
}

XScreenProbe::Rect XScreenProbe::OuterRect(std::uint32_t window)
{
    return ScreenRect(TopLevel(window));
}

bool XScreenProbe::StackedAbove(std::uint32_t upper, std::uint32_t lower)
{
    const std::uint32_t top = TopLevel(upper);
    const std::uint32_t bottom = TopLevel(lower);
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, m_root), nullptr);
    if (!tree)
        return false;
    // The root's children come bottom to top.
    const xcb_window_t* children = xcb_query_tree_children(tree);
    const xcb_window_t* end = children + xcb_query_tree_children_length(tree);
    const xcb_window_t* at = std::find(children, end, top);
    // Looks for `bottom` only among the children before `top`; std::find returns `at` when it is
    // not there. With children {A, B, C}, C over A searches {A, B} and is true, while A over C
    // searches nothing and is false. Two windows in the same frame are never above each other.
    const bool above = at != end && std::find(children, at, bottom) != at;
    std::free(tree);
    return above;
}

bool XScreenProbe::HasWindowManager()
{
    const xcb_atom_t check = Atom("_NET_SUPPORTING_WM_CHECK");
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        m_connection, xcb_get_property(m_connection, 0, m_root, check, XCB_ATOM_WINDOW, 0, 1), nullptr);
    // The value length is in bytes, so 4 means one window id; a property that is absent or of
    // another type has length 0.
    const bool found = reply && xcb_get_property_value_length(reply) == 4;
    std::free(reply);
    return found;
}

// Polls the parent of a freshly created window every 10 ms until it is no longer the root. Each
// call makes a new window, so a caller can repeat it while a window manager is still starting up,
// and a timeout of 0 makes no query at all.
bool XScreenProbe::WindowGetsFramed(int timeoutMs)
{
    const xcb_window_t window = xcb_generate_id(m_connection);
    // The empty value list leaves override-redirect off; with it on, the map would bypass the
    // window manager and no frame could come.
    xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, window, m_root, 0, 0, 40, 40, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_map_window(m_connection, window);
    xcb_flush(m_connection);
    bool framed = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!framed && std::chrono::steady_clock::now() < deadline) {
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, window), nullptr);
        framed = tree && tree->parent != m_root;
        std::free(tree);
        if (!framed)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    xcb_destroy_window(m_connection, window);
    // Makes sure the window is gone from the server before the caller looks at the tree or
    // stacking.
    Sync();
    return framed;
}

void XScreenProbe::Click(Point at, int button)
{
    const auto detail = static_cast<std::uint8_t>(button);
    // Detail 0 makes the motion absolute, in coordinates of m_root.
    xcb_test_fake_input(m_connection, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, m_root, static_cast<std::int16_t>(at.x),
                        static_cast<std::int16_t>(at.y), 0);
    // A button event takes place wherever the pointer is, so the motion has to be sent first.
    xcb_test_fake_input(m_connection, XCB_BUTTON_PRESS, detail, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(m_connection, XCB_BUTTON_RELEASE, detail, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    Sync();
}

void XScreenProbe::MovePointer(Point at)
{
    xcb_test_fake_input(m_connection, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, m_root, static_cast<std::int16_t>(at.x),
                        static_cast<std::int16_t>(at.y), 0);
    Sync();
}

void XScreenProbe::Key(std::uint32_t keysym)
{
    const std::uint8_t keycode = KeyCode(keysym);
    if (keycode == 0)
        return;
    xcb_test_fake_input(m_connection, XCB_KEY_PRESS, keycode, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(m_connection, XCB_KEY_RELEASE, keycode, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    Sync();
}

void XScreenProbe::Chord(std::uint32_t modifier, std::uint32_t keysym)
{
    const std::uint8_t held = KeyCode(modifier);
    const std::uint8_t keycode = KeyCode(keysym);
    // Both keys are looked up before anything is pressed, so a missing one cannot leave the
    // modifier held down.
    if (held == 0 || keycode == 0)
        return;
    xcb_test_fake_input(m_connection, XCB_KEY_PRESS, held, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(m_connection, XCB_KEY_PRESS, keycode, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    // The modifier is released last, so the key's press and release both arrive with it held.
    xcb_test_fake_input(m_connection, XCB_KEY_RELEASE, keycode, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(m_connection, XCB_KEY_RELEASE, held, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    Sync();
}

std::uint32_t XScreenProbe::InputFocus()
{
    xcb_get_input_focus_reply_t* reply =
        xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr);
    if (!reply)
        return 0;
    // Not necessarily a window id: the server answers 1 (PointerRoot) when the keyboard follows
    // the pointer.
    const std::uint32_t focus = reply->focus;
    std::free(reply);
    return focus;
}

// Searches the server's current keyboard table, so the result follows the layout in use. Keycodes
// start at 8 or above in X, which leaves 0 free to mean that no key was found, and the count is at
// most 248, which fits the request's 8 bits.
std::uint8_t XScreenProbe::KeyCode(std::uint32_t keysym)
{
    const xcb_setup_t* setup = xcb_get_setup(m_connection);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t* mapping = xcb_get_keyboard_mapping_reply(
        m_connection, xcb_get_keyboard_mapping(m_connection, setup->min_keycode, static_cast<std::uint8_t>(count)),
        nullptr);
    if (!mapping)
        return 0;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(mapping);
    const int perCode = mapping->keysyms_per_keycode;
    std::uint8_t keycode = 0;
    // The first column is the key without Shift: the keysym a plain press gives.
    for (int code = 0; code < count && keycode == 0; ++code) {
        // The table holds perCode keysyms for each key in a row. With min_keycode 8 and 7 keysyms
        // per key, index 30 reads syms[210] and stands for keycode 38. The lowest matching keycode
        // wins.
        if (syms[code * perCode] == keysym)
            keycode = static_cast<std::uint8_t>(setup->min_keycode + code);
    }
    std::free(mapping);
    return keycode;
}

// Sends one Key() per character, each with its own round trip. A character that needs Shift on the
// current layout, usually a capital letter, has no key in the first column and is skipped without
// notice.
void XScreenProbe::Type(const std::string& ascii)
{
    for (char c : ascii)
        Key(static_cast<unsigned char>(c));
}

std::uint32_t XScreenProbe::Atom(const char* name)
{
    // The 0 (only_if_exists) makes the server create the atom when no client has used the name
    // yet, so XCB_ATOM_NONE comes back only when the request fails.
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        m_connection, xcb_intern_atom(m_connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    const std::uint32_t atom = reply ? reply->atom : std::uint32_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

void XScreenProbe::AskToClose(std::uint32_t window)
{
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = Atom("WM_PROTOCOLS");
    message.data.data32[0] = Atom("WM_DELETE_WINDOW");
    message.data.data32[1] = XCB_CURRENT_TIME;
    // With an empty event mask the server delivers the message to the client that created the
    // window, whatever events that client has selected.
    xcb_send_event(m_connection, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
    Sync();
}

std::uint32_t XScreenProbe::Mark(std::uint32_t window)
{
    const std::uint32_t mark = Atom("_VELMORA_TEST_MARK");
    // The value rises with each call (1, 2, 3) but the atom stays the same, and a PropertyNotify
    // carries only the atom: a waiter cannot tell two marks on one window apart.
    const std::uint32_t value = ++m_marks;
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, mark, XCB_ATOM_CARDINAL, 32, 1, &value);
    Sync();
    return mark;
}

void XScreenProbe::AskToIconify(std::uint32_t window)
{
    constexpr std::uint32_t kIconicState = 3;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = Atom("WM_CHANGE_STATE");
    message.data.data32[0] = kIconicState;
    // Goes to the root, not to the window: the window manager listens there with these
    // substructure masks, and message.window names the window it should act on. Without a manager
    // nothing happens.
    xcb_send_event(m_connection, 0, m_root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    Sync();
}

std::vector<std::uint32_t> XScreenProbe::WindowsOf(int pid)
{
    std::vector<std::uint32_t> windows;
    CollectWindowsOf(m_root, pid, 0, windows);
    return windows;
}

// Appends matches to `windows`, walking each level in stacking order. The root's children have
// depth 0 and the walk stops after depth 2. For root, frame, client, the untagged frame is entered
// and the client is found at depth 1.
void XScreenProbe::CollectWindowsOf(std::uint32_t parent, int pid, int depth, std::vector<std::uint32_t>& windows)
{
    // A window manager puts each top-level window into a frame of its own,
    // a level or two below the root.
    constexpr int kFrameDepth = 3;
    const std::uint32_t pidAtom = Atom("_NET_WM_PID");
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, parent), nullptr);
    if (!tree)
        return;
    const xcb_window_t* children = xcb_query_tree_children(tree);
    for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
        xcb_get_property_reply_t* property = xcb_get_property_reply(
            m_connection, xcb_get_property(m_connection, 0, children[i], pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr);
        const bool tagged = property && xcb_get_property_value_length(property) == 4;
        const bool ours =
            tagged && *static_cast<const std::uint32_t*>(xcb_get_property_value(property)) == static_cast<std::uint32_t>(pid);
        std::free(property);
        // A window that carries a pid ends the walk on its branch, whether it matches or not, so
        // windows nested inside a tagged top-level are not listed. A matching window that is not
        // viewable is left out.
        if (ours && Viewable(children[i]))
            windows.push_back(children[i]);
        else if (!tagged && depth + 1 < kFrameDepth)
            CollectWindowsOf(children[i], pid, depth + 1, windows);
    }
    std::free(tree);
}

std::vector<std::uint32_t> XScreenProbe::Pixels(std::uint32_t window, int x, int y, int w, int h)
{
    // ~0u asks for all planes. The server refuses a rectangle that reaches off the screen or a
    // window that is not viewable, which leaves no image and so an empty result.
    xcb_get_image_reply_t* image = xcb_get_image_reply(
        m_connection,
        xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, static_cast<std::int16_t>(x),
                      static_cast<std::int16_t>(y), static_cast<std::uint16_t>(w), static_cast<std::uint16_t>(h),
                      ~0u),
        nullptr);
    std::vector<std::uint32_t> pixels;
    // A 24-bit screen keeps each pixel in 32 bits.
    if (image && xcb_get_image_data_length(image) == w * h * 4) {
        pixels.resize(static_cast<std::size_t>(w) * h);
        std::memcpy(pixels.data(), xcb_get_image_data(image), pixels.size() * 4);
        // The top byte is padding at this depth and may hold anything; without the mask 0xFF336699
        // and 0x00336699 would not compare equal.
        for (std::uint32_t& pixel : pixels)
            pixel &= 0xFFFFFF;
    }
    std::free(image);
    return pixels;
}

// The focus request stands in for any request that has a reply: the server handles one
// connection's requests in order, so its answer proves that those before it are done.
void XScreenProbe::Sync()
{
    std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
}

void SyncWithQt()
{
    // Null on a platform other than X11, where there is no connection to wait for.
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11)
        return;
    xcb_connection_t* connection = x11->connection();
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}
