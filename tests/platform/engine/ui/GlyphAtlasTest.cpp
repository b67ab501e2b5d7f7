/*
 * Checks glyph bitmaps made from font outlines and the atlas that packs them into one shared
 * image. A character becomes a glyph index, the face rasterises it at a pixel size and style, and
 * the atlas keeps the result under face, glyph, size and style. Find adds a missing glyph and
 * returns null when there is no room left, after which Clear makes the space usable again.
 */
#include "platform/engine/ui/GlyphAtlas.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/engine/ui/Font.h"
#include "platform/engine/ui/FontFace.h"
#include "platform/engine/ui/FontLibrary.h"

namespace engine::ui {
namespace {

const FontFace& Latin() { return *FontLibrary::Default().Resolve("Arial")->primary(); }

// Counts the pixels with any coverage, which measures the ink itself and not the size of the box
// around it.
int Inked(const GlyphBitmap& b) {
  return static_cast<int>(std::count_if(b.pixels.begin(), b.pixels.end(), [](uint8_t p) { return p > 0; }));
}

TEST(GlyphRaster, MatchesTheLayoutExtents) {
  const FontFace& face = Latin();
  const uint32_t glyph = face.GlyphIndex(U'H');
  GlyphBitmap b = face.Rasterise(glyph, 64);
  ASSERT_GT(b.width, 0);
  ASSERT_EQ(b.pixels.size(), static_cast<size_t>(b.width * b.height));
  EXPECT_EQ(*std::max_element(b.pixels.begin(), b.pixels.end()), 255);  // solid stems
  // The bitmap covers the unhinted ink box, to within a pixel of rounding at each edge.
  const GlyphExtents& e = face.Extents(glyph);
  // Pixels per font unit: with 2048 units to the em, 64 / 2048 = 1/32, so a stem 1400 units high
  // covers about 44 pixels.
  const float scale = 64.f / face.unitsPerEm();
  EXPECT_NEAR(b.width, (e.xMax - e.xMin) * scale, 2.0);
  EXPECT_NEAR(b.height, (e.yMax - e.yMin) * scale, 2.0);
  EXPECT_NEAR(b.top, e.yMax * scale, 1.0);
  EXPECT_NEAR(b.left, e.xMin * scale, 1.0);
}

TEST(GlyphRaster, FakedStylesWidenTheGlyph) {
  const FontFace& face = Latin();
  const uint32_t glyph = face.GlyphIndex(U'l');
  GlyphBitmap plain = face.Rasterise(glyph, 48);
  // Emboldening is measured by ink and slanting by width, since a slant shifts the rows sideways
  // without having to add ink.
  EXPECT_GT(Inked(face.Rasterise(glyph, 48, kGlyphEmbolden)), Inked(plain));
  EXPECT_GT(face.Rasterise(glyph, 48, kGlyphSlant).width, plain.width);
}

TEST(GlyphRaster, CjkOutlinesAtSmallSizes) {
  // Zen Hei carries bitmap strikes; we draw outlines so every size looks alike.
  const FontFace& face = *FontLibrary::Default().Resolve("WenQuanYi Zen Hei")->primary();
  GlyphBitmap b = face.Rasterise(face.GlyphIndex(0x4F60), 12);
  EXPECT_GT(Inked(b), 10);
  EXPECT_LE(b.width, 13);
}

TEST(GlyphAtlas, RasterisesOnceAndPacks) {
  GlyphAtlas atlas(128, 128);
  const FontFace& face = Latin();
  const AtlasGlyph* a = atlas.Find(face, face.GlyphIndex(U'A'), 20, kGlyphPlain);
  ASSERT_NE(a, nullptr);
  const uint64_t version = atlas.version();
  // 20.2 is treated as size 20, so the same entry comes back and the version stays put, as nothing
  // was drawn.
  EXPECT_EQ(atlas.Find(face, face.GlyphIndex(U'A'), 20.2f, kGlyphPlain), a);  // same whole size
  EXPECT_EQ(atlas.version(), version);
  const AtlasGlyph* b = atlas.Find(face, face.GlyphIndex(U'B'), 20, kGlyphPlain);
  ASSERT_NE(b, nullptr);
  EXPECT_GT(atlas.version(), version);
  // The entry for A is read after B was added, so adding a glyph must leave earlier entries valid.
  EXPECT_GE(b->x, a->x + a->width + 1);  // side by side on the shelf, padded
  EXPECT_NE(atlas.Find(face, face.GlyphIndex(U'A'), 20, kGlyphEmbolden), a);
  // A, B and the emboldened A; the repeated lookup at 20.2 added none.
  EXPECT_EQ(atlas.glyphCount(), 3u);
  // The atlas holds the bitmap's coverage where the entry says.
  GlyphBitmap raw = face.Rasterise(face.GlyphIndex(U'B'), 20);
  for (int y = 0; y < b->height; ++y) {
    for (int x = 0; x < b->width; ++x) {
      // The two images have different row lengths, so each index uses its own width as the stride.
      ASSERT_EQ(atlas.pixels()[(b->y + y) * atlas.width() + b->x + x], raw.pixels[y * raw.width + x]);
    }
  }
}

TEST(GlyphAtlas, BlankGlyphsTakeNoSpaceAndAFullAtlasSaysSo) {
  GlyphAtlas atlas(64, 64);
  const FontFace& face = Latin();
  const AtlasGlyph* space = atlas.Find(face, face.GlyphIndex(U' '), 40, kGlyphPlain);
  ASSERT_NE(space, nullptr);
  EXPECT_EQ(space->width, 0);
  int placed = 0;
  const char32_t letters[] = U"ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  bool full = false;
  for (char32_t c : letters) {
    if (!c) break;
    // Null means no room. Twenty-six capitals at 40 pixels cannot fit in 64 x 64, so the loop has
    // to end here and not at the terminating zero.
    if (!atlas.Find(face, face.GlyphIndex(c), 40, kGlyphPlain)) {
      full = true;
      break;
    }
    ++placed;
  }
  EXPECT_TRUE(full);
  EXPECT_GT(placed, 0);
  atlas.Clear();
  EXPECT_EQ(atlas.glyphCount(), 0u);
  // W is wide, so finding room for it shows that Clear released the space and not just the
  // entries.
  EXPECT_NE(atlas.Find(face, face.GlyphIndex(U'W'), 40, kGlyphPlain), nullptr);
}

}  // namespace
}  // namespace engine::ui
