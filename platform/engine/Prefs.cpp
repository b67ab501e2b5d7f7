#include "platform/engine/Prefs.h"

#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <variant>

#include <nlohmann/json.hpp>

#include "platform/engine/Application.h"
#include "platform/engine/Files.h"
#include "platform/engine/Json.h"
#include "platform/engine/Log.h"

namespace engine {
namespace {
using Value = std::variant<int, float, std::string>;
struct State {
  bool loaded = false;
  bool dirty = false;
  std::string file;
  std::map<std::string, Value, std::less<>> values;
};
State& S() {
  static State s;
  return s;
}

// One stored value, or nothing when it is damaged (wrong type, out of range).
std::optional<Value> ReadValue(const nlohmann::json& v) {
  if (!v.is_object()) return std::nullopt;
  if (auto it = v.find("i"); it != v.end()) {
    if (auto i = JsonInteger<int>(*it)) return Value(*i);
  } else if (auto it = v.find("f"); it != v.end()) {
    if (auto f = JsonFloat(*it)) return Value(*f);
  } else if (auto it = v.find("s"); it != v.end()) {
    if (it->is_string()) return Value(it->get<std::string>());
  }
  return std::nullopt;
}

void Load() {
  State& s = S();
  if (s.loaded) return;
  s.loaded = true;
  s.values.clear();
  s.file = files::Join(Application::persistentDataPath(), "prefs.json");
  auto text = files::ReadFile(s.file);
  if (!text) return;
  std::string error;
  auto doc = ParseJson(*text, kMaxJsonDepth, false, &error);
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("values") || !doc["values"].is_object()) {
    if (error.empty()) error = "no \"values\" object";
    // A damaged file is kept aside rather than overwritten, so nothing is lost silently.
    Log::Error("stored settings unreadable (" + error + "); starting from defaults");
    files::WriteFileAtomic(s.file + ".damaged", *text);
    return;
  }
  // One damaged value reads as its default; the others are kept.
  for (auto& [k, v] : doc["values"].items()) {
    if (auto value = ReadValue(v)) s.values[k] = std::move(*value);
    else Log::Error("stored setting \"" + k + "\" is damaged; it reads as its default");
  }
}

// A value the file cannot hold is refused; the key keeps what it had. Said once per key.
bool Refuse(std::string_view key, const char* why) {
  static std::set<std::string, std::less<>> said;
  std::string shown = IsValidUtf8(key) ? std::string(key) : std::string("(not UTF-8)");
  if (said.insert(shown).second) Log::Error("stored setting \"" + shown + "\" not set: " + why);
  return false;
}

bool Storable(std::string_view key) { return IsValidUtf8(key) || Refuse(key, "the key is not UTF-8 text"); }

template <class T>
const T* Find(std::string_view key) {
  Load();
  auto it = S().values.find(key);
  if (it == S().values.end()) return nullptr;
  return std::get_if<T>(&it->second);
}

void Put(std::string_view key, Value v) {
  Load();
  auto it = S().values.find(key);
  if (it != S().values.end() && it->second == v) return;
  S().values[std::string(key)] = std::move(v);
  S().dirty = true;
}
}  // namespace

int Prefs::GetInt(std::string_view key, int d) {
  const int* v = Find<int>(key);
  return v ? *v : d;
}
float Prefs::GetFloat(std::string_view key, float d) {
  const float* v = Find<float>(key);
  return v ? *v : d;
}
std::string Prefs::GetString(std::string_view key, std::string_view d) {
  const std::string* v = Find<std::string>(key);
  return v ? *v : std::string(d);
}
void Prefs::SetInt(std::string_view key, int value) {
  if (Storable(key)) Put(key, value);
}
void Prefs::SetFloat(std::string_view key, float value) {
  if (!Storable(key)) return;
  if (!std::isfinite(value)) {
    Refuse(key, "the number is not finite");
    return;
  }
  Put(key, value);
}
void Prefs::SetString(std::string_view key, std::string_view value) {
  if (!Storable(key)) return;
  if (!IsValidUtf8(value)) {
    Refuse(key, "the text is not UTF-8");
    return;
  }
  Put(key, std::string(value));
}
bool Prefs::HasKey(std::string_view key) {
  Load();
  return S().values.find(key) != S().values.end();
}
void Prefs::DeleteKey(std::string_view key) {
  Load();
  auto it = S().values.find(key);
  if (it == S().values.end()) return;
  S().values.erase(it);
  S().dirty = true;
}
void Prefs::DeleteAll() {
  Load();
  if (S().values.empty()) return;
  S().values.clear();
  S().dirty = true;
}

namespace {
bool Write(bool durable);
}
bool Prefs::Save() { return Write(false); }
bool Prefs::Flush() { return Write(true); }

namespace {
bool Write(bool durable) {
  State& s = S();
  if (!s.loaded || (!s.dirty && !durable)) return true;
  if (!s.dirty) {
    // Nothing new: only make sure what is there has reached the disk.
    if (!files::Exists(s.file)) return true;
  }
  std::string text;
  try {
    nlohmann::json values = nlohmann::json::object();
    for (auto& [k, v] : s.values) {
      if (auto* i = std::get_if<int>(&v)) values[k] = {{"i", *i}};
      else if (auto* f = std::get_if<float>(&v)) values[k] = {{"f", *f}};
      else values[k] = {{"s", std::get<std::string>(v)}};
    }
    nlohmann::json doc = {{"version", 1}, {"values", values}};
    text = doc.dump();
  } catch (const std::exception& e) {
    // Saving runs at the end of every frame: it reports, it never throws into the frame.
    Log::Error(std::string("stored settings not saved: ") + e.what());
    return false;
  }
  std::string error;
  // Atomic replace: a crash at any instant leaves the old file or the new one.
  if (!files::WriteFileAtomic(s.file, text, &error, durable)) {
    Log::Error("stored settings not saved: " + error);
    return false;
  }
  s.dirty = false;
  return true;
}
}  // namespace

void Prefs::Reload() {
  S().loaded = false;
  S().dirty = false;
  S().values.clear();
}
std::string Prefs::FilePath() { return files::Join(Application::persistentDataPath(), "prefs.json"); }
bool Prefs::dirty() { return S().dirty; }

}  // namespace engine
