/*
 * Parses JSON text and picks values out of it, turning bad input into an empty result (null, "" or
 * {}), so that callers can chain lookups without checking each step.
 */
#include "platform/net/Json.h"

#include "platform/engine/Json.h"

namespace net {

Json ParseJson(std::string_view text) {
  Json value = engine::ParseJson<Json>(text);
  // A discarded value is nlohmann's mark for a failed parse.
  return value.is_discarded() ? Json() : value;
}

std::string ValueText(const Json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_number() || value.is_boolean()) return value.dump();
  return "";
}

std::string TextAt(const Json& root, std::initializer_list<std::string_view> path) {
  const Json* node = &root;
  for (std::string_view key : path) {
    if (!node->is_object()) return "";
    auto it = node->find(std::string(key));
    if (it == node->end()) return "";
    node = &*it;
  }
  return ValueText(*node);
}

Json ParseStringObject(std::string_view text) {
  Json value = ParseJson(text);
  if (!value.is_object()) return Json::object();
  // One member that is not a string rejects the whole object: {"a":"x","b":1} gives {}.
  for (const auto& item : value.items())
    if (!item.value().is_string()) return Json::object();
  return value;
}

}  // namespace net
