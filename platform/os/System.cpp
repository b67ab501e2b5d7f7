/*
 * Opens links, ends the game, holds off the screen saver and counts vibrations, keeping a record
 * of links and vibrations that can be read back. OpenURL filters a link through NormalizeUrl,
 * records it and starts the opener only in desktop mode. The shared state sits behind one mutex,
 * which is released before other services or methods that lock it are called.
 */
#include "platform/os/System.h"

#include <algorithm>
#include <cctype>
#include <mutex>

#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/net/Session.h"
#include "platform/net/Spawn.h"

namespace os {
namespace {
struct State {
  std::mutex mutex;
  std::optional<bool> desktop;
  bool keepScreenOn = false;
  int vibrations = 0;
  std::vector<std::string> opened;
};
State& S() {
  static State s;
  return s;
}
// A fresh run of the engine starts with no records.
const bool kReset = engine::Engine::AddResetHook([] {
  // A forced desktop mode is not touched here and so carries over into the next run.
  System::ClearRecords();
  System::SetKeepScreenOn(false);
});
}  // namespace

std::string System::NormalizeUrl(const std::string& url) {
  if (url.empty()) return "";
  for (unsigned char c : url)
    if (c < 0x20 || c == 0x7f || c == ' ') return "";
  auto colon = url.find(':');
  bool hasScheme = colon != std::string::npos && colon > 0 &&
                   std::all_of(url.begin(), url.begin() + long(colon), [](unsigned char c) {
                     return std::isalnum(c) || c == '+' || c == '-' || c == '.';
                   }) &&
                   std::isalpha(static_cast<unsigned char>(url[0]));
  if (!hasScheme) return "http://" + url;
  std::string scheme = url.substr(0, colon);
  std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  static const char* const allowed[] = {"http", "https", "mailto", "market"};
  for (const char* a : allowed)
    if (scheme == a) return url;
  return "";
}

bool System::OpenURL(const std::string& url) {
  std::string link = NormalizeUrl(url);
  if (link.empty()) {
    engine::Log::Warning("OpenURL refused: " + url);
    return false;
  }
  {
    std::lock_guard lock(S().mutex);
    // Recorded before the opener starts, so the link is listed even if starting it fails.
    // Headless, the record is the whole effect and the call succeeds.
    S().opened.push_back(link);
  }
  if (!desktop()) return true;
  // One argument, no shell: the link cannot become a command.
  return net::Spawn::Run({"xdg-open", link});
}

void System::Quit() { engine::Application::Quit(); }

void System::SetKeepScreenOn(bool on) {
  {
    std::lock_guard lock(S().mutex);
    S().keepScreenOn = on;
  }
  // The block above must end first, because desktop() locks the same mutex. Without a backend only
  // the flag changes.
  if (engine::Backend* b = engine::Engine::Get().backend(); desktop() && b) b->SetScreenSaverEnabled(!on);
}

bool System::keepScreenOn() {
  std::lock_guard lock(S().mutex);
  return S().keepScreenOn;
}

void System::Vibrate() {
  std::lock_guard lock(S().mutex);
  ++S().vibrations;
}

void System::SetDesktop(std::optional<bool> desktop) {
  std::lock_guard lock(S().mutex);
  S().desktop = desktop;
}

bool System::desktop() {
  std::optional<bool> forced;
  {
    std::lock_guard lock(S().mutex);
    forced = S().desktop;
  }
  return forced.value_or(net::Session::desktop());
}

std::vector<std::string> System::openedUrls() {
  std::lock_guard lock(S().mutex);
  return S().opened;
}

int System::vibrations() {
  std::lock_guard lock(S().mutex);
  return S().vibrations;
}

void System::ClearRecords() {
  std::lock_guard lock(S().mutex);
  S().opened.clear();
  S().vibrations = 0;
}

}  // namespace os
