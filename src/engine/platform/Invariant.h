#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The one text form of numbers and dates in every file the game writes and every text it parses: "." as the
// decimal point whatever the C or C++ locale says, and ISO 8601 date-times in UTC. A save written on a phone set
// to French must read back on one set to English.
class Invariant {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    // The shortest text that reads back as the same value ("0.1", "-3", "1e+30", "inf", "nan").
    static std::string FormatFloat(float value);
    static std::string FormatDouble(double value);
    static std::string FormatInt(std::int64_t value);

    // The whole text must be the number; blanks around it and one leading "+" are allowed. Out of range is none.
    static std::optional<float> ParseFloat(std::string_view text);
    static std::optional<double> ParseDouble(std::string_view text);
    static std::optional<int> ParseInt(std::string_view text);
    static std::optional<std::int64_t> ParseInt64(std::string_view text);

    // "2026-12-27T14:05:09Z"; with milliseconds "2026-12-27T14:05:09.250Z".
    static std::string FormatUtc(TimePoint time, bool withMilliseconds = false);
    // "YYYY-MM-DDTHH:MM:SS" with optional fractional seconds, then "Z", an offset "+hh:mm"/"-hh:mm" or nothing
    // (read as UTC); a blank may stand for the "T"; "YYYY-MM-DD" alone is midnight UTC. Invalid dates are none,
    // and so are dates the clock cannot hold (before 1677-09-21 or after 2262-04-11), for both readers.
    static std::optional<TimePoint> ParseUtc(std::string_view text);

    // The date of an HTTP response header: "Sun, 06 Nov 1994 08:49:37 GMT" or one of the older forms HTTP
    // allows. None for unreadable text and for dates the clock cannot hold.
    static std::optional<TimePoint> ParseHttpDate(std::string_view text);
};

}  // namespace engine
