#pragma once

#include <QColor>

// The colours of rising and falling prices, the one place every chart reads
// them from. A-share convention by default: rising in the theme's Rise (red),
// falling in its Fall (green). A user who wants green for rising flips the
// pair with SetGreenRising; the colours are read from the current palette at
// each call, so a theme switch needs no more than a redraw.
class KsRiseFall {
public:
    KsRiseFall() = delete;

    static QColor Rise();
    static QColor Fall();
    // Rise() when now >= before, else Fall(): an unchanged price counts as
    // rising, as a candle whose close equals its open does.
    static QColor For(double now, double before);

    static bool GreenRising();
    static void SetGreenRising(bool greenRising);
};
