#pragma once

#include "support/x11/TrayHost.h"
#include "support/x11/XScreenProbe.h"

class QWidget;

// What the X server shows of the terminal's windows and its tray icon, as
// the tests that hide to the notification area look at them.
namespace TrayScreen {

// Whether the server ends up showing the window (or not mapping it at
// all), once Qt's requests so far are carried out, within timeoutMs.
bool Shows(XScreenProbe& screen, const QWidget& window, bool shown, int timeoutMs);

// Once the window manager has dealt with every request made so far (it
// frames a window mapped after them) and Qt has handled every event the
// server sent it meanwhile: what Qt and the server show of the window then
// stays, late reports of an earlier state included. False when that did not
// happen within timeoutMs.
bool Settled(XScreenProbe& screen, const QWidget& window, int timeoutMs);

// The centre of the icon docked in `tray` that the server shows, once one
// does; false when none does within timeoutMs. Qt may replace the icon's
// window after its first request to dock, so the one that shows counts.
bool DockedIcon(XScreenProbe& screen, const TrayHost& tray, int timeoutMs, XScreenProbe::Point& centre);

} // namespace TrayScreen
