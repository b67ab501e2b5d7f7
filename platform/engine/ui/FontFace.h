#pragma once
// One font file face: HarfBuzz for shaping and coverage, FreeType for rasterising.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct FT_LibraryRec_;
struct FT_FaceRec_;
struct hb_font_t;

namespace engine::ui {

/// Ink box of a glyph in font units, y up from the baseline.
struct GlyphExtents {
  float xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};

/// An 8-bit coverage bitmap of one glyph. `left`/`top` place it from the pen position
/// (top is above the baseline, y up), in pixels.
struct GlyphBitmap {
  int width = 0;
  int height = 0;
  int left = 0;
  int top = 0;
  std::vector<uint8_t> pixels;  // row-major, top row first, width * height bytes
};

/// Styles the rasteriser fakes when the face lacks them.
enum GlyphStyle : uint8_t { kGlyphPlain = 0, kGlyphEmbolden = 1, kGlyphSlant = 2 };

/// A loaded face. Measurements are unhinted and linear in the size, so layout is the same at
/// every scale and on every backend. Main thread only (FreeType faces are not thread-safe).
class FontFace {
 public:
  /// Loads face `index` of `path`; null (and an error in the log) when the file cannot be read.
  static std::unique_ptr<FontFace> Load(std::shared_ptr<FT_LibraryRec_> library, const std::string& path,
                                        int index = 0);
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  const std::string& path() const { return path_; }
  /// Unique per loaded face in this process (never reused, unlike an address).
  uint32_t id() const { return id_; }
  /// The family name the file declares ("DejaVu Sans").
  const std::string& familyName() const { return familyName_; }
  int unitsPerEm() const { return unitsPerEm_; }
  /// Line metrics in font units (descender negative).
  int ascender() const { return ascender_; }
  int descender() const { return descender_; }
  int lineHeight() const { return lineHeight_; }
  int underlinePosition() const { return underlinePosition_; }
  int underlineThickness() const { return underlineThickness_; }

  /// True when the face maps `codepoint` to a real glyph.
  bool HasGlyph(char32_t codepoint) const;
  /// The glyph for `codepoint` (0, the missing glyph, when there is none).
  uint32_t GlyphIndex(char32_t codepoint) const;
  /// Horizontal advance of a glyph in font units.
  float Advance(uint32_t glyph) const;
  /// Ink box in font units; cached per glyph.
  const GlyphExtents& Extents(uint32_t glyph) const;

  /// Renders a glyph at `pixelSize` pixels per em. Empty bitmap for blank glyphs.
  GlyphBitmap Rasterise(uint32_t glyph, float pixelSize, uint8_t style = kGlyphPlain) const;

  /// The HarfBuzz font, scaled to font units.
  hb_font_t* hbFont() const { return hbFont_; }

 private:
  FontFace() = default;

  std::shared_ptr<FT_LibraryRec_> library_;  // kept alive for as long as the face
  std::string path_;
  std::string familyName_;
  uint32_t id_ = 0;
  FT_FaceRec_* ftFace_ = nullptr;
  hb_font_t* hbFont_ = nullptr;
  int unitsPerEm_ = 1000;
  int ascender_ = 0;
  int descender_ = 0;
  int lineHeight_ = 0;
  int underlinePosition_ = 0;
  int underlineThickness_ = 0;
  mutable std::unordered_map<uint32_t, GlyphExtents> extents_;
};

}  // namespace engine::ui
