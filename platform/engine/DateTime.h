#pragma once
// Calendar time in 100 ns ticks since 0001-01-01, the way the game's records count it.
#include <compare>
#include <cstdint>

namespace engine {

/// A length of time in 100 ns ticks.
class TimeSpan {
 public:
  static constexpr int64_t TicksPerMillisecond = 10'000;
  static constexpr int64_t TicksPerSecond = 10'000'000;
  static constexpr int64_t TicksPerMinute = TicksPerSecond * 60;
  static constexpr int64_t TicksPerHour = TicksPerMinute * 60;
  static constexpr int64_t TicksPerDay = TicksPerHour * 24;

  constexpr TimeSpan() = default;
  constexpr explicit TimeSpan(int64_t ticks) : ticks_(ticks) {}
  constexpr TimeSpan(int hours, int minutes, int seconds)
      : ticks_(hours * TicksPerHour + minutes * TicksPerMinute + seconds * TicksPerSecond) {}
  static TimeSpan FromSeconds(double s);
  static TimeSpan FromMilliseconds(double ms);
  static TimeSpan FromMinutes(double m);
  static TimeSpan FromHours(double h);
  static TimeSpan FromDays(double d);

  constexpr int64_t Ticks() const { return ticks_; }
  double TotalDays() const { return double(ticks_) / TicksPerDay; }
  double TotalHours() const { return double(ticks_) / TicksPerHour; }
  double TotalMinutes() const { return double(ticks_) / TicksPerMinute; }
  double TotalSeconds() const { return double(ticks_) / TicksPerSecond; }
  double TotalMilliseconds() const { return double(ticks_) / TicksPerMillisecond; }
  /// Whole components, truncated toward zero like the days/hours/... fields of a span.
  int Days() const { return int(ticks_ / TicksPerDay); }
  int Hours() const { return int((ticks_ / TicksPerHour) % 24); }
  int Minutes() const { return int((ticks_ / TicksPerMinute) % 60); }
  int Seconds() const { return int((ticks_ / TicksPerSecond) % 60); }
  int Milliseconds() const { return int((ticks_ / TicksPerMillisecond) % 1000); }

  constexpr TimeSpan operator+(TimeSpan o) const { return TimeSpan(ticks_ + o.ticks_); }
  constexpr TimeSpan operator-(TimeSpan o) const { return TimeSpan(ticks_ - o.ticks_); }
  constexpr TimeSpan operator-() const { return TimeSpan(-ticks_); }
  constexpr auto operator<=>(const TimeSpan&) const = default;

 private:
  int64_t ticks_ = 0;
};

enum class DateTimeKind { Unspecified, Utc, Local };

/// A date and time of day; the kind says whether the fields are UTC or local wall time.
class DateTime {
 public:
  constexpr DateTime() = default;
  /// Fields are not range-checked beyond what the calendar needs; month 1-12, day 1-31.
  DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int millisecond = 0,
           DateTimeKind kind = DateTimeKind::Unspecified);
  static constexpr DateTime FromTicks(int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified) {
    DateTime d;
    d.ticks_ = ticks;
    d.kind_ = kind;
    return d;
  }
  /// 0001-01-01 00:00:00.
  static constexpr DateTime MinValue() { return DateTime(); }
  static DateTime MaxValue();
  /// The instant `seconds` after 1970-01-01 00:00 UTC, as a UTC value.
  static DateTime FromUnixSeconds(double seconds);
  static DateTime FromUnixMilliseconds(int64_t ms);
  /// True for a valid Gregorian date.
  static bool IsValidDate(int year, int month, int day);
  static int DaysInMonth(int year, int month);

  constexpr int64_t Ticks() const { return ticks_; }
  constexpr DateTimeKind Kind() const { return kind_; }
  DateTime WithKind(DateTimeKind kind) const { return FromTicks(ticks_, kind); }
  int Year() const;
  int Month() const;
  int Day() const;
  int Hour() const;
  int Minute() const;
  int Second() const;
  int Millisecond() const;
  /// Sunday = 0 ... Saturday = 6.
  int DayOfWeek() const;
  int DayOfYear() const;
  /// Midnight of the same day, same kind.
  DateTime Date() const;
  TimeSpan TimeOfDay() const;

  DateTime Add(TimeSpan span) const { return FromTicks(ticks_ + span.Ticks(), kind_); }
  DateTime AddTicks(int64_t t) const { return FromTicks(ticks_ + t, kind_); }
  DateTime AddMilliseconds(double ms) const { return Add(TimeSpan::FromMilliseconds(ms)); }
  DateTime AddSeconds(double s) const { return Add(TimeSpan::FromSeconds(s)); }
  DateTime AddMinutes(double m) const { return Add(TimeSpan::FromMinutes(m)); }
  DateTime AddHours(double h) const { return Add(TimeSpan::FromHours(h)); }
  DateTime AddDays(double d) const { return Add(TimeSpan::FromDays(d)); }
  DateTime AddMonths(int months) const;
  DateTime AddYears(int years) const { return AddMonths(years * 12); }

  /// Converts a local value to UTC through the wall clock's zone; UTC values are returned as is.
  DateTime ToUniversalTime() const;
  /// Converts a UTC value to local time; local values are returned as is.
  DateTime ToLocalTime() const;
  /// Seconds since 1970-01-01 00:00, reading the fields as they stand (no zone change).
  double SecondsSince1970() const;

  TimeSpan operator-(const DateTime& o) const { return TimeSpan(ticks_ - o.ticks_); }
  DateTime operator+(TimeSpan s) const { return Add(s); }
  DateTime operator-(TimeSpan s) const { return Add(-s); }
  /// Compares the instants' fields only, as calendar values do (the kind is ignored).
  bool operator==(const DateTime& o) const { return ticks_ == o.ticks_; }
  auto operator<=>(const DateTime& o) const { return ticks_ <=> o.ticks_; }

 private:
  int64_t ticks_ = 0;
  DateTimeKind kind_ = DateTimeKind::Unspecified;
};

/// The wall clock. Real by default; tests fix it, and then it moves with the virtual clock.
class Clock {
 public:
  /// Now in UTC.
  static DateTime UtcNow();
  /// Now in local time.
  static DateTime Now();
  /// Today at midnight, local.
  static DateTime Today();

  /// Fixes the clock at `utc`; it then advances only through Advance (the virtual frame clock).
  static void Set(DateTime utc);
  static void Advance(double seconds);
  /// Back to the system clock.
  static void UseSystem();
  static bool fixed();

  /// Fixes the local zone at a constant offset from UTC (tests); UseSystemZone undoes it.
  static void SetUtcOffsetMinutes(int minutes);
  static void UseSystemZone();
  /// Offset of local time from UTC at the given UTC instant, in minutes.
  static int UtcOffsetMinutesAt(DateTime utc);
};

}  // namespace engine
