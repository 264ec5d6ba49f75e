#pragma once

#include <QString>

#include <vector>

#include "api/EngineApi.h"
#include "ui/kit/KsRiseFall.h"

// The head of the security panel on 合约, as texts: the name and code, the
// last price (an index's level) with its change, and pairs of a label and
// a value under them. A share or a fund shows 今开, 昨收, 最高, 最低, 成交量
// (手) and 成交额; an index the same without the last two, since its day is
// told by its level and range alone. Each value that moved carries its
// trend against 昨收, so the painter colours it by the 涨跌颜色 setting.
struct VelQuoteSummary {
    struct Field {
        QString label;
        QString value;
        KsRiseFall::Trend trend = KsRiseFall::Trend::Flat;
    };

    QString name; // empty while no quote has come
    QString code;
    QString last = QStringLiteral("--");
    QString change = QStringLiteral("--");
    QString changePercent = QStringLiteral("--");
    KsRiseFall::Trend trend = KsRiseFall::Trend::Flat;
    // Two to a line, in order.
    std::vector<Field> fields;

    // Every value "--": the panel before the first answer for code, or
    // after an answer without it.
    static VelQuoteSummary Unknown(const QString& code);
    static VelQuoteSummary Of(const QString& code, const EngineApi::QuoteItem& item);
};
