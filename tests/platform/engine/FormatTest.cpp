/*
 * Checks number, date and time span formatting through tables of value, pattern and expected text,
 * mostly against cultures passed in explicitly so that the machine's language does not matter.
 * Date text is usually parsed back as well, so the formatter and the parser are held to the same
 * rules. Malformed patterns must throw, while text that does not parse must give an empty result.
 * The last test works on process-wide state instead: it changes the environment and reloads the
 * locale for each language before it formats.
 */
#include "platform/engine/Format.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/engine/Application.h"

namespace f = engine::format;
using engine::DateTime;
using engine::DateTimeKind;
using engine::TimeSpan;

namespace {

// The date test compares the addresses of these cultures, so Get has to return the same object
// each time for one name.
const f::Culture& En() { return f::Culture::Get("en-US"); }
const f::Culture& Zh() { return f::Culture::Get("zh-CN"); }
const f::Culture& Ar() { return f::Culture::Get("ar-SA"); }

struct NumberCase {
  const char* pattern;
  f::Arg arg;
  const char* expected;
};

TEST(FormatTest, CompositeTable) {
  // D2 is a minimum width, so 123 stays whole, and the sign is not counted: -5 under D3 is "-005".
  // A # drops a digit that is not needed, which makes 0 empty under "###,###" but "0" under
  // "#,##0". A double holds 0.125 exactly, so "0.13" shows a half going away from zero, where
  // rounding to even would give 0.12. A value that rounds to zero loses its minus sign.
  const NumberCase cases[] = {
      {"{0}", 42, "42"},
      {"{0:D2}", 7, "07"},
      {"{0:D2}", 123, "123"},
      {"{0:D3}", 5, "005"},
      {"{0:D3}", -5, "-005"},
      {"{0:0.00}", 2.5, "2.50"},
      {"{0:0.00}", 2.675, "2.68"},  // 15 significant digits, then half away from zero
      {"{0:0.00}", 0.125, "0.13"},
      {"{0:0.00}", -0.001, "0.00"},
      {"{0:0.00}", 3, "3.00"},
      {"{0:0.00}", 1.999, "2.00"},
      {"{0:###,###}", 0, ""},
      {"{0:###,###}", 12345, "12,345"},
      {"{0:###,###}", 1234567, "1,234,567"},
      {"{0:###,###}", 999, "999"},
      {"{0:###,###}", -30000, "-30,000"},
      {"{0:###,###}", 2500.7, "2,501"},
      {"{0:#,##0}", 0, "0"},
      {"{0:0}", 9.5, "10"},
      {"{0}", 4.99f, "4.99"},
      {"{0}", 0.1, "0.1"},
      {"{0}", 1e20, "1E+20"},
      {"{0}", 0.00001, "1E-05"},
      {"{0}", 0.0001, "0.0001"},
      {"{0}", 100.0, "100"},
      {"{0}", true, "True"},
      {"{0}", false, "False"},
      {"{{{0}}}", 1, "{1}"},
      {"Wind:{0:0.00}", 0.5f, "Wind:0.50"},
      {"{0:0.00}", 2.675f, "2.68"},  // from the float's own 7 digits, not its double widening
      {"{0:0.00}", 0.125f, "0.13"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(f::FormatArgs(c.pattern, {c.arg}, En()), c.expected) << c.pattern;
  }
  EXPECT_EQ(f::Format("{0:D2}:{1:D2}:{2:D3}", 1, 15, 250), "01:15:250");
  // Arguments may be used out of order and more than once.
  EXPECT_EQ(f::Format("{1}-{0}-{1}", "a", "b"), "b-a-b");
}

TEST(FormatTest, GroupSeparatorComesFromTheCulture) {
  // A changed copy leaves the shared culture as it was. The comma in the pattern only asks for
  // grouping; the character printed is the culture's.
  f::Culture dots = En();
  dots.groupSeparator = ".";
  EXPECT_EQ(f::FormatArgs("{0:###,###}", {1234567}, dots), "1.234.567");
  EXPECT_EQ(f::Number(12345, "###,###", Zh()), "12,345");
  EXPECT_EQ(f::Number(int64_t(0), "###,###", Ar()), "");
}

TEST(FormatTest, BrokenPatternsThrowFormatError) {
  // With one argument, {1} is out of range. The others are an unclosed brace, a stray closing
  // brace, an index that is not a number and a specifier that is not supported.
  const char* bad[] = {"{1}", "{0", "}", "{x}", "{0:X4}"};
  for (const char* p : bad) EXPECT_THROW(f::Format(p, 1), f::FormatError) << p;
  // D takes whole numbers only.
  EXPECT_THROW(f::Format("{0:D2}", 1.5), f::FormatError);
  // In a span pattern a colon has to be escaped, as the span table further down does.
  EXPECT_THROW(f::Span(TimeSpan(1, 2, 3), "hh:mm"), f::FormatError);
}

struct DateCase {
  DateTime value;
  const char* pattern;
  const char* expected;
};

TEST(FormatTest, FixedDatePatternsKeepSlashesAndColons) {
  const DateCase cases[] = {
      {DateTime(2021, 3, 7, 18, 5, 9), "yyyy/MM/dd HH:mm:ss", "2021/03/07 18:05:09"},
      {DateTime(2021, 3, 7, 18, 5, 9), "yyyyMMddHHmmss", "20210307180509"},
      {DateTime(2021, 12, 31, 0, 0, 0), "yyyy/MM/dd HH:mm:ss", "2021/12/31 00:00:00"},
      {DateTime(2021, 3, 7, 18, 5, 9, 42), "HH:mm:ss.fff", "18:05:09.042"},
      {DateTime(2021, 3, 7, 0, 5, 9), "h:mm tt", "12:05 AM"},
  };
  for (const auto& c : cases) {
    for (const f::Culture* culture : {&En(), &Zh(), &Ar()}) {
      // The text for tt differs between cultures, and the expected "AM" is the English one.
      if (std::string(c.pattern).find('t') != std::string::npos && culture != &En()) continue;
      EXPECT_EQ(f::Date(c.value, c.pattern, *culture), c.expected) << c.pattern << " " << culture->name;
      auto back = f::ParseDate(c.expected, c.pattern, DateTimeKind::Utc, *culture);
      ASSERT_TRUE(back) << c.expected;
      // Formatting the parsed value again works for the time-only patterns too, whose text does
      // not carry the date.
      EXPECT_EQ(f::Date(*back, c.pattern, *culture), c.expected);
      // The patterns with a year hold everything down to the second, so here the whole value must
      // come back.
      if (std::string(c.pattern).find('y') != std::string::npos) {
        EXPECT_EQ(*back, c.value) << c.expected;
      }
      EXPECT_EQ(back->Kind(), DateTimeKind::Utc);
    }
  }
}

TEST(FormatTest, ParseRejectsTextThatDoesNotFit) {
  // In order: a one-digit month under MM, wrong separators, a day February does not have, hour 24,
  // a character left over, and two texts with no date at all.
  const char* bad[] = {"2021/3/07 18:05:09", "2021-03-07 18:05:09", "2021/02/30 10:00:00", "2021/03/07 24:00:00",
                       "2021/03/07 18:05:09x", "", "garbage"};
  for (const char* t : bad) EXPECT_FALSE(f::ParseDate(t, "yyyy/MM/dd HH:mm:ss")) << t;
}

TEST(FormatTest, GeneralDateTextPerCulture) {
  DateTime afternoon(2024, 2, 9, 15, 4, 5);
  DateTime morning(2024, 11, 23, 0, 30, 0);
  // The hours tell the two clocks apart: 15 becomes 3 PM and 0:30 becomes 12:30 AM on a 12-hour
  // clock. 9 February would still be a valid date with day and month swapped, so the comparison
  // after parsing catches a wrong order.
  struct Case {
    const f::Culture* culture;
    DateTime value;
    const char* expected;
  } cases[] = {
      {&En(), afternoon, "2/9/2024 3:04:05 PM"},
      {&En(), morning, "11/23/2024 12:30:00 AM"},
      {&Zh(), afternoon, "2024/2/9 15:04:05"},
      {&Zh(), morning, "2024/11/23 0:30:00"},
      {&Ar(), afternoon, "09/02/2024 03:04:05 م"},
      {&Ar(), morning, "23/11/2024 12:30:00 ص"},
      {&En(), DateTime::MinValue(), "1/1/0001 12:00:00 AM"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(f::GeneralDate(c.value, *c.culture), c.expected) << c.culture->name;
    auto back = f::ParseGeneralDate(c.expected, DateTimeKind::Local, *c.culture);
    ASSERT_TRUE(back) << c.expected;
    EXPECT_EQ(*back, c.value) << c.expected;
  }
}

TEST(FormatTest, GeneralDateRoundTripsEveryHourInEveryCulture) {
  for (const f::Culture* c : {&En(), &Zh(), &Ar()}) {
    // All 24 hours take in both odd spots of the 12-hour clock, where 0 is written as 12 AM and 12
    // as 12 PM.
    for (int h = 0; h < 24; ++h) {
      DateTime d(2025, 7, 4, h, 59, 1);
      auto back = f::ParseGeneralDate(f::GeneralDate(d, *c), DateTimeKind::Unspecified, *c);
      ASSERT_TRUE(back) << c->name << " " << h;
      EXPECT_EQ(*back, d) << c->name << " " << h;
    }
  }
}

TEST(FormatTest, GeneralParseAlsoTakesCultureFreeForms) {
  // A date alone means midnight, ".5" is a fraction of a second and so 500 milliseconds, and extra
  // spaces and a lower-case "pm" are accepted.
  struct Case {
    const char* text;
    DateTime value;
  } cases[] = {
      {"2/9/2024", DateTime(2024, 2, 9)},
      {"2021/03/07 18:05:09", DateTime(2021, 3, 7, 18, 5, 9)},
      {"2021-03-07T18:05:09", DateTime(2021, 3, 7, 18, 5, 9)},
      {"2021-03-07T18:05:09.5Z", DateTime(2021, 3, 7, 18, 5, 9, 500)},
      {"  2/9/2024   3:04:05 pm ", DateTime(2024, 2, 9, 15, 4, 5)},
  };
  for (const auto& c : cases) {
    auto d = f::ParseGeneralDate(c.text, DateTimeKind::Unspecified, En());
    ASSERT_TRUE(d) << c.text;
    EXPECT_EQ(*d, c.value) << c.text;
  }
  // A trailing Z wins over the kind the caller asked for.
  EXPECT_EQ(f::ParseGeneralDate("2021-03-07T18:05:09Z", DateTimeKind::Local, En())->Kind(), DateTimeKind::Utc);
  // 13/13 fits neither month first nor day first.
  EXPECT_FALSE(f::ParseGeneralDate("13/13/2024 1:00:00 PM", DateTimeKind::Local, En()));
  EXPECT_FALSE(f::ParseGeneralDate("not a date", DateTimeKind::Local, Zh()));
}

TEST(FormatTest, SpansDropDays) {
  // hh is the hour within the day: 26 hours are one day and 2 hours, so "02" is printed and the
  // day is lost unless the pattern has d. The sign of a negative span is dropped as well.
  struct Case {
    TimeSpan span;
    const char* pattern;
    const char* expected;
  } cases[] = {
      {TimeSpan(5, 4, 3), "hh\\:mm\\:ss", "05:04:03"},
      {TimeSpan(26, 0, 1), "hh\\:mm\\:ss", "02:00:01"},
      {TimeSpan(-1, -2, -3), "hh\\:mm\\:ss", "01:02:03"},
      {TimeSpan(26, 0, 1), "d\\.hh\\:mm", "1.02:00"},
      {TimeSpan::FromMilliseconds(1234), "ss\\.fff", "01.234"},
      {TimeSpan(0, 0, 0), "h' h 'm' min'", "0 h 0 min"},
  };
  for (const auto& c : cases) EXPECT_EQ(f::Span(c.span, c.pattern), c.expected) << c.pattern;
  EXPECT_EQ(f::Format("{0:hh\\:mm\\:ss}", TimeSpan(49, 30, 15)), "01:30:15");
  // Without a pattern the text keeps the days and the sign, and a fraction is written with seven
  // digits.
  EXPECT_EQ(f::Span(TimeSpan(26, 0, 1)), "1.02:00:01");
  EXPECT_EQ(f::Span(-TimeSpan::FromSeconds(1.5)), "-00:00:01.5000000");
}

TEST(FormatTest, CurrentCultureFollowsTheEnvironment) {
  const char* old = std::getenv("LANG");
  // Copied before the first setenv, which may invalidate the pointer getenv returned.
  std::string saved = old ? old : "";
  struct Case {
    const char* lang;
    const char* culture;
    const char* date;
  } cases[] = {
      {"zh_CN.UTF-8", "zh-CN", "2024/2/9 15:04:05"},
      {"ar_SA.UTF-8", "ar-SA", "09/02/2024 03:04:05 م"},
      {"en_US.UTF-8", "en-US", "2/9/2024 3:04:05 PM"},
  };
  // LC_ALL and LC_MESSAGES take precedence over LANG, so either one could hide the values set
  // below.
  unsetenv("LC_ALL");
  unsetenv("LC_MESSAGES");
  for (const auto& c : cases) {
    setenv("LANG", c.lang, 1);
    engine::Application::ReloadLocale();
    EXPECT_EQ(f::Culture::Current().name, c.culture);
    EXPECT_EQ(f::Format("{0}", DateTime(2024, 2, 9, 15, 4, 5)), c.date);
    // Text shared between devices is the same under every LANG, and reads back under every LANG.
    EXPECT_EQ(f::InvariantDate(DateTime(2024, 2, 9, 15, 4, 5)), "2024-02-09T15:04:05");
    EXPECT_EQ(f::ParseInvariantDate("2024-02-09T15:04:05"), DateTime(2024, 2, 9, 15, 4, 5));
    // The invariant form is strict: padded fields, a T, no Z and a real date. The current
    // culture's own text, last in the list, is refused too.
    for (const char* bad : {"2024/02/09 15:04:05", "2024-2-9T15:04:05", "2024-02-09T15:04:05Z", "2024-02-30T00:00:00", c.date})
      EXPECT_FALSE(f::ParseInvariantDate(bad)) << bad;
  }
  if (old) setenv("LANG", saved.c_str(), 1);
  else unsetenv("LANG");
  // Needed after LANG is put back, so that later tests in this process do not keep the last
  // culture of the table.
  engine::Application::ReloadLocale();
}

}  // namespace
