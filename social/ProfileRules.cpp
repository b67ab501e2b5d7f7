#include "social/ProfileRules.h"

#include "platform/engine/ui/RichText.h"

bool ProfileRules::IsAcceptableDisplayName(std::string_view name) {
  std::u32string text = engine::ui::RichText::Parse(name, false).text();
  if (text.empty() || int(text.size()) > MaxDisplayNameLength) return false;
  bool visible = false;
  for (char32_t c : text) {
    if (c < 0x20 || (c >= 0x7f && c < 0xa0) || c == 0xfffd || c == U'<' || c == U'>') return false;
    if (c == 0x2028 || c == 0x2029) return false;  // line and paragraph separators
    if (c != U' ' && c != 0xa0 && c != 0x3000) visible = true;
  }
  return visible;
}

bool ProfileRules::IsAcceptablePictureUrl(std::string_view url) {
  constexpr std::string_view scheme = "https://";
  if (url.size() > std::size_t(MaxAvatarUrlLength) || url.size() <= scheme.size()) return false;
  for (std::size_t i = 0; i < scheme.size(); ++i)
    if (char(url[i] | 0x20) != scheme[i] && url[i] != scheme[i]) return false;
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f || c == '<' || c == '>' || c == '"' || c == '\\') return false;
  std::string_view rest = url.substr(scheme.size());
  std::size_t hostEnd = rest.find_first_of("/?#");
  std::string_view host = rest.substr(0, hostEnd);
  return !host.empty() && host.find('@') == std::string_view::npos;
}
