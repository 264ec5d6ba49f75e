#pragma once

#include <QString>

class QLabel;

// The text that says a request is under way, shown just before the request.
// The request leaves for the network worker at once, and a near counter can
// answer before the event loop's next paint, which would then show only the
// outcome: these paint the text at once, so it is on screen before the
// request goes out.
class VelProgressText {
public:
    VelProgressText() = delete;

    // In the current status bar; nothing when there is none.
    static void InStatusBar(const QString& text);
    // In a page's own line; nothing when the line is missing.
    static void InLine(QLabel* line, const QString& text);
};
