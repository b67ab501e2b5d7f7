/*
 * Converts between calendar fields and a single count of 100 ns ticks, and supplies the current
 * time. Dates are built by turning year, month and day into a day number, and read back by
 * splitting that number again. Clock keeps an optional fixed time and an optional fixed zone
 * offset, independent of each other and shared by all threads under one mutex. The local and UTC
 * conversions ask Clock for the offset, so fixing the zone changes them too.
 */
#include "platform/engine/DateTime.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <mutex>
#include <optional>

namespace engine {
namespace {
constexpr int64_t kUnixEpochTicks = 621355968000000000LL;  // 1970-01-01 in ticks since year 1
constexpr int kDaysBeforeMonth[2][13] = {
    {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365},
    {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366}};

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// Days before 1 January of the year: 365 for each earlier year plus their leap days. For 1970 that
// is 718685 + 492 - 19 + 4 = 719162, which times TicksPerDay gives kUnixEpochTicks.
int64_t DaysFromYear(int year) {
  int64_t y = year - 1;
  return y * 365 + y / 4 - y / 100 + y / 400;
}

// Splits a day number (days since 0001-01-01) into year, month and day.
void SplitDays(int64_t days, int& year, int& month, int& day) {
  int64_t n = days;
  int64_t y400 = n / 146097;
  n -= y400 * 146097;
  int64_t y100 = n / 36524;
  // The last day of a 400-year cycle divides to 4, one century too many. Day 146096 becomes
  // century 3, then four-year block 24, then year 3 by the same clamp below, and comes out as 31
  // December 400.
  if (y100 == 4) y100 = 3;
  n -= y100 * 36524;
  int64_t y4 = n / 1461;
  n -= y4 * 1461;
  int64_t y1 = n / 365;
  // The 366th day of a leap year would otherwise count as a fifth year of its block.
  if (y1 == 4) y1 = 3;
  n -= y1 * 365;
  year = int(y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1);
  const int* table = kDaysBeforeMonth[IsLeap(year) ? 1 : 0];
  int m = 1;
  while (m < 12 && n >= table[m]) ++m;
  month = m;
  day = int(n - table[m - 1] + 1);
}

struct ClockState {
  std::mutex mutex;
  std::optional<int64_t> fixedTicks;  // UTC
  std::optional<int> offsetMinutes;
};
ClockState& State() {
  // Built on first use, so the clock also works during the initialisation of other static objects.
  static ClockState s;
  return s;
}

int64_t SystemUtcTicks() {
  using namespace std::chrono;
  auto us = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
  return kUnixEpochTicks + us * 10;
}

int64_t RoundTicks(double v) { return int64_t(std::llround(v)); }
}  // namespace

TimeSpan TimeSpan::FromSeconds(double s) { return TimeSpan(RoundTicks(s * TicksPerSecond)); }
TimeSpan TimeSpan::FromMilliseconds(double ms) { return TimeSpan(RoundTicks(ms * TicksPerMillisecond)); }
TimeSpan TimeSpan::FromMinutes(double m) { return TimeSpan(RoundTicks(m * TicksPerMinute)); }
TimeSpan TimeSpan::FromHours(double h) { return TimeSpan(RoundTicks(h * TicksPerHour)); }
TimeSpan TimeSpan::FromDays(double d) { return TimeSpan(RoundTicks(d * TicksPerDay)); }

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
                   DateTimeKind kind)
    : kind_(kind) {
  // Month indexes the table and must be in range. The other fields are just added up, so hour 24
  // becomes midnight of the next day.
  int64_t days = DaysFromYear(year) + kDaysBeforeMonth[IsLeap(year) ? 1 : 0][month - 1] + (day - 1);
  ticks_ = days * TimeSpan::TicksPerDay + hour * TimeSpan::TicksPerHour + minute * TimeSpan::TicksPerMinute +
           second * TimeSpan::TicksPerSecond + int64_t(millisecond) * TimeSpan::TicksPerMillisecond;
}

DateTime DateTime::MaxValue() { return FromTicks(DaysFromYear(10000) * TimeSpan::TicksPerDay - 1); }

DateTime DateTime::FromUnixSeconds(double seconds) {
  return FromTicks(kUnixEpochTicks + RoundTicks(seconds * TimeSpan::TicksPerSecond), DateTimeKind::Utc);
}
DateTime DateTime::FromUnixMilliseconds(int64_t ms) {
  return FromTicks(kUnixEpochTicks + ms * TimeSpan::TicksPerMillisecond, DateTimeKind::Utc);
}

bool DateTime::IsValidDate(int year, int month, int day) {
  return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month);
}
int DateTime::DaysInMonth(int year, int month) {
  const int* t = kDaysBeforeMonth[IsLeap(year) ? 1 : 0];
  return t[month] - t[month - 1];
}

int DateTime::Year() const {
  int y, m, d;
  SplitDays(ticks_ / TimeSpan::TicksPerDay, y, m, d);
  return y;
}
int DateTime::Month() const {
  int y, m, d;
  SplitDays(ticks_ / TimeSpan::TicksPerDay, y, m, d);
  return m;
}
int DateTime::Day() const {
  int y, m, d;
  SplitDays(ticks_ / TimeSpan::TicksPerDay, y, m, d);
  return d;
}
int DateTime::Hour() const { return int((ticks_ / TimeSpan::TicksPerHour) % 24); }
int DateTime::Minute() const { return int((ticks_ / TimeSpan::TicksPerMinute) % 60); }
int DateTime::Second() const { return int((ticks_ / TimeSpan::TicksPerSecond) % 60); }
int DateTime::Millisecond() const { return int((ticks_ / TimeSpan::TicksPerMillisecond) % 1000); }
// Day 0, 0001-01-01, is a Monday, hence the 1. For 1970-01-01, (719162 + 1) % 7 = 4, a Thursday.
int DateTime::DayOfWeek() const { return int((ticks_ / TimeSpan::TicksPerDay + 1) % 7); }
int DateTime::DayOfYear() const {
  int y = Year();
  return int(ticks_ / TimeSpan::TicksPerDay - DaysFromYear(y)) + 1;
}
DateTime DateTime::Date() const { return FromTicks(ticks_ - ticks_ % TimeSpan::TicksPerDay, kind_); }
TimeSpan DateTime::TimeOfDay() const { return TimeSpan(ticks_ % TimeSpan::TicksPerDay); }

DateTime DateTime::AddMonths(int months) const {
  int y, m, d;
  SplitDays(ticks_ / TimeSpan::TicksPerDay, y, m, d);
  // Months are counted from zero so that division yields the year and the remainder the month.
  int total = (y * 12 + (m - 1)) + months;
  int ny = total / 12, nm = total % 12 + 1;
  // The day is cut to the target month's length: 31 January 2023 plus one month is 28 February,
  // and taking a month off again gives 28 January.
  int nd = d > DaysInMonth(ny, nm) ? DaysInMonth(ny, nm) : d;
  DateTime r(ny, nm, nd, 0, 0, 0, 0, kind_);
  return r.Add(TimeOfDay());
}

DateTime DateTime::ToUniversalTime() const {
  // An Unspecified value is treated as local here, but as UTC by ToLocalTime.
  if (kind_ == DateTimeKind::Utc) return *this;
  // Local wall time -> UTC: find the offset that maps back onto this wall time.
  int offset = Clock::UtcOffsetMinutesAt(FromTicks(ticks_, DateTimeKind::Utc));
  // The first offset was read as if the wall time were UTC, which can fall on the wrong side of a
  // zone change. If clocks go from -300 to -240 minutes at 07:00 UTC, local 04:00 first gets -300,
  // so the guess is 09:00 UTC; the offset there is -240 and the result 08:00 UTC.
  DateTime guess = FromTicks(ticks_ - offset * TimeSpan::TicksPerMinute, DateTimeKind::Utc);
  int offset2 = Clock::UtcOffsetMinutesAt(guess);
  return FromTicks(ticks_ - offset2 * TimeSpan::TicksPerMinute, DateTimeKind::Utc);
}

DateTime DateTime::ToLocalTime() const {
  if (kind_ == DateTimeKind::Local) return *this;
  int offset = Clock::UtcOffsetMinutesAt(*this);
  return FromTicks(ticks_ + offset * TimeSpan::TicksPerMinute, DateTimeKind::Local);
}

double DateTime::SecondsSince1970() const { return double(ticks_ - kUnixEpochTicks) / TimeSpan::TicksPerSecond; }

DateTime Clock::UtcNow() {
  ClockState& s = State();
  std::lock_guard lock(s.mutex);
  return DateTime::FromTicks(s.fixedTicks ? *s.fixedTicks : SystemUtcTicks(), DateTimeKind::Utc);
}
// UtcNow has released the mutex before ToLocalTime locks it again; it is not recursive, so holding
// it across both would deadlock.
DateTime Clock::Now() { return UtcNow().ToLocalTime(); }
DateTime Clock::Today() { return Now().Date(); }

void Clock::Set(DateTime utc) {
  std::lock_guard lock(State().mutex);
  // Only the ticks are kept and later read as UTC, so a local value has to be converted first.
  State().fixedTicks = utc.Ticks();
}
void Clock::Advance(double seconds) {
  std::lock_guard lock(State().mutex);
  // Has no effect while the system clock is in use.
  if (State().fixedTicks) *State().fixedTicks += RoundTicks(seconds * TimeSpan::TicksPerSecond);
}
void Clock::UseSystem() {
  std::lock_guard lock(State().mutex);
  State().fixedTicks.reset();
}
bool Clock::fixed() {
  std::lock_guard lock(State().mutex);
  return State().fixedTicks.has_value();
}
void Clock::SetUtcOffsetMinutes(int minutes) {
  std::lock_guard lock(State().mutex);
  State().offsetMinutes = minutes;
}
void Clock::UseSystemZone() {
  std::lock_guard lock(State().mutex);
  State().offsetMinutes.reset();
}
int Clock::UtcOffsetMinutesAt(DateTime utc) {
  {
    std::lock_guard lock(State().mutex);
    if (State().offsetMinutes) return *State().offsetMinutes;
  }
  // Floor rather than truncation, so half a second before 1970 belongs to second -1, not 0.
  double secs = std::floor(utc.SecondsSince1970());
  if (secs < -2e9 || secs > 3e10) secs = 0;  // outside what the C library handles well
  std::time_t t = std::time_t(secs);
  std::tm local{};
  localtime_r(&t, &local);
  // tm_gmtoff is in seconds, positive east of UTC; a part of a minute is dropped.
  return int(local.tm_gmtoff / 60);
}

}  // namespace engine
