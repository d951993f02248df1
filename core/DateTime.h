// A reading of the in-game calendar clock: a date and a time of day to the second, years 1 to 9999,
// no time zone. Its text form in saves is "MM/dd/yyyy HH:mm:ss" (24-hour clock, invariant), whatever
// the process locale.
#pragma once

#include <chrono>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Duskvane {

class DateTime {
public:
    /// Characters of the save text form, "03/02/2024 13:05:09".
    static constexpr size_t textLength = 19;

    /// 01/01/0001 00:00:00.
    constexpr DateTime() = default;

    /// Empty when a part is out of range (month 13, 30 February, hour 24...).
    static std::optional<DateTime> FromParts(int year, int month, int day, int hour = 0, int minute = 0,
                                             int second = 0);

    /// The player's local wall-clock time at `when`, to the second.
    static DateTime Local(std::chrono::system_clock::time_point when);
    /// Local(WallClock::Now()): the player's local time now, on the clock in use.
    static DateTime LocalNow();

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return int(seconds_ % 86400 / 3600); }
    int Minute() const { return int(seconds_ % 3600 / 60); }
    int Second() const { return int(seconds_ % 60); }

    /// Seconds since 01/01/0001 00:00:00.
    int64_t TotalSeconds() const { return seconds_; }
    /// Later (or earlier, for a negative count); stops at the first and last second of the range.
    DateTime AddSeconds(int64_t seconds) const;
    /// Signed seconds from `earlier` to this.
    int64_t SecondsSince(const DateTime& earlier) const { return seconds_ - earlier.seconds_; }

    /// "MM/dd/yyyy HH:mm:ss".
    std::string ToString() const;
    /// The same text into `out` (textLength characters, no terminator); returns textLength.
    size_t Format(char* out) const;

    /// Exactly "MM/dd/yyyy HH:mm:ss" with two-digit fields and a four-digit year; empty otherwise.
    static std::optional<DateTime> ParseExact(std::string_view text);
    /// The invariant forms a hand-edited or older save may hold: "M/d/yyyy", optionally followed by
    /// "H:mm" or "H:mm:ss" and "AM"/"PM", or "yyyy-MM-dd" with an optional "HH:mm[:ss]" after a blank
    /// or "T"; blanks around the text are ignored. Empty for anything else.
    static std::optional<DateTime> Parse(std::string_view text);

    auto operator<=>(const DateTime&) const = default;

private:
    explicit constexpr DateTime(int64_t seconds) : seconds_(seconds) {}

    int64_t seconds_ = 0;
};

} // namespace Duskvane
