/*
 * Checks the way from a font name to a font, and from a character to the face that draws it.
 * Resolve substitutes DejaVu Sans for a name it does not know, where Find returns null, and the
 * resulting font then picks a face by character and weight. Most of the tests share the library
 * from Default(), so what one resolves stays known to the others. The log is captured where a
 * message is part of the expected result.
 */
#include "platform/engine/ui/FontLibrary.h"

#include <gtest/gtest.h>

#include "platform/engine/Log.h"
#include "platform/engine/ui/Font.h"
#include "platform/engine/ui/FontFace.h"
#include "platform/engine/ui/TextLayout.h"
#include "platform/engine/ui/TextShaper.h"

namespace engine::ui {
namespace {

// Covers aliases, a name in lower case, the empty name and families asked for by their own names.
TEST(FontLibrary, ResolvesTemplateFontNames) {
  struct Case {
    const char* name;
    const char* family;
  } cases[] = {
      {"Arial", "DejaVu Sans"},       {"arial", "DejaVu Sans"},
      {"Default", "DejaVu Sans"},     {"DejaVu Sans", "DejaVu Sans"},
      {"", "DejaVu Sans"},            {"WenQuanYi Zen Hei", "WenQuanYi Zen Hei"},
  };
  for (const auto& c : cases) {
    auto font = FontLibrary::Default().Resolve(c.name);
    ASSERT_TRUE(font) << c.name;
    EXPECT_EQ(font->name(), c.family) << c.name;
  }
}

TEST(FontLibrary, UnknownNameFallsBackWithOneWarning) {
  Log::SetEnabled(true);
  Log::StartCapture();
  Log::ClearCaptured();
  auto& library = FontLibrary::Default();
  EXPECT_EQ(library.Find("No Such Font"), nullptr);
  EXPECT_EQ(library.Resolve("No Such Font"), library.Find("DejaVu Sans"));
  // Resolved again on purpose: the fallback repeats but the warning must not.
  library.Resolve("No Such Font");
  int warnings = 0;
  for (const auto& line : Log::Captured()) warnings += line.text.find("No Such Font") != std::string::npos;
  EXPECT_EQ(warnings, 1);
  Log::StopCapture();
  Log::SetEnabled(false);
}

// The family follows the character and the file follows the weight. Where the family has no bold
// file, the regular face comes back with fakeBold set, as for 0x4F60 in bold.
TEST(FontLibrary, PicksAFacePerCharacter) {
  auto font = FontLibrary::Default().Resolve("Arial");
  struct Case {
    char32_t c;
    bool bold;
    const char* family;
    const char* file;
    bool fakeBold;
  } cases[] = {
      {U'A', false, "DejaVu Sans", "DejaVuSans.ttf", false},
      {U'A', true, "DejaVu Sans", "DejaVuSans-Bold.ttf", false},
      {0x0645, false, "DejaVu Sans", "DejaVuSans.ttf", false},  // Arabic meem
      {0x4F60, false, "WenQuanYi Zen Hei", "wqy-zenhei.ttc", false},
      {0x4F60, true, "WenQuanYi Zen Hei", "wqy-zenhei.ttc", true},  // no bold CJK face
  };
  for (const auto& c : cases) {
    FacePick pick = font->FaceFor(c.c, c.bold);
    ASSERT_NE(pick.face, nullptr);
    EXPECT_EQ(pick.face->familyName(), c.family) << static_cast<uint32_t>(c.c);
    EXPECT_TRUE(pick.face->path().ends_with(c.file)) << pick.face->path();
    EXPECT_EQ(pick.fakeBold, c.fakeBold) << static_cast<uint32_t>(c.c);
  }
}

TEST(FontLibrary, PrimaryFaceGivesTheLineMetrics) {
  auto font = FontLibrary::Default().Resolve("Arial");
  // At 2048 pixels per em one pixel equals one font unit, so these are the face's raw values, and
  // 1901 + 483 = 2384 is the line height.
  EXPECT_FLOAT_EQ(font->Ascent(2048), 1901);
  EXPECT_FLOAT_EQ(font->Descent(2048), 483);
  EXPECT_FLOAT_EQ(font->LineHeight(2048), 2384);
}

// A family whose files are gone still lays out (as nothing) instead of failing.
TEST(FontLibrary, MissingFilesAreLoggedAndLayoutStillWorks) {
  Log::SetEnabled(true);
  Log::StartCapture();
  Log::ClearCaptured();
  // A library of its own, so that the broken family does not end up in the shared one.
  FontLibrary library;
  auto font = library.RegisterFamily("Gone", {{"/nonexistent/font.ttf", 0}}, {});
  EXPECT_EQ(font->primary(), nullptr);
  EXPECT_TRUE(Log::CapturedContains("/nonexistent/font.ttf", LogLevel::Error));
  TextSettings s;
  s.text = "abc";
  s.font = font;
  s.size = {100, 100};
  auto layout = TextLayout::Build(s, TextShaper::Default());
  EXPECT_TRUE(layout->glyphs().empty());
  EXPECT_EQ(layout->preferredWidth(), 0);
  Log::StopCapture();
  Log::SetEnabled(false);
}

}  // namespace
}  // namespace engine::ui
