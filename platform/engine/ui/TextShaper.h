#pragma once
// Splits text into runs of one direction, script and face, and shapes each with HarfBuzz.
// Shaped runs are cached, so the same text is shaped once, whatever is laid out from it.
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine::ui {

class Font;
class FontFace;
class RichText;

/// One glyph as shaped, in font units of its face.
struct ShapedGlyph {
  uint32_t glyph = 0;
  int cluster = 0;  // the first character it comes from, counted in the whole text
  float advance = 0;
  float xOffset = 0;
  float yOffset = 0;
};

/// Characters [start, end) of one paragraph drawn by one face in one direction.
struct ShapedRun {
  int start = 0;
  int end = 0;
  uint8_t level = 0;  // bidi embedding level; odd is right to left
  const FontFace* face = nullptr;
  bool fakeBold = false;
  std::vector<ShapedGlyph> glyphs;  // visual order within the run, as HarfBuzz gives them
};

/// A whole text shaped: runs in logical order, and per character its level and paragraph's level.
struct ShapedText {
  std::vector<ShapedRun> runs;
  std::vector<uint8_t> levels;
  std::vector<uint8_t> paragraphLevels;
};

/// Shapes rich text. Main thread only.
class TextShaper {
 public:
  TextShaper() = default;

  /// The shaper (and its cache) every text shares.
  static TextShaper& Default();

  /// Shapes `text` with `font`; `bold` makes every character bold (as <b> does for some).
  /// Line breaks ('\n') belong to no run.
  ShapedText Shape(const RichText& text, const Font& font, bool bold);

  /// How many runs HarfBuzz has shaped (cache misses), for tests and benchmarks.
  uint64_t shapeCount() const { return shapeCount_; }
  /// Drops every cached run.
  void Clear();

 private:
  const std::vector<ShapedGlyph>& ShapeRun(const std::u32string& text, int start, int end, const FontFace* face,
                                           bool rightToLeft, uint32_t script);

  static constexpr size_t kCapacity = 4096;
  // Least recently used first; the map holds iterators into it.
  using Entry = std::pair<std::u32string, std::vector<ShapedGlyph>>;
  std::list<Entry> lru_;
  std::unordered_map<std::u32string, std::list<Entry>::iterator> cache_;
  uint64_t shapeCount_ = 0;
};

}  // namespace engine::ui
