/*
 * Opens one face of a font file through both FreeType and HarfBuzz and answers glyph queries from
 * the pair. HarfBuzz supplies coverage, advances and ink boxes in font units, while FreeType
 * supplies the line metrics and renders bitmaps. Load builds the object only after both libraries
 * have opened the file, so a failure there returns null. Rasterise changes the size and glyph slot
 * of the one FreeType face, so calls on the same face must not overlap.
 */
#include "platform/engine/ui/FontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"
#include "platform/engine/ui/HarfBuzz.h"

namespace engine::ui {

std::unique_ptr<FontFace> FontFace::Load(std::shared_ptr<FT_LibraryRec_> library, const std::string& path,
                                         int index) {
  const harfbuzz::Api* hb = harfbuzz::Load();
  if (!hb) return nullptr;  // the reason is in the log
  FT_Face ftFace = nullptr;
  if (!library || FT_New_Face(library.get(), path.c_str(), index, &ftFace) != 0) {
    Log::Error("Font: cannot load \"" + path + "\"");
    return nullptr;
  }
  hb_blob_t* blob = hb->blob_create_from_file_or_fail(path.c_str());
  if (!blob) {
    // No FontFace owns the FreeType face yet, so its destructor cannot release it on this path.
    FT_Done_Face(ftFace);
    Log::Error("Font: cannot read \"" + path + "\"");
    return nullptr;
  }
  hb_face_t* hbFace = hb->face_create(blob, static_cast<unsigned>(index));
  // The HarfBuzz face holds its own reference to the blob, so ours can be dropped now. The same
  // goes for the face once the font has been created from it.
  hb->blob_destroy(blob);
  std::unique_ptr<FontFace> face(new FontFace());
  face->library_ = std::move(library);
  face->path_ = path;
  static uint32_t nextId = 0;
  // Ids start at 1, which leaves 0 as the value of a face that Load has not filled in. GlyphAtlas
  // builds its keys from this id.
  face->id_ = ++nextId;
  face->familyName_ = ftFace->family_name ? ftFace->family_name : "";
  face->ftFace_ = ftFace;
  face->hbFont_ = hb->font_create(hbFace);
  hb->face_destroy(hbFace);
  face->unitsPerEm_ = ftFace->units_per_EM > 0 ? ftFace->units_per_EM : 1000;
  // Unscaled font: every shaped advance is in font units and scales linearly with the size.
  hb->font_set_scale(face->hbFont_, face->unitsPerEm_, face->unitsPerEm_);
  face->ascender_ = ftFace->ascender;
  face->descender_ = ftFace->descender;
  // Without a declared height the line spans ascender to descender: 1500 and -500 give 2000.
  face->lineHeight_ = ftFace->height > 0 ? ftFace->height : ftFace->ascender - ftFace->descender;
  face->underlinePosition_ = ftFace->underline_position;
  face->underlineThickness_ = ftFace->underline_thickness > 0 ? ftFace->underline_thickness
                                                              : face->unitsPerEm_ / 14;
  return face;
}

FontFace::~FontFace() {
  if (hbFont_) harfbuzz::Load()->font_destroy(hbFont_);
  if (ftFace_) FT_Done_Face(ftFace_);  // before library_ goes
}

bool FontFace::HasGlyph(char32_t codepoint) const {
  hb_codepoint_t glyph = 0;
  // Glyph 0 is the missing glyph and must not count as coverage, or Font::FaceFor would stop at
  // this face instead of trying the next fallback.
  return harfbuzz::Load()->font_get_nominal_glyph(hbFont_, codepoint, &glyph) && glyph != 0;
}

uint32_t FontFace::GlyphIndex(char32_t codepoint) const {
  hb_codepoint_t glyph = 0;
  return harfbuzz::Load()->font_get_nominal_glyph(hbFont_, codepoint, &glyph) ? glyph : 0;
}

float FontFace::Advance(uint32_t glyph) const {
  return static_cast<float>(harfbuzz::Load()->font_get_glyph_h_advance(hbFont_, glyph));
}

const GlyphExtents& FontFace::Extents(uint32_t glyph) const {
  auto it = extents_.find(glyph);
  if (it != extents_.end()) return it->second;
  hb_glyph_extents_t e{};
  GlyphExtents out;
  // A failed lookup leaves an all-zero box, which is cached like any other result.
  if (harfbuzz::Load()->font_get_glyph_extents(hbFont_, glyph, &e)) {
    out.xMin = static_cast<float>(e.x_bearing);
    out.xMax = static_cast<float>(e.x_bearing + e.width);
    out.yMax = static_cast<float>(e.y_bearing);
    // HarfBuzz measures height downwards from the top, so it is normally negative: a bearing of
    // 700 and a height of -900 put yMin at -200.
    out.yMin = static_cast<float>(e.y_bearing + e.height);
  }
  // References to unordered_map elements survive rehashing, so the result stays valid while this
  // face lives.
  return extents_.emplace(glyph, out).first->second;
}

GlyphBitmap FontFace::Rasterise(uint32_t glyph, float pixelSize, uint8_t style) const {
  GlyphBitmap out;
  if (pixelSize <= 0) return out;
  // FreeType takes sizes in 64ths of a point, and at 72 dpi a point is one pixel: 12.5 pixels
  // becomes 800. Sizes that round to 0 are raised to 1 below.
  FT_F26Dot6 size26 = static_cast<FT_F26Dot6>(std::lround(pixelSize * 64.f));
  if (FT_Set_Char_Size(ftFace_, 0, std::max<FT_F26Dot6>(size26, 1), 72, 72) != 0) return out;
  // Unhinted outlines, so the bitmap matches the linear layout metrics; embedded bitmaps
  // (the CJK face has some) would not scale with the rest.
  if (FT_Load_Glyph(ftFace_, glyph, FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) != 0) return out;
  FT_GlyphSlot slot = ftFace_->glyph;
  if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
    // The strength is one 24th of the em, so a 24-pixel glyph (1536 units) is emboldened by 64
    // units, or one pixel.
    if (style & kGlyphEmbolden) FT_Outline_Embolden(&slot->outline, std::max<FT_Pos>(size26 / 24, 1));
    if (style & kGlyphSlant) {
      // Shifts x by 0.2 of y in 16.16 fixed point: a point 10 pixels above the baseline moves 2 to
      // the right, and the baseline stays put.
      FT_Matrix shear{0x10000, static_cast<FT_Fixed>(0.2 * 0x10000), 0, 0x10000};
      FT_Outline_Transform(&slot->outline, &shear);
    }
  }
  if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return out;
  const FT_Bitmap& bm = slot->bitmap;
  out.width = static_cast<int>(bm.width);
  out.height = static_cast<int>(bm.rows);
  out.left = slot->bitmap_left;
  out.top = slot->bitmap_top;
  out.pixels.resize(static_cast<size_t>(out.width) * out.height);
  for (int y = 0; y < out.height; ++y) {
    // Pitch is the byte step between rows and may differ from the width, so rows are copied one at
    // a time into the tightly packed result.
    const unsigned char* row = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
    std::copy(row, row + out.width, out.pixels.begin() + static_cast<ptrdiff_t>(y) * out.width);
  }
  return out;
}

}  // namespace engine::ui
