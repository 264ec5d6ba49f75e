#pragma once

#include <cstdint>
#include <string>

// Wall-clock time in Asia/Shanghai. China has kept UTC+8 without daylight
// saving since 1991, so a fixed offset is exact and needs no time-zone data.
class ShanghaiTime {
public:
    explicit ShanghaiTime(int64_t epochSeconds);

    // Days since 1970-01-01 in Shanghai.
    int64_t DayNumber() const { return m_day; }
    int SecondsOfDay() const { return m_secondsOfDay; }
    // 0 = Sunday ... 6 = Saturday.
    int Weekday() const { return WeekdayOf(m_day); }

    std::string DateTimeText() const;

    static int WeekdayOf(int64_t dayNumber);
    static bool IsWeekday(int64_t dayNumber);
    // "YYYY-MM-DD"
    static std::string DateText(int64_t dayNumber);
    // Epoch seconds of the given Shanghai day and time of day.
    static int64_t EpochOf(int64_t dayNumber, int hour, int minute, int second = 0);
    // Year and month of a day, as year * 12 + month - 1.
    static int64_t MonthKey(int64_t dayNumber);

private:
    int64_t m_day;
    int m_secondsOfDay;
};
