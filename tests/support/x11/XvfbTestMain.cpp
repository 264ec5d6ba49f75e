// Entry point of the test programs that need a real X display: an Xvfb of
// their own, then one QApplication on the xcb platform against it, in the
// style the terminal gives itself at start-up. VELMORA_TEST_SCREEN
// ("WIDTHxHEIGHT") sizes the screen; VELMORA_TEST_WM=openbox puts a window
// manager on it first.
#include <QApplication>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "support/x11/OpenboxSession.h"
#include "support/x11/XvfbServer.h"
#include "ui/kit/KsControlStyle.h"

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    const char* size = std::getenv("VELMORA_TEST_SCREEN");
    XvfbServer display(size ? size : "1600x1200");
    if (!display.Running()) {
        std::fprintf(stderr, "%s\n", display.Error().c_str());
        return 1;
    }
    setenv("DISPLAY", display.Display().c_str(), 1);
    std::unique_ptr<OpenboxSession> manager;
    if (const char* wm = std::getenv("VELMORA_TEST_WM"); wm && std::string(wm) == "openbox") {
        manager = std::make_unique<OpenboxSession>();
        if (!manager->Running()) {
            std::fprintf(stderr, "%s\n", manager->Error().c_str());
            return 1;
        }
    }
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    // No session bus: Qt's tray icon then docks into the X notification area
    // the tests provide, never into a desktop's.
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/velmora-test-bus", 1);
    QApplication app(argc, argv);
    KsControlStyle::ApplyToApplication();
    return RUN_ALL_TESTS();
}
