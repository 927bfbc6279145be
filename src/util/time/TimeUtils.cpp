/*
 * Converts between UTC moments, Unix times and text. A moment counts microseconds from the epoch
 * in 64 bits, so the conversions from Unix time check their range first, while the one to an int
 * clamps instead of throwing. Nothing is kept between calls.
 */
#include "util/time/TimeUtils.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <limits>
#include <stdexcept>

#include "util/text/FormatUtils.h"

int TimeUtils::GetUnixTime(std::optional<Moment> dateTime) {
    const Moment moment = dateTime.value_or(
        std::chrono::time_point_cast<std::chrono::microseconds>(std::chrono::system_clock::now()));
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(moment - UnixStartTime());
    // Clamping on 64 bits comes before the cast, which alone would wrap: 2147483648 seconds gives
    // 2147483647, not a negative number.
    return static_cast<int>(std::clamp<std::int64_t>(
        seconds.count(), std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

std::int64_t TimeUtils::UnixTimeMillis() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

TimeUtils::Moment TimeUtils::FromUnixTime(std::int64_t unixTime) {
    // The sum below is made in microseconds, so a larger count of seconds would overflow when
    // multiplied by 1'000'000. The last accepted value is 9223372036854.
    constexpr std::int64_t kLimit = std::numeric_limits<std::int64_t>::max() / 1'000'000;
    if (unixTime > kLimit || unixTime < -kLimit) {
        throw std::out_of_range("The time is out of range");
    }
    return UnixStartTime() + std::chrono::seconds(unixTime);
}

TimeUtils::Moment TimeUtils::FromUnixTimeMillis(std::int64_t unixTime) {
    constexpr std::int64_t kLimit = std::numeric_limits<std::int64_t>::max() / 1'000;
    if (unixTime > kLimit || unixTime < -kLimit) {
        throw std::out_of_range("The time is out of range");
    }
    return UnixStartTime() + std::chrono::milliseconds(unixTime);
}

std::string TimeUtils::GetCurrentStringTime() {
    return FormatStringTime(
        std::chrono::time_point_cast<std::chrono::microseconds>(std::chrono::system_clock::now()));
}

std::string TimeUtils::FormatStringTime(Moment moment) {
    using namespace std::chrono;
    // Rounding down, not toward zero, keeps the time of day non-negative before 1970: one second
    // before the epoch is day -1 plus 86399 seconds, printed as 1969-12-31 23:59:59.
    const auto day = floor<days>(moment);
    const year_month_day date{day};
    const hh_mm_ss time{floor<seconds>(moment - day)};
    std::array<char, 64> buffer{};
    std::snprintf(buffer.data(), buffer.size(), "%04d-%02u-%02u %02d:%02d:%02d",
                  static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                  static_cast<unsigned>(date.day()), static_cast<int>(time.hours().count()),
                  static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()));
    return buffer.data();
}

std::string TimeUtils::Format00(int minutes) {
    return FormatUtils::Format("{0:00}", {minutes});
}
