#pragma once

#include "api/CounterApi.h"

#include <functional>
#include <string>
#include <vector>

// What changed between two order lists of one account, as the notices the
// trader reads. Orders are matched by order_id; an order without one cannot
// be followed and makes none.
namespace OrderNotices {

// The security's name for a code, or empty when none is known.
using NameOf = std::function<std::string(const std::string& code)>;

// One notice for each order of `now` whose status differs from the one it
// had in `before` (or that `before` lacked) and is final:
//   "成交：买入 sh600000 浦发银行 100 股，成交价 10.52"
//   "已撤单：卖出 sz000001 100 股"
//   "废单：买入 sh600000 浦发银行 100 股，<reason>"
// in the order of `now`. The name stands after the code when one is known.
std::vector<std::string> Changes(const std::vector<CounterApi::OrderRecord>& before,
                                 const std::vector<CounterApi::OrderRecord>& now, const NameOf& nameOf);

} // namespace OrderNotices
