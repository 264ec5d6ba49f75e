/*
 * Maps an instant to the market's state, its trading day and one of 240 trading minutes, and maps
 * minutes back to clock times. The two halves of the day are joined into one run of indices, 0 to
 * 119 for the morning and 120 to 239 for the afternoon. The mode changes whether the market is
 * open and how weekends count, but minutes follow the same clock in both.
 */
#include "TradingSession.h"

#include "ShanghaiTime.h"

#include <cstdio>

namespace {

constexpr int kMorningOpen = 9 * 3600 + 30 * 60;
constexpr int kMorningClose = 11 * 3600 + 30 * 60;
constexpr int kAfternoonOpen = 13 * 3600;
constexpr int kAfternoonClose = 15 * 3600;

// Minutes after midnight at which trading minute `index` starts.
int MinuteOfDay(int index)
{
    return index < 120 ? 9 * 60 + 30 + index : 13 * 60 + (index - 120);
}

std::string ClockText(int minuteOfDay)
{
    // Room for two ints of up to 11 characters, the colon and the terminator.
    char buf[24];
    std::snprintf(buf, sizeof buf, "%02d:%02d", minuteOfDay / 60, minuteOfDay % 60);
    return buf;
}

} // namespace

bool TradingSession::IsOpen(int64_t epochSeconds) const
{
    if (m_mode == Mode::Always)
        return true;
    const ShanghaiTime t(epochSeconds);
    if (!ShanghaiTime::IsWeekday(t.DayNumber()))
        return false;
    const int s = t.SecondsOfDay();
    // The closing second is already outside: 11:29:59 is open, 11:30:00 is not.
    return (s >= kMorningOpen && s < kMorningClose) || (s >= kAfternoonOpen && s < kAfternoonClose);
}

int64_t TradingSession::TradingDay(int64_t epochSeconds) const
{
    int64_t day = ShanghaiTime(epochSeconds).DayNumber();
    if (m_mode == Mode::Exchange) {
        // A Sunday takes two steps back, to Friday.
        while (!ShanghaiTime::IsWeekday(day))
            --day;
    }
    return day;
}

int TradingSession::MinuteIndex(int64_t epochSeconds) const
{
    const ShanghaiTime t(epochSeconds);
    // A weekend instant under exchange hours belongs to an earlier day, which is over, so it gets
    // the last minute whatever the clock says.
    if (TradingDay(epochSeconds) != t.DayNumber())
        return kMinutesPerDay - 1;
    const int s = t.SecondsOfDay();
    int index;
    if (s < kMorningOpen)
        index = -1;
    else if (s < kMorningClose)
        index = (s - kMorningOpen) / 60;
    else if (s < kAfternoonOpen)
        index = 119;
    else if (s < kAfternoonClose)
        index = 120 + (s - kAfternoonOpen) / 60;
    else
        index = kMinutesPerDay - 1;
    if (index < 0 && m_mode == Mode::Always)
        index = 0;
    return index;
}

std::string TradingSession::MinuteStartLabel(int index)
{
    return ClockText(MinuteOfDay(index));
}

std::string TradingSession::MinuteEndLabel(int index)
{
    // One is added to the minute, not to the index, so index 119 ends at 11:30 and not at 13:00.
    return ClockText(MinuteOfDay(index) + 1);
}

int TradingSession::MinuteStartSecond(int index)
{
    return MinuteOfDay(index) * 60;
}
