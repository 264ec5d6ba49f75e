/*
 * Turns numbers into cell texts: Fixed and Signed do the printing, and Grouped and SignedPercent
 * add commas or a percent sign to their results.
 */
#include "ui/pages/VelCellFormat.h"

#include <cmath>

#include "api/PeerNumber.h"
#include "net/CNumber.h"

namespace {

constexpr char kAbsentText[] = "--";

// The digits are ASCII: Latin-1 to QString is a plain widening.
QString Latin1(std::string_view text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

QString VelCellFormat::Fixed(double value, int decimals)
{
    if (PeerNumber::IsAbsent(value))
        return QString::fromLatin1(kAbsentText);
    return Latin1(CNumber::FixedText(value, decimals).View());
}

QString VelCellFormat::Signed(double value, int decimals)
{
    if (PeerNumber::IsAbsent(value))
        return QString::fromLatin1(kAbsentText);
    CNumber::FixedChars chars = CNumber::FixedText(value, decimals);
    // signbit also catches a negative zero, which prints with its own minus and must not get a
    // plus before it.
    if (std::signbit(value))
        return Latin1(chars.View());
    QString text;
    text.reserve(static_cast<qsizetype>(chars.size) + 2);
    text += QLatin1Char('+');
    text += QLatin1StringView(chars.buffer, static_cast<qsizetype>(chars.size));
    return text;
}

QString VelCellFormat::SignedPercent(double value)
{
    // Checked here as well, or an absent value would read "--%".
    if (PeerNumber::IsAbsent(value))
        return QString::fromLatin1(kAbsentText);
    return Signed(value, 2) + QLatin1Char('%');
}

QString VelCellFormat::Grouped(double yuan)
{
    QString text = Fixed(yuan, 2);
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    const qsizetype digitsFrom = text.startsWith(QLatin1Char('-')) ? 1 : 0;
    // Works from the right, so positions still to come do not shift: 1234567.89 has its point at 7
    // and gets commas at 4 and 1. For -123456.00 the comma goes in at 4, and the loop stops at 1,
    // right after the minus. The text "--" has no point and is left alone.
    for (qsizetype at = point - 3; point > 0 && at > digitsFrom; at -= 3)
        text.insert(at, QLatin1Char(','));
    return text;
}
