#include "platform/engine/Prefs.h"

#include <map>
#include <variant>

#include <nlohmann/json.hpp>

#include "platform/engine/Application.h"
#include "platform/engine/Files.h"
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

void Load() {
  State& s = S();
  if (s.loaded) return;
  s.loaded = true;
  s.values.clear();
  s.file = files::Join(Application::persistentDataPath(), "prefs.json");
  auto text = files::ReadFile(s.file);
  if (!text) return;
  try {
    auto doc = nlohmann::json::parse(*text);
    for (auto& [k, v] : doc.at("values").items()) {
      if (v.contains("i")) s.values[k] = v["i"].get<int>();
      else if (v.contains("f")) s.values[k] = v["f"].get<float>();
      else if (v.contains("s")) s.values[k] = v["s"].get<std::string>();
    }
  } catch (const std::exception& e) {
    // A damaged file is kept aside rather than overwritten, so nothing is lost silently.
    Log::Error("stored settings unreadable (" + std::string(e.what()) + "); starting from defaults");
    files::WriteFileAtomic(s.file + ".damaged", *text);
    s.values.clear();
  }
}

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
void Prefs::SetInt(std::string_view key, int value) { Put(key, value); }
void Prefs::SetFloat(std::string_view key, float value) { Put(key, value); }
void Prefs::SetString(std::string_view key, std::string_view value) { Put(key, std::string(value)); }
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
  nlohmann::json values = nlohmann::json::object();
  for (auto& [k, v] : s.values) {
    if (auto* i = std::get_if<int>(&v)) values[k] = {{"i", *i}};
    else if (auto* f = std::get_if<float>(&v)) values[k] = {{"f", *f}};
    else values[k] = {{"s", std::get<std::string>(v)}};
  }
  nlohmann::json doc = {{"version", 1}, {"values", values}};
  std::string error;
  // Atomic replace: a crash at any instant leaves the old file or the new one.
  if (!files::WriteFileAtomic(s.file, doc.dump(), &error, durable)) {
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
