#pragma once

#include "api/EngineApi.h"

#include <string>
#include <vector>

// A quote item as one line of text: the code, the name and every number
// that is not 0, by its name in the reply ("last=10.39"), to the last bit
// (%.17g; an absent number reads "nan", a negative zero "-0").
std::string QuoteItemText(const EngineApi::QuoteItem& item);
std::vector<std::string> QuoteItemTexts(const std::vector<EngineApi::QuoteItem>& items);
