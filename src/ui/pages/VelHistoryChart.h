#pragma once

#include <functional>
#include <string>
#include <vector>

#include "api/EngineApi.h"
#include "ui/kit/KsChartSeries.h"

class KsChart;
class QWidget;

// What the history page's chart draws after each query, and the chart's own
// requests to the quote engine, each made in one place here: a longer
// K-line than the count typed (so the view's bars all have their 20-bar
// average), the previous close of the intraday chart, and the refresh every
// kLiveTicks ticks while 分时 or 1分钟K is watched.
//
// The requests a query brings with it (the longer K-line, the previous
// close) belong to the user's query: the page ignores input until they are
// answered, and the query goes on from their handlers. The live refresh is
// a background request that never blocks input. Every change of what the
// chart shows begins a new showing; a reply sent for an earlier one (an
// older query, another code or period) is not drawn.
class VelHistoryChart {
public:
    // 120 bars in view plus the 19 before them that start the 20-bar average.
    static constexpr int kChartBars = 139;
    static constexpr int kLiveTicks = 5;

    using Done = std::function<void()>;

    // The chart's requests block `page` while a query waits for them.
    VelHistoryChart(KsChart* chart, QWidget* page);

    // A query has begun: the live refresh stops and what the chart still
    // awaits for its last showing is not drawn.
    void BeginQuery();
    // An intraday query is about to ask for its points: the previous close
    // comes first, from the engine's quote of the code; `then` runs once it
    // has been read (0 when the quote brings none).
    void BeginMinute(const std::string& code, Done then);
    // The intraday query's points (not empty).
    void ShowMinute(const std::vector<EngineApi::MinutePoint>& points);
    // The K-line query's bars (not empty), for choice periodIndex and the
    // count it sent. A count below kChartBars asks for kChartBars bars of
    // the same code and period and draws those; should that fail, the
    // query's own bars are drawn. `done` runs once the chart is drawn.
    void ShowKLine(const std::string& code, int periodIndex, int count, const std::vector<EngineApi::KLineBar>& bars,
                   Done done);
    // A query without data: the page's text in the middle of the chart.
    void ShowMessage(const std::string& text);

    // One second passed while the chart is shown and auto refresh is on.
    // Every kLiveTicks-th such tick a chart of 分时 or 1分钟K asks again
    // and redraws in place; a failed request leaves the chart as it is, and
    // a tick whose refresh is still on its way skips its turn.
    void Tick();

    // The series of m_code, whose prices keep the decimals of its code.
    KsChartSeries KLineSeries(const std::vector<EngineApi::KLineBar>& bars, int periodIndex) const;
    KsChartSeries MinuteSeries(const std::vector<EngineApi::MinutePoint>& points, double preClose) const;

private:
    enum class Live { None, Minute, KLine };

    // Begins a new showing; replies of the ones before it are not drawn.
    void NextShowing();
    // Sends one of the chart's requests: a query's (blocking the page) or,
    // with `live`, the background refresh. `apply` runs only while the
    // showing it was sent for is still the chart's.
    void Send(NetRequest request, bool live, std::function<void(const EngineApi::EngineReply&)> apply);
    NetRequest BarsRequest(int count) const;

    KsChart* m_chart;
    QWidget* m_page;
    std::string m_code;
    int m_periodIndex = 0;
    int m_chartCount = kChartBars;
    double m_preClose = 0;
    Live m_live = Live::None;
    int m_ticks = 0;
    unsigned m_showing = 0;
};
