#pragma once

#include "SimRouter.h"

class Market;

// The quote engine's four read-only routes: /api/quote, /api/kline,
// /api/minute and /api/status.
class EngineRoutes {
public:
    static void Install(SimRouter& router, Market& market);
};
