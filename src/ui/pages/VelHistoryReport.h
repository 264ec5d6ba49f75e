#pragma once

#include <string>
#include <vector>

#include "api/EngineApi.h"

// The pure part of the history query page: the period choices, the bar
// count rule and the plain-text reports it shows. Every line of a report
// ends with "\r\n".
class VelHistoryReport {
public:
    VelHistoryReport() = delete;

    static constexpr int kPeriodCount = 7;
    static constexpr int kIntradayIndex = 6;

    // The text of period choice index (0..6), empty outside.
    static const char* PeriodText(int index);
    // The K-line period code of choice index; 4 (daily) for any index
    // outside 0..5.
    static int PeriodCode(int index);
    // The count field read as an integer; anything outside 1..1000 gives 100.
    static int BarCount(const std::string& countText);

    static std::string KLineReport(const std::vector<EngineApi::KLineBar>& bars);
    static std::string MinuteReport(const std::vector<EngineApi::MinutePoint>& points);

    static std::string QueryFailed(const std::string& httpError);
    static std::string NoKLine(const std::string& engineError);
    static std::string NoMinute(const std::string& engineError);

    static inline const std::string kNoCode = "请输入股票代码，如 sh600000 / 600000 / sz300905";
    static inline const std::string kKLineHeader =
        "时间                    开盘     最高     最低     收盘     成交量(手)\r\n";
    static inline const std::string kMinuteHeader = "时间            价格      均价      成交量(手)\r\n";
};
