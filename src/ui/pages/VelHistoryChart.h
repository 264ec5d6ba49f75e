#pragma once

#include <string>
#include <vector>

#include "api/EngineApi.h"
#include "ui/kit/KsChartSeries.h"

class KsChart;

// What the history page's chart draws after each query, and the chart's own
// requests to the quote engine, each made in one place here: a longer
// K-line than the count typed (so the view's bars all have their 20-bar
// average), the previous close of the intraday chart, and the refresh every
// kLiveTicks ticks while 分时 or 1分钟K is watched.
class VelHistoryChart {
public:
    // 120 bars in view plus the 19 before them that start the 20-bar average.
    static constexpr int kChartBars = 139;
    static constexpr int kLiveTicks = 5;

    explicit VelHistoryChart(KsChart* chart);

    // An intraday query is about to ask for its points: the previous close
    // comes first, from the engine's quote of the code.
    void BeginMinute(const std::string& code);
    // The intraday query's points (not empty).
    void ShowMinute(const std::vector<EngineApi::MinutePoint>& points);
    // The K-line query's bars (not empty), for choice periodIndex and the
    // count it sent. A count below kChartBars asks for kChartBars bars of
    // the same code and period and draws those; should that fail, the
    // query's own bars are drawn.
    void ShowKLine(const std::string& code, int periodIndex, int count, const std::vector<EngineApi::KLineBar>& bars);
    // A query without data: the page's text in the middle of the chart.
    void ShowMessage(const std::string& text);

    // One second passed while the chart is shown and auto refresh is on.
    // Every kLiveTicks-th such tick a chart of 分时 or 1分钟K asks again
    // and redraws in place; a failed request leaves the chart as it is.
    void Tick();

    static KsChartSeries KLineSeries(const std::vector<EngineApi::KLineBar>& bars, int periodIndex);
    static KsChartSeries MinuteSeries(const std::vector<EngineApi::MinutePoint>& points, double preClose);

private:
    enum class Live { None, Minute, KLine };

    // The chart's requests; false when the request failed or brought nothing.
    bool FetchBars(int count, std::vector<EngineApi::KLineBar>& bars) const;
    bool FetchPoints(std::vector<EngineApi::MinutePoint>& points) const;
    // The quote's pre_close, 0 when there is none.
    double FetchPreClose() const;

    KsChart* m_chart;
    std::string m_code;
    int m_periodIndex = 0;
    int m_chartCount = kChartBars;
    double m_preClose = 0;
    Live m_live = Live::None;
    int m_ticks = 0;
};
