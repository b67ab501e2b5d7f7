#include "platform/net/ServiceSettings.h"

#include "platform/engine/Application.h"
#include "platform/engine/Files.h"

namespace net {
namespace {
Json ReadSection(const std::string& file, std::string_view name) {
  auto text = engine::files::ReadFile(file);
  if (!text) return Json::object();
  Json all = ParseJson(*text);
  if (!all.is_object()) return Json::object();
  auto it = all.find(std::string(name));
  return it != all.end() && it->is_object() ? *it : Json::object();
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
