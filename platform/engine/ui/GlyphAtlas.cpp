/*
 * Caches rasterised glyphs in one pixel buffer, packed left to right on shelves stacked from the
 * top row on. Find returns the stored entry or renders, places and copies the glyph. Single glyphs
 * are not evicted, so space comes back only through Clear, which also invalidates the pointers
 * Find gave out.
 */
#include "platform/engine/ui/GlyphAtlas.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/ui/FontFace.h"

namespace engine::ui {

GlyphAtlas::GlyphAtlas(int width, int height)
    : width_(std::max(width, 1)), height_(std::max(height, 1)), pixels_(static_cast<size_t>(width_) * height_, 0) {}

void GlyphAtlas::Clear() {
  glyphs_.clear();
  std::fill(pixels_.begin(), pixels_.end(), 0);
  shelfX_ = shelfY_ = shelfHeight_ = 0;
  ++version_;
}

const AtlasGlyph* GlyphAtlas::Find(const FontFace& face, uint32_t glyph, float pixelSize, uint8_t style) {
  const uint64_t size = static_cast<uint64_t>(std::clamp(std::lround(pixelSize), 1l, 4095l));
  // Packs face id from bit 40, glyph in 24 bits, size in 12 and style in 4. The clamp to 4095
  // keeps the size inside its field.
  const uint64_t key = static_cast<uint64_t>(face.id()) << 40 | static_cast<uint64_t>(glyph & 0xFFFFFF) << 16 |
                       size << 4 | (style & 0xF);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;

  GlyphBitmap bitmap = face.Rasterise(glyph, static_cast<float>(size), style);
  AtlasGlyph entry;
  entry.width = bitmap.width;
  entry.height = bitmap.height;
  entry.left = bitmap.left;
  entry.top = bitmap.top;
  // Blank glyphs take no space and leave the version alone, but their entry is still cached.
  if (bitmap.width > 0 && bitmap.height > 0) {
    if (bitmap.width + kPadding > width_ || bitmap.height + kPadding > height_) return nullptr;
    // In a 1024-wide atlas with shelfX_ at 1000, a 30-wide glyph needs 1031, so it opens a new
    // shelf below the tallest glyph of this one.
    if (shelfX_ + bitmap.width + kPadding > width_) {
      shelfY_ += shelfHeight_;
      shelfX_ = 0;
      shelfHeight_ = 0;
    }
    if (shelfY_ + bitmap.height + kPadding > height_) return nullptr;
    entry.x = shelfX_;
    entry.y = shelfY_;
    for (int row = 0; row < bitmap.height; ++row) {
      std::copy_n(bitmap.pixels.begin() + static_cast<ptrdiff_t>(row) * bitmap.width, bitmap.width,
                  pixels_.begin() + static_cast<ptrdiff_t>(entry.y + row) * width_ + entry.x);
    }
    shelfX_ += bitmap.width + kPadding;
    shelfHeight_ = std::max(shelfHeight_, bitmap.height + kPadding);
    ++version_;
  }
  return &glyphs_.emplace(key, entry).first->second;
}

}  // namespace engine::ui

