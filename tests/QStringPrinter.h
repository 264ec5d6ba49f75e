#pragma once

#include <QString>

#include <ostream>

// Lets GoogleTest show a QString that failed a check as readable text.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
