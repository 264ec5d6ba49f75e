// Entry point of the test programs that need a real X display: an Xvfb of
// their own, then one QApplication on the xcb platform against it, in the
// style the terminal gives itself at start-up.
#include <QApplication>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "support/x11/XvfbServer.h"
#include "ui/kit/KsControlStyle.h"

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    XvfbServer display;
    if (!display.Running()) {
        std::fprintf(stderr, "%s\n", display.Error().c_str());
        return 1;
    }
    setenv("DISPLAY", display.Display().c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    // No session bus: Qt's tray icon then docks into the X notification area
    // the tests provide, never into a desktop's.
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/velmora-test-bus", 1);
    QApplication app(argc, argv);
    KsControlStyle::ApplyToApplication();
    return RUN_ALL_TESTS();
}
