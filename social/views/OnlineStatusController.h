#pragma once
// Polls whether one user is online and tells its owner (a friends row, the chat window). A user
// whose presence the friends cache holds is answered from it; otherwise the cloud is read and the
// cache keeps what was found.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Routine.h"

struct OnlineStatus;

class OnlineStatusController : public engine::Behaviour {
 public:
  /// Milliseconds from the start of year 1 to 1970-01-01 (times here count from year 1).
  static constexpr int64_t kUnixEpochFromYearOne = 62'135'596'800'000;

  /// Pause between two checks, seconds of game time.
  float UpdateInterval = 5.f;
  /// Stop after the first check that found a presence record.
  bool CheckOnce = false;
  /// Called after each check that found a presence record.
  std::function<void()> UpdateAction;
  std::string UserID;
  /// The device's UTC time at the last check, in milliseconds from the start of year 1.
  int64_t ServerTime = 0;
  /// The user's last activity as known at the last check (same scale; 0 when unknown).
  int64_t UserLastActivity = 0;
  bool IsOnline = false;

  /// Starts (or restarts) the poll when the object is active; does nothing otherwise.
  void StartCheck();
  bool IS_ONLINE() const { return IsOnline; }
  void SetUser(const std::string& userId) { UserID = userId; }
  void SetUpdateAction(std::function<void()> action) { UpdateAction = std::move(action); }
  int64_t PassedMilisecondsFromLastActivity() const { return ServerTime - UserLastActivity; }
  /// "Online", or "Active <n> <unit>" for the largest unit above zero; "" when nothing is known.
  std::string GetStringLastActivity() const;

  void OnDisable() override;

 private:
  engine::Routine Poll();
  void Check();
  void Apply(const OnlineStatus& status);
  static int64_t NowFromYearOne();
  bool stopped_ = false;
  bool inPass_ = false;
};
