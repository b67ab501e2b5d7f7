#pragma once
// Anonymous sign-in. Answers on the main thread; tests make it fail, cancel, hang or find the
// service offline. The service has no time-out of its own.
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/cloud/FaultPlan.h"
#include "platform/cloud/Task.h"
#include "platform/cloud/User.h"

namespace cloud {

enum class AuthOperation { SignIn };

class Auth {
 public:
  static Auth& DefaultInstance();

  /// Signs in anonymously; an already signed-in user is kept.
  std::shared_ptr<ResultTask<User>> SignInAnonymouslyAsync();
  void SignOut() { user_.reset(); }
  /// The signed-in user, or none.
  const User* currentUser() const { return user_ ? &*user_ : nullptr; }

  FaultPlan<AuthOperation>& faults() { return faults_; }
  /// Lets every sign-in held by a Hang fault answer now (as a success).
  void ReleaseHeld();
  std::size_t heldCount() const { return held_.size(); }
  /// Signed out, no faults, nothing held (tests).
  void Reset();

 private:
  void Answer(const std::shared_ptr<ResultTask<User>>& task);
  std::optional<User> user_;
  FaultPlan<AuthOperation> faults_;
  std::vector<std::function<void()>> held_;
};

}  // namespace cloud
