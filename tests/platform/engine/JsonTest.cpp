// ParseJson reads most documents itself and hands the rest to the library's reader: either way the
// tree, the order of keys and every error message must be the library's own.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine/Files.h"
#include "platform/engine/Json.h"

namespace {
using nlohmann::json;
using nlohmann::ordered_json;

// What the library's reader makes of `text`, or the message it fails with.
template <class Json>
std::string Library(const std::string& text, bool comments) {
  try {
    // The third argument makes a failed parse throw, and the caught message becomes the result.
    // dump() turns the tree into text that can be compared in one step.
    return Json::parse(text, nullptr, true, comments).dump();
  } catch (const nlohmann::json::exception& e) {
    return std::string("error: ") + e.what();
  }
}

// ParseJson reports failure by a discarded value and a message. Giving both the same "error: "
// form as Library lets a single comparison cover documents that parse and documents that do not.
template <class Json>
std::string Ours(const std::string& text, bool comments) {
  std::string error;
  Json j = engine::ParseJson<Json>(text, engine::kMaxJsonDepth, comments, &error);
  return j.is_discarded() ? "error: " + error : j.dump();
}

struct Case {
  const char* name;
  // A std::string can hold a zero byte. The case with a NUL passes its length, 2 for the braces, 1
  // for the NUL and 8 for "trailing", because a plain literal would be cut after the braces.
  std::string text;
  bool comments = false;
};

TEST(ParseJson, ReadsEveryDocumentAsTheLibraryDoes) {
  // No expected results are listed, since the library supplies them. The number rows sit on the
  // edges of the 64-bit types: 18446744073709551615 is the largest unsigned value, and one more no
  // longer fits an integer.
  const std::vector<Case> cases = {
      {"nested", R"({"b":[1,{"c":null,"a":[true,false]}],"a":{}, "e":[]})"},
      {"a key given twice keeps its first place, last value", R"({"z":1,"a":2,"z":3})"},
      {"escapes", R"(["\"\\\/\b\f\n\r\t", "\u00e9\u20ac", "\ud83d\ude00", "a\u0000b"])"},
      {"text in UTF-8", "[\"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80\"]"},
      {"whole numbers", "[0, -0, 7, -12, 9223372036854775807, -922337203685477580, 18446744073709551615]"},
      {"numbers past the fast path", "[-9223372036854775808, 18446744073709551616, 123456789012345678901234]"},
      {"fractions", "[1.5, -0.0, 1e3, 2E-3, 6.02e+23, 0.1, 1e-400, 123.456e-7]"},
      {"whitespace around everything", " \t\r\n{ \"a\" : [ 1 , 2 ] } \n"},
      {"a bare value", "\"just text\""},
      {"comments", "// head\n{\"a\": /* inline */ 1, // tail\n \"b\": 2}\r// end", true},
      {"a NUL after the document ends it", std::string("{}\0trailing", 11)},
      // Documents the library refuses, with its own message.
      {"unclosed object", R"({"a":1)"},
      {"trailing comma", "[1,]"},
      {"leading zero", "01"},
      {"control character in a string", "[\"a\x01\"]"},
      {"lone low surrogate", R"(["\udc00"])"},
      {"high surrogate alone", R"(["\ud800x"])"},
      {"overlong UTF-8", "[\"\xC0\xAF\"]"},
      {"number too large", "1e400"},
      {"comment when none are allowed", "// no\n1"},
      {"not a comment", "/x 1", true},
      {"unclosed comment", "1 /* open", true},
      {"text after the document", "{} x"},
      {"cut literal", "tru"},
      {"cut byte order mark", "\xEF\xBB"},
      {"byte order mark", "\xEF\xBB\xBF[1]"},
      {"empty", ""},
      {"a plus sign", "+1"},
      {"a bare point", "[.5]"},
      {"an exponent without digits", "[1e]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // json sorts its keys, so the order in the text shows only in ordered_json:
    // {"z":1,"a":2,"z":3} dumps as {"a":2,"z":3} here and as {"z":3,"a":2} below.
    EXPECT_EQ(Ours<json>(c.text, c.comments), Library<json>(c.text, c.comments));
    EXPECT_EQ(Ours<ordered_json>(c.text, c.comments), Library<ordered_json>(c.text, c.comments));
  }
  // Kinds of number, which dump() does not show.
  json numbers = engine::ParseJson(std::string("[7, -7, 7.0]"));
  EXPECT_TRUE(numbers[0].is_number_unsigned());
  // is_number_integer() is true for unsigned values as well, hence the second half of the check.
  EXPECT_TRUE(numbers[1].is_number_integer() && !numbers[1].is_number_unsigned());
  EXPECT_TRUE(numbers[2].is_number_float());
}

TEST(ParseJson, RefusesNestingDeeperThanAsked) {
  std::string error;
  // Each array or object counts as one level and the number inside does not, so "[[1]]" is exactly
  // at the limit of 2.
  EXPECT_FALSE(engine::ParseJson(std::string("[[1]]"), 2, false, &error).is_discarded());
  EXPECT_TRUE(engine::ParseJson(std::string("[[[1]]]"), 2, false, &error).is_discarded());
  // This message is ParseJson's own, so there is no library text to compare it with.
  EXPECT_EQ(error, "nested deeper than 2 levels");
  EXPECT_TRUE(engine::ParseJson(std::string(R"({"a":{"b":{}}})"), 2, false, &error).is_discarded());
}

// Every scene, template and table the game ships reads into the same tree as with the library.
TEST(ParseJson, ReadsTheGamesContentAsTheLibraryDoes) {
  int files = 0;
  for (auto& entry : std::filesystem::recursive_directory_iterator(LONGSHOT_SOURCE_DIR "/assets")) {
    if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
    auto text = engine::files::ReadFile(entry.path().string());
    ASSERT_TRUE(text) << entry.path();
    // Comments are allowed in content files, and ordered_json makes a change in key order fail
    // too.
    EXPECT_EQ(Ours<ordered_json>(*text, true), Library<ordered_json>(*text, true)) << entry.path();
    ++files;
  }
  // Without a lower bound, a folder with few or no JSON files would let the test pass having
  // compared next to nothing.
  EXPECT_GT(files, 100);
}
}  // namespace
