#include "ui/pages/VelCellFormat.h"

#include <cmath>

#include "net/CNumber.h"

QString VelCellFormat::Fixed(double value, int decimals)
{
    return QString::fromStdString(CNumber::Fixed(value, decimals));
}

QString VelCellFormat::Signed(double value, int decimals)
{
    const QString text = Fixed(value, decimals);
    return std::signbit(value) ? text : QLatin1Char('+') + text;
}

QString VelCellFormat::SignedPercent(double value)
{
    return Signed(value, 2) + QLatin1Char('%');
}
