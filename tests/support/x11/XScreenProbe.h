#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct xcb_connection_t;
struct xcb_screen_t;

// Connects to the display of DISPLAY: the connection (check it with
// xcb_connection_has_error) and the screen DISPLAY names, null when the
// display cannot be reached.
xcb_screen_t* ConnectToDisplay(xcb_connection_t** connection, int* screenNumber);

// The test's own view of the X display of DISPLAY, through a connection of
// its own: what the server has mapped and shows, and input as a user would
// give it (XTEST). Usable from any thread.
class XScreenProbe {
public:
    XScreenProbe();
    ~XScreenProbe();
    XScreenProbe(const XScreenProbe&) = delete;
    XScreenProbe& operator=(const XScreenProbe&) = delete;

    bool Connected() const;

    // Whether the server shows the window (mapped, and all its ancestors too).
    bool Viewable(std::uint32_t window);
    bool Mapped(std::uint32_t window);

    // The centre of the window in root (screen) coordinates.
    struct Point {
        int x;
        int y;
    };
    Point Centre(std::uint32_t window);

    struct Rect {
        int x;
        int y;
        int width;
        int height;
    };
    // The window's own rectangle in root (screen) coordinates.
    Rect ScreenRect(std::uint32_t window);
    // The rectangle of the top-level window holding it, in root
    // coordinates: under a window manager its frame, decorations included.
    Rect OuterRect(std::uint32_t window);
    // Whether the top-level window holding `upper` (under a window manager
    // its frame) is stacked above the one holding `lower`.
    bool StackedAbove(std::uint32_t upper, std::uint32_t lower);
    // Whether a window manager runs on the display (_NET_SUPPORTING_WM_CHECK).
    bool HasWindowManager();
    // Maps a small window of its own and tells whether the window manager
    // framed it (reparented it away from the root) before the deadline;
    // destroys it either way.
    bool WindowGetsFramed(int timeoutMs);

    // Moves the pointer to (x, y) of the screen and clicks button (1 left,
    // 3 right) there; returns once the server has dealt out the events.
    void Click(Point at, int button);

    // Moves the pointer to (x, y) of the screen without clicking; with no
    // window manager the keyboard then goes to the window under it.
    void MovePointer(Point at);
    // Presses and releases the key of an X keysym (a Latin letter or digit
    // is its own ASCII code; 0xff09 Tab, 0xff0d Return, 0xff1b Escape).
    void Key(std::uint32_t keysym);
    // Presses keysym while the key of `modifier` is held (0xffe9 Alt_L,
    // 0xffe3 Control_L), as a user types Alt+Q.
    void Chord(std::uint32_t modifier, std::uint32_t keysym);
    // The window that has the keyboard's focus (0 for none).
    std::uint32_t InputFocus();
    // Keys in each character of `ascii` (letters, digits).
    void Type(const std::string& ascii);
    // Asks the window to close as a window manager does for its close box
    // (WM_DELETE_WINDOW).
    void AskToClose(std::uint32_t window);
    // Writes a property of the test's own on the window and returns its
    // atom: the client owning the window gets its PropertyNotify after
    // every event the server sent it before.
    std::uint32_t Mark(std::uint32_t window);
    // Asks the window manager to iconify the window, as a task bar or the
    // manager's own title bar button does (WM_CHANGE_STATE to IconicState).
    void AskToIconify(std::uint32_t window);
    // The mapped top-level windows whose _NET_WM_PID is pid, in the frames
    // of a window manager too.
    std::vector<std::uint32_t> WindowsOf(int pid);

    // The pixels of the rectangle (x, y, w, h) of the window as the screen
    // shows it, 0xRRGGBB row by row; empty when it cannot be read.
    std::vector<std::uint32_t> Pixels(std::uint32_t window, int x, int y, int w, int h);

private:
    // XCB_MAP_STATE_*; unmapped for a window that does not exist.
    int MapState(std::uint32_t window);
    // The child of the root holding the window: its frame under a window
    // manager, else the window itself.
    std::uint32_t TopLevel(std::uint32_t window);
    void CollectWindowsOf(std::uint32_t parent, int pid, int depth, std::vector<std::uint32_t>& windows);
    // The key that gives keysym without Shift; 0 when the keyboard has none.
    std::uint8_t KeyCode(std::uint32_t keysym);
    void Sync();
    std::uint32_t Atom(const char* name);

    xcb_connection_t* m_connection = nullptr;
    std::uint32_t m_root = 0;
    std::uint32_t m_marks = 0;
};

// A round trip on Qt's own connection to the display: every request Qt made
// before it (maps, unmaps, painted pixels) has been carried out by the
// server when it returns. Call on the user-interface thread.
void SyncWithQt();
