#pragma once

#include <QString>

// Text typed into a field, as the pages and the login dialog use it.
class VelFieldText {
public:
    VelFieldText() = delete;

    // text without the space, tab, carriage return, line feed, vertical tab
    // and form feed characters at either end; other blanks (such as the
    // ideographic space) are kept, as the counter and engine see them.
    static QString Trimmed(const QString& text);
};
