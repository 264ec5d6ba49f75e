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
    // "%.2f" with the whole yuan in groups of three ("1,234,567.89"), for
    // the sums the terminal shows beyond the counter's own figures (可用资金
    // on 交易, the amount of the order confirmation).
    static QString Grouped(double yuan);
};
