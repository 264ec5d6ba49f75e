#pragma once

#include "SimRouter.h"

class Counter;

// The counter's four routes: POST /api/login.php and /api/order.php (action
// place or cancel) with form bodies, GET /api/account.php and /api/orders.php
// with the account and token in the query. Refusals are HTTP 200 with
// "ok":false and a "msg"; only a login the counter is too busy to check is
// HTTP 503, with the same body.
class CounterRoutes {
public:
    static void Install(SimRouter& router, Counter& counter);
};
