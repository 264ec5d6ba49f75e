/*
 * Shrinks the view from both ends without copying, so the result still points into the caller's
 * text.
 */
#include "HeaderText.h"

std::string_view TrimHeaderBlanks(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}
