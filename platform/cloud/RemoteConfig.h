#pragma once
// Remote configuration: fetch, activate, then read string values by key. Values come from
// "remote_config.json" in the data directory, else from the one shipped with the game (beside
// the configuration database); a JSON object whose values are texts (others are read as JSON).
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cloud/ConfigInfo.h"
#include "platform/cloud/ConfigValue.h"
#include "platform/cloud/FaultPlan.h"
#include "platform/cloud/Task.h"

namespace cloud {

enum class RemoteConfigOperation { Fetch, Activate };

/// How a completed fetch ends (set by tests; faults make it fail, cancel, hang or go offline).
enum class FetchOutcome { Success, Failure, Throttled, Pending };

class RemoteConfig {
 public:
  static RemoteConfig& DefaultInstance();

  /// Fetches the values; on success they wait for ActivateAsync.
  std::shared_ptr<Task> FetchAsync();
  /// Makes the fetched values current; true when that changed anything.
  std::shared_ptr<ResultTask<bool>> ActivateAsync();
  ConfigValue GetValue(std::string_view key) const;
  const ConfigInfo& info() const { return info_; }

  /// The shipped file (default: remote_config.json in the streaming-assets folder).
  void SetShippedFile(std::string path) { shippedFile_ = std::move(path); }

  // --- tests ---
  void SetFetchOutcome(FetchOutcome outcome, engine::DateTime throttledUntil = {});
  FaultPlan<RemoteConfigOperation>& faults() { return faults_; }
  void ReleaseHeld();
  void Reset();

 private:
  void CompleteFetch(const std::shared_ptr<Task>& task);
  bool ReadValues(std::map<std::string, std::string>& out, std::string& error) const;

  ConfigInfo info_;
  std::map<std::string, std::string> fetched_, active_;
  bool hasFetched_ = false;
  FetchOutcome outcome_ = FetchOutcome::Success;
  engine::DateTime throttledUntil_;
  std::string shippedFile_;
  FaultPlan<RemoteConfigOperation> faults_;
  std::vector<std::function<void()>> held_;
};

}  // namespace cloud
