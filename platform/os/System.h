#pragma once
// Device services: opening links, quitting, the screen saver, vibration.
#include <optional>
#include <string>
#include <vector>

namespace os {

/// On the desktop links go to the desktop's opener (xdg-open); headless they are only recorded.
/// Vibration is recorded everywhere and felt nowhere.
class System {
 public:
  /// Opens a web, mail or store link. A link without a scheme ("www.example.com") is taken as
  /// http. Other schemes are refused (false): links can come from other players' messages.
  static bool OpenURL(const std::string& url);
  /// Asks the frame loop to end after this frame.
  static void Quit();
  /// Keeps the screen from sleeping while on.
  static void SetKeepScreenOn(bool on);
  static bool keepScreenOn();
  static void Vibrate();

  /// Forces desktop (true) or headless (false); nullopt follows the engine's backend.
  static void SetDesktop(std::optional<bool> desktop);
  static bool desktop();

  /// Links passed to OpenURL and accepted, normalised, in order.
  static std::vector<std::string> openedUrls();
  static int vibrations();
  static void ClearRecords();

  /// The link as it will be opened (scheme added), or "" when it is refused.
  static std::string NormalizeUrl(const std::string& url);
};

}  // namespace os
