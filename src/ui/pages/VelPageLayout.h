#pragma once

class QWidget;

// Places a page's controls in pixels of the page's client area.
class VelPageLayout {
public:
    VelPageLayout() = delete;

    // Moves control to the rectangle and repaints it; a control that does
    // not exist (null) is skipped.
    static void Place(QWidget* control, int x, int y, int width, int height);
};
