#pragma once
// The one place where numbers, dates and spans become text (and dates come back from text).
//
// Namespace engine::format. Patterns follow the composite-format habits the game's code is
// written in:
//   Format("{0}:{1:D2}", 3, 7)              -> "3:07"
//   Format("{0:0.00}", 2.5)                 -> "2.50"
//   Format("{0:###,###}", 12345)            -> "12,345" (group separator of the culture; 0 -> "")
//   Format("{0:hh\\:mm\\:ss}", span)        -> "05:04:03" (days are not shown)
//   Date(utc, "yyyy/MM/dd HH:mm:ss")        -> "2021/03/07 18:05:09" ("/" and ":" are literal)
//   GeneralDate(local) / ParseGeneralDate() -> the culture's general date-time text and back
//
// Cultures (the device culture comes from engine::Application::cultureName()):
//   en-US  "M/d/yyyy h:mm:ss tt"  AM/PM    group ","
//   zh-CN  "yyyy/M/d H:mm:ss"               group ","
//   ar-SA  "dd/MM/yyyy hh:mm:ss tt" with the designators "ص"/"م", group ",". The Gregorian
//          calendar and Western digits are used so that stored dates stay comparable and parse
//          back the same way whatever the device culture was when they were written.
// Decimal points are "." in every culture, so numbers read from data parse the same everywhere.
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

#include "platform/engine/DateTime.h"

namespace engine::format {

/// A broken pattern (unknown placeholder index, unclosed brace, a form the value cannot take).
class FormatError : public std::runtime_error {
 public:
  explicit FormatError(const std::string& what) : std::runtime_error(what) {}
};

/// What a culture contributes to text.
struct Culture {
  std::string name;              ///< "en-US", "zh-CN", "ar-SA"
  std::string groupSeparator;    ///< between groups of three digits
  std::string decimalSeparator;  ///< before the fraction digits
  std::string generalPattern;    ///< the general date-time pattern (custom date syntax below)
  std::string amDesignator;
  std::string pmDesignator;

  /// The culture by name; unknown names give en-US.
  static const Culture& Get(std::string_view name);
  /// The device culture (engine::Application::cultureName()).
  static const Culture& Current();
};

/// One argument of Format.
class Arg {
 public:
  Arg(int v) : value_(int64_t(v)) {}
  Arg(long v) : value_(int64_t(v)) {}
  Arg(long long v) : value_(int64_t(v)) {}
  Arg(unsigned v) : value_(int64_t(v)) {}
  Arg(unsigned long v) : value_(int64_t(v)) {}
  Arg(unsigned long long v) : value_(int64_t(v)) {}
  Arg(float v) : value_(v) {}
  Arg(double v) : value_(v) {}
  Arg(bool v) : value_(v) {}
  Arg(const char* v) : value_(std::string(v ? v : "")) {}
  Arg(std::string v) : value_(std::move(v)) {}
  Arg(std::string_view v) : value_(std::string(v)) {}
  Arg(DateTime v) : value_(v) {}
  Arg(TimeSpan v) : value_(v) {}

  using Value = std::variant<int64_t, double, float, bool, std::string, DateTime, TimeSpan>;
  const Value& value() const { return value_; }

 private:
  Value value_;
};

/// Composite formatting: "{index[:form]}" placeholders, "{{" and "}}" for braces.
/// Forms: integers "D<n>", custom numerics ("0.00", "###,###", "#,##0", "0"), custom date
/// patterns for DateTime, custom span patterns for TimeSpan. Without a form: integers plainly,
/// floats as their shortest round-trip text, bools "True"/"False", dates in the general form,
/// spans as "[-][d.]hh:mm:ss[.fffffff]".
std::string FormatArgs(std::string_view pattern, std::initializer_list<Arg> args, const Culture& culture);
std::string FormatArgs(std::string_view pattern, std::initializer_list<Arg> args);

template <class... A>
std::string Format(std::string_view pattern, const A&... args) {
  return FormatArgs(pattern, {Arg(args)...});
}

/// An integer with a numeric form ("D2", "###,###", ...); an empty form writes it plainly.
std::string Number(int64_t value, std::string_view form = {}, const Culture& culture = Culture::Current());
inline std::string Number(int value, std::string_view form = {}, const Culture& culture = Culture::Current()) {
  return Number(int64_t(value), form, culture);
}
/// A floating value with a custom numeric form ("0.00"); an empty form gives the round-trip text.
std::string Number(double value, std::string_view form = {}, const Culture& culture = Culture::Current());
/// A float with a custom numeric form; rounds from the float's 7 significant digits.
std::string Number(float value, std::string_view form = {}, const Culture& culture = Culture::Current());
/// The shortest text that reads back as the same float ("4.99", "0.1", "1E+20").
std::string FloatText(float value);
/// The shortest text that reads back as the same double.
std::string DoubleText(double value);

/// A date with a custom pattern: yyyy yy MM M dd d HH H hh h mm m ss s fff ff f tt, quoted 'text'
/// and \x escapes; every other character (including "/" and ":") is written as it stands.
std::string Date(DateTime value, std::string_view pattern, const Culture& culture = Culture::Current());
/// Reads text written with the same custom pattern; nullopt when it does not fit or the date is
/// invalid. Single-letter fields take one or two digits. The result has the given kind.
std::optional<DateTime> ParseDate(std::string_view text, std::string_view pattern,
                                  DateTimeKind kind = DateTimeKind::Unspecified,
                                  const Culture& culture = Culture::Current());

/// The culture's general date-time text.
std::string GeneralDate(DateTime value, const Culture& culture = Culture::Current());
/// Reads the culture's general date-time text back (also its date alone, and the fixed
/// "yyyy/MM/dd HH:mm:ss" and ISO 8601 forms, which are culture-free).
std::optional<DateTime> ParseGeneralDate(std::string_view text, DateTimeKind kind = DateTimeKind::Unspecified,
                                         const Culture& culture = Culture::Current());

/// The one date-time text for data shared between devices (cloud records, links): always
/// "yyyy-MM-ddTHH:mm:ss" with ASCII digits, whatever the device culture (LANG) is.
std::string InvariantDate(DateTime value);
/// Reads that text back; nullopt for anything else.
std::optional<DateTime> ParseInvariantDate(std::string_view text, DateTimeKind kind = DateTimeKind::Unspecified);

/// A span with a custom pattern: d..dddddddd (whole days), hh h, mm m, ss s, fff ff f, quoted
/// text and \x escapes. Any other character is a FormatError, as ":" must be escaped ("hh\:mm").
/// Components are shown without sign, so "hh\:mm\:ss" of 1 day 2 h gives "02:00:00".
std::string Span(TimeSpan value, std::string_view pattern);
/// The constant form "[-][d.]hh:mm:ss[.fffffff]".
std::string Span(TimeSpan value);

}  // namespace engine::format
