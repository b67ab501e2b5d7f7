/*
 * Finds web links in escaped chat text, rewrites them as link markup and opens the one that is
 * tapped. CheckLinks passes the component's text through MarkLinks, which asks LinkAt at each
 * position and hands every match to ShortLink. The unescaped address goes into the link's id, so a
 * shortened caption does not change what opens. On a tap, OnPointerClick takes the id back from
 * the text component and lets OpenableUrl decide whether it leads anywhere.
 */
#include "social/windows/OpenHyperlinks.h"

#include <cctype>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/ui/PointerEventData.h"
#include "platform/engine/ui/RichText.h"
#include "platform/engine/ui/Text.h"
#include "platform/os/System.h"

namespace {

// The cast matters because std::tolower is undefined for a negative char, which bytes of non-ASCII
// text can be.
char Lower(char c) { return char(std::tolower(static_cast<unsigned char>(c))); }

// `prefix` must be lower case, since only `s` is lowered, and `at` must not exceed s.size(), or
// the unsigned subtraction wraps round.
bool StartsWithNoCase(std::string_view s, std::size_t at, std::string_view prefix) {
  if (s.size() - at < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (Lower(s[at + i]) != prefix[i]) return false;
  return true;
}

// The host part: letters, digits and "." to ":" ("./0-9:").
bool HostChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || (c >= '.' && c <= ':'); }
// The rest after the last dot: letters, digits and ?;~&#=-_./
bool TailChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || std::string_view("?;~&#=-_./").find(c) != std::string_view::npos;
}

std::size_t TailLength(std::string_view s, std::size_t from) {
  std::size_t k = from;
  while (k < s.size() && TailChar(s[k])) ++k;
  return k - from;
}

/// Length of the link starting at `at`, or 0. The same as matching
/// ((http://|https://|www\.)([A-Z0-9.-:]{1,})\.[0-9A-Z?;~&#=\-_\./]{2,}) there, ignoring case:
/// the host run is as long as possible, then given back until a "." followed by two tail
/// characters ends it, and the tail takes all it can.
std::size_t LinkAt(std::string_view s, std::size_t at) {
  std::size_t start = 0;
  for (std::string_view prefix : {std::string_view("http://"), std::string_view("https://"), std::string_view("www.")})
    if (StartsWithNoCase(s, at, prefix)) {
      start = at + prefix.size();
      break;
    }
  // The shortest prefix has four characters, so 0 can stand for "no prefix" even when `at` is 0.
  if (start == 0) return 0;
  std::size_t end = start;
  while (end < s.size() && HostChar(s[end])) ++end;
  for (std::size_t dot = end; dot > start + 1;) {
    --dot;
    if (s[dot] != '.') continue;
    std::size_t tail = TailLength(s, dot + 1);
    if (tail >= 2) return dot + 1 + tail - at;
  }
  return 0;
}

// One pass with no second look at the output: "&amp;lt;" becomes "&lt;", not "<". The loop's own
// ++i steps over the last character of each entity.
std::string Unescape(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s.compare(i, 4, "&lt;") == 0) {
      out += '<';
      i += 3;
    } else if (s.compare(i, 5, "&amp;") == 0) {
      out += '&';
      i += 4;
    } else {
      out += s[i];
    }
  }
  return out;
}

}  // namespace

std::string OpenHyperlinks::ShortLink(std::string_view escapedLink) {
  // Lengths count what the player sees; the id is the link itself, for opening.
  std::string link = Unescape(escapedLink);
  // Cutting after unescaping keeps an entity from being split in two. A link of 40 characters is
  // shown as 9 + 3 + 16 = 28, which is also the longest length shown whole.
  std::string shown = link.size() <= MaxShownLength ? link : link.substr(0, 9) + "..." + link.substr(link.size() - 16);
  return "<#7f7fe5><u><link=\"" + link + "\">" + engine::ui::RichText::Escape(shown) + "</link></u></color>";
}

std::string OpenHyperlinks::MarkLinks(std::string_view escaped) {
  std::string out;
  out.reserve(escaped.size());
  std::size_t i = 0;
  while (i < escaped.size()) {
    std::size_t n = LinkAt(escaped, i);
    if (n > 0) {
      out += ShortLink(escaped.substr(i, n));
      i += n;
    } else {
      out += escaped[i++];
    }
  }
  return out;
}

// The scheme is checked again here, on the id itself, so a link tag with any other scheme yields
// an empty string and the tap opens nothing.
std::string OpenHyperlinks::OpenableUrl(std::string_view id) {
  if (StartsWithNoCase(id, 0, "http://") || StartsWithNoCase(id, 0, "https://")) return std::string(id);
  if (StartsWithNoCase(id, 0, "www.")) return "https://" + std::string(id);
  return {};
}

void OpenHyperlinks::CheckLinks() {
  if (!TextMeshPro) return;
  TextMeshPro->SetText(MarkLinks(TextMeshPro->text()));
}

void OpenHyperlinks::OnPointerClick(engine::ui::PointerEventData& data) {
  if (!TextMeshPro) return;
  int index = TextMeshPro->FindLinkAt(data.position);
  engine::Log::Info("Click index = " + std::to_string(index));
  // A tap beside every link must end here, before the index is cast to an unsigned one.
  if (index < 0 || index >= int(TextMeshPro->links().size())) return;
  std::string url = OpenableUrl(TextMeshPro->links()[std::size_t(index)].id);
  if (!url.empty()) os::System::OpenURL(url);
}

ENGINE_REGISTER_COMPONENT(OpenHyperlinks, [](auto& t) {
  t.template Base<engine::Component>().Field("TextMeshPro", &OpenHyperlinks::TextMeshPro);
});
