#pragma once
// What a profile may hold when its values come from outside the game (the social login): names
// other players will see, and picture addresses every device will download.
#include <string_view>

struct ProfileRules {
  /// Longest display name, in characters (the cloud's rules hold the same bound).
  static constexpr int MaxDisplayNameLength = 24;
  static constexpr int MaxAvatarUrlLength = 512;

  /// 1 to MaxDisplayNameLength characters of valid UTF-8, none a control character or a markup
  /// bracket ("<", ">"), not only blanks.
  static bool IsAcceptableDisplayName(std::string_view name);
  /// An https address with a host, at most MaxAvatarUrlLength bytes, no blanks or control bytes.
  static bool IsAcceptablePictureUrl(std::string_view url);
};
