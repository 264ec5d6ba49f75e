#pragma once

#include <QWidget>

#include "ui/kit/KsCardPanel.h"
#include "ui/kit/KsStatusBar.h"
#include "ui/kit/KsTopNav.h"

class GalleryPage;

// The gallery's one window, laid out like the main window: two navigation
// bars (engine connected and not), a card panel at the left, the control
// page in the middle and the status bar along the bottom.
class GalleryWindow : public QWidget {
    Q_OBJECT
public:
    GalleryWindow();

    // Paints the whole window in the dark or light theme and saves it as
    // PNG to path. False when the file could not be written.
    bool SaveScreenshot(bool dark, const QString& path);

private:
    KsTopNav m_navConnected;
    KsTopNav m_navDisconnected;
    KsCardPanel m_cards;
    KsStatusBar m_status;
    GalleryPage* m_page;
};
