#pragma once
// Lays shaped text out in a rectangle: lines, alignment, overflow, right-to-left order, and the
// positioned glyphs, underlines and link areas that both the renderer and hit tests read.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/ui/RichText.h"

namespace engine::ui {

class Font;
class FontFace;
class TextShaper;

enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight
};
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };
enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

/// Everything that decides a layout. Equal settings give the same layout.
struct TextSettings {
  std::string text;
  std::shared_ptr<const Font> font;  // null: the default font
  float fontSize = 14;
  FontStyle fontStyle = FontStyle::Normal;
  float lineSpacing = 1;
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  bool richText = true;
  Color color = Color::white();  // for characters no <color> tag covers
  Vector2 size{0, 0};            // the rectangle's width and height

  bool operator==(const TextSettings&) const = default;
};

/// Axis-aligned box in the text's rect space: origin at the rect's lower-left corner, y up.
struct TextBox {
  float xMin = 0, yMin = 0, xMax = 0, yMax = 0;
  bool Contains(Vector2 p) const { return p.x >= xMin && p.x <= xMax && p.y >= yMin && p.y <= yMax; }
  float width() const { return xMax - xMin; }
  float height() const { return yMax - yMin; }
};

enum GlyphFlags : uint8_t {
  kGlyphBold = 1,       // drawn bold (a real bold face, or faked when fakeBold)
  kGlyphFakeBold = 2,   // the face has no bold: embolden when rasterising
  kGlyphItalic = 4,     // slanted when rasterising
  kGlyphUnderline = 8,
  kGlyphTagColor = 16,  // coloured by a <color> tag (else by the text's own colour)
};

/// One glyph to draw.
struct GlyphQuad {
  const FontFace* face = nullptr;
  uint32_t glyph = 0;
  float size = 0;      // pixels per em in UI units
  Vector2 origin{};    // pen position on the baseline, offsets applied
  TextBox box;         // ink box (slant included)
  Color color = Color::white();
  uint8_t flags = 0;
  int link = -1;
  int character = 0;  // index in the plain text of the cluster it draws
};

/// A line under underlined characters.
struct UnderlineSegment {
  TextBox box;
  Color color = Color::white();
};

/// Where a link is drawn on one line (a link broken over lines has several).
struct LinkArea {
  int link = -1;
  TextBox box;
};

/// Where a caret stands: x on a line (rect space), from the line's baseline up and down.
struct CaretPlace {
  float x = 0;
  float baseline = 0;
  float ascent = 0;
  float descent = 0;
};

/// One laid-out line.
struct TextLine {
  int first = 0;  // characters [first, last) of the plain text
  int last = 0;
  float baseline = 0;  // y of the baseline
  float ascent = 0;
  float descent = 0;
  float x = 0;  // left edge after alignment
  float width = 0;
};

/// The result of laying out one TextSettings.
class TextLayout {
 public:
  /// Lays `settings` out, shaping through `shaper`.
  static std::shared_ptr<const TextLayout> Build(const TextSettings& settings, TextShaper& shaper);

  /// Glyphs of visible lines, in visual order line by line.
  const std::vector<GlyphQuad>& glyphs() const { return glyphs_; }
  const std::vector<UnderlineSegment>& underlines() const { return underlines_; }
  const std::vector<LinkArea>& linkAreas() const { return linkAreas_; }
  /// Visible lines, top first (truncation drops those that do not fit).
  const std::vector<TextLine>& lines() const { return lines_; }
  /// Every line before truncation.
  int lineCount() const { return lineCount_; }
  /// Links in markup order; their index is what LinkAt returns.
  const std::vector<TextLink>& links() const { return rich_.links(); }
  /// The plain text (markup removed).
  const std::u32string& text() const { return rich_.text(); }

  /// Width of the widest line with no wrapping.
  float preferredWidth() const { return preferredWidth_; }
  /// Height of every line laid out at the rect's width with the settings' wrapping.
  float preferredHeight() const { return preferredHeight_; }

  /// Index of the link drawn at `point` (rect space), or -1.
  int LinkAt(Vector2 point) const;
  /// Where a caret before character `index` of the plain text stands (after the last one for the
  /// text's length): the leading edge of that character, in its direction.
  CaretPlace CaretAt(int index) const;

 private:
  TextLayout() = default;

  RichText rich_;
  std::shared_ptr<const Font> font_;  // keeps the faces the glyphs point at alive
  std::vector<GlyphQuad> glyphs_;
  std::vector<UnderlineSegment> underlines_;
  std::vector<LinkArea> linkAreas_;
  // Every laid-out cluster, blank or not: its first character, edges and line (for carets).
  struct ClusterBox {
    int character;
    float x0, x1;
    int line;
    bool rightToLeft;
  };
  std::vector<ClusterBox> clusters_;
  std::vector<TextLine> lines_;
  int lineCount_ = 0;
  float preferredWidth_ = 0;
  float preferredHeight_ = 0;
};

}  // namespace engine::ui
