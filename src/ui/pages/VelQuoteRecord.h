#pragma once

#include <QString>

#include <string>
#include <utility>

#include "api/EngineApi.h"

// One watched code and the last quote that came for it, as one row of the
// watchlist shows it.
struct VelQuoteRecord {
    explicit VelQuoteRecord(std::string listed) : code(std::move(listed)) {}

    // As the watchlist lists it.
    std::string code;
    // False until a quote came; the row then shows only its code.
    bool quoted = false;
    EngineApi::QuoteItem item;
    // When the quote came, "HH:mm:ss".
    QString time;
};
