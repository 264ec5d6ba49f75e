#include "ui/pages/VelHistoryChart.h"

#include <QString>

#include <algorithm>

#include "platform/TextCodec.h"
#include "session/SessionRecord.h"
#include "ui/kit/KsChart.h"
#include "ui/pages/VelHistoryReport.h"

namespace {

// The choices whose bars are minutes long (60分钟K, 5分钟K, 1分钟K): their
// axis shows times.
constexpr int kFirstMinutePeriod = 3;
constexpr int kOneMinuteIndex = 5;

}

VelHistoryChart::VelHistoryChart(KsChart* chart)
    : m_chart(chart)
{
}

void VelHistoryChart::BeginMinute(const std::string& code)
{
    m_code = code;
    m_preClose = FetchPreClose();
}

void VelHistoryChart::ShowMinute(const std::vector<EngineApi::MinutePoint>& points)
{
    m_periodIndex = VelHistoryReport::kIntradayIndex;
    m_live = Live::Minute;
    m_ticks = 0;
    m_chart->SetSeries(MinuteSeries(points, m_preClose));
}

void VelHistoryChart::ShowKLine(const std::string& code, int periodIndex, int count,
                                const std::vector<EngineApi::KLineBar>& bars)
{
    m_code = code;
    m_periodIndex = periodIndex;
    m_chartCount = std::max(count, kChartBars);
    m_live = periodIndex == kOneMinuteIndex ? Live::KLine : Live::None;
    m_ticks = 0;
    std::vector<EngineApi::KLineBar> longer;
    const bool own = count < kChartBars && FetchBars(kChartBars, longer);
    m_chart->SetSeries(KLineSeries(own ? longer : bars, periodIndex));
}

void VelHistoryChart::ShowMessage(const std::string& text)
{
    m_live = Live::None;
    m_chart->ShowMessage(QString::fromStdString(text));
}

void VelHistoryChart::Tick()
{
    if (m_live == Live::None || ++m_ticks < kLiveTicks)
        return;
    m_ticks = 0;
    if (m_live == Live::Minute) {
        std::vector<EngineApi::MinutePoint> points;
        if (FetchPoints(points))
            m_chart->UpdateSeries(MinuteSeries(points, m_preClose));
        return;
    }
    std::vector<EngineApi::KLineBar> bars;
    if (FetchBars(m_chartCount, bars))
        m_chart->UpdateSeries(KLineSeries(bars, m_periodIndex));
}

KsChartSeries VelHistoryChart::KLineSeries(const std::vector<EngineApi::KLineBar>& bars, int periodIndex)
{
    std::vector<KsChartBar> chartBars;
    chartBars.reserve(bars.size());
    for (const EngineApi::KLineBar& bar : bars)
        chartBars.push_back({QString::fromStdString(bar.date), bar.open, bar.high, bar.low, bar.close, bar.volume, 0});
    return KsChartSeries::KLine(std::move(chartBars), periodIndex >= kFirstMinutePeriod);
}

KsChartSeries VelHistoryChart::MinuteSeries(const std::vector<EngineApi::MinutePoint>& points, double preClose)
{
    std::vector<KsChartBar> chartPoints;
    chartPoints.reserve(points.size());
    for (const EngineApi::MinutePoint& point : points)
        chartPoints.push_back({QString::fromStdString(point.time), point.price, point.price, point.price, point.price,
                               static_cast<double>(point.volume), point.avg});
    return KsChartSeries::Intraday(std::move(chartPoints), preClose);
}

bool VelHistoryChart::FetchBars(int count, std::vector<EngineApi::KLineBar>& bars) const
{
    const EngineApi::EngineReply reply =
        EngineApi::RequestKLine(SessionRecord::Instance(), m_code, VelHistoryReport::PeriodCode(m_periodIndex), count);
    if (reply.kind != EngineApi::EngineReply::Answered)
        return false;
    bars = EngineApi::ReadBars(reply.body);
    return !bars.empty();
}

bool VelHistoryChart::FetchPoints(std::vector<EngineApi::MinutePoint>& points) const
{
    const EngineApi::EngineReply reply = EngineApi::RequestMinute(SessionRecord::Instance(), m_code);
    if (reply.kind != EngineApi::EngineReply::Answered)
        return false;
    points = EngineApi::ReadPoints(reply.body);
    return !points.empty();
}

double VelHistoryChart::FetchPreClose() const
{
    const EngineApi::EngineReply reply = EngineApi::RequestQuotes(SessionRecord::Instance(), {m_code});
    std::vector<EngineApi::QuoteItem> items;
    if (reply.kind != EngineApi::EngineReply::Answered || !EngineApi::ReadQuoteItems(reply.body, items))
        return 0;
    for (const EngineApi::QuoteItem& item : items)
        if (TextCodec::EqualsIgnoringAsciiCase(item.code, m_code))
            return item.pre_close;
    return 0;
}
