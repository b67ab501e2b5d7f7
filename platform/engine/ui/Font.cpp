/*
 * Chooses the face that draws a character and scales line metrics from font units to a given size.
 * Faces sit in slots that run their loader on the first get, so a walk down the fallback list
 * loads files only as far as it goes. FaceFor remembers its answer per character and boldness,
 * while the metric methods ask primary each time. These const methods fill mutable slots and
 * caches without a lock.
 */
#include "platform/engine/ui/Font.h"

#include "platform/engine/ui/FontFace.h"

namespace engine::ui {

// Clearing the loader makes this a single attempt: if it returned null, the slot stays null and
// later calls do not try the file again.
const FontFace* Font::Slot::get() const {
  if (load) {
    face = load();
    load = nullptr;
  }
  return face.get();
}

std::vector<Font::Slot> Font::Slots(std::vector<std::shared_ptr<const FontFace>> faces) {
  std::vector<Slot> out;
  // Null faces are dropped here, whereas a loader can only turn out null later, which is why users
  // of get test its result.
  for (auto& f : faces)
    if (f) out.push_back({std::move(f), nullptr});
  return out;
}

std::vector<Font::Slot> Font::Slots(std::vector<FaceLoader> loaders) {
  std::vector<Slot> out;
  for (auto& l : loaders) out.push_back({nullptr, std::move(l)});
  return out;
}

Font::Font(std::string name, std::vector<std::shared_ptr<const FontFace>> regular,
           std::vector<std::shared_ptr<const FontFace>> bold)
    : name_(std::move(name)), regular_(Slots(std::move(regular))), bold_(Slots(std::move(bold))) {}

Font::Font(std::string name, std::vector<FaceLoader> regular, std::vector<FaceLoader> bold)
    : name_(std::move(name)), regular_(Slots(std::move(regular))), bold_(Slots(std::move(bold))) {}

const FontFace* Font::primary() const {
  // The first face that loads gives the metrics (a file that fails is skipped, as at load).
  for (const Slot& s : regular_)
    if (const FontFace* f = s.get()) return f;
  return nullptr;
}

FacePick Font::FaceFor(char32_t codepoint, bool bold) const {
  auto& cache = picks_[bold ? 1 : 0];
  auto it = cache.find(codepoint);
  if (it != cache.end()) return it->second;
  FacePick pick;
  if (bold) {
    for (const Slot& s : bold_) {
      const FontFace* face = s.get();
      if (face && face->HasGlyph(codepoint)) {
        pick = {face, false};
        break;
      }
    }
  }
  if (!pick.face) {
    for (const Slot& s : regular_) {
      // A regular face standing in for a bold one draws faked bold.
      const FontFace* face = s.get();
      if (face && face->HasGlyph(codepoint)) {
        pick = {face, bold};
        break;
      }
    }
  }
  // No face has the character. A bold request takes the first bold face that loads, otherwise the
  // primary face is used, with faked bold if bold was asked for; the face is null if nothing
  // loads.
  if (!pick.face) {
    const FontFace* firstBold = nullptr;
    for (const Slot& s : bold_)
      if ((firstBold = s.get())) break;
    if (bold && firstBold) pick = {firstBold, false};
    else pick = {primary(), bold};
  }
  cache.emplace(codepoint, pick);
  return pick;
}

float Font::Ascent(float size) const {
  const FontFace* f = primary();
  // An ascender of 1800 in a 2000-unit em gives 18 at size 20; with no face the estimate is 16.
  return f ? size * f->ascender() / f->unitsPerEm() : size * 0.8f;
}

float Font::Descent(float size) const {
  const FontFace* f = primary();
  // Font units count downwards as negative, so the sign is flipped: -500 of 2000 at size 20 gives
  // 5.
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
