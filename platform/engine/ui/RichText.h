#pragma once
// Rich-text markup: <size=N>, <color=#rrggbb[aa]> and <#rrggbb[aa]>, <b>, <i>, <u>, <link="id">
// and their closing tags. Anything else that looks like a tag stays in the text as written.
// "&lt;" and "&amp;" are a literal '<' and '&' (what Escape writes).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"

namespace engine::ui {

/// The style of a stretch of characters.
struct TextStyle {
  float size = 0;  // 0: the text's own size
  bool hasColor = false;
  Color color = Color::white();
  bool bold = false;
  bool italic = false;
  bool underline = false;
  int link = -1;  // index into RichText::links(), -1 outside links

  bool operator==(const TextStyle&) const = default;
};

/// A link of the markup, in the order its opening tag appears.
struct TextLink {
  std::string id;
  int first = -1;  // first and one-past-last character covered; first == -1 when empty
  int last = -1;
};

/// Text with its markup taken out: the characters to draw, each with its style.
class RichText {
 public:
  /// Parses `utf8`; with `richText` false the text is taken verbatim. Invalid UTF-8 bytes become
  /// U+FFFD; "\r\n" counts as one line break.
  static RichText Parse(std::string_view utf8, bool richText);
  /// Makes outside text (a player's name, a chat line) literal inside rich text: no tag of it
  /// is ever applied, and it shows exactly as given.
  static std::string Escape(std::string_view text);

  const std::u32string& text() const { return text_; }
  /// Distinct styles; styleOf()[i] indexes this for character i.
  const std::vector<TextStyle>& styles() const { return styles_; }
  const std::vector<uint32_t>& styleOf() const { return styleOf_; }
  const TextStyle& StyleAt(size_t index) const { return styles_[styleOf_[index]]; }
  const std::vector<TextLink>& links() const { return links_; }

 private:
  void Append(char32_t c, const TextStyle& style);

  std::u32string text_;
  std::vector<TextStyle> styles_;
  std::vector<uint32_t> styleOf_;
  std::vector<TextLink> links_;
};

}  // namespace engine::ui
