/*
 * Holds the process's current link and the listeners for links that come in while the game runs,
 * both behind one mutex. A launch link is simply stored, whereas an activated one is posted to the
 * main thread, stored there and then handed to the listeners. Both ways run the link through
 * InvitePage::ToAppLink first.
 */
#include "platform/os/DeepLinks.h"

#include "platform/os/InvitePage.h"

#include <algorithm>
#include <mutex>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/HookGuard.h"
#include "platform/engine/MainThread.h"

namespace os {
namespace {
struct State {
  std::mutex mutex;
  std::string url;
  int nextId = 1;
  std::vector<std::pair<int, DeepLinks::Listener>> listeners;
};
State& S() {
  static State s;
  return s;
}
// The launch link belongs to the process, so it survives; listeners die with their run.
const bool kReset = engine::Engine::AddResetHook([] {
  std::lock_guard lock(S().mutex);
  S().listeners.clear();
});
}  // namespace

void DeepLinks::ParseCommandLine(int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    if (a == "--url" && i + 1 < argc) {
      // Taking the value with ++i keeps the loop from reading the link as an option of its own. A
      // trailing --url is ignored, and of several links the last one stands.
      SetLaunchUrl(argv[++i]);
    } else if (a.rfind("--url=", 0) == 0) {
      SetLaunchUrl(std::string(a.substr(6)));
    }
  }
}

std::string DeepLinks::absoluteURL() {
  std::lock_guard lock(S().mutex);
  return S().url;
}

void DeepLinks::SetLaunchUrl(std::string url) {
  std::string link = InvitePage::ToAppLink(url);
  std::lock_guard lock(S().mutex);
  S().url = std::move(link);
}

int DeepLinks::AddActivatedListener(Listener listener) {
  std::lock_guard lock(S().mutex);
  int id = S().nextId++;
  S().listeners.emplace_back(id, std::move(listener));
  return id;
}

void DeepLinks::RemoveActivatedListener(int id) {
  std::lock_guard lock(S().mutex);
  auto& l = S().listeners;
  std::erase_if(l, [id](const auto& entry) { return entry.first == id; });
}

void DeepLinks::Activate(std::string url) {
  if (url.empty()) return;
  engine::MainThread::Post([url = InvitePage::ToAppLink(url)] {
    std::vector<std::pair<int, Listener>> listeners;
    {
      std::lock_guard lock(S().mutex);
      S().url = url;
      // The calls below work on a copy with the mutex released, because a listener may itself add,
      // remove or read here and std::mutex is not recursive. A listener added during the round
      // waits for the next link.
      listeners = S().listeners;
    }
    for (auto& [id, fn] : listeners) {
      // A listener removed by an earlier one in this round is skipped.
      bool still;
      {
        std::lock_guard lock(S().mutex);
        still = std::any_of(S().listeners.begin(), S().listeners.end(), [id = id](const auto& e) { return e.first == id; });
      }
      if (still) engine::GuardCall("deep link activated", [&, &listener = fn] { listener(url); });
    }
  });
}

void DeepLinks::Reset() {
  std::lock_guard lock(S().mutex);
  S().url.clear();
  S().listeners.clear();
}

}  // namespace os
