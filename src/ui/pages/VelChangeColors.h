#pragma once

#include <string>

#include "ui/kit/KsRiseFall.h"

// How a value shows a rise or a fall, and the ChangeColors setting (INI
// text) that picks the colours. The column tables of the watchlist and the
// funds page give their cells a trend by these rules, whatever the
// setting; the grid turns a trend into a colour while painting, so a
// change of the setting needs only a redraw.
class VelChangeColors {
public:
    VelChangeColors() = delete;

    using Trend = KsRiseFall::Trend;

    // "red-up" and "green-up" colour the cells; "none" and any other text
    // keep them plain.
    static KsRiseFall::Scheme FromIni(const std::string& text);
    static const char* IniText(KsRiseFall::Scheme scheme);
    // Puts the stored ChangeColors into effect, and from the first call on
    // each later write of it; the start-up calls it before any window
    // exists.
    static void FollowIni();

    // The sign of value as shown with `decimals` digits: a change that
    // prints as 0.00 is Flat.
    static Trend OfSign(double value, int decimals);
    // price against reference as shown with `decimals` digits; Flat when
    // either is not above 0 (a price the engine did not send, an empty side
    // of the book).
    static Trend Against(double price, double reference, int decimals);
};
