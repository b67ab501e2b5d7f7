#pragma once
// Rasterised glyphs packed into one 8-bit coverage texture, for a backend to upload and draw from.
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine::ui {

class FontFace;

/// Where a glyph sits in the atlas, and how to place it from the pen position (y up).
struct AtlasGlyph {
  int x = 0, y = 0;  // top-left texel in the atlas
  int width = 0, height = 0;
  int left = 0, top = 0;  // bearing from the pen position; top is above the baseline
};

/// Shelf-packed glyph atlas. Sizes are rounded to whole pixels. Main thread only.
class GlyphAtlas {
 public:
  explicit GlyphAtlas(int width = 1024, int height = 1024);

  /// The glyph at `pixelSize` with `style` (GlyphStyle bits), rasterised on first use; null when
  /// the atlas is full (Clear it and draw again).
  const AtlasGlyph* Find(const FontFace& face, uint32_t glyph, float pixelSize, uint8_t style);

  int width() const { return width_; }
  int height() const { return height_; }
  /// Row-major coverage, top row first.
  const std::vector<uint8_t>& pixels() const { return pixels_; }
  /// Grows whenever pixels change, so a backend knows to upload again.
  uint64_t version() const { return version_; }
  size_t glyphCount() const { return glyphs_.size(); }
  /// Forgets every glyph (for example when full).
  void Clear();

 private:
  static constexpr int kPadding = 1;  // keeps filtering from bleeding between neighbours

  int width_;
  int height_;
  std::vector<uint8_t> pixels_;
  std::unordered_map<uint64_t, AtlasGlyph> glyphs_;
  int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
  uint64_t version_ = 0;
};

}  // namespace engine::ui
