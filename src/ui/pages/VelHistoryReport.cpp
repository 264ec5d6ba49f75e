/*
 * Holds the tables behind the period choices and builds the history page's texts from data already
 * read. One choice index serves both tables: kPeriodTexts[i] and kPeriodCodes[i] belong to the
 * same choice, so they must be reordered together. 分时 stands last because it has a text but no
 * K-line code.
 */
#include "ui/pages/VelHistoryReport.h"

#include "net/CNumber.h"

namespace {

constexpr const char* kPeriodTexts[VelHistoryReport::kPeriodCount] = {
    "日K线", "周K线", "月K线", "60分钟K", "5分钟K", "1分钟K", "分时",
};
// Choice 5, 1分钟K, gives 7, for example; the codes do not follow the order of the choices.
constexpr int kPeriodCodes[VelHistoryReport::kIntradayIndex] = {4, 5, 6, 3, 0, 7};
constexpr int kDailyPeriod = 4;
constexpr int kDefaultBarCount = 100;
constexpr int kMaxBarCount = 1000;

// Appends text left-aligned in a column of width characters (UTF-8 code
// points, so a label with Chinese in it pads like an ASCII one). A longer
// text is kept whole.
void AppendPadded(std::string& out, const std::string& text, size_t width)
{
    // UTF-8 continuation bytes have the form 10xxxxxx and are not counted, so 日K, four bytes long,
    // counts as two characters.
    size_t chars = 0;
    for (unsigned char c : text)
        chars += (c & 0xC0) != 0x80;
    out += text;
    // Without this test the unsigned subtraction would wrap to a huge count for a text longer than
    // width.
    if (chars < width)
        out.append(width - chars, ' ');
}

} // namespace

const char* VelHistoryReport::PeriodText(int index)
{
    return index >= 0 && index < kPeriodCount ? kPeriodTexts[index] : "";
}

int VelHistoryReport::PeriodCode(int index)
{
    return index >= 0 && index < kIntradayIndex ? kPeriodCodes[index] : kDailyPeriod;
}

int VelHistoryReport::BarCount(const std::string& countText)
{
    const int count = CNumber::ToInt(countText);
    // A count out of range falls back to the default, not to the nearest limit: 1000 stays 1000,
    // but 1001 gives 100.
    return count < 1 || count > kMaxBarCount ? kDefaultBarCount : count;
}

std::string VelHistoryReport::KLineReport(const std::vector<EngineApi::KLineBar>& bars)
{
    std::string out = kKLineHeader;
    // 80 bytes a line is an estimate that saves reallocations; the string still grows if lines are
    // longer.
    out.reserve(out.size() + bars.size() * 80);
    for (const EngineApi::KLineBar& bar : bars) {
        AppendPadded(out, bar.date, 22);
        for (double price : {bar.open, bar.high, bar.low, bar.close}) {
            out += "  ";
            out += CNumber::Fixed(price, 3);
        }
        out += "  ";
        out += CNumber::Fixed(bar.volume, 0);
        out += "\r\n";
    }
    return out;
}

std::string VelHistoryReport::MinuteReport(const std::vector<EngineApi::MinutePoint>& points)
{
    std::string out = kMinuteHeader;
    out.reserve(out.size() + points.size() * 60);
    for (const EngineApi::MinutePoint& point : points) {
        AppendPadded(out, point.time, 14);
        out += "  ";
        out += CNumber::Fixed(point.price, 3);
        out += "     ";
        out += CNumber::Fixed(point.avg, 3);
        out += "     ";
        out += std::to_string(point.volume);
        out += "\r\n";
    }
    return out;
}

std::string VelHistoryReport::QueryFailed(const std::string& httpError)
{
    return "查询失败：" + httpError + "（行情引擎未运行？）";
}

std::string VelHistoryReport::NoKLine(const std::string& engineError)
{
    return "未取到 K 线数据：" + engineError;
}

std::string VelHistoryReport::NoMinute(const std::string& engineError)
{
    return "未取到分时数据：" + engineError;
}
