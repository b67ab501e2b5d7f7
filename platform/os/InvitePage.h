#pragma once
// The invite web page, which lives outside the game on the hosting site: a shared invite link
// "http(s)://<host>/invite/<match id>_<points>_<device id>" opens a page that hands the game its
// app link "longshot://challenge?id=<match id>&from=<device id>". This stand-in does the same on
// this machine, so an invite link given with --url (or activated later) reaches the game in the
// form the game reads.
#include <string>
#include <string_view>

namespace os {

class InvitePage {
 public:
  static constexpr const char* AppLinkPrefix = "longshot://challenge?";

  /// The app link of an invite link; any other text comes back unchanged. Only links whose
  /// invite part is made of [0-9A-Za-z_-] with a whole number of points are turned, so nothing of
  /// the invite can add a query part of its own.
  static std::string ToAppLink(std::string_view url);
};

}  // namespace os
