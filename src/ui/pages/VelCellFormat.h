#pragma once

#include <QString>

// The number formats of the tables and summary lines, always with a decimal
// point whatever the user's locale: printf's "%.Nf", "%+.Nf" and "%+.2f%%".
// A number a peer sent absent (NaN, see PeerNumber.h) reads "--".
class VelCellFormat {
public:
    VelCellFormat() = delete;

    // "%.<decimals>f"
    static QString Fixed(double value, int decimals);
    // "%+.<decimals>f": a plus sign unless the value is negative.
    static QString Signed(double value, int decimals);
    // "%+.2f%%"
    static QString SignedPercent(double value);
};
