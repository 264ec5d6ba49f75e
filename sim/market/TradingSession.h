#pragma once

#include <cstdint>
#include <string>

// When the market trades. "exchange" keeps the A-share hours (09:30-11:30 and
// 13:00-15:00 Shanghai time, Monday to Friday); "always" keeps the market open
// around the clock so one can practise at any hour.
class TradingSession {
public:
    enum class Mode { Always, Exchange };

    static constexpr int kMinutesPerDay = 240;

    explicit TradingSession(Mode mode = Mode::Always) : m_mode(mode) {}

    Mode GetMode() const { return m_mode; }
    bool IsOpen(int64_t epochSeconds) const;

    // The trading day an instant belongs to, as a Shanghai day number. With
    // exchange hours a weekend still belongs to the Friday before it.
    int64_t TradingDay(int64_t epochSeconds) const;

    // Index 0..239 of the trading minute an instant falls in; before the
    // opening -1 with exchange hours and 0 around the clock. Lunch and the
    // evening stay on the last minute traded.
    int MinuteIndex(int64_t epochSeconds) const;

    // Seconds after midnight at which trading minute `index` starts.
    static int MinuteStartSecond(int index);
    // "09:30" for index 0 ... "14:59" for index 239: the minute's start.
    static std::string MinuteStartLabel(int index);
    // "09:31" for index 0 ... "15:00" for index 239: the minute's end.
    static std::string MinuteEndLabel(int index);

private:
    Mode m_mode;
};
