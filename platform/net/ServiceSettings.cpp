#include "platform/net/ServiceSettings.h"

#include "platform/engine/Application.h"
#include "platform/engine/Files.h"

namespace net {

std::string ServiceSettings::Path() {
  return engine::files::Join(engine::Application::persistentDataPath(), "services.json");
}

Json ServiceSettings::Section(std::string_view name) {
  auto text = engine::files::ReadFile(Path());
  if (!text) return Json::object();
  Json all = ParseJson(*text);
  if (!all.is_object()) return Json::object();
  auto it = all.find(std::string(name));
  return it != all.end() && it->is_object() ? *it : Json::object();
}

}  // namespace net
