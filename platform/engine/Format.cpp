/*
 * Turns numbers, dates and time spans into text by pattern, and reads dates back from text.
 * FormatArgs fills numbered placeholders and hands each argument to Number, Date or Span by its
 * type. Number breaks a value into decimal digits that Custom rounds and lays out, while Date and
 * ParseDate walk patterns through the same function, so both split them into fields alike. A bad
 * pattern throws FormatError when writing; the date parsers answer nullopt for it, as they do for
 * text that does not fit.
 */
#include "platform/engine/Format.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/engine/Application.h"

namespace engine::format {
namespace {

// ParseGeneralDate takes what stands before the first blank of a general pattern as its date-only
// form, so each pattern here must start with the whole date and have no blank inside it.
const Culture kEnUs{"en-US", ",", ".", "M/d/yyyy h:mm:ss tt", "AM", "PM"};
const Culture kZhCn{"zh-CN", ",", ".", "yyyy/M/d H:mm:ss", "上午", "下午"};
const Culture kArSa{"ar-SA", ",", ".", "dd/MM/yyyy hh:mm:ss tt", "ص", "م"};

[[noreturn]] void Fail(const std::string& what) { throw FormatError(what); }

// Pads but never cuts: 7 at width 3 gives "007", and 1234 at width 2 stays "1234".
std::string Pad(uint64_t v, int width) {
  std::string s = std::to_string(v);
  if (int(s.size()) < width) s.insert(0, size_t(width - int(s.size())), '0');
  return s;
}

// ---- numbers ----------------------------------------------------------------------------------

// A non-negative decimal: `digits` with the decimal point after `point` of them (point may be
// beyond the end or negative: the missing digits are zeros).
struct Decimal {
  // Digits "125" mean 1.25 with point 1, 0.0125 with point -1 and 12500 with point 5. Zero has no
  // digits at all.
  std::string digits;
  int point = 0;
  bool negative = false;
};

Decimal FromInteger(int64_t v) {
  Decimal d;
  d.negative = v < 0;
  // Negating as unsigned also works for the smallest int64_t, whose magnitude does not fit in the
  // signed type.
  uint64_t mag = d.negative ? uint64_t(0) - uint64_t(v) : uint64_t(v);
  d.digits = mag == 0 ? "" : std::to_string(mag);
  d.point = int(d.digits.size());
  return d;
}

// Custom numeric formats round from 15 significant digits for a double and 7 for a float.
Decimal FromDouble(double v, int precision = 15) {
  Decimal d;
  d.negative = std::signbit(v);
  v = std::fabs(v);
  if (v == 0) return d;
  char buf[64];
  // The exponent form puts one digit before the point, so precision - 1 after it gives `precision`
  // digits in total. With 7 digits, 1234.5 becomes "1.234500e+03", hence digits "1234500" and
  // point 4.
  std::snprintf(buf, sizeof buf, "%.*e", precision - 1, v);
  std::string s(buf);
  auto e = s.find('e');
  for (size_t i = 0; i < e; ++i)
    if (s[i] != '.') d.digits += s[i];
  // The exponent counts from after the first digit and point from before it, hence the 1.
  d.point = std::atoi(s.c_str() + e + 1) + 1;
  return d;
}

// Integer and fraction digit strings of `d` rounded half away from zero to `fraction` places.
void Split(const Decimal& d, int fraction, std::string& intPart, std::string& fracPart) {
  // Work on a digit string that starts at the integer part and ends `fraction` places after the point.
  int lead = std::max(d.point, 0);
  // For 12.345 at two places this collects "1234"; the next digit, 5, rounds it up to "1235",
  // which is then cut into "12" and "35".
  std::string all;
  for (int i = 0; i < lead; ++i) all += (i < int(d.digits.size())) ? d.digits[size_t(i)] : '0';
  for (int i = 0; i < fraction; ++i) {
    // A negative point makes idx negative for the zeros just after the decimal point: 0.0125 has
    // point -1, so its first place is '0' and its second is '1'.
    int idx = d.point + i;
    all += (idx >= 0 && idx < int(d.digits.size())) ? d.digits[size_t(idx)] : '0';
  }
  int next = d.point + fraction;
  // The first dropped digit alone decides. A negative next means that digit is one of the leading
  // zeros, so 0.004 at one place rounds down.
  bool up = next >= 0 && next < int(d.digits.size()) && d.digits[size_t(next)] >= '5';
  if (up) {
    int i = int(all.size()) - 1;
    while (i >= 0 && all[size_t(i)] == '9') all[size_t(i--)] = '0';
    if (i >= 0)
      ++all[size_t(i)];
    else {
      // The carry ran through all digits: 9.99 at one place goes from "99" to "00" and then "100",
      // and the longer integer part gives "10" and "0".
      all.insert(all.begin(), '1');
      ++lead;
    }
  }
  intPart = all.substr(0, size_t(lead));
  fracPart = all.substr(size_t(lead));
  size_t nz = intPart.find_first_not_of('0');
  // A zero integer part becomes empty, and Custom puts back only the zeros the pattern asks for:
  // "#.#" prints 0.5 as ".5".
  intPart = nz == std::string::npos ? "" : intPart.substr(nz);
}

// A separator follows a digit when a non-zero multiple of three digits remains, so "1234567" is
// split after the 1 and the 4.
std::string Group(const std::string& digits, const std::string& sep) {
  std::string out;
  int n = int(digits.size());
  for (int i = 0; i < n; ++i) {
    out += digits[size_t(i)];
    int left = n - 1 - i;
    if (left > 0 && left % 3 == 0) out += sep;
  }
  return out;
}

// Custom numeric pattern: '0' and '#' placeholders, '.' for the point, ',' between integer
// placeholders for grouping; quoted text, \x escapes and other characters are kept before or
// after the number as they stand in the pattern.
std::string Custom(const Decimal& d, std::string_view form, const Culture& c) {
  // The first loop only counts placeholders and gathers literal text; rounding and layout need the
  // full counts and come after it.
  std::string prefix, suffix;
  int intZeros = 0, intPlaces = 0, fracZeros = 0, fracHashes = 0;
  bool seenDigit = false, seenPoint = false, grouping = false, pendingComma = false;
  int firstZero = -1;  // index among integer placeholders of the first '0'
  for (size_t i = 0; i < form.size(); ++i) {
    char ch = form[i];
    std::string lit;
    if (ch == '0' || ch == '#') {
      if (seenPoint) {
        // A '0' makes the '#' places before it required as well: ".#0" needs two digits, while
        // ".0#" needs one and allows a second.
        if (ch == '0') fracZeros = fracZeros + fracHashes + 1, fracHashes = 0;
        else ++fracHashes;
      } else {
        // A comma turns grouping on only once another integer placeholder follows it: "#,##0"
        // groups, and "0," does not.
        if (pendingComma) grouping = true;
        pendingComma = false;
        if (ch == '0' && firstZero < 0) firstZero = intPlaces;
        ++intPlaces;
      }
      seenDigit = true;
      continue;
    }
    if (ch == '.' && !seenPoint) {
      seenPoint = true;
      continue;
    }
    if (ch == ',' && !seenPoint && seenDigit) {
      pendingComma = true;
      continue;
    }
    if (ch == '\'' || ch == '"') {
      // The closing quote must be the same character as the opening one, so either kind can hold
      // the other.
      size_t end = form.find(ch, i + 1);
      if (end == std::string_view::npos) Fail("unclosed quote in numeric format");
      lit = std::string(form.substr(i + 1, end - i - 1));
      i = end;
    } else if (ch == '\\') {
      if (i + 1 < form.size()) lit = std::string(1, form[++i]);
    } else {
      lit = std::string(1, ch);
    }
    (seenDigit ? suffix : prefix) += lit;
  }
  // Every integer place from the first '0' on is required: "#,##0" has four places with the '0' at
  // index 3, so one digit is the minimum; "0##" requires three.
  if (firstZero >= 0) intZeros = intPlaces - firstZero;
  std::string ip, fp;
  // Rounding uses all fraction places, then the optional ones lose their trailing zeros: "0.0##"
  // prints 2 as "2.0" and 1.25 as "1.25".
  Split(d, fracZeros + fracHashes, ip, fp);
  while (int(fp.size()) > fracZeros && fp.back() == '0') fp.pop_back();
  // Tested after rounding, so -0.004 under "0.00" prints "0.00" without a minus.
  bool zero = ip.find_first_not_of('0') == std::string::npos && fp.find_first_not_of('0') == std::string::npos;
  if (int(ip.size()) < intZeros) ip.insert(0, size_t(intZeros - int(ip.size())), '0');
  std::string out = prefix;
  // The sign follows the literal prefix, so -5 under "$0" prints "$-5".
  if (d.negative && !zero) out += '-';
  out += grouping ? Group(ip, c.groupSeparator) : ip;
  if (!fp.empty()) out += c.decimalSeparator + fp;
  return out + suffix;
}

// One letter with up to two digits, such as "D4", is a standard format; anything else is read as a
// custom pattern.
bool IsStandard(std::string_view form) {
  if (form.empty() || !std::isalpha(static_cast<unsigned char>(form[0]))) return false;
  for (size_t i = 1; i < form.size(); ++i)
    if (!std::isdigit(static_cast<unsigned char>(form[i]))) return false;
  return form.size() <= 3;
}

template <class F>
std::string Shortest(F value, int scientificFrom) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  if (value == 0) return std::signbit(value) ? "-0" : "0";
  char buf[64];
  // With no precision given, to_chars writes the fewest digits that read back as the same value of
  // its type, so the float 0.1f yields just "1" with exponent -1.
  auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
  std::string s(buf, r.ptr);
  bool neg = s[0] == '-';
  if (neg) s.erase(0, 1);
  auto e = s.find('e');
  int exp = std::atoi(s.c_str() + e + 1);
  std::string digits;
  for (size_t i = 0; i < e; ++i)
    if (s[i] != '.') digits += s[i];
  std::string out = neg ? "-" : "";
  // With a limit of 15, 1e14 is written out in full and 1e15 becomes "1E+15"; on the small side
  // 0.0001 stays plain and 0.00001 becomes "1E-05".
  if (exp >= scientificFrom || exp < -4) {
    out += digits.substr(0, 1);
    if (digits.size() > 1) out += "." + digits.substr(1);
    out += exp < 0 ? "E-" : "E+";
    out += Pad(uint64_t(std::abs(exp)), 2);
    return out;
  }
  // For 0.0012 the digits are "12" and exp is -3, so two zeros go after the point.
  if (exp < 0) return out + "0." + std::string(size_t(-exp - 1), '0') + digits;
  // All digits lie before the point: 1200 has digits "12" and exp 3, so two zeros are added.
  // Otherwise the point falls inside, as in 12.5 with digits "125" and exp 1.
  if (int(digits.size()) <= exp + 1) return out + digits + std::string(size_t(exp + 1 - int(digits.size())), '0');
  return out + digits.substr(0, size_t(exp + 1)) + "." + digits.substr(size_t(exp + 1));
}

// ---- dates ------------------------------------------------------------------------------------

int RunLength(std::string_view p, size_t i) {
  size_t j = i;
  while (j < p.size() && p[j] == p[i]) ++j;
  return int(j - i);
}

// Calls `field(letter, count)` for each pattern field and `literal(text)` for the rest.
template <class Field, class Literal>
void WalkDatePattern(std::string_view p, Field field, Literal literal) {
  for (size_t i = 0; i < p.size();) {
    char ch = p[i];
    switch (ch) {
      case 'y': case 'M': case 'd': case 'H': case 'h': case 'm': case 's': case 'f': case 't': {
        // A run of one letter is a single field, so "yyyy/M/d" gives y four times, M once and d
        // once, with "/" as a literal between them.
        int n = RunLength(p, i);
        field(ch, n);
        i += size_t(n);
        break;
      }
      case '\'': case '"': {
        size_t end = p.find(ch, i + 1);
        if (end == std::string_view::npos) Fail("unclosed quote in date pattern");
        // Quoted text is passed on as one piece, with no escapes inside it.
        literal(p.substr(i + 1, end - i - 1));
        i = end + 1;
        break;
      }
      case '\\':
        if (i + 1 < p.size()) literal(p.substr(i + 1, 1));
        // A lone backslash at the end adds nothing, and this step past the end stops the loop.
        i += 2;
        break;
      case '%':
        // The sign itself writes nothing; it only lets a single letter such as "%d" stand as a
        // field.
        ++i;
        break;
      default:
        literal(p.substr(i, 1));
        ++i;
    }
  }
}

void CheckCount(char letter, int n) {
  // Seven is the number of digits in a second's ticks. Two for the remaining letters rules out
  // month and weekday names such as "MMM" or "dddd".
  int max = letter == 'y' ? 5 : letter == 'f' ? 7 : 2;
  if (n > max) Fail(std::string("unsupported date field ") + std::string(size_t(n), letter));
}

bool StartsWithNoCase(std::string_view text, std::string_view word) {
  // An empty designator must not match, or ParseDate would accept it in front of any text.
  if (word.empty() || text.size() < word.size()) return false;
  for (size_t i = 0; i < word.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(word[i])))
      return false;
  return true;
}

}  // namespace

// ---- cultures ---------------------------------------------------------------------------------

const Culture& Culture::Get(std::string_view name) {
  if (name == "zh-CN") return kZhCn;
  if (name == "ar-SA") return kArSa;
  // Every other name falls back to en-US, so the lookup cannot fail. The references point to
  // constants that last as long as the program.
  return kEnUs;
}

const Culture& Culture::Current() { return Get(Application::cultureName()); }

// ---- numbers ----------------------------------------------------------------------------------

std::string Number(int64_t value, std::string_view form, const Culture& culture) {
  if (form.empty()) return std::to_string(value);
  if (IsStandard(form)) {
    char kind = char(std::toupper(static_cast<unsigned char>(form[0])));
    // The width counts digits without the sign: -7 under "D3" gives "-007", and a bare "D" sets no
    // minimum.
    int width = form.size() > 1 ? std::atoi(std::string(form.substr(1)).c_str()) : 0;
    if (kind != 'D') Fail("unsupported numeric format " + std::string(form));
    uint64_t mag = value < 0 ? uint64_t(0) - uint64_t(value) : uint64_t(value);
    return (value < 0 ? "-" : "") + Pad(mag, width);
  }
  return Custom(FromInteger(value), form, culture);
}

std::string Number(double value, std::string_view form, const Culture& culture) {
  if (form.empty()) return DoubleText(value);
  if (IsStandard(form)) Fail("format " + std::string(form) + " needs an integer");
  // NaN and the infinities have no decimal digits to lay out, so the pattern is ignored for them.
  if (!std::isfinite(value)) return DoubleText(value);
  return Custom(FromDouble(value), form, culture);
}

std::string Number(float value, std::string_view form, const Culture& culture) {
  if (form.empty()) return FloatText(value);
  if (IsStandard(form)) Fail("format " + std::string(form) + " needs an integer");
  if (!std::isfinite(value)) return FloatText(value);
  // Widened to double, 0.1f is 0.10000000149; keeping 7 digits hides the tail that widening
  // exposes.
  return Custom(FromDouble(double(value), 7), form, culture);
}

std::string FloatText(float value) { return Shortest(value, 15); }
std::string DoubleText(double value) { return Shortest(value, 15); }

// ---- dates ------------------------------------------------------------------------------------

std::string Date(DateTime value, std::string_view pattern, const Culture& culture) {
  std::string out;
  // The ticks within the current second, as a number of up to seven digits.
  int64_t fraction = value.Ticks() % TimeSpan::TicksPerSecond;
  WalkDatePattern(
      pattern,
      [&](char letter, int n) {
        CheckCount(letter, n);
        switch (letter) {
          case 'y':
            // One or two letters keep the last two digits of the year: 2005 gives "5" for "y" and
            // "05" for "yy", while "yyyy" gives "2005".
            out += n <= 2 ? Pad(uint64_t(value.Year() % 100), n) : Pad(uint64_t(value.Year()), n);
            break;
          case 'M': out += Pad(uint64_t(value.Month()), n); break;
          case 'd': out += Pad(uint64_t(value.Day()), n); break;
          case 'H': out += Pad(uint64_t(value.Hour()), n); break;
          // Hours 0 and 12 both show as 12, and 13 shows as 1.
          case 'h': out += Pad(uint64_t(value.Hour() % 12 == 0 ? 12 : value.Hour() % 12), n); break;
          case 'm': out += Pad(uint64_t(value.Minute()), n); break;
          case 's': out += Pad(uint64_t(value.Second()), n); break;
          case 'f': {
            int64_t f = fraction;
            // Extra digits are cut, not rounded: 1234567 under "ff" gives "12".
            for (int k = 7; k > n; --k) f /= 10;
            out += Pad(uint64_t(f), n);
            break;
          }
          case 't': {
            const std::string& d = value.Hour() < 12 ? culture.amDesignator : culture.pmDesignator;
            if (n == 1) {
              // The first character, which may be several bytes in UTF-8.
              size_t len = 1;
              while (len < d.size() && (static_cast<unsigned char>(d[len]) & 0xC0) == 0x80) ++len;
              out += d.substr(0, len);
            } else {
              out += d;
            }
            break;
          }
        }
      },
      [&](std::string_view lit) { out += lit; });
  return out;
}

std::optional<DateTime> ParseDate(std::string_view text, std::string_view pattern, DateTimeKind kind,
                                  const Culture& culture) {
  auto trim = [](std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
  };
  // The unread part of the text; fields and literals each take their share from its front.
  std::string_view rest = trim(text);
  // Fields the pattern does not name keep these values, so a date-only pattern gives midnight and
  // a time-only one gives the first day of year 1.
  int year = 1, month = 1, day = 1, hour = 0, hour12 = -1, minute = 0, second = 0;
  int64_t fraction = 0;
  int pm = -1;
  bool ok = true;
  // Takes as many digits as it finds up to maxCount. When there are fewer than minCount it leaves
  // both rest and out as they were.
  auto digits = [&](int minCount, int maxCount, int& out) {
    int n = 0, v = 0;
    while (n < maxCount && n < int(rest.size()) && std::isdigit(static_cast<unsigned char>(rest[size_t(n)])))
      v = v * 10 + (rest[size_t(n++)] - '0');
    if (n < minCount) return false;
    rest.remove_prefix(size_t(n));
    out = v;
    return true;
  };
  try {
    WalkDatePattern(
        pattern,
        [&](char letter, int n) {
          // The walker cannot be stopped early, so after the first mismatch the remaining
          // callbacks do nothing.
          if (!ok) return;
          CheckCount(letter, n);
          // A single letter takes one or two digits and a longer run takes exactly its length: "M"
          // reads "3" or "12", while "MM" needs "03".
          int lo = n == 1 ? 1 : n, hi = n == 1 ? 2 : n;
          int v = 0;
          switch (letter) {
            case 't':
              if (StartsWithNoCase(rest, culture.amDesignator)) {
                pm = 0;
                rest.remove_prefix(culture.amDesignator.size());
              } else if (StartsWithNoCase(rest, culture.pmDesignator)) {
                pm = 1;
                rest.remove_prefix(culture.pmDesignator.size());
              } else {
                ok = false;
              }
              return;
            case 'y':
              if (!(ok = digits(lo, hi, v))) return;
              // Two-digit years below 30 belong to this century: 29 is 2029 and 30 is 1930.
              year = n <= 2 ? (v < 30 ? 2000 + v : 1900 + v) : v;
              return;
            case 'f':
              if (!(ok = digits(n, n, v))) return;
              fraction = v;
              // Scales the digits to ticks: "25" under "ff" becomes 2500000, a quarter of a
              // second.
              for (int k = n; k < 7; ++k) fraction *= 10;
              return;
            default:
              if (!(ok = digits(lo, hi, v))) return;
              if (letter == 'M') month = v;
              else if (letter == 'd') day = v;
              else if (letter == 'H') hour = v;
              else if (letter == 'h') hour12 = v;
              else if (letter == 'm') minute = v;
              else if (letter == 's') second = v;
          }
        },
        [&](std::string_view lit) {
          if (!ok) return;
          if (lit == " ") {
            // One blank in the pattern takes any run of white space.
            if (rest.empty() || !std::isspace(static_cast<unsigned char>(rest.front()))) ok = false;
            while (!rest.empty() && std::isspace(static_cast<unsigned char>(rest.front()))) rest.remove_prefix(1);
          } else if (rest.substr(0, lit.size()) == lit) {
            rest.remove_prefix(lit.size());
          } else {
            ok = false;
          }
        });
  } catch (const FormatError&) {
    // Here a faulty pattern counts as text that does not fit.
    return std::nullopt;
  }
  // Text left over after the pattern ends is a mismatch too.
  if (!ok || !rest.empty()) return std::nullopt;
  if (hour12 >= 0) {
    if (hour12 < 1 || hour12 > 12) return std::nullopt;
    // 12 AM becomes 0, 12 PM stays 12 and 3 PM becomes 15. Without a designator the hour counts as
    // morning.
    hour = hour12 % 12 + (pm == 1 ? 12 : 0);
  } else if (pm == 1 && hour < 12) {
    // A PM mark beside a 24-hour field moves only hours below 12, so 15 stays 15.
    hour += 12;
  }
  // Every range is checked before the DateTime is built, so a 31 April or a second of 60 ends
  // here.
  if (!DateTime::IsValidDate(year, month, day) || hour > 23 || minute > 59 || second > 59) return std::nullopt;
  return DateTime(year, month, day, hour, minute, second, 0, kind).AddTicks(fraction);
}

std::string GeneralDate(DateTime value, const Culture& culture) { return Date(value, culture.generalPattern, culture); }

std::optional<DateTime> ParseGeneralDate(std::string_view text, DateTimeKind kind, const Culture& culture) {
  // The culture's own pattern is tried first, which settles the order of day and month:
  // "03/04/2024" is 4 March for en-US and 3 April for ar-SA.
  if (auto d = ParseDate(text, culture.generalPattern, kind, culture)) return d;
  const std::string& g = culture.generalPattern;
  // The date part alone, up to the first blank, gives midnight.
  if (auto d = ParseDate(text, g.substr(0, g.find(' ')), kind, culture)) return d;
  static const char* const fixed[] = {"yyyy/M/d H:mm:ss", "yyyy-M-d H:mm:ss", "yyyy-MM-ddTHH:mm:ss"};
  for (const char* p : fixed)
    if (auto d = ParseDate(text, p, kind, culture)) return d;
  // ISO 8601 with a fraction and/or a zone letter.
  std::string_view t = text;
  DateTimeKind k = kind;
  if (!t.empty() && (t.back() == 'Z' || t.back() == 'z')) {
    t.remove_suffix(1);
    // A zone letter overrides the kind the caller asked for; the clock reading itself is not
    // shifted.
    k = DateTimeKind::Utc;
  }
  if (auto dot = t.rfind('.'); dot != std::string_view::npos && t.size() - dot - 1 >= 1 && t.size() - dot - 1 <= 7) {
    // One 'f' per digit found: "12:00:00.25" is read with "ff". More than seven digits would be
    // finer than a tick.
    std::string p = "yyyy-MM-ddTHH:mm:ss." + std::string(t.size() - dot - 1, 'f');
    if (auto d = ParseDate(t, p, k, culture)) return d;
  } else if (k != kind) {
    if (auto d = ParseDate(t, "yyyy-MM-ddTHH:mm:ss", k, culture)) return d;
  }
  return std::nullopt;
}

// ---- spans ------------------------------------------------------------------------------------

std::string Span(TimeSpan value, std::string_view p) {
  // Only the magnitude is formatted, so a custom pattern shows no sign; the overload without a
  // pattern writes the minus itself.
  uint64_t ticks = value.Ticks() < 0 ? uint64_t(0) - uint64_t(value.Ticks()) : uint64_t(value.Ticks());
  uint64_t days = ticks / uint64_t(TimeSpan::TicksPerDay);
  // Whole days are taken out of the hours, so 25 hours under "hh" prints "01" unless the pattern
  // also has a 'd'.
  uint64_t hours = ticks / uint64_t(TimeSpan::TicksPerHour) % 24;
  uint64_t minutes = ticks / uint64_t(TimeSpan::TicksPerMinute) % 60;
  uint64_t seconds = ticks / uint64_t(TimeSpan::TicksPerSecond) % 60;
  uint64_t fraction = ticks % uint64_t(TimeSpan::TicksPerSecond);
  std::string out;
  for (size_t i = 0; i < p.size();) {
    char ch = p[i];
    int n = RunLength(p, i);
    switch (ch) {
      case 'd':
        if (n > 8) Fail("too many d in span format");
        out += Pad(days, n);
        i += size_t(n);
        break;
      case 'h': case 'm': case 's':
        if (n > 2) Fail(std::string("too many ") + ch + " in span format");
        out += Pad(ch == 'h' ? hours : ch == 'm' ? minutes : seconds, n);
        i += size_t(n);
        break;
      case 'f': {
        if (n > 7) Fail("too many f in span format");
        uint64_t f = fraction;
        for (int k = 7; k > n; --k) f /= 10;
        out += Pad(f, n);
        i += size_t(n);
        break;
      }
      case '\'': case '"': {
        size_t end = p.find(ch, i + 1);
        if (end == std::string_view::npos) Fail("unclosed quote in span format");
        out += p.substr(i + 1, end - i - 1);
        i = end + 1;
        break;
      }
      case '\\':
        if (i + 1 >= p.size()) Fail("span format ends in an escape");
        out += p[i + 1];
        i += 2;
        break;
      case '%':
        ++i;
        break;
      default:
        // Unlike in date patterns, separators must be quoted or escaped here, which is why the
        // default form writes its colons as "\:".
        Fail(std::string("character '") + ch + "' must be escaped in a span format");
    }
  }
  return out;
}

std::string Span(TimeSpan value) {
  std::string out = value.Ticks() < 0 ? "-" : "";
  uint64_t ticks = value.Ticks() < 0 ? uint64_t(0) - uint64_t(value.Ticks()) : uint64_t(value.Ticks());
  // Days appear only when there are some, and the fraction only when it is not zero: one day, two
  // hours and half a second give "1.02:00:00.5000000".
  if (uint64_t days = ticks / uint64_t(TimeSpan::TicksPerDay)) out += std::to_string(days) + ".";
  out += Span(value, "hh\\:mm\\:ss");
  if (uint64_t f = ticks % uint64_t(TimeSpan::TicksPerSecond)) out += "." + Pad(f, 7);
  return out;
}

// ---- composite --------------------------------------------------------------------------------

std::string FormatArgs(std::string_view pattern, std::initializer_list<Arg> args, const Culture& culture) {
  // Pointers are enough, because the list's elements outlive this call, and they allow access by
  // index.
  std::vector<const Arg*> list;
  for (const Arg& a : args) list.push_back(&a);
  std::string out;
  for (size_t i = 0; i < pattern.size(); ++i) {
    char ch = pattern[i];
    if (ch == '}') {
      if (i + 1 < pattern.size() && pattern[i + 1] == '}') {
        out += '}';
        ++i;
        continue;
      }
      Fail("unmatched '}' in \"" + std::string(pattern) + "\"");
    }
    if (ch != '{') {
      out += ch;
      continue;
    }
    if (i + 1 < pattern.size() && pattern[i + 1] == '{') {
      out += '{';
      ++i;
      continue;
    }
    // The first closing brace ends the placeholder, so a format cannot contain one.
    size_t close = pattern.find('}', i);
    if (close == std::string_view::npos) Fail("unclosed '{' in \"" + std::string(pattern) + "\"");
    std::string_view item = pattern.substr(i + 1, close - i - 1);
    std::string_view form;
    // Only the first colon splits: "{0:HH:mm}" has index 0 and format "HH:mm".
    if (auto colon = item.find(':'); colon != std::string_view::npos) {
      form = item.substr(colon + 1);
      item = item.substr(0, colon);
    }
    size_t index = 0;
    auto r = std::from_chars(item.data(), item.data() + item.size(), index);
    // The whole item must be a plain number, so "{}", "{ 0}" and "{0,5}" are all refused.
    if (item.empty() || r.ec != std::errc() || r.ptr != item.data() + item.size())
      Fail("bad placeholder {" + std::string(item) + "}");
    if (index >= list.size()) Fail("placeholder {" + std::to_string(index) + "} has no argument");
    const Arg::Value& v = list[index]->value();
    // Numbers get the format even when it is empty and then use their plain text; flags and
    // strings ignore it.
    if (auto* n = std::get_if<int64_t>(&v)) out += Number(*n, form, culture);
    else if (auto* d = std::get_if<double>(&v)) out += Number(*d, form, culture);
    else if (auto* f = std::get_if<float>(&v)) out += Number(*f, form, culture);
    else if (auto* b = std::get_if<bool>(&v)) out += *b ? "True" : "False";
    else if (auto* s = std::get_if<std::string>(&v)) out += *s;
    else if (auto* dt = std::get_if<DateTime>(&v)) out += form.empty() ? GeneralDate(*dt, culture) : Date(*dt, form, culture);
    else if (auto* ts = std::get_if<TimeSpan>(&v)) out += form.empty() ? Span(*ts) : Span(*ts, form);
    // Lands on the closing brace, and the loop's own increment steps past it.
    i = close;
  }
  return out;
}

std::string FormatArgs(std::string_view pattern, std::initializer_list<Arg> args) {
  return FormatArgs(pattern, args, Culture::Current());
}

namespace {
constexpr std::string_view kInvariantDate = "yyyy-MM-dd'T'HH:mm:ss";
}  // namespace

// The culture is fixed so that the text stays the same whatever the current one is.
std::string InvariantDate(DateTime value) { return Date(value, kInvariantDate, Culture::Get("en-US")); }

std::optional<DateTime> ParseInvariantDate(std::string_view text, DateTimeKind kind) {
  // Each field has a fixed width, so a fitting text has exactly 19 characters; the check also
  // refuses outer blanks, which ParseDate would trim away.
  if (text.size() != 19) return std::nullopt;
  return ParseDate(text, kInvariantDate, kind, Culture::Get("en-US"));
}

}  // namespace engine::format
