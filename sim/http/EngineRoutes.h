#pragma once

#include "SimRouter.h"

class Market;
class SecurityListing;

// The quote engine's read-only routes: /api/quote, /api/kline,
// /api/minute, /api/ticks, /api/status and /api/securities.
class EngineRoutes {
public:
    static void Install(SimRouter& router, Market& market, const SecurityListing& listing);
};
