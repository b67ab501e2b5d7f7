/*
 * Holds the process-wide settings and facts the engine asks for: data and asset folders, device
 * id, locale, network state and the main loop's flags. All of them live in one AppState, reached
 * through State(). The data folder, device id, locale and network state are worked out on first
 * use and cached under its mutex, which is not recursive, so functions that need each other's
 * results call before locking. A new device id is written quickly first and forced to disk later
 * by FlushDeviceId.
 */
#include "platform/engine/Application.h"

#include <ifaddrs.h>
#include <net/if.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <random>

#include "platform/engine/Files.h"
#include "platform/engine/Log.h"

#ifndef LONGSHOT_ASSETS_DIR
// The build can define these three values; the fallback folders are relative to the working
// directory.
#define LONGSHOT_ASSETS_DIR "assets"
#endif
#ifndef LONGSHOT_STREAMING_DIR
#define LONGSHOT_STREAMING_DIR "assets/streaming"
#endif
#ifndef LONGSHOT_VERSION
#define LONGSHOT_VERSION "1.0.0"
#endif

namespace engine {
namespace {
struct Locale {
  std::string language = "English";
  std::string region = "US";
  std::string culture = "en-US";
};

// An empty dataPath or deviceId and an unset locale mean "not worked out yet", and the getters
// fill them in.
struct AppState {
  std::mutex mutex;
  std::string dataPath;
  std::string assets = LONGSHOT_ASSETS_DIR;
  std::string streaming = LONGSHOT_STREAMING_DIR;
  std::string deviceId;
  std::string deviceIdToFlush;  // the file of a new id, written but not yet flushed to the disk
  std::optional<Locale> locale;
  std::optional<NetworkReachability> reachOverride;
  NetworkReachability reachCached = NetworkReachability::NotReachable;
  std::chrono::steady_clock::time_point reachCheckedAt{};
  bool reachChecked = false;
  int targetFrameRate = 60;
  bool runInBackground = true;
  bool quit = false;
  bool paused = false;
};
// Built on the first call, so it is ready even for code that runs during static initialization.
AppState& State() {
  static AppState s;
  return s;
}

// Follows the XDG convention, with ~/.local/share as its default place. A variable that is set but
// empty counts as unset; with neither, the folder is relative to the working directory.
std::string DefaultDataPath() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return files::Join(xdg, "longshot");
  if (const char* home = std::getenv("HOME"); home && *home) return files::Join(home, ".local/share/longshot");
  return "longshot-data";
}

// Splits a POSIX locale name at its separators: "fr_CA.UTF-8" gives language French and region CA.
// The culture takes only three values, zh-CN, ar-SA and en-US, so this example gets en-US.
Locale ReadLocale() {
  const char* vars[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  std::string value;
  for (const char* v : vars) {
    // The variables are tried in POSIX order of precedence, but "C" and "POSIX" name no language
    // and are passed over for the next one. If none is left, the result is English, US.
    if (const char* s = std::getenv(v); s && *s && std::string(s) != "C" && std::string(s) != "POSIX") {
      value = s;
      break;
    }
  }
  Locale l;
  std::string lang = value.substr(0, value.find_first_of("_.@"));
  std::string reg;
  if (auto u = value.find('_'); u != std::string::npos) reg = value.substr(u + 1, 2);
  if (lang == "zh") {
    // Only the regions TW and HK select traditional characters; a bare "zh" becomes simplified
    // with region CN.
    l.language = (reg == "TW" || reg == "HK") ? "ChineseTraditional" : "ChineseSimplified";
    l.region = reg.empty() ? "CN" : reg;
    l.culture = "zh-CN";
  } else if (lang == "ar") {
    l.language = "Arabic";
    l.region = reg.empty() ? "SA" : reg;
    l.culture = "ar-SA";
  } else {
    static const std::pair<const char*, const char*> names[] = {
        {"fr", "French"}, {"de", "German"}, {"es", "Spanish"}, {"it", "Italian"}, {"ja", "Japanese"},
        {"ko", "Korean"}, {"pt", "Portuguese"}, {"ru", "Russian"}, {"tr", "Turkish"}};
    // A language not in the table stays English but keeps its region: "nl_NL" gives English and
    // NL.
    l.language = "English";
    for (auto& [code, name] : names)
      if (lang == code) l.language = name;
    l.region = reg.empty() ? "US" : reg;
    l.culture = "en-US";
  }
  return l;
}

const Locale& CurrentLocale() {
  AppState& s = State();
  std::lock_guard lock(s.mutex);
  if (!s.locale) s.locale = ReadLocale();
  return *s.locale;
}

// Looks for one interface that is up, has an address and isn't loopback. No traffic is sent, so
// the answer says that a network is there, not that the internet answers. A failed query counts as
// not reachable.
NetworkReachability ProbeInterfaces() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
  NetworkReachability r = NetworkReachability::NotReachable;
  for (ifaddrs* a = list; a; a = a->ifa_next) {
    if (!a->ifa_addr || !(a->ifa_flags & IFF_UP) || (a->ifa_flags & IFF_LOOPBACK)) continue;
    r = NetworkReachability::ReachableViaLocalAreaNetwork;
    break;
  }
  freeifaddrs(list);
  return r;
}
}  // namespace

const std::string& Application::persistentDataPath() {
  AppState& s = State();
  std::lock_guard lock(s.mutex);
  // The default folder is chosen and created only if SetPersistentDataPath hasn't set one before
  // the first use.
  if (s.dataPath.empty()) {
    s.dataPath = DefaultDataPath();
    files::CreateDirectories(s.dataPath);
    files::RemoveStaleTemporaries(s.dataPath);
  }
  return s.dataPath;
}

void Application::SetPersistentDataPath(const std::string& path) {
  // Comes before the lock because FlushDeviceId takes the same mutex, and before the switch so
  // that an id just written to the old folder still reaches the disk.
  FlushDeviceId();
  AppState& s = State();
  std::lock_guard lock(s.mutex);
  s.dataPath = path;
  // The id belongs to the folder, so the next request reads or makes the one for the new path.
  s.deviceId.clear();
  files::CreateDirectories(path);
  // What a killed run was writing is of no use; without this each kill leaves a file behind.
  files::RemoveStaleTemporaries(path);
}

const std::string& Application::assetsPath() { return State().assets; }
void Application::SetAssetsPath(const std::string& path) { State().assets = path; }
std::string Application::streamingAssetsPath() { return "file://" + State().streaming; }
const std::string& Application::streamingAssetsFolder() { return State().streaming; }
void Application::SetStreamingAssetsFolder(const std::string& path) { State().streaming = path; }

const std::string& Application::deviceUniqueIdentifier() {
  // Called before locking, since it takes the same mutex.
  const std::string& dir = persistentDataPath();
  AppState& s = State();
  std::lock_guard lock(s.mutex);
  if (!s.deviceId.empty()) return s.deviceId;
  std::string file = files::Join(dir, "device-id");
  if (auto text = files::ReadFile(file)) {
    std::string id = *text;
    while (!id.empty() && (id.back() == '\n' || id.back() == '\r' || id.back() == ' ')) id.pop_back();
    // Only 32 lowercase hex digits are accepted; an empty, cut-off or edited file is replaced by a
    // new id.
    if (id.size() == 32 && id.find_first_not_of("0123456789abcdef") == std::string::npos) {
      s.deviceId = id;
      return s.deviceId;
    }
  }
  std::random_device rd;
  std::mt19937_64 gen((uint64_t(rd()) << 32) ^ rd() ^
                      uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()));
  static const char* hex = "0123456789abcdef";
  std::string id;
  // 16 divides the generator's 2^64 values evenly, so the remainder favours no digit.
  for (int i = 0; i < 32; ++i) id += hex[gen() % 16];
  std::string error;
  // The write skips the wait for the disk and leaves the file's name for FlushDeviceId. If it
  // fails, the id still serves for this run, but the next one won't find it.
  if (!files::WriteFileAtomic(file, id + "\n", &error, /*durable=*/false)) Log::Error("device id not kept: " + error);
  else s.deviceIdToFlush = file;
  s.deviceId = id;
  return s.deviceId;
}

void Application::FlushDeviceId() {
  std::string file;
  {
    // The name is taken under the lock and the slow sync done outside it, so other callers don't
    // wait for the disk. Taking it also means each new file is synced once.
    AppState& s = State();
    std::lock_guard lock(s.mutex);
    file = std::move(s.deviceIdToFlush);
    s.deviceIdToFlush.clear();
  }
  std::string error;
  if (!file.empty() && !files::SyncFile(file, &error)) Log::Error("device id not flushed: " + error);
}

// Reads the process's memory map from Linux's /proc. If it can't be opened, the loop never runs
// and the list is empty.
std::vector<std::string> Application::sharedLibraries() {
  std::vector<std::string> libraries;
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line)) {
    // address perms offset dev inode path: the path starts at the first '/' after the inode.
    auto path = line.find('/');
    if (path == std::string::npos) continue;
    std::string file = line.substr(path);
    // A shared object's name has ".so" at its end or before its version (libz.so.1).
    std::string name = file.substr(file.rfind('/') + 1);
    // "libz.so.1" passes because a dot follows ".so", and "libz.so" because nothing does;
    // "app.sock" is dropped.
    auto so = name.find(".so");
    if (so == std::string::npos || (so + 3 < name.size() && name[so + 3] != '.')) continue;
    // A library is usually mapped in several pieces, one line each, so repeats are skipped.
    if (std::find(libraries.begin(), libraries.end(), file) == libraries.end()) libraries.push_back(file);
  }
  return libraries;
}

std::string Application::version() { return LONGSHOT_VERSION; }
std::string Application::identifier() { return "com.longshot.sniper"; }
std::string Application::productName() { return "Longshot"; }

std::string Application::systemLanguage() { return CurrentLocale().language; }
std::string Application::region() { return CurrentLocale().region; }
std::string Application::cultureName() { return CurrentLocale().culture; }
// Drops the cached locale; the next question reads the environment again.
void Application::ReloadLocale() {
  std::lock_guard lock(State().mutex);
  State().locale.reset();
}

NetworkReachability Application::internetReachability() {
  AppState& s = State();
  std::lock_guard lock(s.mutex);
  // An override wins outright and no interface is probed; setting it to nullopt brings the real
  // answer back.
  if (s.reachOverride) return *s.reachOverride;
  auto now = std::chrono::steady_clock::now();
  // The game asks every frame; the interfaces are probed at most once a second.
  if (!s.reachChecked || now - s.reachCheckedAt > std::chrono::seconds(1)) {
    s.reachCached = ProbeInterfaces();
    s.reachCheckedAt = now;
    s.reachChecked = true;
  }
  return s.reachCached;
}
void Application::SetReachabilityOverride(std::optional<NetworkReachability> value) {
  std::lock_guard lock(State().mutex);
  State().reachOverride = value;
}

int Application::targetFrameRate() { return State().targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { State().targetFrameRate = fps; }
bool Application::runInBackground() { return State().runInBackground; }
void Application::SetRunInBackground(bool on) { State().runInBackground = on; }
// Only records the request; the code that polls quitRequested has to act on it, and
// ClearQuitRequest withdraws it.
void Application::Quit() { State().quit = true; }
bool Application::quitRequested() { return State().quit; }
void Application::ClearQuitRequest() { State().quit = false; }
bool Application::isPaused() { return State().paused; }
void Application::SetPausedFlag(bool paused) { State().paused = paused; }

}  // namespace engine
