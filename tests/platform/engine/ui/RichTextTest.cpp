/*
 * Checks how RichText::Parse turns tagged UTF-8 into code points, a style for each character and a
 * list of links. The tests parse a string, then look up styles and link ranges by index into the
 * resulting text, where recognised tags no longer take up positions. Parse's second argument
 * switches markup on; with false, tags and entities stay in the text. The inputs range from proper
 * nesting to escaped names, malformed tags, bad bytes and truncated markup.
 */
#include "platform/engine/ui/RichText.h"

#include <gtest/gtest.h>

namespace engine::ui {
namespace {

// Widens ASCII text.
std::u32string Wide(std::string_view s) { return std::u32string(s.begin(), s.end()); }

TEST(RichText, SizeTagsNestAndRestore) {
  RichText r = RichText::Parse("<size=10>a<size=25>b</size>c</size>d", true);
  ASSERT_EQ(r.text(), U"abcd");
  EXPECT_EQ(r.StyleAt(0).size, 10);
  EXPECT_EQ(r.StyleAt(1).size, 25);
  // Closing 25 uncovers the enclosing 10 instead of clearing the size, so the four characters get
  // 10, 25, 10 and 0.
  EXPECT_EQ(r.StyleAt(2).size, 10);
  EXPECT_EQ(r.StyleAt(3).size, 0);  // the text's own size
}

TEST(RichText, ColourTagsLongAndShortFormWithAlpha) {
  RichText r = RichText::Parse("<color=#ff0000>R</color><#00ff0080>G</color>W", true);
  ASSERT_EQ(r.text(), U"RGW");
  EXPECT_TRUE(r.StyleAt(0).hasColor);
  EXPECT_EQ(r.StyleAt(0).color, Color(1, 0, 0, 1));
  EXPECT_TRUE(r.StyleAt(1).hasColor);
  EXPECT_FLOAT_EQ(r.StyleAt(1).color.g, 1.f);
  // The fourth hex pair is alpha: 0x80 is 128 of 255. With only three pairs, as for R, alpha is 1.
  EXPECT_FLOAT_EQ(r.StyleAt(1).color.a, 128.f / 255.f);
  EXPECT_FALSE(r.StyleAt(2).hasColor);
}

TEST(RichText, BoldItalicUnderlineAreCounted) {
  RichText r = RichText::Parse("<b>x<b>y</b>z</b><I>i</I><u>u</u>", true);
  ASSERT_EQ(r.text(), U"xyziu");
  // The inner closing tag leaves the outer one open, so z at index 2 stays bold; a simple on/off
  // flag would fail there.
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(r.StyleAt(i).bold) << i;
  EXPECT_FALSE(r.StyleAt(3).bold);
  EXPECT_TRUE(r.StyleAt(3).italic);  // tag names ignore case
  EXPECT_TRUE(r.StyleAt(4).underline);
  EXPECT_FALSE(r.StyleAt(4).italic);
}

// The markup the chat puts around every link it finds.
TEST(RichText, ChatLinkMarkup) {
  RichText r = RichText::Parse(
      "go <#7f7fe5><u><link=\"https://example.com/a\">example.com/a</link></u></color> now", true);
  ASSERT_EQ(r.text(), U"go example.com/a now");
  ASSERT_EQ(r.links().size(), 1u);
  EXPECT_EQ(r.links()[0].id, "https://example.com/a");
  EXPECT_EQ(r.links()[0].first, 3);
  // The end is exclusive: 13 visible characters starting at 3 give 16, the index of the space
  // after the link.
  EXPECT_EQ(r.links()[0].last, 16);
  const TextStyle& s = r.StyleAt(3);
  EXPECT_EQ(s.link, 0);
  EXPECT_TRUE(s.underline);
  EXPECT_FLOAT_EQ(s.color.r, 0x7f / 255.f);
  EXPECT_FLOAT_EQ(s.color.b, 0xe5 / 255.f);
  EXPECT_EQ(r.StyleAt(2).link, -1);
  EXPECT_EQ(r.StyleAt(16).link, -1);
  EXPECT_FALSE(r.StyleAt(16).underline);
}

TEST(RichText, EscapedOutsideTextShowsAsWrittenAndAppliesNoTag) {
  // A name from another player, inside the game's own markup.
  for (const char* name : {"<b>Boss</b>", "<color=#ff0000>red", "</color></u>x", "<link=\"http://evil\">a</link>",
                           "a &lt; b & c", "&amp;lt;"}) {
    SCOPED_TRACE(name);
    // Escaping has to cover ampersands too, or a name that already contains an entity would come
    // out decoded.
    RichText r = RichText::Parse("<u>" + RichText::Escape(name) + "</u> joined", true);
    std::string shown;
    for (char32_t c : r.text()) shown += char(c);
    EXPECT_EQ(shown, std::string(name) + " joined");
    EXPECT_TRUE(r.links().empty());
    // The names are ASCII, so a byte index into the name is also a character index into the parsed
    // text.
    for (std::size_t i = 0; i < std::string_view(name).size(); ++i) {
      EXPECT_TRUE(r.StyleAt(i).underline);
      EXPECT_FALSE(r.StyleAt(i).bold || r.StyleAt(i).hasColor);
    }
    EXPECT_FALSE(r.StyleAt(shown.size() - 1).underline) << "the game's own closing tag still closes";
  }
  EXPECT_EQ(RichText::Parse("&lt;b&gt;", false).text(), U"&lt;b&gt;") << "plain text is verbatim";
}

TEST(RichText, LinksAreNumberedInOrderAndTakeUnquotedIds) {
  RichText r = RichText::Parse("<link=a>1</link> <link='b c'>2</link> <link=\"\"></link>", true);
  ASSERT_EQ(r.links().size(), 3u);
  EXPECT_EQ(r.links()[0].id, "a");
  EXPECT_EQ(r.links()[1].id, "b c");
  EXPECT_EQ(r.links()[1].first, 2);
  EXPECT_EQ(r.links()[2].first, -1);  // covers nothing
  EXPECT_EQ(r.text(), U"1 2 ");
}

// What is not a tag we know is drawn as written, as the usual engines do.
TEST(RichText, UnknownOrBrokenTagsStayText) {
  const char* cases[] = {
      "<foo>x</foo>", "a < b > c", "<size=big>x", "<size=>x", "</b>x", "<color=red>x", "<color=#12345>x",
      "<#zzzzzz>x",   "<b",        "<link=\"open",  "</color>", "<b=1>x", "< b>x",
  };
  for (const char* text : cases) {
    RichText r = RichText::Parse(text, true);
    // The whole input must survive, including the x after a bad tag and closing tags that have
    // nothing to close.
    EXPECT_EQ(r.text(), Wide(text)) << text;
  }
}

TEST(RichText, PlainTextKeepsMarkupAndLineBreaks) {
  RichText r = RichText::Parse("<b>x</b>\r\ny", false);
  EXPECT_EQ(r.text(), U"<b>x</b>\ny");
  EXPECT_FALSE(r.StyleAt(0).bold);
}

TEST(RichText, DecodesUtf8AndReplacesBadBytes) {
  RichText r = RichText::Parse("\xE4\xBD\xA0\xD9\x85\xFF\xC3(\xF0\x9F\x98\x80", true);
  // FF cannot start a sequence and C3 lacks its continuation byte, so each becomes one U+FFFD, and
  // the bracket after C3 is kept.
  EXPECT_EQ(r.text(), std::u32string({0x4F60, 0x0645, 0xFFFD, 0xFFFD, U'(', 0x1F600}));
}

// Cut anywhere, markup still parses: unclosed tags run to the end, half tags are text.
TEST(RichText, EveryPrefixOfMarkupParses) {
  std::string markup = "<#7f7fe5><u><link=\"http://a.b/<x>\">a<size=30>b</size></link></u></color>\xD9\x85";
  for (size_t n = 0; n <= markup.size(); ++n) {
    RichText r = RichText::Parse(markup.substr(0, n), true);
    // A byte yields at most one character, even when the cut splits the final two-byte letter, so
    // the text cannot be longer than n.
    EXPECT_LE(r.text().size(), n);
    for (const TextLink& link : r.links()) EXPECT_LE(link.last, static_cast<int>(r.text().size()));
  }
}

}  // namespace
}  // namespace engine::ui
