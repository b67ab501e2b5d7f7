#include "platform/engine/ui/HarfBuzz.h"

#include "platform/engine/OnDemandLibrary.h"

namespace engine::ui::harfbuzz {
namespace {
// HarfBuzz's stable ABI. Made on first use, so it costs nothing at start.
OnDemandLibrary& Library() {
  static OnDemandLibrary library("libharfbuzz.so.0", "text cannot be shaped: ", true);
  return library;
}
}  // namespace

const Api* Load(std::string* error) {
  static Api api{};
  bool ok = Library().Load(
      [](OnDemandLibrary& l) {
#define LONGSHOT_HARFBUZZ_RESOLVE(name) l.Resolve("hb_" #name, api.name);
        LONGSHOT_HARFBUZZ_FUNCTIONS(LONGSHOT_HARFBUZZ_RESOLVE)
#undef LONGSHOT_HARFBUZZ_RESOLVE
      },
      error);
  return ok ? &api : nullptr;
}

bool Loaded() { return Library().Loaded(); }

}  // namespace engine::ui::harfbuzz
