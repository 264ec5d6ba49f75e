#pragma once

#include <string>
#include <string_view>

// Percent-encodes every byte except A-Z a-z 0-9 - . _ ~ as %XX (upper-case
// hex). Callers pass UTF-8, which is what the POST header declares.
std::string UrlEncode(std::string_view bytes);
