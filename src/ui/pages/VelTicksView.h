#pragma once

#include <QString>

#include <vector>

#include "ui/kit/KsRiseFall.h"

// What the trades list on 合约 shows at one moment, as texts: the day's last
// trades of one security, newest first, each with its time, price and
// volume in 手. A trade at the ask (a buyer took it) counts as rising, one
// at the bid as falling, so the 涨跌颜色 setting colours the side as it
// colours prices; the price itself is coloured against 昨收.
struct VelTicksView {
    struct Row {
        QString time;
        QString price;
        QString lots;
        QString side; // "B", "S" or empty
        KsRiseFall::Trend priceTrend = KsRiseFall::Trend::Flat;
        KsRiseFall::Trend sideTrend = KsRiseFall::Trend::Flat;
    };

    std::vector<Row> rows;
    int first = 0;        // the row at the top of the list
    bool focused = false; // the list has the keyboard focus
};
