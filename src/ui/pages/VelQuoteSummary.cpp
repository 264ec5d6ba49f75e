#include "ui/pages/VelQuoteSummary.h"

#include "api/SecurityCode.h"
#include "ui/kit/KsChartReadout.h"
#include "ui/pages/VelCellFormat.h"
#include "ui/pages/VelChangeColors.h"

namespace {

constexpr char kNone[] = "--";

bool IsIndex(const QString& code)
{
    return SecurityCode::BoardOf(code.toStdString()) == SecurityCode::Board::Index;
}

QString Price(double price, int decimals)
{
    return price > 0 ? VelCellFormat::Fixed(price, decimals) : QString::fromLatin1(kNone);
}

// A day without trades yet has sent 0, which is a true count.
QString Count(double value)
{
    return value >= 0 ? KsChartReadout::Volume(value) : QString::fromLatin1(kNone);
}

std::vector<VelQuoteSummary::Field> Labels(const QString& code)
{
    std::vector<VelQuoteSummary::Field> fields = {{QStringLiteral("今开"), {}},
                                                  {QStringLiteral("昨收"), {}},
                                                  {QStringLiteral("最高"), {}},
                                                  {QStringLiteral("最低"), {}}};
    if (!IsIndex(code)) {
        fields.push_back({QStringLiteral("成交量"), {}});
        fields.push_back({QStringLiteral("成交额"), {}});
    }
    for (VelQuoteSummary::Field& field : fields)
        field.value = QString::fromLatin1(kNone);
    return fields;
}

} // namespace

VelQuoteSummary VelQuoteSummary::Unknown(const QString& code)
{
    VelQuoteSummary summary;
    summary.code = code;
    summary.fields = Labels(code);
    return summary;
}

VelQuoteSummary VelQuoteSummary::Of(const QString& code, const EngineApi::QuoteItem& item)
{
    const int decimals = SecurityCode::PriceDecimals(code.toStdString());
    VelQuoteSummary summary = Unknown(code);
    summary.name = QString::fromStdString(item.name);
    summary.last = Price(item.last, decimals);
    if (item.last > 0) {
        summary.change = VelCellFormat::Signed(item.change, decimals);
        summary.changePercent = VelCellFormat::SignedPercent(item.change_pct);
        summary.trend = VelChangeColors::OfSign(item.change, decimals);
    }
    const double prices[] = {item.open, item.pre_close, item.high, item.low};
    for (int i = 0; i < 4; ++i) {
        summary.fields[i].value = Price(prices[i], decimals);
        // 昨收 is the reference itself.
        if (i != 1)
            summary.fields[i].trend = VelChangeColors::Against(prices[i], item.pre_close, decimals);
    }
    if (summary.fields.size() > 4) {
        summary.fields[4].value = Count(item.volume);
        summary.fields[5].value = Count(item.amount);
    }
    return summary;
}
