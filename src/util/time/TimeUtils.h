// TimeUtils: moments in UTC, Unix times and the app's time texts.
//
// Throws std::out_of_range("The time is out of range") from FromUnixTime and
// FromUnixTimeMillis when the moment cannot be represented.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

class TimeUtils {
public:
    TimeUtils() = delete;

    // A date and time in UTC.
    using Moment = std::chrono::sys_time<std::chrono::microseconds>;

    // 1970-01-01 00:00:00 UTC.
    static Moment UnixStartTime() { return Moment{}; }
    // Whole seconds from the epoch to `dateTime` (default: now), cut toward zero; a moment
    // past the int range gives the nearest int.
    static int GetUnixTime(std::optional<Moment> dateTime = std::nullopt);
    static std::int64_t UnixTimeMillis();
    // The epoch plus that many seconds / milliseconds. Throws std::out_of_range("The time is
    // out of range") when the moment cannot be represented.
    static Moment FromUnixTime(std::int64_t unixTime);
    static Moment FromUnixTimeMillis(std::int64_t unixTime);
    // Now as "yyyy-MM-dd HH:mm:ss".
    static std::string GetCurrentStringTime();
    // `moment` as "yyyy-MM-dd HH:mm:ss" (seconds cut, not rounded).
    static std::string FormatStringTime(Moment moment);
    // At least two digits: 5 gives "05", 123 gives "123".
    static std::string Format00(int minutes);
};
