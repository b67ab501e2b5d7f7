#include "platform/net/ServiceSettings.h"

#include <map>
#include <mutex>

#include "platform/engine/Application.h"
#include "platform/engine/Files.h"

namespace net {
namespace {
// Every service reads its section at start: each file is parsed once for as long as its text
// stays the same (reading it again is cheap; it may be changed while the game runs).
Json ReadSection(const std::string& file, std::string_view name) {
  struct Parsed {
    std::string text;
    Json all = Json::object();
  };
  static std::mutex mutex;
  static std::map<std::string, Parsed> cache;
  auto text = engine::files::ReadFile(file);
  if (!text) return Json::object();
  std::lock_guard lock(mutex);
  auto [it, added] = cache.try_emplace(file);
  Parsed& p = it->second;
  if (added || p.text != *text) {
    p.all = ParseJson(*text);
    if (!p.all.is_object()) p.all = Json::object();
    p.text = std::move(*text);
  }
  auto section = p.all.find(std::string(name));
  return section != p.all.end() && section->is_object() ? *section : Json::object();
}
}  // namespace

std::string ServiceSettings::Path() {
  return engine::files::Join(engine::Application::persistentDataPath(), "services.json");
}

std::string ServiceSettings::DefaultsPath() {
  return engine::files::Join(engine::Application::assetsPath(), "services.json");
}

Json ServiceSettings::Section(std::string_view name) {
  // The shipped defaults, with the player's own file (data folder) on top, key by key.
  Json merged = ReadSection(DefaultsPath(), name);
  Json own = ReadSection(Path(), name);
  for (auto& [k, v] : own.items()) merged[k] = v;
  return merged;
}

}  // namespace net
