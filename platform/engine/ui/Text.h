#pragma once
// A text element: content, font, size, style, alignment, line spacing and overflow, measured with
// the real font files. Its layout is rebuilt only when a setting or the rectangle's size changes.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/ILayoutElement.h"
#include "platform/engine/ui/TextLayout.h"

namespace engine::ui {

class Font;

class Text : public Graphic, public ILayoutElement {
 public:
  Text();
  ~Text() override;

  const std::string& text() const { return text_; }
  void SetText(std::string text);
  /// The font's name as templates give it ("Arial"); see Fonts.md for what each name maps to.
  const std::string& fontName() const { return fontName_; }
  void SetFont(std::string name);
  const std::shared_ptr<const Font>& font() const { return font_; }
  int fontSize() const { return fontSize_; }
  void SetFontSize(int size);
  FontStyle fontStyle() const { return fontStyle_; }
  void SetFontStyle(FontStyle style);
  float lineSpacing() const { return lineSpacing_; }
  void SetLineSpacing(float spacing);
  TextAnchor alignment() const { return alignment_; }
  void SetAlignment(TextAnchor anchor);
  HorizontalWrapMode horizontalOverflow() const { return horizontalOverflow_; }
  void SetHorizontalOverflow(HorizontalWrapMode mode);
  VerticalWrapMode verticalOverflow() const { return verticalOverflow_; }
  void SetVerticalOverflow(VerticalWrapMode mode);
  bool supportRichText() const { return supportRichText_; }
  void SetSupportRichText(bool on);

  /// Width of the text on one line per paragraph (nothing wraps).
  float preferredWidth() const override;
  /// Height of the text wrapped at the current width.
  float preferredHeight() const override;

  /// The layout for the current settings and rectangle (cached).
  std::shared_ptr<const TextLayout> layout() const;
  /// The settings the layout is made from. The layout is made in white and the text's colour is
  /// applied to its mesh, so a fading colour does not lay the text out again every frame.
  TextSettings settings() const;

  /// Index of the link under a screen point (pixels, y up), or -1.
  int FindLinkAt(Vector2 screen) const;
  /// Links of the current text in markup order.
  const std::vector<TextLink>& links() const;

  /// One quad per laid-out glyph, in the order of layout()->glyphs() (uv is the quad's corner), so
  /// vertex v draws glyph (v / 4) modulo the glyph count, effects' copies included. Vertex colours
  /// are the text's colour (or a tag's, keeping the text's alpha) times tint and group alpha.
  void PopulateMesh(VertexHelper& mesh) const override;

  void OnEnable() override;
  void OnDisable() override;

 private:
  /// Whatever changes the size asks the layout it is in to rebuild.
  void Changed();

  std::string text_;
  std::string fontName_;
  std::shared_ptr<const Font> font_;
  int fontSize_ = 14;
  FontStyle fontStyle_ = FontStyle::Normal;
  float lineSpacing_ = 1;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow_ = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow_ = VerticalWrapMode::Truncate;
  bool supportRichText_ = true;
  mutable std::shared_ptr<const TextLayout> layout_;
  mutable TextSettings layoutSettings_;
};

}  // namespace engine::ui
