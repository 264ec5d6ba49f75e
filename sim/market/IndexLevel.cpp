#include "IndexLevel.h"

#include <algorithm>
#include <cmath>

namespace {

// The level for one price of each member, `price(member)`, on the index's grid.
template <typename Price>
int64_t Level(int64_t baseLevelMills, const std::vector<IndexLevel::Member>& members, Price price)
{
    double sum = 0;
    for (const IndexLevel::Member& m : members)
        sum += static_cast<double>(price(m)) / static_cast<double>(m.basePriceMills);
    const double level = static_cast<double>(baseLevelMills) * sum / static_cast<double>(members.size());
    return std::llround(level / IndexLevel::kTickMills) * IndexLevel::kTickMills;
}

// Bar `minute` of a member; one that has not traded that minute yet stands
// at its last price.
MinuteBar BarOf(const StockDay& day, size_t minute)
{
    if (minute < day.Minutes().size())
        return day.Minutes()[minute];
    MinuteBar still;
    still.open = still.high = still.low = still.close = day.Last();
    return still;
}

} // namespace

StockDay IndexLevel::Day(int64_t baseLevelMills, const std::vector<Member>& members)
{
    size_t traded = 0;
    int64_t amount = 0;
    for (const Member& m : members) {
        traded = std::max(traded, m.day->Minutes().size());
        amount += m.day->Amount();
    }
    std::vector<MinuteBar> minutes(traded);
    for (size_t i = 0; i < traded; ++i) {
        MinuteBar& bar = minutes[i];
        bar.open = Level(baseLevelMills, members, [i](const Member& m) { return BarOf(*m.day, i).open; });
        bar.high = Level(baseLevelMills, members, [i](const Member& m) { return BarOf(*m.day, i).high; });
        bar.low = Level(baseLevelMills, members, [i](const Member& m) { return BarOf(*m.day, i).low; });
        bar.close = Level(baseLevelMills, members, [i](const Member& m) { return BarOf(*m.day, i).close; });
        for (const Member& m : members)
            bar.volume += BarOf(*m.day, i).volume;
        // The average line of an index is its level weighted by volume.
        bar.turnover = bar.close * bar.volume;
    }
    const int64_t preClose = Level(baseLevelMills, members, [](const Member& m) { return m.day->PreClose(); });
    const int64_t open = Level(baseLevelMills, members, [](const Member& m) { return m.day->Open(); });
    return StockDay(members.front().day->Day(), preClose, kTickMills, open, std::move(minutes), amount);
}
