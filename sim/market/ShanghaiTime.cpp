/*
 * Shifts epoch seconds by eight hours and splits them into a day number and a second of the day.
 * The static helpers work from the day number alone, and EpochOf reverses the split.
 */
#include "ShanghaiTime.h"

#include <cstdio>
#include <ctime>

namespace {

constexpr int64_t kOffset = 8 * 3600;
constexpr int64_t kDay = 86400;

int64_t FloorDiv(int64_t a, int64_t b)
{
    // Division truncates towards zero, so a negative inexact quotient is lowered by one: -1 over
    // 86400 gives -1, not 0, which keeps the second of the day within 0 to 86399.
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

std::tm CivilOf(int64_t dayNumber)
{
    // The day number already counts Shanghai days, so its UTC midnight carries the right date
    // without the offset.
    const time_t t = static_cast<time_t>(dayNumber * kDay);
    std::tm tm{};
    gmtime_r(&t, &tm);
    return tm;
}

} // namespace

ShanghaiTime::ShanghaiTime(int64_t epochSeconds)
    : m_day(FloorDiv(epochSeconds + kOffset, kDay)),
      m_secondsOfDay(static_cast<int>(epochSeconds + kOffset - m_day * kDay))
{
}

std::string ShanghaiTime::DateTimeText() const
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s %02d:%02d:%02d", DateText(m_day).c_str(), m_secondsOfDay / 3600,
                  m_secondsOfDay / 60 % 60, m_secondsOfDay % 60);
    return buf;
}

int ShanghaiTime::WeekdayOf(int64_t dayNumber)
{
    // 1970-01-01 was a Thursday.
    return static_cast<int>(((dayNumber + 4) % 7 + 7) % 7);
}

bool ShanghaiTime::IsWeekday(int64_t dayNumber)
{
    const int w = WeekdayOf(dayNumber);
    return w != 0 && w != 6;
}

std::string ShanghaiTime::DateText(int64_t dayNumber)
{
    const std::tm tm = CivilOf(dayNumber);
    char buf[48];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
    return buf;
}

int64_t ShanghaiTime::EpochOf(int64_t dayNumber, int hour, int minute, int second)
{
    return dayNumber * kDay - kOffset + hour * 3600 + minute * 60 + second;
}

int64_t ShanghaiTime::MonthKey(int64_t dayNumber)
{
    const std::tm tm = CivilOf(dayNumber);
    // tm_mon starts at 0, so neighbouring months differ by one even across a year's end.
    return static_cast<int64_t>(tm.tm_year + 1900) * 12 + tm.tm_mon;
}
