// The desktop program: parses options and starts the engine on the first scene.
#include <fmt/format.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/cloud/ServerConnection.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Files.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/engine/WindowModule.h"
#include "platform/engine/backend/headless/HeadlessBackend.h"
#include "platform/os/DeepLinks.h"
#include "platform/os/DesktopPrompts.h"

namespace {

const char* kUsage =
    "Usage: longshot [options]\n"
    "  --headless          run without a window or sound\n"
    "  --frames N          run N frames, then quit cleanly\n"
    "  --data-dir DIR      keep the player's data in DIR (default: $XDG_DATA_HOME/longshot)\n"
    "  --log-level LEVEL   switch the log on at LEVEL: info, warning or error (off by default)\n"
    "  --scene NAME        start on scene NAME instead of \"Splash\"\n"
    "  --url LINK          open the game through a link (a challenge invitation)\n"
    "  --cloud-dir DIR     share one cloud with other copies of the game on this machine through the\n"
    "                      local cloud server of DIR (started when none runs for it)\n"
    "  --cloud URL         use the cloud server at URL (http or https) instead of the built-in store\n"
    "  --size WxH          window size in points (default 450x800)\n"
    "  --screenshot FILE   write a PNG of the window after the last of --frames N, then quit\n"
    "  --help              show this text\n";

bool ParseLong(const std::string& text, long& out);

double ProcessCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

struct Options {
  bool headless = false;
  long frames = 0;
  std::string dataDir;
  std::string logLevel;
  std::string scene = "Splash";
  int width = 450, height = 800;
  std::string screenshot;
  std::string url;
  std::string cloudDir, cloudUrl;
};

bool ParseSize(const std::string& text, int& w, int& h) {
  auto x = text.find('x');
  if (x == std::string::npos) return false;
  long a = 0, b = 0;
  if (!ParseLong(text.substr(0, x), a) || !ParseLong(text.substr(x + 1), b)) return false;
  if (a < 64 || b < 64 || a > 8192 || b > 8192) return false;
  w = int(a);
  h = int(b);
  return true;
}

bool ParseLong(const std::string& text, long& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  long v = std::strtol(text.c_str(), &end, 10);
  if (*end != '\0' || v < 0) return false;
  out = v;
  return true;
}

// Returns -1 to go on, or the exit code.
int Parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](const char* what) -> const char* {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "longshot: %s needs %s\n%s", a.c_str(), what, kUsage);
        return nullptr;
      }
      return argv[++i];
    };
    if (a == "--help" || a == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--frames") {
      const char* v = value("a number of frames");
      if (!v) return 2;
      if (!ParseLong(v, o.frames)) {
        std::fprintf(stderr, "longshot: --frames needs a whole number, not '%s'\n", v);
        return 2;
      }
    } else if (a == "--data-dir") {
      const char* v = value("a folder");
      if (!v) return 2;
      o.dataDir = v;
    } else if (a == "--log-level") {
      const char* v = value("a level");
      if (!v) return 2;
      engine::LogLevel level;
      if (!engine::Log::ParseLevel(v, level)) {
        std::fprintf(stderr, "longshot: unknown log level '%s' (info, warning or error)\n", v);
        return 2;
      }
      o.logLevel = v;
    } else if (a == "--size") {
      const char* v = value("a size such as 450x800");
      if (!v) return 2;
      if (!ParseSize(v, o.width, o.height)) {
        std::fprintf(stderr, "longshot: --size wants WIDTHxHEIGHT between 64 and 8192, not '%s'\n", v);
        return 2;
      }
    } else if (a == "--screenshot") {
      const char* v = value("a file name");
      if (!v) return 2;
      o.screenshot = v;
    } else if (a == "--url") {
      const char* v = value("a link");
      if (!v) return 2;
      o.url = v;
    } else if (a == "--cloud-dir" || a == "--cloud") {
      const char* v = value(a == "--cloud" ? "an address" : "a folder");
      if (!v) return 2;
      (a == "--cloud" ? o.cloudUrl : o.cloudDir) = v;
      if (!o.cloudUrl.empty() && !o.cloudDir.empty()) {
        std::fputs("longshot: give --cloud-dir or --cloud, not both\n", stderr);
        return 2;
      }
      if (!o.cloudUrl.empty() && o.cloudUrl.rfind("http://", 0) != 0 && o.cloudUrl.rfind("https://", 0) != 0) {
        std::fprintf(stderr, "longshot: --cloud wants an http or https address, not '%s'\n", v);
        return 2;
      }
    } else if (a == "--scene") {
      const char* v = value("a scene name");
      if (!v) return 2;
      o.scene = v;
    } else {
      std::fprintf(stderr, "longshot: unknown option '%s'\n%s", a.c_str(), kUsage);
      return 2;
    }
  }
  return -1;
}

// "N shared libraries mapped WHEN: name name ...", from /proc/self/maps.
std::string MappedLibraries(const char* when) {
  auto libraries = engine::Application::sharedLibraries();
  std::string line = std::to_string(libraries.size()) + " shared libraries mapped " + when + ":";
  for (const auto& l : libraries) line += " " + l.substr(l.rfind('/') + 1);
  return line;
}

}  // namespace

int main(int argc, char** argv) {
  // Loading the libraries and our static initialisers: all that runs before this line.
  const double cpuBeforeMain = ProcessCpuMs();
  Options o;
  if (int code = Parse(argc, argv, o); code >= 0) {
    // Nothing has started yet: tearing down the registries built before main would only cost time.
    std::fflush(nullptr);
    std::_Exit(code);
  }

  if (!o.logLevel.empty()) {
    engine::LogLevel level;
    engine::Log::ParseLevel(o.logLevel, level);
    engine::Log::SetEnabled(true);
    engine::Log::SetMinimumLevel(level);
  }
  if (!o.dataDir.empty()) engine::Application::SetPersistentDataPath(o.dataDir);
  if (!o.url.empty()) os::DeepLinks::SetLaunchUrl(o.url);
  // Progress that cannot be kept must not look kept: say so now, and end with a failure.
  std::string storageError;
  const bool storageFails =
      !engine::files::CheckWritableFolder(engine::Application::persistentDataPath(), &storageError);
  if (storageFails)
    std::fprintf(stderr, "longshot: your progress cannot be saved: the data folder '%s' cannot be written (%s)\n",
                 engine::Application::persistentDataPath().c_str(), storageError.c_str());
  if (!o.cloudDir.empty() || !o.cloudUrl.empty()) {
    // Several devices on one world: the sign-in stays in this device's data folder, and the
    // local server enforces the shipped access rules.
    cloud::ServerConnection::Options c;
    c.folder = o.cloudDir;
    c.url = o.cloudUrl;
    c.tokenFile = engine::files::Join(engine::Application::persistentDataPath(), "cloud-token.json");
    c.deviceId = engine::Application::deviceUniqueIdentifier();
    c.serverArguments = {"--rules", engine::files::Join(engine::Application::assetsPath(), "cloud/rules.json")};
    cloud::ServerConnection::SetDefault(cloud::ServerConnection::Create(c));
  }

  if (!o.screenshot.empty() && (o.headless || o.frames <= 0)) {
    std::fputs("longshot: --screenshot needs a window and --frames N\n", stderr);
    return 2;
  }
  engine::Engine& e = engine::Engine::Get();
  if (!o.headless && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
    if (!o.screenshot.empty()) {
      std::fputs("longshot: --screenshot needs a display, and none is set (DISPLAY)\n", stderr);
      return 1;
    }
    std::fputs("longshot: no display (DISPLAY is not set); running headless\n", stderr);
    o.headless = true;
  }
  if (!o.headless) {
    engine::WindowOptions wo;
    wo.width = o.width;
    wo.height = o.height;
    wo.screenshotFile = o.screenshot;
    wo.screenshotFrame = o.frames;
    std::string error;
    if (auto window = engine::WindowModule::OpenWindow(wo, error)) {
      e.SetBackend(std::move(window));
      os::InstallDesktopPrompts();
    } else if (!o.screenshot.empty()) {
      std::fprintf(stderr, "longshot: %s\n", error.c_str());
      return 1;
    } else {
      std::fprintf(stderr, "longshot: %s; running headless\n", error.c_str());
      o.headless = true;
    }
  }
  // Without a window there is no one to show the message to.
  if (storageFails && o.headless) return 1;
  // A fixed run of frames goes as fast as it can on the virtual clock; a live run keeps real time.
  if (o.headless) e.SetBackend(std::make_unique<engine::HeadlessBackend>(/*realTime=*/o.frames == 0));
  // With the log at info, the first frame says which shared libraries the process has mapped
  // (bench/startup counts them; a headless run must not have the window module among them).
  if (engine::Log::enabled() && engine::Log::minimumLevel() == engine::LogLevel::Info)
    engine::Engine::AddSystem(engine::Phase::EndOfFrame, "start-up report", [cpuBeforeMain] {
      if (engine::Time::frameCount() != 1) return;
      engine::Log::Info(MappedLibraries("at the first frame"));
      engine::Log::Info(fmt::format("{:.2f} ms of CPU before main, {:.2f} ms by the end of the first frame",
                                    cpuBeforeMain, ProcessCpuMs()));
    });
  if (!engine::SceneManager::Exists(o.scene)) {
    std::fprintf(stderr, "longshot: there is no scene named '%s'\n", o.scene.c_str());
    return 1;
  }
  if (!e.Start(o.scene)) {
    std::fprintf(stderr, "longshot: the scene '%s' could not be loaded (run with --log-level error)\n",
                 o.scene.c_str());
    return 1;
  }
  int code = e.Run(o.frames);
  // And what the whole run mapped: a library opened on demand shows here (tests/startup).
  if (engine::Log::enabled() && engine::Log::minimumLevel() == engine::LogLevel::Info) {
    engine::Log::Info(MappedLibraries("at the end"));
  }
  // An orderly end: every object gets its OnDisable and OnDestroy while the libraries still exist.
  e.Reset();
  e.SetBackend(nullptr);  // while the window module's code and statics still exist
  return storageFails ? 1 : code;
}
