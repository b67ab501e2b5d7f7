/*
 * Pins down the MD5 text form and the JSON helpers, which keep keys in written order and answer
 * bad input with null or empty values.
 */
#include <gtest/gtest.h>

#include "platform/net/Json.h"
#include "platform/net/Md5.h"

namespace {

TEST(Md5Test, UpperCaseHexOfTheBytes) {
  struct Case {
    const char* text;
    const char* digest;
  } cases[] = {
      {"", "D41D8CD98F00B204E9800998ECF8427E"},
      {"The quick brown fox jumps over the lazy dog", "9E107D9D372BB6826BD81D3542A419D6"},
      {"测试", "DB06C78D1E24CF708A14CE81C9B617EC"},
  };
  // The Chinese case shows that the digest covers the UTF-8 bytes, six for its two characters.
  for (const auto& c : cases) EXPECT_EQ(net::Md5Hex(c.text), c.digest) << c.text;
}

// Sorting the keys would put AvatarUrl first and "a" before "z", so both checks fail if the order
// written is lost.
TEST(JsonTest, ObjectsKeepTheOrderWritten) {
  net::Json record;
  record["UserID"] = "u";
  record["DisplayName"] = "d";
  record["AvatarUrl"] = "a";
  record["CountryCode"] = "c";
  EXPECT_EQ(record.dump(), R"({"UserID":"u","DisplayName":"d","AvatarUrl":"a","CountryCode":"c"})");
  EXPECT_EQ(net::ParseJson(R"({"z":1,"a":2})").dump(), R"({"z":1,"a":2})");
}

TEST(JsonTest, InvalidTextGivesNullAndMissingKeysGiveEmptyText) {
  EXPECT_TRUE(net::ParseJson("{not json").is_null());
  auto graph = net::ParseJson(R"({"first_name":"Ann","picture":{"data":{"url":"http://p"}},"n":5,"b":true})");
  EXPECT_EQ(net::TextAt(graph, {"picture", "data", "url"}), "http://p");
  EXPECT_EQ(net::TextAt(graph, {"picture", "nope", "url"}), "");
  // The path goes on below a string value, which has to count as missing just like an unknown key.
  // Numbers and booleans, in contrast, come back as their JSON text.
  EXPECT_EQ(net::TextAt(graph, {"first_name", "x"}), "");
  EXPECT_EQ(net::TextAt(graph, {"n"}), "5");
  EXPECT_EQ(net::TextAt(graph, {"b"}), "true");
}

TEST(JsonTest, StringObjectsRejectAnythingElse) {
  EXPECT_EQ(net::ParseStringObject(R"({"b":"1","a":"2"})").dump(), R"({"b":"1","a":"2"})");
  // The first case is a valid object but holds a number, and a single value that is no string
  // rejects the whole object.
  for (const char* bad : {R"({"a":1})", "[]", "\"x\"", "broken"})
    EXPECT_TRUE(net::ParseStringObject(bad).empty()) << bad;
}

}  // namespace
