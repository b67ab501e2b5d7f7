#include "platform/engine/ui/TextShaper.h"

#include <fribidi.h>

#include <algorithm>

#include "platform/engine/ui/Font.h"
#include "platform/engine/ui/FontFace.h"
#include "platform/engine/ui/HarfBuzz.h"
#include "platform/engine/ui/RichText.h"

namespace engine::ui {
namespace {

bool IsNeutralScript(hb_script_t s) {
  return s == HB_SCRIPT_COMMON || s == HB_SCRIPT_INHERITED || s == HB_SCRIPT_UNKNOWN;
}

// A fixed language per script, so shaping does not depend on the machine's locale.
hb_language_t LanguageFor(const harfbuzz::Api& hb, hb_script_t script) {
  static const hb_language_t arabic = hb.language_from_string("ar", -1);
  static const hb_language_t chinese = hb.language_from_string("zh", -1);
  static const hb_language_t english = hb.language_from_string("en", -1);
  if (script == HB_SCRIPT_ARABIC) return arabic;
  if (script == HB_SCRIPT_HAN) return chinese;
  return english;
}

// Characters that can start right-to-left text: Hebrew, Arabic, Syriac, Thaana, N'Ko and their
// presentation forms, the right-to-left marks and embeddings.
bool MayBeRightToLeft(char32_t c) {
  return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF) ||
         c == 0x200F || c == 0x202B || c == 0x202E || c == 0x2067 || (c >= 0x10800 && c <= 0x10FFF) ||
         (c >= 0x1E800 && c <= 0x1EFFF);
}

// Fills `levels` for one paragraph; returns the paragraph's own level.
uint8_t ResolveLevels(const char32_t* text, int length, uint8_t* levels) {
  // Most text has nothing right-to-left in it: all of it is level 0.
  if (std::none_of(text, text + length, MayBeRightToLeft)) {
    std::fill(levels, levels + length, 0);
    return 0;
  }
  std::vector<FriBidiChar> chars(text, text + length);
  std::vector<FriBidiCharType> types(length);
  std::vector<FriBidiBracketType> brackets(length);
  std::vector<FriBidiLevel> resolved(length);
  fribidi_get_bidi_types(chars.data(), length, types.data());
  fribidi_get_bracket_types(chars.data(), length, types.data(), brackets.data());
  // Direction from the first strong character, as a text box with no explicit direction does.
  FriBidiParType direction = FRIBIDI_PAR_ON;
  if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), length, &direction, resolved.data()) == 0) {
    std::fill(levels, levels + length, 0);
    return 0;
  }
  for (int i = 0; i < length; ++i) levels[i] = static_cast<uint8_t>(resolved[i]);
  return FRIBIDI_IS_RTL(direction) ? 1 : 0;
}

}  // namespace

TextShaper& TextShaper::Default() {
  static TextShaper shaper;
  return shaper;
}

void TextShaper::Clear() {
  cache_.clear();
  lru_.clear();
}

const std::vector<ShapedGlyph>& TextShaper::ShapeRun(const std::u32string& text, int start, int end,
                                                     const FontFace* face, bool rightToLeft, uint32_t script) {
  std::u32string key = text.substr(start, end - start);
  // Markers past U+10FFFF cannot occur in text, so they keep the key unambiguous.
  key.push_back(static_cast<char32_t>(0x110000 + (rightToLeft ? 1 : 0)));
  key.push_back(static_cast<char32_t>(script));
  key.push_back(static_cast<char32_t>(face->id()));
  if (auto it = cache_.find(key); it != cache_.end()) {
    lru_.splice(lru_.end(), lru_, it->second);
    return it->second->second;
  }

  // A face exists, so HarfBuzz is loaded.
  const harfbuzz::Api& hb = *harfbuzz::Load();
  hb_buffer_t* buffer = hb.buffer_create();
  hb.buffer_add_utf32(buffer, reinterpret_cast<const uint32_t*>(text.data() + start), end - start, 0, end - start);
  hb.buffer_set_direction(buffer, rightToLeft ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
  hb.buffer_set_script(buffer, static_cast<hb_script_t>(script));
  hb.buffer_set_language(buffer, LanguageFor(hb, static_cast<hb_script_t>(script)));
  hb.shape(face->hbFont(), buffer, nullptr, 0);
  ++shapeCount_;

  unsigned count = 0;
  const hb_glyph_info_t* infos = hb.buffer_get_glyph_infos(buffer, &count);
  const hb_glyph_position_t* positions = hb.buffer_get_glyph_positions(buffer, &count);
  std::vector<ShapedGlyph> glyphs(count);
  for (unsigned g = 0; g < count; ++g) {
    glyphs[g].glyph = infos[g].codepoint;
    glyphs[g].cluster = static_cast<int>(infos[g].cluster);
    glyphs[g].advance = static_cast<float>(positions[g].x_advance);
    glyphs[g].xOffset = static_cast<float>(positions[g].x_offset);
    glyphs[g].yOffset = static_cast<float>(positions[g].y_offset);
  }
  hb.buffer_destroy(buffer);

  if (cache_.size() >= kCapacity) {
    cache_.erase(lru_.front().first);
    lru_.pop_front();
  }
  lru_.emplace_back(key, std::move(glyphs));
  cache_.emplace(std::move(key), std::prev(lru_.end()));
  return lru_.back().second;
}

ShapedText TextShaper::Shape(const RichText& rich, const Font& font, bool bold) {
  const std::u32string& text = rich.text();
  const int n = static_cast<int>(text.size());
  ShapedText out;
  out.levels.assign(n, 0);
  out.paragraphLevels.assign(n, 0);
  const harfbuzz::Api* hb = harfbuzz::Load();
  if (!hb) return out;  // no runs: nothing to draw (the reason is in the log)
  hb_unicode_funcs_t* unicode = hb->unicode_funcs_get_default();

  int p = 0;
  while (p < n) {
    int q = p;
    while (q < n && text[q] != '\n') ++q;
    uint8_t paragraphLevel = q > p ? ResolveLevels(text.data() + p, q - p, out.levels.data() + p) : 0;
    std::fill(out.paragraphLevels.begin() + p, out.paragraphLevels.begin() + std::min(q + 1, n), paragraphLevel);
    if (q < n) out.levels[q] = paragraphLevel;

    // Scripts, with neutral characters (spaces, digits, marks) joining the script around them.
    std::vector<hb_script_t> scripts(q - p);
    hb_script_t last = HB_SCRIPT_COMMON;
    for (int i = p; i < q; ++i) {
      hb_script_t s = hb->unicode_script(unicode, text[i]);
      if (!IsNeutralScript(s)) last = s;
      scripts[i - p] = IsNeutralScript(s) ? last : s;
    }
    hb_script_t next = HB_SCRIPT_COMMON;
    for (int i = q - 1; i >= p; --i) {
      if (!IsNeutralScript(scripts[i - p])) next = scripts[i - p];
      else scripts[i - p] = next;
    }

    ShapedRun run;
    bool open = false;
    bool runBold = false;
    hb_script_t runScript = HB_SCRIPT_COMMON;
    auto flush = [&](int end) {
      if (open && run.face) {
        run.end = end;
        run.glyphs = ShapeRun(text, run.start, end, run.face, run.level & 1, runScript);
        for (auto& g : run.glyphs) g.cluster += run.start;
        out.runs.push_back(std::move(run));
      }
      run = ShapedRun();
      open = false;
    };
    for (int i = p; i < q; ++i) {
      bool charBold = bold || rich.StyleAt(i).bold;
      FacePick pick;
      // Neutral characters stay in the face of the run they are in, when it has them.
      if (open && run.face && charBold == runBold && IsNeutralScript(hb->unicode_script(unicode, text[i])) &&
          run.face->HasGlyph(text[i])) {
        pick = {run.face, run.fakeBold};
      } else {
        pick = font.FaceFor(text[i], charBold);
      }
      if (open && (pick.face != run.face || pick.fakeBold != run.fakeBold || charBold != runBold ||
                   out.levels[i] != run.level || scripts[i - p] != runScript)) {
        flush(i);
      }
      if (!open) {
        open = true;
        run.start = i;
        run.face = pick.face;
        run.fakeBold = pick.fakeBold;
        run.level = out.levels[i];
        runBold = charBold;
        runScript = scripts[i - p];
      }
    }
    flush(q);
    p = q + 1;
  }
  return out;
}

}  // namespace engine::ui
