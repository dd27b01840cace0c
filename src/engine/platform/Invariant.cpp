#include "engine/platform/Invariant.h"

#include <array>
#include <charconv>
#include <curl/curl.h>
#include <cstdio>
#include <system_error>

namespace engine {

namespace {

using namespace std::chrono;

std::string_view Trim(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

template <class T>
std::optional<T> ParseNumber(std::string_view text) {
    text = Trim(text);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') return std::nullopt;  // "+-1"
    }
    if (text.empty()) return std::nullopt;
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

template <class T>
std::string FormatNumber(T value) {
    std::array<char, 64> buffer{};
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    (void)error;  // 64 characters hold any float, double or 64-bit integer
    return std::string(buffer.data(), end);
}

// Reads exactly `digits` decimal digits at `at`.
std::optional<int> Digits(std::string_view text, std::size_t at, std::size_t digits) {
    if (at + digits > text.size()) return std::nullopt;
    int value = 0;
    for (std::size_t i = at; i < at + digits; ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

// The clock counts nanoseconds in 64 bits, so it holds only about 1678 to 2262: a date outside that would wrap
// round to a wrong one (9999-12-31 to 1816), so it does not read at all.
template <class Duration>
std::optional<Invariant::TimePoint> OnTheClock(sys_time<Duration> time) {
    using Clock = Invariant::TimePoint;
    if (time < ceil<Duration>(Clock::min()) || time > floor<Duration>(Clock::max())) return std::nullopt;
    return time_point_cast<Clock::duration>(time);
}

std::optional<sys_seconds> MakeTime(int y, int mo, int d, int h, int mi, int s) {
    const year_month_day date{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
    if (!date.ok() || h > 23 || mi > 59 || s > 59) return std::nullopt;
    return sys_days{date} + hours{h} + minutes{mi} + seconds{s};
}

}  // namespace

std::string Invariant::FormatFloat(float value) { return FormatNumber(value); }
std::string Invariant::FormatDouble(double value) { return FormatNumber(value); }
std::string Invariant::FormatInt(std::int64_t value) { return FormatNumber(value); }

std::optional<float> Invariant::ParseFloat(std::string_view text) { return ParseNumber<float>(text); }
std::optional<double> Invariant::ParseDouble(std::string_view text) { return ParseNumber<double>(text); }
std::optional<int> Invariant::ParseInt(std::string_view text) { return ParseNumber<int>(text); }
std::optional<std::int64_t> Invariant::ParseInt64(std::string_view text) { return ParseNumber<std::int64_t>(text); }

std::string Invariant::FormatUtc(TimePoint time, bool withMilliseconds) {
    const auto milliseconds = floor<std::chrono::milliseconds>(time);
    const sys_days days = floor<std::chrono::days>(milliseconds);
    const year_month_day date{days};
    const hh_mm_ss clock{milliseconds - days};
    char buffer[40];
    const int year = static_cast<int>(date.year());
    if (withMilliseconds) {
        std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ", year,
                      static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                      static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                      static_cast<int>(clock.seconds().count()), static_cast<int>(clock.subseconds().count()));
    } else {
        std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02uT%02d:%02d:%02dZ", year,
                      static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                      static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                      static_cast<int>(clock.seconds().count()));
    }
    return buffer;
}

std::optional<Invariant::TimePoint> Invariant::ParseUtc(std::string_view text) {
    text = Trim(text);
    // The date: YYYY-MM-DD
    const auto y = Digits(text, 0, 4);
    const auto mo = Digits(text, 5, 2);
    const auto d = Digits(text, 8, 2);
    if (!y || !mo || !d || text[4] != '-' || text[7] != '-') return std::nullopt;
    if (text.size() == 10) {
        const auto midnight = MakeTime(*y, *mo, *d, 0, 0, 0);
        if (!midnight) return std::nullopt;
        return OnTheClock(*midnight);
    }

    // The time: THH:MM:SS
    if (text.size() < 19 || (text[10] != 'T' && text[10] != 't' && text[10] != ' ')) return std::nullopt;
    const auto h = Digits(text, 11, 2);
    const auto mi = Digits(text, 14, 2);
    const auto s = Digits(text, 17, 2);
    if (!h || !mi || !s || text[13] != ':' || text[16] != ':') return std::nullopt;
    const auto whole = MakeTime(*y, *mo, *d, *h, *mi, *s);
    if (!whole) return std::nullopt;
    // Counted in microseconds until the end, which hold any date: the fraction and the zone may still carry a
    // time at the edge of what the clock holds past it.
    sys_time<microseconds> time{*whole};

    // Fractional seconds, kept to the microsecond.
    std::size_t at = 19;
    if (at < text.size() && (text[at] == '.' || text[at] == ',')) {
        ++at;
        const std::size_t first = at;
        std::int64_t micros = 0;
        int scale = 100000;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
            micros += (text[at] - '0') * scale;
            scale /= 10;
            ++at;
        }
        if (at == first) return std::nullopt;
        time += microseconds{micros};
    }

    // The zone: Z, +hh:mm, -hh:mm, +hhmm or nothing.
    const std::string_view zone = text.substr(at);
    if (zone.empty() || zone == "Z" || zone == "z") return OnTheClock(time);
    if (zone[0] != '+' && zone[0] != '-') return std::nullopt;
    const auto zh = Digits(zone, 1, 2);
    std::optional<int> zm;
    if (zone.size() == 6 && zone[3] == ':') zm = Digits(zone, 4, 2);
    else if (zone.size() == 5) zm = Digits(zone, 3, 2);
    else if (zone.size() == 3) zm = 0;
    if (!zh || !zm || *zh > 23 || *zm > 59) return std::nullopt;
    const minutes offset{*zh * 60 + *zm};
    return OnTheClock(zone[0] == '+' ? time - offset : time + offset);
}

std::optional<Invariant::TimePoint> Invariant::ParseHttpDate(std::string_view text) {
    // libcurl reads all three forms a server may send ("Sun, 06 Nov 1994 08:49:37 GMT", the RFC 850 and the
    // asctime forms); -1 is its answer for text it cannot read.
    const std::string copy(Trim(text));
    if (copy.empty()) return std::nullopt;
    const time_t seconds = curl_getdate(copy.c_str(), nullptr);
    if (seconds == -1) return std::nullopt;
    // A server with a broken clock (year 2300) must not move the game's time to some other date.
    return OnTheClock(sys_seconds{std::chrono::seconds{seconds}});
}

}  // namespace engine
