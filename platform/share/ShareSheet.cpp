/*
 * Offers a text for sharing and reports how that ended. Each sheet gathers its text, targets and
 * callback through chained setters, while the mode, the headless outcome, the clipboard writer and
 * the records are shared by all sheets behind one mutex. Share records the sheet, works out the
 * outcome by clipboard or by configuration, and posts it to the callback.
 */
#include "platform/share/ShareSheet.h"

#include <mutex>

#include "platform/engine/Engine.h"
#include "platform/engine/MainThread.h"
#include "platform/net/Session.h"
#include "platform/net/Spawn.h"

namespace share {
namespace {
struct State {
  std::mutex mutex;
  std::optional<bool> desktop;
  ShareSheet::Outcome outcome;
  std::function<bool(const std::string&)> writer;
  std::vector<ShareSheet::Record> records;
};
State& S() {
  static State s;
  return s;
}
// Only the records go; the configured outcome, writer and mode stay in force for the next run.
const bool kReset = engine::Engine::AddResetHook([] { ShareSheet::ClearRecords(); });
}  // namespace

const char* ToString(ShareResult result) {
  switch (result) {
    case ShareResult::Shared: return "Shared";
    case ShareResult::NotShared: return "NotShared";
    default: return "Unknown";
  }
}

ShareSheet& ShareSheet::SetText(std::string text) {
  text_ = std::move(text);
  return *this;
}

ShareSheet& ShareSheet::AddTarget(std::string app) {
  if (!app.empty()) targets_.push_back(std::move(app));
  return *this;
}

ShareSheet& ShareSheet::SetCallback(Callback callback) {
  callback_ = std::move(callback);
  return *this;
}

void ShareSheet::Share() {
  bool desktop;
  Outcome outcome;
  std::function<bool(const std::string&)> writer;
  {
    // The settings are copied out under the lock so that the writer and the clipboard tools run
    // without it; a writer may then call the static methods here.
    std::lock_guard lock(S().mutex);
    S().records.push_back({text_, targets_});
    desktop = S().desktop.value_or(net::Session::desktop());
    outcome = S().outcome;
    writer = S().writer;
  }
  if (desktop) {
    bool copied = writer ? writer(text_) : CopyToClipboard(text_);
    outcome = copied ? Outcome{ShareResult::Shared, "clipboard"} : Outcome{ShareResult::NotShared, ""};
  } else if (outcome.result == ShareResult::Shared && outcome.chosenApp.empty() && !targets_.empty()) {
    // With targets "a" and "b" the default outcome answers Shared with "a". AddTarget drops empty
    // names, so this is never blank.
    outcome.chosenApp = targets_.front();
  }
  if (!callback_) return;
  // The callback is copied into the posted work because the sheet is often a temporary, gone
  // before the queue is drained.
  engine::MainThread::Post([cb = callback_, outcome] { cb(outcome.result, outcome.chosenApp); });
}

void ShareSheet::SetHeadlessOutcome(Outcome outcome) {
  std::lock_guard lock(S().mutex);
  S().outcome = std::move(outcome);
}

void ShareSheet::SetDesktop(std::optional<bool> desktop) {
  std::lock_guard lock(S().mutex);
  S().desktop = desktop;
}

void ShareSheet::SetClipboardWriter(std::function<bool(const std::string&)> writer) {
  std::lock_guard lock(S().mutex);
  S().writer = std::move(writer);
}

bool ShareSheet::CopyToClipboard(const std::string& text) {
  // The window's own clipboard when there is a window.
  if (engine::Backend* b = engine::Engine::Get().backend(); b && !b->headless() && b->SetClipboardText(text))
    return true;
  // The text goes through standard input, never the command line.
  if (net::Spawn::Find("xclip")) return net::Spawn::Run({"xclip", "-selection", "clipboard"}, text, true);
  // The first tool found decides: if it fails, its failure is the answer and the later ones are
  // not tried.
  if (net::Spawn::Find("xsel")) return net::Spawn::Run({"xsel", "--clipboard", "--input"}, text, true);
  if (net::Spawn::Find("wl-copy")) return net::Spawn::Run({"wl-copy"}, text, true);
  return false;
}

std::vector<ShareSheet::Record> ShareSheet::shared() {
  std::lock_guard lock(S().mutex);
  return S().records;
}

void ShareSheet::ClearRecords() {
  std::lock_guard lock(S().mutex);
  S().records.clear();
}

}  // namespace share
