#include "platform/engine/ui/Font.h"

#include "platform/engine/ui/FontFace.h"

namespace engine::ui {

Font::Font(std::string name, std::vector<std::shared_ptr<const FontFace>> regular,
           std::vector<std::shared_ptr<const FontFace>> bold)
    : name_(std::move(name)), regular_(std::move(regular)), bold_(std::move(bold)) {}

const FontFace* Font::primary() const { return regular_.empty() ? nullptr : regular_.front().get(); }

FacePick Font::FaceFor(char32_t codepoint, bool bold) const {
  auto& cache = picks_[bold ? 1 : 0];
  auto it = cache.find(codepoint);
  if (it != cache.end()) return it->second;
  FacePick pick;
  if (bold) {
    for (const auto& face : bold_) {
      if (face->HasGlyph(codepoint)) {
        pick = {face.get(), false};
        break;
      }
    }
  }
  if (!pick.face) {
    for (const auto& face : regular_) {
      // A regular face standing in for a bold one draws faked bold.
      if (face->HasGlyph(codepoint)) {
        pick = {face.get(), bold};
        break;
      }
    }
  }
  if (!pick.face) {
    if (bold && !bold_.empty()) pick = {bold_.front().get(), false};
    else pick = {primary(), bold};
  }
  cache.emplace(codepoint, pick);
  return pick;
}

float Font::Ascent(float size) const {
  const FontFace* f = primary();
  return f ? size * f->ascender() / f->unitsPerEm() : size * 0.8f;
}

float Font::Descent(float size) const {
  const FontFace* f = primary();
  return f ? -size * f->descender() / f->unitsPerEm() : size * 0.2f;
}

float Font::LineHeight(float size) const {
  const FontFace* f = primary();
  return f ? size * f->lineHeight() / f->unitsPerEm() : size;
}

float Font::UnderlinePosition(float size) const {
  const FontFace* f = primary();
  return f ? -size * f->underlinePosition() / f->unitsPerEm() : size * 0.1f;
}

float Font::UnderlineThickness(float size) const {
  const FontFace* f = primary();
  return f ? size * f->underlineThickness() / f->unitsPerEm() : size / 14.f;
}

}  // namespace engine::ui
