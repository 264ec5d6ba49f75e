#pragma once

#include <QColor>

// The colours of rising and falling prices, the one place the charts and
// the grids read them from. The user picks one of three schemes; the
// colours are read from the current palette at each call, so a theme or
// scheme switch needs no more than a redraw.
class KsRiseFall {
public:
    KsRiseFall() = delete;

    enum class Scheme {
        // Grid cells keep the text colour; charts draw rising red.
        Plain,
        // The A-share convention: rising red, falling green.
        RedRising,
        // The other convention: rising green, falling red.
        GreenRising,
    };

    // Which way a value moved, against its reference (a previous close) or
    // by its own sign (a change). Flat also stands for a value that is
    // absent.
    enum class Trend { Flat, Rising, Falling };

    // Starts Plain until the start-up sets it from the INI.
    static Scheme CurrentScheme();
    static void SetScheme(Scheme scheme);
    static bool GreenRising();

    // Chart colours: the palette's Rise and Fall, swapped for GreenRising.
    static QColor Rise();
    static QColor Fall();
    // Rise() when now >= before, else Fall(): an unchanged price counts as
    // rising, as a candle whose close equals its open does.
    static QColor For(double now, double before);

    // The text colour of a grid cell whose value moved as trend says:
    // GridText while the scheme is Plain or the trend Flat, else GridRise
    // or GridFall, swapped for GreenRising.
    static QColor CellText(Trend trend);
    // The same colour for a text outside a grid: `plain` (the text's own
    // colour there) while the scheme is Plain or the trend Flat.
    static QColor TextOn(Trend trend, const QColor& plain);
};
