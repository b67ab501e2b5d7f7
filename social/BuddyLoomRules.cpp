#include <algorithm>

#include "platform/cloud/Path.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/Format.h"
#include "social/BuddyLoomConstants.h"

namespace BuddyLoom {

bool IsPeerId(std::string_view id) {
  return id.size() == 32 && std::all_of(id.begin(), id.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

bool IsGroupId(std::string_view id) { return cloud::IsValidKey(id); }

std::string CapMessage(std::string_view text) {
  int count = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Count lead bytes only, so a cut never splits a character.
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && ++count > MaxMessageLength)
      return std::string(text.substr(0, i));
  }
  return std::string(text);
}

std::string LocalDateText(std::string_view stored, std::string_view pattern) {
  // Written and read in one culture, so a device in any language reads every other's dates.
  const engine::format::Culture& invariant = engine::format::Culture::Get("en-US");
  auto utc = engine::format::ParseDate(stored, pattern, engine::DateTimeKind::Utc, invariant);
  if (!utc) return {};
  return engine::format::Date(utc->ToLocalTime(), pattern, invariant);
}

}  // namespace BuddyLoom
