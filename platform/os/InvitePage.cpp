/*
 * Turns a shared web invite link into the app link the game reads and gives back any other text as
 * it came. The link is peeled from the left, scheme, host and folder, and the invite part is then
 * split from the right; the first step that does not fit ends the attempt.
 */
#include "platform/os/InvitePage.h"

#include <algorithm>

namespace os {
namespace {

bool KeyChars(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '-';
  });
}

bool Digits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::string InvitePage::ToAppLink(std::string_view url) {
  std::string_view rest;
  for (std::string_view scheme : {"https://", "http://"})
    if (url.substr(0, scheme.size()) == scheme) rest = url.substr(scheme.size());
  if (rest.empty()) return std::string(url);
  // The host, then a path whose last folder is "invite".
  auto slash = rest.find('/');
  if (slash == std::string_view::npos || slash == 0) return std::string(url);
  std::string_view path = rest.substr(slash);
  auto at = path.rfind("/invite/");
  if (at == std::string_view::npos) return std::string(url);
  std::string_view invite = path.substr(at + 8);
  if (!KeyChars(invite)) return std::string(url);
  // Device ids hold no "_", match ids may: the last two "_" split the device and the points off.
  auto deviceAt = invite.rfind('_');
  if (deviceAt == std::string_view::npos || deviceAt == 0) return std::string(url);
  // Searching from just before the last "_" finds the one that ends the match id. "m_7_250_dev1"
  // has them at 7 and 3, giving id "m_7", points "250" and device "dev1". The points are checked
  // but left out of the app link.
  auto pointsAt = invite.rfind('_', deviceAt - 1);
  if (pointsAt == std::string_view::npos || pointsAt == 0) return std::string(url);
  std::string_view id = invite.substr(0, pointsAt);
  std::string_view points = invite.substr(pointsAt + 1, deviceAt - pointsAt - 1);
  std::string_view device = invite.substr(deviceAt + 1);
  if (!Digits(points) || device.empty()) return std::string(url);
  return std::string(AppLinkPrefix) + "id=" + std::string(id) + "&from=" + std::string(device);
}

}  // namespace os
