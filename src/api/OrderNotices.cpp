/*
 * Compares two snapshots of an account's orders and words a notice for each order that has newly
 * become filled, withdrawn or rejected. The earlier list becomes a map from id to status, and the
 * later list is then walked once against it. An order first seen in a final state counts as
 * changed, so an empty earlier list announces every final order that has an id.
 */
#include "api/OrderNotices.h"

#include "api/SecurityCode.h"

#include <map>

namespace {

const std::string kFilled = "已成";
const std::string kWithdrawn = "已撤";
const std::string kRejected = "废单：";

std::string Describe(const CounterApi::OrderRecord& order, const OrderNotices::NameOf& nameOf)
{
    const std::string name = nameOf ? nameOf(order.code) : std::string();
    return std::string(order.IsSell() ? "卖出 " : "买入 ") + order.code + (name.empty() ? "" : " " + name) + " " +
           order.qty + " 股";
}

std::string Notice(const CounterApi::OrderRecord& order, const OrderNotices::NameOf& nameOf)
{
    if (order.status == kFilled) {
        // An average that is not above 0 gives way to the order's own price.
        const double price = order.avg_price > 0 ? order.avg_price : order.price;
        return "成交：" + Describe(order, nameOf) + "，成交价 " + SecurityCode::PriceText(price, order.code);
    }
    if (order.status == kWithdrawn)
        return "已撤单：" + Describe(order, nameOf);
    // The reason follows the prefix inside the status itself, so it is cut off and placed after
    // the order's description.
    if (order.status.starts_with(kRejected))
        return kRejected + Describe(order, nameOf) + "，" + order.status.substr(kRejected.size());
    return {};
}

} // namespace

namespace OrderNotices {

std::vector<std::string> Changes(const std::vector<CounterApi::OrderRecord>& before,
                                 const std::vector<CounterApi::OrderRecord>& now, const NameOf& nameOf)
{
    std::map<std::string, std::string> was;
    for (const CounterApi::OrderRecord& order : before)
        was[order.order_id] = order.status;
    std::vector<std::string> notices;
    for (const CounterApi::OrderRecord& order : now) {
        if (order.order_id.empty())
            continue;
        const auto it = was.find(order.order_id);
        if (it != was.end() && it->second == order.status)
            continue;
        std::string notice = Notice(order, nameOf);
        if (!notice.empty())
            notices.push_back(std::move(notice));
    }
    return notices;
}

} // namespace OrderNotices
