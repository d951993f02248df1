// The in-game calendar clock's date: its save text, the exact and the lenient readings, and the
// calendar arithmetic that the clock, chests and plants rely on.
#include "core/DateTime.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using Duskvane::DateTime;

// Shorthand for the tables. The result of FromParts is dereferenced unchecked, so pass only parts
// that form a real date.
DateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return *DateTime::FromParts(y, mo, d, h, mi, s);
}

TEST(DateTime, IsWrittenMonthFirstWithTwoDigitFieldsAndTheFourDigitYear) {
    struct Case {
        DateTime date;
        const char* text;
    };
    // Each row is checked both ways, written and read back. The last one shows that a default date
    // equals the first moment of year 1, so the two cannot be told apart in a save.
    const Case cases[] = {
        {At(2031, 3, 2, 13, 5, 9), "03/02/2031 13:05:09"},
        {At(1, 1, 1), "01/01/0001 00:00:00"},
        {At(9999, 12, 31, 23, 59, 59), "12/31/9999 23:59:59"},
        {At(2024, 2, 29, 0, 0, 1), "02/29/2024 00:00:01"},
        {DateTime(), "01/01/0001 00:00:00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.date.ToString(), c.text);
        EXPECT_EQ(DateTime::ParseExact(c.text), c.date) << c.text;
    }
}

TEST(DateTime, ExactReadingTakesOnlyTheSaveForm) {
    // The first rows have the wrong shape, such as missing zeros, missing seconds, a two-digit
    // year or outer spaces. Others have the right shape but impossible values, such as February
    // 30, hour 24 or year 0.
    for (const char* text :
         {"3/2/2031 13:05:09", "03/02/2031 13:05", "03/02/2031", "03/02/31 13:05:09", "2031-03-02 13:05:09",
          " 03/02/2031 13:05:09", "03/02/2031 13:05:09 ", "03-02-2031 13:05:09", "02/30/2031 10:00:00",
          "13/01/2031 10:00:00", "01/01/2031 24:00:00", "01/01/2031 10:60:00", "00/01/2031 10:00:00",
          "01/01/0000 10:00:00", "", "garbage"})
        EXPECT_FALSE(DateTime::ParseExact(text).has_value()) << '"' << text << '"';
}

TEST(DateTime, LenientReadingTakesTheOtherInvariantForms) {
    struct Case {
        const char* text;
        std::optional<DateTime> date;
    };
    // On the 12-hour clock 12 AM is hour 0, 12:30 pm stays 12:30 and 1 PM is 13, so hours 13 and 0
    // are refused beside a marker. The T separator goes only with the year-first form.
    const Case cases[] = {
        {"03/02/2031 13:05:09", At(2031, 3, 2, 13, 5, 9)},
        {"3/2/2031 13:05:09", At(2031, 3, 2, 13, 5, 9)},
        {"3/2/2031 1:05:09 PM", At(2031, 3, 2, 13, 5, 9)},
        {"3/2/2031 12:00:00 AM", At(2031, 3, 2, 0, 0, 0)},
        {"3/2/2031 12:30 pm", At(2031, 3, 2, 12, 30, 0)},
        {"3/2/2031 7:05", At(2031, 3, 2, 7, 5, 0)},
        {"03/02/2031", At(2031, 3, 2)},
        {"  03/02/2031 13:05:09\t", At(2031, 3, 2, 13, 5, 9)},
        {"2031-03-02", At(2031, 3, 2)},
        {"2031-03-02T13:05:09", At(2031, 3, 2, 13, 5, 9)},
        {"2031-03-02 13:05", At(2031, 3, 2, 13, 5, 0)},
        {"3/2/2031 13:05:09 PM", std::nullopt},
        {"3/2/2031 0:05 AM", std::nullopt},
        {"2/29/2031", std::nullopt},
        {"3/2/2031 13:05:09 tomorrow", std::nullopt},
        {"3/2/2031T13:05:09", std::nullopt},
        {"20310302", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DateTime::Parse(c.text), c.date) << '"' << c.text << '"';
}

TEST(DateTime, AddsSecondsAcrossDaysMonthsAndLeapYearsAndStopsAtTheEndsOfTheRange) {
    // 30 of the 59 seconds reach midnight and the other 29 fall in the new year.
    EXPECT_EQ(At(2031, 12, 31, 23, 59, 30).AddSeconds(59), At(2032, 1, 1, 0, 0, 29));
    EXPECT_EQ(At(2024, 2, 28, 12).AddSeconds(24 * 3600), At(2024, 2, 29, 12));
    EXPECT_EQ(At(2023, 2, 28, 12).AddSeconds(24 * 3600), At(2023, 3, 1, 12));
    EXPECT_EQ(At(2031, 3, 1).AddSeconds(-1), At(2031, 2, 28, 23, 59, 59));
    // From 8:00 to 22:30 is 14.5 hours, or 52200 s.
    EXPECT_EQ(At(2031, 3, 2, 22, 30).SecondsSince(At(2031, 3, 2, 8)), 14 * 3600 + 1800);
    EXPECT_EQ(At(1, 1, 1).AddSeconds(-5), At(1, 1, 1));
    // The limit has to be applied without first forming the sum, which would overflow a signed
    // 64-bit count.
    EXPECT_EQ(At(9999, 12, 31, 23, 59, 0).AddSeconds(INT64_MAX), At(9999, 12, 31, 23, 59, 59));
    EXPECT_EQ(At(2031, 3, 2).AddSeconds(INT64_MIN), At(1, 1, 1));
    // All six parts differ, so a getter that returned the wrong field would be noticed.
    const DateTime d = At(2031, 3, 2, 13, 5, 9);
    EXPECT_EQ(d.Year(), 2031);
    EXPECT_EQ(d.Month(), 3);
    EXPECT_EQ(d.Day(), 2);
    EXPECT_EQ(d.Hour(), 13);
    EXPECT_EQ(d.Minute(), 5);
    EXPECT_EQ(d.Second(), 9);
    EXPECT_LT(At(2031, 3, 2), At(2031, 3, 2, 0, 0, 1));
}

} // namespace
