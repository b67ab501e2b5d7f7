/*
 * Loads string settings from a JSON file in two stages: a fetch fills a staging map, an activation
 * copies that map over the current one, and GetValue reads only the current one. Fetched values
 * therefore stay unseen until ActivateAsync has done its work. Both asynchronous calls take one
 * fault from the plan when they are called and hand their work to MainThread::Post, or keep it in
 * held_ until ReleaseHeld. The result of a fetch is told in info_ as well as by its task.
 */
#include "platform/cloud/RemoteConfig.h"

#include <nlohmann/json.hpp>

#include "platform/engine/Application.h"
#include "platform/engine/Files.h"
#include "platform/engine/Json.h"
#include "platform/engine/MainThread.h"

namespace cloud {

RemoteConfig& RemoteConfig::DefaultInstance() {
  static RemoteConfig config;
  return config;
}

// The local file replaces the shipped one entirely; the two are not merged. A missing file counts
// as success with no values, so activating after such a fetch empties the current map.
bool RemoteConfig::ReadValues(std::map<std::string, std::string>& out, std::string& error) const {
  std::string local = engine::files::Join(engine::Application::persistentDataPath(), "remote_config.json");
  std::string shipped = shippedFile_.empty()
                            ? engine::files::Join(engine::Application::streamingAssetsFolder(), "remote_config.json")
                            : shippedFile_;
  std::string file = engine::files::Exists(local) ? local : shipped;
  auto text = engine::files::ReadFile(file);
  if (!text) return true;  // nothing published: no values
  auto j = engine::ParseJson(*text);
  if (j.is_discarded() || !j.is_object()) {
    error = file + " is not a JSON object";
    return false;
  }
  // Texts are stored without their quotes and other values as JSON text: {"a":"x","b":5,"c":true}
  // gives x, 5 and true.
  for (auto it = j.begin(); it != j.end(); ++it)
    out[it.key()] = it.value().is_string() ? it.value().get<std::string>() : it.value().dump();
  return true;
}

// outcome_ is read when this runs, so a SetFetchOutcome made after FetchAsync still counts. The
// task succeeds for Failure, Throttled and Pending too; callers learn of those from info().
void RemoteConfig::CompleteFetch(const std::shared_ptr<Task>& task) {
  switch (outcome_) {
    case FetchOutcome::Success: {
      std::map<std::string, std::string> values;
      std::string error;
      if (!ReadValues(values, error)) {
        info_.lastFetchStatus = LastFetchStatus::Failure;
        info_.lastFetchFailureReason = FetchFailureReason::Error;
        task->Fail(1, error);
        return;
      }
      // Replaced only after the whole file was read, so a failed fetch leaves the earlier fetched
      // values ready to activate.
      fetched_ = std::move(values);
      hasFetched_ = true;
      info_.lastFetchStatus = LastFetchStatus::Success;
      info_.fetchTime = engine::Clock::UtcNow();
      break;
    }
    case FetchOutcome::Failure:
      info_.lastFetchStatus = LastFetchStatus::Failure;
      info_.lastFetchFailureReason = FetchFailureReason::Error;
      break;
    case FetchOutcome::Throttled:
      info_.lastFetchStatus = LastFetchStatus::Failure;
      info_.lastFetchFailureReason = FetchFailureReason::Throttled;
      info_.throttledEndTime = throttledUntil_;
      break;
    case FetchOutcome::Pending:
      info_.lastFetchStatus = LastFetchStatus::Pending;
      break;
  }
  task->Succeed();
}

std::shared_ptr<Task> RemoteConfig::FetchAsync() {
  auto task = std::make_shared<Task>();
  Fault f = faults_.Take(RemoteConfigOperation::Fetch);
  auto failed = [this, task](int code, std::string message) {
    info_.lastFetchStatus = LastFetchStatus::Failure;
    info_.lastFetchFailureReason = FetchFailureReason::Error;
    task->Fail(code, std::move(message));
  };
  switch (f.kind) {
    case Fault::Kind::None:
      engine::MainThread::Post([this, task] { CompleteFetch(task); });
      break;
    case Fault::Kind::Fail:
      engine::MainThread::Post([failed, m = f.message] { failed(1, m.empty() ? "The fetch failed." : m); });
      break;
    case Fault::Kind::Offline:
      engine::MainThread::Post([failed] { failed(2, "The service cannot be reached."); });
      break;
    case Fault::Kind::Cancel:
      engine::MainThread::Post([task] { task->Cancel(); });
      break;
    case Fault::Kind::Hang:
      // Releasing posts the completion again, so a released fetch ends the same way as an ordinary
      // one.
      held_.push_back([this, task] { engine::MainThread::Post([this, task] { CompleteFetch(task); }); });
      break;
  }
  return task;
}

std::shared_ptr<ResultTask<bool>> RemoteConfig::ActivateAsync() {
  auto task = std::make_shared<ResultTask<bool>>();
  Fault f = faults_.Take(RemoteConfigOperation::Activate);
  auto activate = [this, task] {
    // Compared before the copy. Activating twice after one fetch gives false the second time, and
    // activating before any fetch changes nothing.
    bool changed = hasFetched_ && fetched_ != active_;
    if (hasFetched_) active_ = fetched_;
    task->SetResult(changed);
    task->Succeed();
  };
  switch (f.kind) {
    case Fault::Kind::None:
      engine::MainThread::Post(activate);
      break;
    case Fault::Kind::Fail:
    case Fault::Kind::Offline:
      engine::MainThread::Post([task, m = f.message] { task->Fail(1, m.empty() ? "Activation failed." : m); });
      break;
    case Fault::Kind::Cancel:
      engine::MainThread::Post([task] { task->Cancel(); });
      break;
    case Fault::Kind::Hang:
      held_.push_back([activate] { engine::MainThread::Post(activate); });
      break;
  }
  return task;
}

ConfigValue RemoteConfig::GetValue(std::string_view key) const {
  auto it = active_.find(std::string(key));
  // An unknown key gives a default ConfigValue, which callers can tell apart by its source.
  if (it == active_.end()) return {};
  return {it->second, ConfigValue::Source::Remote};
}

void RemoteConfig::SetFetchOutcome(FetchOutcome outcome, engine::DateTime throttledUntil) {
  outcome_ = outcome;
  throttledUntil_ = throttledUntil;
}

void RemoteConfig::ReleaseHeld() {
  // Moved out first, so work held while the loop runs goes to the next release.
  auto held = std::move(held_);
  held_.clear();
  for (auto& h : held) h();
}

void RemoteConfig::Reset() {
  info_ = {};
  fetched_.clear();
  active_.clear();
  hasFetched_ = false;
  outcome_ = FetchOutcome::Success;
  throttledUntil_ = {};
  shippedFile_.clear();
  faults_.ClearAll();
  // Held work is dropped without running; work already posted is not withdrawn.
  held_.clear();
}

}  // namespace cloud
