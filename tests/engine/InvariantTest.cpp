/*
 * Checks that numbers and dates turn into text and back in one fixed form. The number tests run
 * while a locale with a decimal comma is in force, which must change nothing. The date tests cover
 * ISO and HTTP dates, zone offsets and both ends of the clock's range. Text that cannot be read
 * gives an empty optional, so the tables of bad input look for no value.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstring>
#include <limits>
#include <locale>
#include <optional>
#include <sstream>

#include "engine/platform/Invariant.h"
#include "support/CommaLocale.h"

namespace {

using engine::Invariant;
using namespace std::chrono;

using gromble::test::CommaLocale;

// Compares floats by their bits, because == treats 0.0 and -0.0 as equal and would miss a lost
// sign.
std::uint32_t Bits(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

TEST(InvariantTest, FloatsRoundTripExactlyWithAPoint) {
    // Must come before the stream below, which takes the global locale when it is built.
    CommaLocale comma;  // the result must not depend on it
    std::ostringstream naive;
    naive << 1.5;
    // An assertion, since without a comma locale in force the checks that follow would prove
    // nothing.
    ASSERT_EQ(naive.str(), "1,5");  // what a locale-bound formatter would have written
    // Takes in both zeros, the largest float and the smallest normal and subnormal ones, where a
    // format with too few digits or too small a range would lose bits.
    const float values[] = {0.0f, -0.0f, 0.1f, 1.5f, -3.0f, 123456.789f, 1e30f, 1e-30f,
                            std::numeric_limits<float>::max(), std::numeric_limits<float>::min(),
                            std::numeric_limits<float>::denorm_min()};
    for (float value : values) {
        const std::string text = Invariant::FormatFloat(value);
        EXPECT_EQ(text.find(','), std::string::npos) << text;
        const std::optional<float> back = Invariant::ParseFloat(text);
        ASSERT_TRUE(back) << text;
        EXPECT_EQ(Bits(*back), Bits(value)) << text;
    }
    // The text is the shortest that reads back to the same value: the float nearest 0.1 is not
    // exactly 0.1, yet no further digits are written. A whole number gets no point.
    EXPECT_EQ(Invariant::FormatFloat(0.1f), "0.1");
    EXPECT_EQ(Invariant::FormatFloat(2.0f), "2");
    EXPECT_EQ(Invariant::FormatDouble(0.25), "0.25");
    // This value does not fit in 32 bits, so the formatter has to take 64.
    EXPECT_EQ(Invariant::FormatInt(-9000000000), "-9000000000");
}

TEST(InvariantTest, ParsingTakesOnlyWholeNumbers) {
    CommaLocale comma;
    EXPECT_EQ(Invariant::ParseFloat("1.5"), 1.5f);
    // Blanks around the number and a single leading sign are accepted.
    EXPECT_EQ(Invariant::ParseFloat(" +2.25 "), 2.25f);
    EXPECT_EQ(Invariant::ParseFloat("-.5"), -0.5f);
    EXPECT_EQ(Invariant::ParseFloat("1e3"), 1000.0f);
    EXPECT_EQ(Invariant::ParseInt("1000"), 1000);
    EXPECT_EQ(Invariant::ParseInt(" -7\n"), -7);
    EXPECT_EQ(Invariant::ParseInt64("9000000000"), 9000000000);
    // The whole text must be one number, so anything left over, a comma or a second sign makes it
    // unreadable.
    for (const char* bad : {"", " ", "1,5", "1.5x", "abc", "+-1", "--1", "1 2"}) {
        EXPECT_FALSE(Invariant::ParseFloat(bad)) << bad;
    }
    // 2147483648 and -2147483649 lie one past each end of a 32-bit int and must be refused, not
    // wrapped or clamped.
    for (const char* bad : {"", "1.5", "12a", "2147483648", "-2147483649", "0x10"}) {
        EXPECT_FALSE(Invariant::ParseInt(bad)) << bad;
    }
    // The largest float is about 3.4e38; a larger number gives no value instead of infinity.
    EXPECT_FALSE(Invariant::ParseFloat("1e40"));
}

TEST(InvariantTest, DateTimesAreIsoInUtc) {
    const sys_seconds moment = sys_days{2026y / December / 27} + 14h + 5min + 9s;
    EXPECT_EQ(Invariant::FormatUtc(moment), "2026-12-27T14:05:09Z");
    // The flag adds three decimals for the milliseconds.
    EXPECT_EQ(Invariant::FormatUtc(moment + 250ms, true), "2026-12-27T14:05:09.250Z");
    // One second before the epoch the count is negative, and the date must still come out in the
    // day before.
    EXPECT_EQ(Invariant::FormatUtc(sys_days{1969y / December / 31} + 23h + 59min + 59s), "1969-12-31T23:59:59Z");

    // An offset is subtracted to get UTC: 16:05:09+02:00 and 09:35:09-0430 are both 14:05:09, and
    // 00:05:09+10 on the 28th falls on the 27th. A missing zone means UTC, and a date alone means
    // its midnight.
    const struct {
        const char* text;
        system_clock::time_point expected;
    } cases[] = {
        {"2026-12-27T14:05:09Z", moment},
        {"2026-12-27T14:05:09", moment},
        {"2026-12-27 14:05:09z", moment},
        {"2026-12-27T14:05:09.250Z", moment + 250ms},
        {"2026-12-27T16:05:09+02:00", moment},
        {"2026-12-27T09:35:09-0430", moment},
        {"2026-12-28T00:05:09+10", moment},
        {"2026-12-27", sys_days{2026y / December / 27}},
        {"2024-02-29T00:00:00Z", sys_days{2024y / February / 29}},
    };
    for (const auto& [text, expected] : cases) {
        const auto parsed = Invariant::ParseUtc(text);
        ASSERT_TRUE(parsed) << text;
        EXPECT_EQ(*parsed, expected) << text;
    }
    // Fields are checked against the calendar and the clock: 2025 has no 29 February, and hour 24
    // and minute 60 do not exist. A point needs digits after it, and a time needs its seconds.
    for (const char* bad : {"", "2026-13-01T00:00:00Z", "2025-02-29", "2026-12-27T24:00:00Z", "2026-12-27T14:60:00Z",
                            "2026/12/27", "2026-12-27T14:05", "2026-12-27T14:05:09.Z", "2026-12-27T14:05:09+25:00",
                            "2026-12-27T14:05:09 UTC"}) {
        EXPECT_FALSE(Invariant::ParseUtc(bad)) << bad;
    }
    // Cut to milliseconds because the text carries no more; finer digits would be lost and the
    // round trip would not match.
    const system_clock::time_point now = floor<milliseconds>(system_clock::now());
    EXPECT_EQ(Invariant::ParseUtc(Invariant::FormatUtc(now, true)), now);
}

TEST(InvariantTest, HttpDatesAreReadInEveryFormServersSend) {
    const sys_seconds expected = sys_days{1994y / November / 6} + 8h + 49min + 37s;
    // One moment in three forms, then the first again with blanks around it. The two-digit year 94
    // means 1994, and the form without a zone is read as UTC.
    for (const char* form : {"Sun, 06 Nov 1994 08:49:37 GMT", "Sunday, 06-Nov-94 08:49:37 GMT",
                             "Sun Nov  6 08:49:37 1994", "  Sun, 06 Nov 1994 08:49:37 GMT\r\n"}) {
        EXPECT_EQ(Invariant::ParseHttpDate(form), expected) << form;
    }
    // The clock's own edges still read.
    EXPECT_EQ(Invariant::ParseHttpDate("Thu, 01 Jan 1970 00:00:00 GMT"), sys_days{1970y / January / 1});
    EXPECT_EQ(Invariant::ParseHttpDate("Sat, 01 Jan 2262 00:00:00 GMT"), sys_days{2262y / January / 1});
}

TEST(InvariantTest, UnreadableHttpDatesAreNone) {
    for (const char* bad : {"", "garbage", "Sun, 06 Foo 1994 08:49:37 GMT", "Sun, 06 Nov 1994 25:49:37 GMT",
                            // Before what the clock holds, in the older form too.
                            "Wed, 01 Jan 1677 00:00:00 GMT", "Wednesday, 01-Jan-1677 00:00:00 GMT"}) {
        EXPECT_FALSE(Invariant::ParseHttpDate(bad)) << bad;
    }
}

// The clock counts nanoseconds in 64 bits (about 1677-09-21T00:12:43.145 to 2262-04-11T23:47:16.854): a date
// past either end would wrap round to a wrong one, so it does not read at all.
TEST(InvariantTest, DatesBeyondWhatTheClockHoldsDoNotRead) {
    // These are the outermost whole seconds that fit: the last drops the .854 left at the end, and
    // the first rounds up from 43.145.
    const sys_seconds lastSecond = sys_days{2262y / April / 11} + 23h + 47min + 16s;
    const sys_seconds firstSecond = sys_days{1677y / September / 21} + 0h + 12min + 44s;
    // An empty expected value means the text must not read. The limit applies to the moment in
    // UTC, after the offset: 01:00+02:00 on 12 April is 23:00 on the 11th and fits, while
    // 23:00-02:00 on the 11th is 01:00 on the 12th and does not.
    const struct {
        const char* text;
        std::optional<system_clock::time_point> expected;
    } cases[] = {
        {"2262-04-11T23:47:16Z", lastSecond},
        {"2262-04-11T23:47:16.854775Z", lastSecond + 854775us},
        {"2262-04-12T01:00:00+02:00", lastSecond - 47min - 16s},  // the zone brings it back
        {"1677-09-21T00:12:44Z", firstSecond},
        {"2262-04-11T23:47:17Z", std::nullopt},
        {"2262-04-11T23:47:16.9Z", std::nullopt},
        {"2262-04-11T23:00:00-02:00", std::nullopt},
        {"2262-04-12", std::nullopt},
        {"1677-09-21T00:12:43Z", std::nullopt},
        {"1677-09-21T00:12:44+01:00", std::nullopt},
        {"9999-12-31T23:59:59Z", std::nullopt},
        {"0000-01-01", std::nullopt},
    };
    // Comparing optionals covers both kinds of case: an empty one equals only another empty one.
    for (const auto& [text, expected] : cases) EXPECT_EQ(Invariant::ParseUtc(text), expected) << text;

    EXPECT_EQ(Invariant::ParseHttpDate("Fri, 11 Apr 2262 23:47:16 GMT"), lastSecond);
    // The first of these is a single second past the last one that reads.
    for (const char* beyond : {"Fri, 11 Apr 2262 23:47:17 GMT", "Mon, 01 Jan 2300 00:00:00 GMT",
                               "Fri, 31 Dec 9999 23:59:59 GMT", "Sat, 01 Jan 1600 00:00:00 GMT"}) {
        EXPECT_FALSE(Invariant::ParseHttpDate(beyond)) << beyond;
    }
}

}  // namespace
