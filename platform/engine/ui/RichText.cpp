/*
 * Turns marked-up UTF-8 into code points, each with an index into a table of distinct styles, plus
 * the character range of each link. Parse walks the bytes once: ReadTag recognises the shape of a
 * tag, apply changes the open-style state, and Append stores a character under the style current
 * at that moment. A tag that is malformed or unknown falls through and is kept as ordinary text.
 * Escape writes the forms that Parse turns back into literal characters.
 */
#include "platform/engine/ui/RichText.h"

#include <cctype>
#include <charconv>
#include <optional>

namespace engine::ui {
namespace {

// Decodes one code point at `i` and moves past it; malformed bytes give U+FFFD, one at a time.
char32_t DecodeOne(std::string_view s, size_t& i) {
  auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char b0 = byte(i);
  if (b0 < 0x80) {
    ++i;
    return b0;
  }
  // Counts the continuation bytes from the lead byte; stray continuation bytes and leads that
  // cannot start a valid sequence give -1.
  int extra = b0 >= 0xF0 && b0 < 0xF5 ? 3 : b0 >= 0xE0 && b0 < 0xF0 ? 2 : b0 >= 0xC2 && b0 < 0xE0 ? 1 : -1;
  if (extra < 0) {
    ++i;
    return 0xFFFD;
  }
  // The shift leaves just the payload bits of the lead byte. For E2 82 AC, extra is 2 and the
  // value grows from 0x2 to 0x82 to 0x20AC.
  char32_t cp = b0 & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    // Moving on by one byte lets a valid character right after a truncated sequence still be
    // decoded.
    if (i + k >= s.size() || (byte(i + k) & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (byte(i + k) & 0x3F);
  }
  // Overlong forms, surrogates and values past U+10FFFF are not characters.
  static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
  if (cp < kMin[extra] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) {
    ++i;
    return 0xFFFD;
  }
  i += static_cast<size_t>(extra) + 1;
  return cp;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

// Only the six- and eight-digit forms count as colour tags.
std::optional<Color> ParseHexColor(std::string_view hex) {
  Color color;
  // The length is checked first because TryParseHtml alone would not enforce these two forms.
  if ((hex.size() != 6 && hex.size() != 8) || !Color::TryParseHtml(hex, color)) return std::nullopt;
  return color;
}

std::optional<float> ParseNumber(std::string_view text) {
  float value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be a number, so "12" passes while "12px", an empty value and "-3" are
  // refused.
  if (ec != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
  return value;
}

// A tag read from the markup: its name (with a leading '/' for closing tags) and value.
struct Tag {
  // Both views point into the parsed markup, so a Tag must not outlive it.
  std::string_view name;
  std::string_view value;
  bool hasValue = false;
  size_t end = 0;  // one past '>'
};

// Reads the tag starting at s[i] == '<'; nothing when the text there is not tag-shaped.
std::optional<Tag> ReadTag(std::string_view s, size_t i) {
  size_t k = i + 1;
  size_t nameStart = k;
  if (k < s.size() && (s[k] == '/' || s[k] == '#')) ++k;
  while (k < s.size() && std::isalpha(static_cast<unsigned char>(s[k]))) ++k;
  // Here k starts again after the '#', because the letter scan above stops at digits.
  if (s.size() > nameStart && s[nameStart] == '#') {
    // Short colour form: the hex digits are the value.
    size_t hexStart = nameStart + 1;
    k = hexStart;
    while (k < s.size() && std::isxdigit(static_cast<unsigned char>(s[k]))) ++k;
    if (k >= s.size() || s[k] != '>') return std::nullopt;
    return Tag{s.substr(nameStart, 1), s.substr(hexStart, k - hexStart), true, k + 1};
  }
  Tag tag;
  tag.name = s.substr(nameStart, k - nameStart);
  if (tag.name.empty() || tag.name == "/") return std::nullopt;
  if (k < s.size() && s[k] == '=') {
    ++k;
    tag.hasValue = true;
    // A quoted value may contain '>', while an unquoted one ends at the first '>'.
    if (k < s.size() && (s[k] == '"' || s[k] == '\'')) {
      char quote = s[k++];
      size_t close = s.find(quote, k);
      if (close == std::string_view::npos) return std::nullopt;
      tag.value = s.substr(k, close - k);
      k = close + 1;
    } else {
      size_t close = s.find('>', k);
      if (close == std::string_view::npos) return std::nullopt;
      tag.value = s.substr(k, close - k);
      k = close;
    }
  }
  if (k >= s.size() || s[k] != '>') return std::nullopt;
  tag.end = k + 1;
  return tag;
}

}  // namespace

// Adds one character and reuses an equal style if there is one, so text_ and styleOf_ stay the
// same length and styles_ holds no duplicates.
void RichText::Append(char32_t c, const TextStyle& style) {
  // Styles change rarely along a text, so the last one is the likely match.
  uint32_t index = static_cast<uint32_t>(styles_.size());
  if (!styleOf_.empty() && styles_[styleOf_.back()] == style) {
    index = styleOf_.back();
  } else {
    for (uint32_t k = 0; k < styles_.size(); ++k) {
      if (styles_[k] == style) {
        index = k;
        break;
      }
    }
    if (index == styles_.size()) styles_.push_back(style);
  }
  if (style.link >= 0) {
    TextLink& link = links_[style.link];
    // The range is half-open and counted in characters, not bytes. A link that encloses no
    // characters keeps -1 for both ends.
    if (link.first < 0) link.first = static_cast<int>(text_.size());
    link.last = static_cast<int>(text_.size()) + 1;
  }
  text_.push_back(c);
  styleOf_.push_back(index);
}

RichText RichText::Parse(std::string_view s, bool richText) {
  RichText out;
  out.text_.reserve(s.size());
  out.styleOf_.reserve(s.size());
  // Values need stacks so that closing a tag brings back the enclosing one; bold, italic and
  // underline need only a depth. Tags of different kinds may therefore overlap freely.
  std::vector<float> sizes;
  std::vector<Color> colors;
  std::vector<int> links;
  int bold = 0, italic = 0, underline = 0;

  auto current = [&] {
    TextStyle style;
    if (!sizes.empty()) style.size = sizes.back();
    if (!colors.empty()) {
      style.hasColor = true;
      style.color = colors.back();
    }
    style.bold = bold > 0;
    style.italic = italic > 0;
    style.underline = underline > 0;
    style.link = links.empty() ? -1 : links.back();
    return style;
  };

  // Applies a tag; false when it is not one we know (it is then shown as text).
  auto apply = [&](const Tag& tag) {
    std::string_view n = tag.name;
    bool closing = !n.empty() && n[0] == '/';
    if (closing) n.remove_prefix(1);
    // A closing tag with nothing open returns false and so appears as text. Two nested opening
    // tags need two closing ones.
    auto toggle = [&](int& depth) {
      if (tag.hasValue) return false;
      if (!closing) ++depth;
      else if (depth > 0) --depth;
      else return false;
      return true;
    };
    if (EqualsNoCase(n, "b")) return toggle(bold);
    if (EqualsNoCase(n, "i")) return toggle(italic);
    if (EqualsNoCase(n, "u")) return toggle(underline);
    if (closing) {
      if (tag.hasValue) return false;
      auto pop = [](auto& stack) {
        if (stack.empty()) return false;
        stack.pop_back();
        return true;
      };
      if (EqualsNoCase(n, "size")) return pop(sizes);
      if (EqualsNoCase(n, "color")) return pop(colors);
      if (EqualsNoCase(n, "link")) return pop(links);
      return false;
    }
    if (!tag.hasValue) return false;
    // The short form shares the colour stack, so an ordinary closing color tag ends it.
    if (n == "#") {
      auto c = ParseHexColor(tag.value);
      if (c) colors.push_back(*c);
      return c.has_value();
    }
    if (EqualsNoCase(n, "color")) {
      if (tag.value.empty() || tag.value[0] != '#') return false;
      auto c = ParseHexColor(tag.value.substr(1));
      if (c) colors.push_back(*c);
      return c.has_value();
    }
    if (EqualsNoCase(n, "size")) {
      auto v = ParseNumber(tag.value);
      if (v) sizes.push_back(*v);
      return v.has_value();
    }
    if (EqualsNoCase(n, "link")) {
      // The index is taken before the push, so it is the new link's own position in links_.
      links.push_back(static_cast<int>(out.links_.size()));
      out.links_.push_back(TextLink{std::string(tag.value), -1, -1});
      return true;
    }
    return false;
  };

  size_t i = 0;
  while (i < s.size()) {
    if (richText && s[i] == '<') {
      // When this fails only the '<' is consumed as text, so a valid tag starting later is still
      // found.
      if (auto tag = ReadTag(s, i); tag && apply(*tag)) {
        i = tag->end;
        continue;
      }
    }
    // The literal forms Escape writes: "&lt;" and "&amp;" stand for '<' and '&'.
    if (richText && s[i] == '&') {
      if (s.substr(i, 4) == "&lt;") {
        out.Append(U'<', current());
        i += 4;
        continue;
      }
      // The '&' produced here is not scanned again, so an escaped ampersand followed by "lt;"
      // stays literal text.
      if (s.substr(i, 5) == "&amp;") {
        out.Append(U'&', current());
        i += 5;
        continue;
      }
    }
    // Drops the carriage return of a CRLF pair, with or without rich text; a lone one is kept.
    if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') {
      ++i;
      continue;
    }
    char32_t c = DecodeOne(s, i);
    out.Append(c, current());
  }
  return out;
}

std::string RichText::Escape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == '<') out += "&lt;";
    else if (c == '&') out += "&amp;";
    else out += c;
  }
  return out;
}

}  // namespace engine::ui
