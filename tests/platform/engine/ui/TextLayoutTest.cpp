#include "platform/engine/ui/TextLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "platform/engine/ui/Font.h"
#include "platform/engine/ui/FontFace.h"
#include "platform/engine/ui/FontLibrary.h"
#include "platform/engine/ui/TextLayoutCache.h"
#include "platform/engine/ui/TextShaper.h"

namespace engine::ui {
namespace {

// DejaVu Sans: 2048 units per em, ascender 1901, descender -483, line height 2384.
// Advances: H 1540, e 1260, l 569, o 1253, space 651, W 2025, r 842, d 1300.
constexpr float kEm = 2048.f;
constexpr float kLine20 = 2384.f * 20 / kEm;    // 23.28125
constexpr float kAscent20 = 1901.f * 20 / kEm;  // 18.564453125

TextSettings Settings(std::string text, float width = 1000, float height = 1000) {
  TextSettings s;
  s.text = std::move(text);
  s.fontSize = 20;
  s.size = {width, height};
  return s;
}

std::shared_ptr<const TextLayout> Lay(const TextSettings& s) { return TextLayout::Build(s, TextShaper::Default()); }

float Width(const std::string& text) { return Lay(Settings(text))->preferredWidth(); }

// The characters of the drawn glyphs, left to right.
std::vector<int> VisualCharacters(const TextLayout& layout) {
  std::vector<const GlyphQuad*> quads;
  for (const auto& q : layout.glyphs()) quads.push_back(&q);
  std::stable_sort(quads.begin(), quads.end(), [](auto* a, auto* b) { return a->origin.x < b->origin.x; });
  std::vector<int> out;
  for (auto* q : quads) out.push_back(q->character);
  return out;
}

TEST(TextLayout, LatinWordIsTheSumOfItsAdvances) {
  auto layout = Lay(Settings("Hello"));
  const float units = 1540 + 1260 + 569 + 569 + 1253;  // 5191
  EXPECT_FLOAT_EQ(layout->preferredWidth(), units * 20 / kEm);  // 50.693359375
  EXPECT_FLOAT_EQ(layout->preferredHeight(), kLine20);
  ASSERT_EQ(layout->glyphs().size(), 5u);
  // Pens advance glyph by glyph from the left edge, on the first baseline under the top.
  EXPECT_FLOAT_EQ(layout->glyphs()[0].origin.x, 0);
  EXPECT_FLOAT_EQ(layout->glyphs()[1].origin.x, 1540.f * 20 / kEm);
  EXPECT_FLOAT_EQ(layout->glyphs()[0].origin.y, 1000 - kAscent20);
  for (const auto& q : layout->glyphs()) EXPECT_EQ(q.face->familyName(), "DejaVu Sans");
}

TEST(TextLayout, WidthScalesLinearlyWithSize) {
  TextSettings s = Settings("Hello World");
  float at20 = Lay(s)->preferredWidth();
  s.fontSize = 50;
  EXPECT_FLOAT_EQ(Lay(s)->preferredWidth(), at20 * 2.5f);
}

TEST(TextLayout, ChineseComesFromTheCjkFace) {
  auto layout = Lay(Settings("Hi你好"));
  ASSERT_EQ(layout->glyphs().size(), 4u);
  EXPECT_EQ(layout->glyphs()[0].face->familyName(), "DejaVu Sans");
  EXPECT_EQ(layout->glyphs()[2].face->familyName(), "WenQuanYi Zen Hei");
  EXPECT_EQ(layout->glyphs()[3].face->familyName(), "WenQuanYi Zen Hei");
  // Zen Hei ideographs are one em wide (1024 of 1024 units): 20 each at size 20.
  EXPECT_FLOAT_EQ(layout->preferredWidth(), Width("Hi") + 40);
  // Line metrics stay the primary face's, so mixed lines keep one height.
  EXPECT_FLOAT_EQ(layout->preferredHeight(), kLine20);
}

TEST(TextLayout, ArabicIsJoinedAndRunsRightToLeft) {
  auto layout = Lay(Settings("مرحبا"));
  ASSERT_EQ(layout->glyphs().size(), 5u);
  const FontFace* face = layout->glyphs()[0].face;
  EXPECT_EQ(face->familyName(), "DejaVu Sans");
  // Every letter here joins a neighbour, so none is drawn with its isolated (nominal) glyph.
  for (const auto& q : layout->glyphs()) {
    EXPECT_NE(q.glyph, face->GlyphIndex(layout->text()[q.character])) << "character " << q.character;
  }
  // The first letter is the rightmost.
  EXPECT_EQ(VisualCharacters(*layout), (std::vector<int>{4, 3, 2, 1, 0}));
  // Joined forms are narrower than the isolated ones: 1268 + 989 + 1322 + 1928 + 569 units.
  EXPECT_LT(layout->preferredWidth(), 6076.f * 20 / kEm);
  EXPECT_GT(layout->preferredWidth(), 0);
}

TEST(TextLayout, MixedDirectionsAreOrderedByParagraph) {
  // Left-to-right paragraph: the Arabic word reads backwards in the middle.
  auto ltr = Lay(Settings("abc مرحبا def"));
  EXPECT_EQ(VisualCharacters(*ltr), (std::vector<int>{0, 1, 2, 8, 7, 6, 5, 4, 10, 11, 12}));
  // Right-to-left paragraph (its first strong letter is Arabic): the Latin word stays in order,
  // to the left of the Arabic one.
  auto rtl = Lay(Settings("مرحبا abc"));
  EXPECT_EQ(VisualCharacters(*rtl), (std::vector<int>{6, 7, 8, 4, 3, 2, 1, 0}));
}

TEST(TextLayout, SizeTagsGrowTheLine) {
  auto layout = Lay(Settings("<size=40>A</size>a"));
  ASSERT_EQ(layout->glyphs().size(), 2u);
  EXPECT_EQ(layout->glyphs()[0].size, 40);
  EXPECT_EQ(layout->glyphs()[1].size, 20);
  EXPECT_FLOAT_EQ(layout->preferredHeight(), 2384.f * 40 / kEm);
  EXPECT_FLOAT_EQ(layout->lines()[0].baseline, 1000 - 1901.f * 40 / kEm);
}

TEST(TextLayout, LineSpacingAndBreaks) {
  struct Case {
    const char* text;
    float spacing;
    int lines;
    float height;
  } cases[] = {
      {"a", 1, 1, kLine20},
      {"a\nb", 1, 2, 2 * kLine20},
      {"a\nb\nc", 1.5f, 3, kLine20 * (1 + 2 * 1.5f)},
      {"a\r\n\nb", 1, 3, 3 * kLine20},
      {"a\n", 1, 2, 2 * kLine20},  // a final break opens an empty line
      {"", 1, 0, 0},
  };
  for (const auto& c : cases) {
    TextSettings s = Settings(c.text);
    s.lineSpacing = c.spacing;
    auto layout = Lay(s);
    EXPECT_EQ(layout->lineCount(), c.lines) << c.text;
    EXPECT_FLOAT_EQ(layout->preferredHeight(), c.height) << c.text;
  }
}

TEST(TextLayout, StylesReachTheGlyphs) {
  auto layout = Lay(Settings("<#ff0000>r</color><b>b</b><i>i</i>n"));
  ASSERT_EQ(layout->glyphs().size(), 4u);
  const auto& g = layout->glyphs();
  EXPECT_EQ(g[0].color, Color(1, 0, 0, 1));
  EXPECT_EQ(g[3].color, Color::white());
  EXPECT_TRUE(g[1].flags & kGlyphBold);
  EXPECT_FALSE(g[1].flags & kGlyphFakeBold);  // DejaVu has a real bold face
  EXPECT_NE(g[1].face->path().find("Bold"), std::string::npos);
  EXPECT_TRUE(g[2].flags & kGlyphItalic);
  EXPECT_EQ(g[3].flags, 0);
  // Bold is wider: DejaVu Sans Bold's b advances 1466 units against 1300.
  EXPECT_GT(Width("<b>b</b>"), Width("b"));
}

TEST(TextLayout, BoldChineseIsFaked) {
  TextSettings s = Settings("你");
  s.fontStyle = FontStyle::Bold;
  auto layout = Lay(s);
  ASSERT_EQ(layout->glyphs().size(), 1u);
  EXPECT_EQ(layout->glyphs()[0].face->familyName(), "WenQuanYi Zen Hei");
  EXPECT_TRUE(layout->glyphs()[0].flags & kGlyphFakeBold);
}

TEST(TextLayout, TagColourKeepsTheTextsAlpha) {
  TextSettings s = Settings("<#00ff00>g</color>");
  s.color = Color(1, 1, 1, 0.5f);
  auto layout = Lay(s);
  EXPECT_EQ(layout->glyphs()[0].color, Color(0, 1, 0, 0.5f));
}

TEST(TextLayout, UnderlineSpansTheUnderlinedCharacters) {
  auto layout = Lay(Settings("<u>He</u>llo"));
  ASSERT_EQ(layout->underlines().size(), 1u);
  const TextBox& box = layout->underlines()[0].box;
  EXPECT_FLOAT_EQ(box.xMin, 0);
  EXPECT_FLOAT_EQ(box.xMax, (1540.f + 1260.f) * 20 / kEm);
  // DejaVu's underline: centre 85 units below the baseline, 90 units thick.
  const float baseline = layout->lines()[0].baseline;
  EXPECT_NEAR((box.yMin + box.yMax) / 2, baseline - 85.f * 20 / kEm, 1e-4);
  EXPECT_NEAR(box.height(), 90.f * 20 / kEm, 1e-4);
}

TEST(TextLayout, LinkHitTest) {
  auto layout = Lay(Settings("see <link=\"L1\">here</link> and <link=\"L2\">there</link>"));
  ASSERT_EQ(layout->links().size(), 2u);
  const float y = layout->lines()[0].baseline + 5;
  const float linkStart = Width("see ");
  const float linkEnd = Width("see here");
  const float secondStart = Width("see here and ");
  EXPECT_EQ(layout->LinkAt({linkStart + 1, y}), 0);
  EXPECT_EQ(layout->LinkAt({linkEnd - 1, y}), 0);
  EXPECT_EQ(layout->LinkAt({linkStart - 1, y}), -1);
  EXPECT_EQ(layout->LinkAt({linkEnd + 1, y}), -1);
  EXPECT_EQ(layout->LinkAt({secondStart + 1, y}), 1);
  EXPECT_EQ(layout->LinkAt({linkStart + 1, y - 100}), -1);  // below the line
  EXPECT_EQ(layout->links()[1].id, "L2");
}

TEST(TextLayout, LinkBrokenOverLinesIsHitOnEach) {
  // Wrap between "one" and "two": both halves of the link answer with its index.
  TextSettings s = Settings("<link=\"x\">one two</link>", Width("one two") - 1);
  auto layout = Lay(s);
  ASSERT_EQ(layout->lines().size(), 2u);
  ASSERT_EQ(layout->linkAreas().size(), 2u);
  for (const auto& line : layout->lines()) EXPECT_EQ(layout->LinkAt({1, line.baseline + 2}), 0);
}

TEST(TextLayout, WrapsAtSpacesAndHangsThem) {
  const float full = Width("Hello World");
  struct Case {
    float width;
    HorizontalWrapMode mode;
    int lines;
  } cases[] = {
      {full, HorizontalWrapMode::Wrap, 1},  // a rect sized to the text keeps it on one line
      {full - 1, HorizontalWrapMode::Wrap, 2},
      {full - 1, HorizontalWrapMode::Overflow, 1},
      {10, HorizontalWrapMode::Overflow, 1},
  };
  for (const auto& c : cases) {
    TextSettings s = Settings("Hello World", c.width);
    s.horizontalOverflow = c.mode;
    auto layout = Lay(s);
    EXPECT_EQ(layout->lineCount(), c.lines) << c.width;
    EXPECT_FLOAT_EQ(layout->preferredWidth(), full);  // preferred width never wraps
    EXPECT_FLOAT_EQ(layout->preferredHeight(), c.lines * kLine20);
  }
  TextSettings s = Settings("Hello World", full - 1);
  auto layout = Lay(s);
  EXPECT_FLOAT_EQ(layout->lines()[0].width, Width("Hello"));  // the space hangs past the edge
  EXPECT_EQ(layout->lines()[1].first, 6);
  EXPECT_FLOAT_EQ(layout->glyphs()[5].origin.x, 0);  // "W" starts the second line
}

TEST(TextLayout, LongWordBreaksBetweenCharacters) {
  TextSettings s = Settings("abcdef", Width("abc") + 0.5f);
  auto layout = Lay(s);
  ASSERT_EQ(layout->lines().size(), 2u);
  EXPECT_EQ(layout->lines()[0].last, 3);
  EXPECT_EQ(layout->lines()[1].first, 3);
}

TEST(TextLayout, ChineseWrapsBetweenIdeographsButNotBeforeClosingMarks) {
  // 20 per ideograph at size 20: two fit in 45.
  auto plain = Lay(Settings("你好世界", 45));
  ASSERT_EQ(plain->lines().size(), 2u);
  EXPECT_EQ(plain->lines()[1].first, 2);
  // "。" may not start a line, so "好" moves down with it.
  auto punct = Lay(Settings("你好。世界", 45));
  ASSERT_EQ(punct->lines().size(), 3u);
  EXPECT_EQ(punct->lines()[1].first, 1);
  EXPECT_EQ(punct->lines()[2].first, 3);
}

TEST(TextLayout, NineAlignments) {
  const float w = Width("Hi");
  const float width = 200, height = 100;
  struct Case {
    TextAnchor anchor;
    float x;
    float top;  // top of the line box
  } cases[] = {
      {TextAnchor::UpperLeft, 0, height},
      {TextAnchor::UpperCenter, (width - w) / 2, height},
      {TextAnchor::UpperRight, width - w, height},
      {TextAnchor::MiddleLeft, 0, (height + kLine20) / 2},
      {TextAnchor::MiddleCenter, (width - w) / 2, (height + kLine20) / 2},
      {TextAnchor::MiddleRight, width - w, (height + kLine20) / 2},
      {TextAnchor::LowerLeft, 0, kLine20},
      {TextAnchor::LowerCenter, (width - w) / 2, kLine20},
      {TextAnchor::LowerRight, width - w, kLine20},
  };
  for (const auto& c : cases) {
    TextSettings s = Settings("Hi", width, height);
    s.alignment = c.anchor;
    auto layout = Lay(s);
    ASSERT_EQ(layout->lines().size(), 1u);
    EXPECT_FLOAT_EQ(layout->lines()[0].x, c.x) << static_cast<int>(c.anchor);
    EXPECT_FLOAT_EQ(layout->lines()[0].baseline, c.top - kAscent20) << static_cast<int>(c.anchor);
    EXPECT_FLOAT_EQ(layout->glyphs()[0].origin.x, c.x) << static_cast<int>(c.anchor);
  }
}

TEST(TextLayout, EachLineIsAlignedOnItsOwn) {
  TextSettings s = Settings("Hello\nHi", 200, 100);
  s.alignment = TextAnchor::UpperRight;
  auto layout = Lay(s);
  ASSERT_EQ(layout->lines().size(), 2u);
  EXPECT_FLOAT_EQ(layout->lines()[0].x, 200 - Width("Hello"));
  EXPECT_FLOAT_EQ(layout->lines()[1].x, 200 - Width("Hi"));
  EXPECT_FLOAT_EQ(layout->lines()[1].baseline, 100 - kAscent20 - kLine20);
}

TEST(TextLayout, TruncateDropsLinesThatDoNotFit) {
  struct Case {
    float height;
    VerticalWrapMode mode;
    size_t visible;
  } cases[] = {
      {50, VerticalWrapMode::Truncate, 2},  // 2 lines are 46.56 high
      {3 * kLine20, VerticalWrapMode::Truncate, 3},
      {50, VerticalWrapMode::Overflow, 3},
      {10, VerticalWrapMode::Truncate, 0},  // not even the first line fits
  };
  for (const auto& c : cases) {
    TextSettings s = Settings("a\nb\nc", 100, c.height);
    s.verticalOverflow = c.mode;
    auto layout = Lay(s);
    EXPECT_EQ(layout->lines().size(), c.visible) << c.height;
    EXPECT_EQ(layout->lineCount(), 3);
    EXPECT_FLOAT_EQ(layout->preferredHeight(), 3 * kLine20);
    std::set<int> drawn;
    for (const auto& g : layout->glyphs()) drawn.insert(g.character);
    EXPECT_EQ(drawn.size(), c.visible);
  }
}

TEST(TextLayout, MiddleAlignmentCentresOverflowingText) {
  TextSettings s = Settings("a\nb\nc", 100, 20);
  s.verticalOverflow = VerticalWrapMode::Overflow;
  s.alignment = TextAnchor::MiddleLeft;
  auto layout = Lay(s);
  const float top = layout->lines()[0].baseline + layout->lines()[0].ascent;
  const float bottom = layout->lines()[2].baseline - layout->lines()[2].descent;
  EXPECT_FLOAT_EQ((top + bottom) / 2, 10);
}

TEST(TextLayout, PreferredHeightFollowsTheWrapWidth) {
  TextSettings s = Settings("Hello World Hello World", Width("Hello World"));
  EXPECT_FLOAT_EQ(Lay(s)->preferredHeight(), 2 * kLine20);
  s.size.x = Width("World");  // the wider word
  EXPECT_FLOAT_EQ(Lay(s)->preferredHeight(), 4 * kLine20);
}

TEST(TextLayout, CaretStandsAtLeadingEdges) {
  auto latin = Lay(Settings("He llo"));
  EXPECT_FLOAT_EQ(latin->CaretAt(0).x, 0);
  EXPECT_FLOAT_EQ(latin->CaretAt(2).x, Width("He"));   // before the space
  EXPECT_FLOAT_EQ(latin->CaretAt(3).x, Width("He "));  // after it
  EXPECT_FLOAT_EQ(latin->CaretAt(6).x, Width("He llo"));
  EXPECT_FLOAT_EQ(latin->CaretAt(0).baseline, 1000 - kAscent20);
  // Right to left: the first letter's leading edge is its right side, the end is at the left.
  auto arabic = Lay(Settings("مرحبا"));
  EXPECT_FLOAT_EQ(arabic->CaretAt(0).x, arabic->preferredWidth());
  EXPECT_NEAR(arabic->CaretAt(5).x, 0, 1e-4);
  // On the second line of a wrapped text.
  auto wrapped = Lay(Settings("Hello World", Width("Hello World") - 1));
  EXPECT_FLOAT_EQ(wrapped->CaretAt(8).x, Width("Wo"));
  EXPECT_FLOAT_EQ(wrapped->CaretAt(8).baseline, 1000 - kAscent20 - kLine20);
}

TEST(TextLayout, CacheReturnsTheSameLayoutWithoutShapingAgain) {
  TextShaper shaper;
  TextLayoutCache cache(shaper, 4);
  TextSettings s = Settings("cache me <b>now</b> مرحبا 你好");
  auto first = cache.Get(s);
  const uint64_t shaped = shaper.shapeCount();
  EXPECT_GT(shaped, 0u);
  EXPECT_EQ(cache.Get(s), first);
  EXPECT_EQ(cache.buildCount(), 1u);
  // Another rect is another layout, but the runs come from the shape cache.
  s.size.x = 50;
  auto narrow = cache.Get(s);
  EXPECT_NE(narrow, first);
  EXPECT_EQ(cache.buildCount(), 2u);
  EXPECT_EQ(shaper.shapeCount(), shaped);
  EXPECT_GT(narrow->lineCount(), first->lineCount());
}

TEST(TextLayout, CacheForgetsTheLeastRecentlyUsed) {
  TextShaper shaper;
  TextLayoutCache cache(shaper, 2);
  auto a = cache.Get(Settings("a"));
  cache.Get(Settings("b"));
  cache.Get(Settings("a"));  // a is now the most recent
  cache.Get(Settings("c"));  // drops b
  EXPECT_EQ(cache.size(), 2u);
  EXPECT_EQ(cache.Get(Settings("a")), a);
  EXPECT_EQ(cache.buildCount(), 3u);
  cache.Get(Settings("b"));
  EXPECT_EQ(cache.buildCount(), 4u);
}

}  // namespace
}  // namespace engine::ui
