#pragma once

#include <string_view>

// A header value's items are separated by commas with optional blanks
// (spaces and tabs) around them; this drops those blanks.
std::string_view TrimHeaderBlanks(std::string_view text);
