/*
 * Finds the first and last character to keep from both ends, then copies that middle part once.
 */
#include "ui/platform/VelFieldText.h"

namespace {

bool IsFieldBlank(QChar c)
{
    switch (c.unicode()) {
    case ' ':
    case '\t':
    case '\r':
    case '\n':
    case '\v':
    case '\f':
        return true;
    default:
        return false;
    }
}

} // namespace

QString VelFieldText::Trimmed(const QString& text)
{
    qsizetype first = 0;
    qsizetype end = text.size();
    while (first < end && IsFieldBlank(text[first]))
        ++first;
    // For a text of blanks only, first has reached end and the result is empty.
    while (end > first && IsFieldBlank(text[end - 1]))
        --end;
    return text.mid(first, end - first);
}
