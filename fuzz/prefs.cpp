// The settings file as the game finds it at start (it may be damaged in any way): loaded, saved
// and loaded again, every value it held must come back unchanged. The same bytes are also stored
// as a text value, which must never make saving throw.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Files.h"
#include "platform/engine/Harness.h"
#include "platform/engine/Prefs.h"

using engine::Prefs;

namespace {
struct Seen {
  bool has;
  int i;
  float f;
  std::string s;
  bool operator==(const Seen& o) const {
    return has == o.has && i == o.i && std::memcmp(&f, &o.f, sizeof f) == 0 && s == o.s;
  }
};
Seen Look(const std::string& key) {
  return {Prefs::HasKey(key), Prefs::GetInt(key, -12345), Prefs::GetFloat(key, -0.5f), Prefs::GetString(key, "\x01")};
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static engine::testing::Harness harness;
  std::string text(reinterpret_cast<const char*>(data), size);
  engine::files::WriteFile(Prefs::FilePath(), text);
  Prefs::Reload();

  // The keys the file may hold, as far as it reads as JSON at all.
  std::vector<std::string> keys;
  auto doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_object() && doc.contains("values") && doc["values"].is_object())
    for (auto& [k, v] : doc["values"].items())
      if (k.rfind("fuzz.", 0) != 0) keys.push_back(k);  // ours, set below
  std::vector<Seen> before;
  for (const auto& k : keys) before.push_back(Look(k));

  // Force a save of what was read: set and delete a key of our own.
  Prefs::SetInt("fuzz.mark", 1);
  Prefs::DeleteKey("fuzz.mark");
  if (!Prefs::Save()) std::abort();
  Prefs::Reload();
  for (std::size_t i = 0; i < keys.size(); ++i)
    if (!(Look(keys[i]) == before[i])) std::abort();

  // Any bytes as a value: stored as they are, or refused with the old value kept.
  Prefs::SetString("fuzz.text", "old");
  Prefs::SetString("fuzz.text", text);
  std::string kept = Prefs::GetString("fuzz.text");
  if (kept != text && kept != "old") std::abort();
  if (!Prefs::Save()) std::abort();
  Prefs::Reload();
  if (Prefs::GetString("fuzz.text") != kept) std::abort();
  Prefs::DeleteAll();
  Prefs::Save();
  return 0;
}
