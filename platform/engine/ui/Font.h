#pragma once
// A font as templates name it: a primary face, a bold face and the faces that fill in the
// characters they lack (Chinese from the CJK face), chosen per character.
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine::ui {

class FontFace;

/// The face that draws one character, and whether bold must be faked for it.
struct FacePick {
  const FontFace* face = nullptr;
  bool fakeBold = false;
};

/// A named font family with per-character fallback. Line metrics always come from the primary
/// face, so a line of Chinese sits on the same grid as a line of Latin.
class Font {
 public:
  /// Gives a face when the font first needs it (null when its file cannot be loaded).
  using FaceLoader = std::function<std::shared_ptr<const FontFace>()>;

  /// `regular` and `bold` list faces in fallback order; `bold` may be empty (bold is then faked).
  Font(std::string name, std::vector<std::shared_ptr<const FontFace>> regular,
       std::vector<std::shared_ptr<const FontFace>> bold);
  /// The same with faces loaded when first needed: the primary face at the first measurement, a
  /// fallback face the first time a character is missing from those before it, the bold faces at
  /// the first bold character. A Latin text never loads the Chinese face.
  Font(std::string name, std::vector<FaceLoader> regular, std::vector<FaceLoader> bold);

  const std::string& name() const { return name_; }
  /// The face that gives the metrics; null only when no file of the family could be loaded.
  const FontFace* primary() const;

  /// The first face (bold faces first when `bold`) that has `codepoint`; the primary face when
  /// none has it, so the missing-glyph box is drawn.
  FacePick FaceFor(char32_t codepoint, bool bold) const;

  /// Line metrics for a size in UI units (pixels per em).
  float Ascent(float size) const;
  float Descent(float size) const;  // positive, below the baseline
  float LineHeight(float size) const;
  float UnderlinePosition(float size) const;  // below the baseline, positive down
  float UnderlineThickness(float size) const;

 private:
  /// A face, or what loads it.
  struct Slot {
    mutable std::shared_ptr<const FontFace> face;
    mutable FaceLoader load;
    const FontFace* get() const;
  };
  static std::vector<Slot> Slots(std::vector<std::shared_ptr<const FontFace>> faces);
  static std::vector<Slot> Slots(std::vector<FaceLoader> loaders);

  std::string name_;
  std::vector<Slot> regular_;
  std::vector<Slot> bold_;
  mutable std::unordered_map<char32_t, FacePick> picks_[2];
};

}  // namespace engine::ui
