#pragma once
// The social login stand-in: initialisation, the login kept on the device, login with read
// permissions and the Graph request for the player's name and picture, answered from a locally
// configured account. Every answer comes on the main thread, on a later drain.
//
// Settings (section "social_login" of services.json, or Options::settings):
//   "appId":        the social app's id (no login works without it)
//   "account":      {"id": ..., "first_name": ..., "picture_url": ...}
//   "loginOutcome": "success" (default) | "cancel" | "error"
//   "loginError":   the error text of a failed login
// The device keeps only the logged-in user's id and granted permissions (social-login.json).
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/social_login/LoginResults.h"

namespace social_login {

class SocialLogin {
 public:
  struct Options {
    /// Where the login is kept; empty means the data folder.
    std::string folder;
    /// The settings; unset means the section of services.json.
    std::optional<net::Json> settings;
  };
  /// Asks the player (desktop) or decides (tests) and calls `answer` once.
  using LoginPrompt =
      std::function<void(const std::vector<std::string>& permissions, std::function<void(LoginOutcome)> answer)>;

  SocialLogin();
  explicit SocialLogin(Options options);
  ~SocialLogin();
  static SocialLogin& Instance();

  bool IsInitialized() const { return initialized_; }
  /// Initialises (needs the app id setting); `onInitComplete` runs either way.
  void Init(std::function<void()> onInitComplete);
  /// Reports the app's start to the service.
  void ActivateApp() { activations_++; }
  int activations() const { return activations_; }
  /// The login kept on the device, if it is the configured account's.
  void RetrieveLoginStatus(std::function<void(const LoginStatusResult&)> callback);
  bool IsLoggedIn() const { return token_.has_value(); }
  void LogInWithReadPermissions(std::vector<std::string> permissions,
                                std::function<void(const LoginResult&)> callback);
  void LogOut();
  /// A Graph request: only "me" with "fields" (id, first_name, name, picture), by GET.
  void API(const std::string& query, HttpMethod method, std::function<void(const GraphResult&)> callback);

  void SetLoginPrompt(LoginPrompt prompt) { prompt_ = std::move(prompt); }
  void SetLoginOutcome(LoginOutcome outcome);

 private:
  void Later(std::function<void()> fn);
  std::string File() const;
  GraphResult Answer(const std::string& query, HttpMethod method) const;

  Options options_;
  std::string appId_;
  net::Json account_;
  std::string loginError_ = "Login failed";
  LoginOutcome outcome_ = LoginOutcome::Success;
  LoginPrompt prompt_;
  bool initialized_ = false;
  int activations_ = 0;
  std::optional<AccessToken> token_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace social_login
