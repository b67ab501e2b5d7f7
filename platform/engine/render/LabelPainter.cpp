/*
 * Turns UTF-8 text into code points, measures them, then renders one glyph at a time and blends
 * its coverage over the target's pixels. The FreeType library and face are opened for each call
 * and released on every return path. Both passes must load glyphs at the same pixel size, or the
 * measured width would not match what is drawn.
 */
#include "platform/engine/render/LabelPainter.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/engine/render/Texture2D.h"

namespace engine {
namespace {
constexpr const char* kRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

std::vector<char32_t> Decode(const std::string& s) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits give the sequence length; a stray continuation byte gives 0 and is
    // skipped, as is a sequence cut off by the end of the string.
    int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + std::size_t(n) > s.size()) {
      ++i;  // not UTF-8: skip the byte
      continue;
    }
    // The mask strips the length bits, then each further byte adds six: E2 82 AC starts as 2,
    // becomes 0x82, then 0x20AC.
    char32_t cp = n == 1 ? c : c & (0xFF >> (n + 1));
    for (int k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + std::size_t(k)]) & 0x3F);
    out.push_back(cp);
    i += std::size_t(n);
  }
  return out;
}

// Owns the FreeType library and face for one paint.
struct Face {
  FT_Library lib = nullptr;
  FT_Face face = nullptr;
  // The face goes first, because closing the library also frees the faces still open in it.
  ~Face() {
    if (face) FT_Done_Face(face);
    if (lib) FT_Done_FreeType(lib);
  }
};
}  // namespace

bool LabelPainter::Paint(Texture2D& target, const std::string& text, float pixelSize, const Color& color, bool bold,
                         std::string& error) {
  Face f;
  if (FT_Init_FreeType(&f.lib) || FT_New_Face(f.lib, bold ? kBold : kRegular, 0, &f.face)) {
    error = std::string("cannot open the font ") + (bold ? kBold : kRegular);
    return false;
  }
  // Width 0 means same as the height; the size is cut to whole pixels and is at least 1.
  FT_Set_Pixel_Sizes(f.face, 0, FT_UInt(std::max(1.f, pixelSize)));
  std::vector<char32_t> chars = Decode(text);
  // Measure, then draw centred: horizontally by advance, vertically by ascent and descent.
  long width = 0;
  for (char32_t c : chars)
    if (!FT_Load_Char(f.face, c, FT_LOAD_DEFAULT)) width += f.face->glyph->advance.x >> 6;
  // FreeType counts in 1/64 pixel, hence the shifts. The descender is negative below the baseline:
  // ascent 20 and descent -5 in a height of 64 put the baseline at 24.5.
  float ascent = float(f.face->size->metrics.ascender >> 6), descent = float(f.face->size->metrics.descender >> 6);
  float penX = (float(target.width()) - float(width)) / 2.f;
  float baseline = (float(target.height()) - (ascent + descent)) / 2.f;  // from the bottom, y up
  for (char32_t c : chars) {
    if (FT_Load_Char(f.face, c, FT_LOAD_RENDER)) continue;
    FT_GlyphSlot g = f.face->glyph;
    const FT_Bitmap& bm = g->bitmap;
    int x0 = int(std::lround(penX)) + g->bitmap_left;
    int top = int(std::lround(baseline)) + g->bitmap_top;  // texture row of the bitmap's first row
    for (unsigned row = 0; row < bm.rows; ++row)
      for (unsigned col = 0; col < bm.width; ++col) {
        float cover = bm.buffer[row * unsigned(std::abs(bm.pitch)) + col] / 255.f;
        if (cover <= 0) continue;
        // Bitmap rows run downwards while y runs up, so row 0 lands on top - 1.
        int x = x0 + int(col), y = top - 1 - int(row);
        if (x < 0 || y < 0 || x >= target.width() || y >= target.height()) continue;
        Color under = target.GetPixel(x, y);
        float a = color.a * cover;
        // Source-over with unpremultiplied colours: the sum is divided by the resulting alpha, so
        // ink over a fully clear pixel keeps its own colour.
        float outA = a + under.a * (1 - a);
        auto mix = [&](float ink, float paper) { return outA > 0 ? (ink * a + paper * under.a * (1 - a)) / outA : 0.f; };
        target.SetPixel(x, y, {mix(color.r, under.r), mix(color.g, under.g), mix(color.b, under.b), outA});
      }
    penX += float(g->advance.x >> 6);
  }
  target.Apply();
  return true;
}

}  // namespace engine
