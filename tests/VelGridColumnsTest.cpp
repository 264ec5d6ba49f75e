// The column tables sort their rows by the records' values, not by the
// texts their cells show: numbers as numbers whatever their sign, percent
// sign or digits, missing values last either way.
#include "ui/kit/KsGridSortOrder.h"
#include "ui/kit/KsGridTable.h"
#include "ui/pages/VelOrderColumns.h"
#include "ui/pages/VelPositionColumns.h"
#include "ui/pages/VelQuoteColumns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Column 0 of each row from top to bottom, sorted by column.
template <typename Record>
std::string Sorted(const KsGridTable<Record>& table, int column, KsGridSort sort)
{
    std::vector<KsGridSortKey> keys;
    for (int record = 0; record < table.Count(); ++record)
        keys.push_back(table.SortKey(record, column));
    std::string shown;
    for (const int record : KsGridSortOrder::Arrange(keys, sort))
        shown += (shown.empty() ? "" : " ") + table.Text(record, 0).toStdString();
    return shown;
}

VelQuoteRecord Quote(const char* code, double last, double changePct, double bid1, double ask1)
{
    VelQuoteRecord record(code);
    record.quoted = true;
    record.item.code = code;
    record.item.last = last;
    record.item.change_pct = changePct;
    record.item.bid1 = bid1;
    record.item.ask1 = ask1;
    return record;
}

TEST(VelGridColumns, WatchlistSortsByTheQuotes)
{
    KsGridTable<VelQuoteRecord> table(VelQuoteColumns::Table());
    table.Records() = {
        Quote("sh600000", 9.5, 1.25, 9.49, 9.5),
        Quote("sz159915", 10.001, -0.4, 0, 10.002), // a limit: no spread
        VelQuoteRecord("sh688981"),                   // not quoted yet
        Quote("sz300905", 100, 10.01, 99.98, 100.0),
    };
    ASSERT_EQ(table.Text(3, 3), QStringLiteral("+10.01%"));
    ASSERT_EQ(table.Text(1, 12), QStringLiteral("--"));
    const struct {
        int column;
        KsGridSort sort;
        const char* order;
    } cases[] = {
        {2, KsGridSort::Descending, "sz300905 sz159915 sh600000 sh688981"}, // 现价
        {2, KsGridSort::Ascending, "sh600000 sz159915 sz300905 sh688981"},
        {3, KsGridSort::Descending, "sz300905 sh600000 sz159915 sh688981"}, // 涨跌幅
        {3, KsGridSort::Ascending, "sz159915 sh600000 sz300905 sh688981"},
        {12, KsGridSort::Descending, "sz300905 sh600000 sz159915 sh688981"}, // 买卖价差
        {12, KsGridSort::Ascending, "sh600000 sz300905 sz159915 sh688981"},
        {0, KsGridSort::Ascending, "sh600000 sh688981 sz159915 sz300905"}, // 代码
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.column) + (c.sort == KsGridSort::Ascending ? " ascending" : " descending"));
        EXPECT_EQ(Sorted(table, c.column, c.sort), c.order);
    }
}

TEST(VelGridColumns, PositionsAndOrdersSortByTheirValues)
{
    KsGridTable<CounterApi::Position> positions(VelPositionColumns::Table());
    positions.Records().resize(3);
    const double pnl[] = {-75, 500, 12.5};
    const char* codes[] = {"sh600000", "sz000001", "sh510300"};
    for (int i = 0; i < 3; ++i) {
        positions.Records()[i].code = codes[i];
        positions.Records()[i].pnl = pnl[i];
        positions.Records()[i].qty = 100;
        positions.Records()[i].cost = 10;
    }
    EXPECT_EQ(Sorted(positions, 7, KsGridSort::Descending), "sz000001 sh510300 sh600000"); // 浮动盈亏
    EXPECT_EQ(Sorted(positions, 8, KsGridSort::Ascending), "sh600000 sh510300 sz000001");  // 盈亏比例

    KsGridTable<CounterApi::OrderRecord> orders(VelOrderColumns::Table());
    orders.Records().resize(3);
    const char* qty[] = {"900", "1000", "abc"};
    const char* times[] = {"t1", "t2", "t3"};
    for (int i = 0; i < 3; ++i) {
        orders.Records()[i].time = times[i];
        orders.Records()[i].qty = qty[i];
    }
    orders.Records()[1].has_fills = true;
    orders.Records()[1].filled_qty = 200;
    // 数量 as the numbers the counter wrote, a text after them; 成交数量
    // only where the counter sent fills.
    EXPECT_EQ(Sorted(orders, 5, KsGridSort::Ascending), "t1 t2 t3");
    EXPECT_EQ(Sorted(orders, 5, KsGridSort::Descending), "t3 t2 t1");
    EXPECT_EQ(Sorted(orders, VelOrderColumns::kFilledQty, KsGridSort::Ascending), "t2 t1 t3");
}

} // namespace
