#pragma once
// Builds the store page and support mail links of the rating window.
#include <string>

class RateManager {
 public:
  static RateManager& GetInstance();
  /// Where players write to: "support"."mail" of services.json.
  static std::string SupportAddress();

  /// Opens the game's store page.
  void RateGame();
  /// Opens a mail to the support address with `body`.
  void SendEmail(const std::string& body);
  /// Form encoding with "+" written as "%20", so spaces survive every mail program.
  static std::string MyEscapeURL(const std::string& text);
  /// Fewer than four stars ask for a mail rather than the store.
  static bool ChceckIsNeedSendEmail(int starNum) { return starNum < 4; }
};
