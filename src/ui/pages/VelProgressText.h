#pragma once

#include <QString>

class QLabel;

// The text that says a request is under way, shown just before the request.
// A request blocks the interface thread until it ends, so a text that only
// asked for a repaint would be painted after the request, never during it:
// these paint it at once.
class VelProgressText {
public:
    VelProgressText() = delete;

    // In the current status bar; nothing when there is none.
    static void InStatusBar(const QString& text);
    // In a page's own line; nothing when the line is missing.
    static void InLine(QLabel* line, const QString& text);
};
