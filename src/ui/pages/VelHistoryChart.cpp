/*
 * Feeds the history chart from query results and from requests of its own, turning engine bars and
 * points into chart series. A query starts with BeginQuery; an intraday one then goes through
 * BeginMinute, whose reply supplies the previous close, before ShowMinute draws, while a K-line
 * one goes to ShowKLine. Both leave the code, period and live state in members, from which Tick
 * builds its refresh requests. Requests pass through Send, which ties each reply to the showing
 * number current when it was sent.
 */
#include "ui/pages/VelHistoryChart.h"

#include <QString>
#include <QWidget>

#include <algorithm>

#include "api/SecurityCode.h"
#include "session/SessionRecord.h"
#include "ui/kit/KsChart.h"
#include "ui/pages/VelHistoryReport.h"
#include "ui/requests/VelRequests.h"

namespace {

// The choices whose bars are minutes long (60分钟K, 5分钟K, 1分钟K): their
// axis shows times.
constexpr int kFirstMinutePeriod = 3;
// The only K-line choice that the live refresh follows; ShowKLine leaves m_live at None for the
// others.
constexpr int kOneMinuteIndex = 5;

// The live refresh's background slot: one refresh in flight at a time.
const std::string kLiveSlot = "chart";

// The bars of an answered reply; false when the request failed or brought
// nothing.
bool ReadBars(const EngineApi::EngineReply& reply, std::vector<EngineApi::KLineBar>& bars)
{
    if (reply.kind != EngineApi::EngineReply::Answered)
        return false;
    bars = EngineApi::ReadBars(reply.body);
    return !bars.empty();
}

bool ReadPoints(const EngineApi::EngineReply& reply, std::vector<EngineApi::MinutePoint>& points)
{
    if (reply.kind != EngineApi::EngineReply::Answered)
        return false;
    points = EngineApi::ReadPoints(reply.body);
    return !points.empty();
}

// The quote's pre_close for code, 0 when there is none.
double ReadPreClose(const EngineApi::EngineReply& reply, const std::string& code)
{
    std::vector<EngineApi::QuoteItem> items;
    if (reply.kind != EngineApi::EngineReply::Answered || !EngineApi::ReadQuoteItems(reply.body, items))
        return 0;
    // The first item with a matching code decides; a reply that holds only other codes falls
    // through to 0.
    for (const EngineApi::QuoteItem& item : items)
        if (SecurityCode::SameCode(item.code, code))
            return item.pre_close;
    return 0;
}

} // namespace

VelHistoryChart::VelHistoryChart(KsChart* chart, QWidget* page)
    : m_chart(chart)
    , m_page(page)
{
}

void VelHistoryChart::BeginQuery()
{
    NextShowing();
}

void VelHistoryChart::BeginMinute(const std::string& code, Done then)
{
    // The code is stored before sending because the reply handler looks it up again. If another
    // showing begins before the reply arrives, Send drops the handler, and `then` never runs.
    m_code = code;
    m_preClose = 0;
    Send(EngineApi::QuotesRequest(SessionRecord::Instance(), {code}), false,
         [this, then = std::move(then)](const EngineApi::EngineReply& reply) {
             m_preClose = ReadPreClose(reply, m_code);
             then();
         });
}

void VelHistoryChart::ShowMinute(const std::vector<EngineApi::MinutePoint>& points)
{
    // This must come before m_live is set, since it resets m_live to None. The code and m_preClose
    // are those BeginMinute left.
    NextShowing();
    m_periodIndex = VelHistoryReport::kIntradayIndex;
    m_live = Live::Minute;
    m_chart->SetSeries(MinuteSeries(points, m_preClose));
}

void VelHistoryChart::ShowKLine(const std::string& code, int periodIndex, int count,
                                const std::vector<EngineApi::KLineBar>& bars, Done done)
{
    NextShowing();
    m_code = code;
    m_periodIndex = periodIndex;
    // Tick asks for this many bars, so a refresh does not shorten the chart: a count of 50 gives
    // 139, a count of 500 stays 500.
    m_chartCount = std::max(count, kChartBars);
    if (count >= kChartBars) {
        m_chart->SetSeries(KLineSeries(bars, periodIndex));
        m_live = periodIndex == kOneMinuteIndex ? Live::KLine : Live::None;
        done();
        return;
    }
    // BarsRequest reads m_code and m_periodIndex, so both are set above. The handler holds its own
    // copy of the query's bars as the fallback, because the caller's reference need not outlive
    // this call. m_live stays None until the reply is drawn, so ticks send nothing meanwhile.
    Send(BarsRequest(kChartBars), false,
         [this, periodIndex, bars, done = std::move(done)](const EngineApi::EngineReply& reply) {
             std::vector<EngineApi::KLineBar> longer;
             m_chart->SetSeries(KLineSeries(ReadBars(reply, longer) ? longer : bars, periodIndex));
             m_live = periodIndex == kOneMinuteIndex ? Live::KLine : Live::None;
             done();
         });
}

void VelHistoryChart::ShowMessage(const std::string& text)
{
    NextShowing();
    m_chart->ShowMessage(QString::fromStdString(text));
}

void VelHistoryChart::Tick()
{
    // Ticks are counted only while a live chart is shown: the first four return here and the fifth
    // goes on to send.
    if (m_live == Live::None || ++m_ticks < kLiveTicks)
        return;
    // Reset before sending, so a failed or skipped refresh also waits five more ticks for its next
    // turn.
    m_ticks = 0;
    if (m_live == Live::Minute) {
        Send(EngineApi::MinuteRequest(SessionRecord::Instance(), m_code), true,
             [this](const EngineApi::EngineReply& reply) {
                 std::vector<EngineApi::MinutePoint> points;
                 if (ReadPoints(reply, points))
                     m_chart->UpdateSeries(MinuteSeries(points, m_preClose));
             });
        return;
    }
    Send(BarsRequest(m_chartCount), true, [this](const EngineApi::EngineReply& reply) {
        std::vector<EngineApi::KLineBar> bars;
        if (ReadBars(reply, bars))
            m_chart->UpdateSeries(KLineSeries(bars, m_periodIndex));
    });
}

KsChartSeries VelHistoryChart::KLineSeries(const std::vector<EngineApi::KLineBar>& bars, int periodIndex) const
{
    std::vector<KsChartBar> chartBars;
    chartBars.reserve(bars.size());
    // The last field, which carries the average price in MinuteSeries, is 0 for K-line bars.
    for (const EngineApi::KLineBar& bar : bars)
        chartBars.push_back({QString::fromStdString(bar.date), bar.open, bar.high, bar.low, bar.close, bar.volume, 0});
    return KsChartSeries::KLine(std::move(chartBars), periodIndex >= kFirstMinutePeriod,
                                SecurityCode::PriceDecimals(m_code));
}

KsChartSeries VelHistoryChart::MinuteSeries(const std::vector<EngineApi::MinutePoint>& points, double preClose) const
{
    std::vector<KsChartBar> chartPoints;
    chartPoints.reserve(points.size());
    // A point has a single price, so it serves as open, high, low and close alike.
    for (const EngineApi::MinutePoint& point : points)
        chartPoints.push_back({QString::fromStdString(point.time), point.price, point.price, point.price, point.price,
                               static_cast<double>(point.volume), point.avg});
    return KsChartSeries::Intraday(std::move(chartPoints), preClose, SecurityCode::PriceDecimals(m_code));
}

void VelHistoryChart::NextShowing()
{
    // Replies still on their way hold the old number and no longer match. Callers set m_live again
    // once they have something to refresh.
    ++m_showing;
    m_live = Live::None;
    m_ticks = 0;
}

void VelHistoryChart::Send(NetRequest request, bool live, std::function<void(const EngineApi::EngineReply&)> apply)
{
    // The number is copied at sending time and compared when the reply comes: a request sent in
    // showing 3 is ignored once NextShowing has made it 4.
    auto ifStillShown = [this, showing = m_showing, apply = std::move(apply)](const EngineApi::EngineReply& reply) {
        if (showing == m_showing)
            apply(reply);
    };
    if (live)
        VelRequests::Engine(m_page, std::move(request), std::move(ifStillShown), kLiveSlot);
    else
        VelRequests::UserEngine(m_page, std::move(request), std::move(ifStillShown));
}

NetRequest VelHistoryChart::BarsRequest(int count) const
{
    return EngineApi::KLineRequest(SessionRecord::Instance(), m_code, VelHistoryReport::PeriodCode(m_periodIndex),
                                   count);
}
