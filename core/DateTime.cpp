/*
 * Stores a date and time as one count of seconds from 01/01/0001 and converts it to and from
 * calendar parts. Both parsers eat the text from the front with the Take helpers, then pass the
 * numbers to FromParts, which does the range checks. Reading a part goes the other way, through
 * CivilOf and CivilFromDays. Arithmetic and comparison work on the count alone, so no time zone or
 * locale enters them.
 */
#include "core/DateTime.h"

#include "core/WallClock.h"

#include <algorithm>
#include <ctime>

namespace Duskvane {

namespace {

constexpr int64_t secondsPerDay = 86400;

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's days_from_civil).
constexpr int64_t DaysFromCivil(int64_t y, int m, int d) {
    // Years are counted from March, so January and February belong to the year before and a leap
    // day falls at the year's end.
    y -= m <= 2;
    // Division truncates toward zero; taking off 399 first makes it round down for negative years,
    // which keeps yoe within 0 to 399.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // With March as month 0, (153 * month + 2) / 5 gives the days before it: 0, 31, 61, 92 and so
    // on.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era of 400 years has 146097 days, and 719468 days lie between 0000-03-01 and 1970-01-01.
    // For 1 March 2024: era 5, doe 8766, so 730485 + 8766 - 719468 = 19783.
    return era * 146097 + doe - 719468;
}

struct Civil {
    int year, month, day;
};

// The inverse of DaysFromCivil: 19783 gives era 5, doe 8766, yoe 24 and doy 0, which is 1 March
// 2024.
constexpr Civil CivilFromDays(int64_t z) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // Takes out the leap days passed so far, so that dividing by 365 cannot run into the next year
    // on an era's last days.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int day = int(doy - (153 * mp + 2) / 5 + 1);
    const int month = int(mp < 10 ? mp + 3 : mp - 9);
    return {int(yoe + era * 400 + (month <= 2)), month, day};
}

// Negative, -719162, since DaysFromCivil counts from 1970; subtracting it makes 01/01/0001 day 0.
constexpr int64_t firstDay = DaysFromCivil(1, 1, 1);
constexpr int64_t lastSecond = (DaysFromCivil(9999, 12, 31) - firstDay + 1) * secondsPerDay - 1;

constexpr bool IsLeap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// The month must be 1 to 12, as it indexes the table.
constexpr int DaysInMonth(int y, int m) {
    constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}

Civil CivilOf(int64_t seconds) {
    return CivilFromDays(seconds / secondsPerDay + firstDay);
}

// The value must be 0 to 99 for both characters to be digits.
void TwoDigits(char* out, int value) {
    out[0] = char('0' + value / 10);
    out[1] = char('0' + value % 10);
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// Reads between `minDigits` and `maxDigits` digits from the front of `text`.
bool TakeNumber(std::string_view& text, size_t minDigits, size_t maxDigits, int& value) {
    // On failure the text is left unread, though value has changed. Digits past maxDigits stay in
    // the text for the caller's next check to refuse.
    size_t n = 0;
    value = 0;
    while (n < text.size() && n < maxDigits && IsDigit(text[n]))
        value = value * 10 + (text[n++] - '0');
    if (n < minDigits) return false;
    text.remove_prefix(n);
    return true;
}

bool TakeChar(std::string_view& text, char c) {
    if (text.empty() || text.front() != c) return false;
    text.remove_prefix(1);
    return true;
}

size_t SkipBlanks(std::string_view& text) {
    size_t n = 0;
    while (n < text.size() && IsBlank(text[n]))
        ++n;
    text.remove_prefix(n);
    return n;
}

bool TakeWord(std::string_view& text, std::string_view word) {
    if (text.size() < word.size()) return false;
    for (size_t i = 0; i < word.size(); ++i)
        if ((text[i] | 0x20) != (word[i] | 0x20)) return false;
    text.remove_prefix(word.size());
    return true;
}

// "H:mm" or "H:mm:ss" (hours of one or two digits), with an optional "AM"/"PM" after blanks.
bool TakeTime(std::string_view& text, int& hour, int& minute, int& second) {
    second = 0;
    if (!TakeNumber(text, 1, 2, hour) || !TakeChar(text, ':') || !TakeNumber(text, 2, 2, minute))
        return false;
    if (TakeChar(text, ':') && !TakeNumber(text, 2, 2, second)) return false;
    // Blanks are skipped on a copy, so they are consumed only when AM or PM follows.
    std::string_view rest = text;
    SkipBlanks(rest);
    const bool am = TakeWord(rest, "AM");
    const bool pm = !am && TakeWord(rest, "PM");
    if (am || pm) {
        if (hour < 1 || hour > 12) return false;
        // 12 AM becomes 0, 12 PM stays 12 and 1 PM becomes 13.
        hour = hour % 12 + (pm ? 12 : 0);
        text = rest;
    }
    return true;
}

} // namespace

DateTime DateTime::Local(std::chrono::system_clock::time_point when) {
    const std::time_t t = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    localtime_r(&t, &local);
    // A reading that FromParts refuses becomes 01/01/0001 00:00:00.
    return FromParts(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                     local.tm_sec)
        .value_or(DateTime{});
}

DateTime DateTime::LocalNow() {
    return Local(WallClock::Now());
}

std::optional<DateTime> DateTime::FromParts(int year, int month, int day, int hour, int minute, int second) {
    // The month is checked before DaysInMonth runs, which keeps its table index in range.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
        return {};
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return {};
    const int64_t days = DaysFromCivil(year, month, day) - firstDay;
    return DateTime(days * secondsPerDay + hour * 3600 + minute * 60 + second);
}

int DateTime::Year() const {
    return CivilOf(seconds_).year;
}
int DateTime::Month() const {
    return CivilOf(seconds_).month;
}
int DateTime::Day() const {
    return CivilOf(seconds_).day;
}

DateTime DateTime::AddSeconds(int64_t seconds) const {
    // Both operands lie within a few hundred billion of zero, so the clamp happens before any overflow.
    seconds = std::clamp<int64_t>(seconds, -lastSecond - 1, lastSecond + 1);
    // The limited step can still cross the whole range, so limiting it never changes the result.
    return DateTime(std::clamp<int64_t>(seconds_ + seconds, 0, lastSecond));
}

size_t DateTime::Format(char* out) const {
    const Civil c = CivilOf(seconds_);
    TwoDigits(out, c.month);
    out[2] = '/';
    TwoDigits(out + 3, c.day);
    out[5] = '/';
    // The year is written as two pairs, 2024 as 20 and 24, and year 1 as 0001.
    TwoDigits(out + 6, c.year / 100);
    TwoDigits(out + 8, c.year % 100);
    out[10] = ' ';
    TwoDigits(out + 11, Hour());
    out[13] = ':';
    TwoDigits(out + 14, Minute());
    out[16] = ':';
    TwoDigits(out + 17, Second());
    return textLength;
}

std::string DateTime::ToString() const {
    std::string text(textLength, '\0');
    Format(text.data());
    return text;
}

std::optional<DateTime> DateTime::ParseExact(std::string_view text) {
    // The fields and separators below add up to exactly this length, so nothing can be left over
    // at the end.
    if (text.size() != textLength) return {};
    int month, day, year, hour, minute, second;
    if (!TakeNumber(text, 2, 2, month) || !TakeChar(text, '/') || !TakeNumber(text, 2, 2, day) ||
        !TakeChar(text, '/') || !TakeNumber(text, 4, 4, year) || !TakeChar(text, ' ') ||
        !TakeNumber(text, 2, 2, hour) || !TakeChar(text, ':') || !TakeNumber(text, 2, 2, minute) ||
        !TakeChar(text, ':') || !TakeNumber(text, 2, 2, second))
        return {};
    return FromParts(year, month, day, hour, minute, second);
}

std::optional<DateTime> DateTime::Parse(std::string_view text) {
    SkipBlanks(text);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    if (auto exact = ParseExact(text)) return exact;

    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    std::string_view rest = text;
    // Four digits and a dash choose the year-first form; anything else is read as month first.
    if (rest.size() >= 5 && IsDigit(rest[0]) && IsDigit(rest[1]) && IsDigit(rest[2]) && IsDigit(rest[3]) &&
        rest[4] == '-') {
        if (!TakeNumber(rest, 4, 4, year) || !TakeChar(rest, '-') || !TakeNumber(rest, 2, 2, month) ||
            !TakeChar(rest, '-') || !TakeNumber(rest, 2, 2, day))
            return {};
        if (!rest.empty()) {
            // Time must be set off by a "T" or at least one blank.
            if (!TakeChar(rest, 'T') && SkipBlanks(rest) == 0) return {};
            if (!TakeTime(rest, hour, minute, second)) return {};
        }
    } else {
        if (!TakeNumber(rest, 1, 2, month) || !TakeChar(rest, '/') || !TakeNumber(rest, 1, 2, day) ||
            !TakeChar(rest, '/') || !TakeNumber(rest, 4, 4, year))
            return {};
        if (!rest.empty()) {
            if (SkipBlanks(rest) == 0 || !TakeTime(rest, hour, minute, second)) return {};
        }
    }
    // Trailing text refuses the whole input rather than being dropped.
    if (!rest.empty()) return {};
    return FromParts(year, month, day, hour, minute, second);
}

} // namespace Duskvane
