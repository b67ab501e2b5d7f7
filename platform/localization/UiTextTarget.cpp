// Localised texts write into the UI Text beside them.
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Text.h"
#include "platform/localization/TextTargets.h"

namespace localization {
namespace {
const bool g_registered [[maybe_unused]] = [] {
  TextTargets::Register([](engine::GameObject* go) -> TextTargets::Writer {
    auto* text = go ? go->GetComponent<engine::ui::Text>() : nullptr;
    if (!text) return {};
    engine::Ref<engine::ui::Text> ref(text);
    return [ref](const std::string& s) {
      if (ref) ref->SetText(s);
    };
  });
  return true;
}();
}  // namespace
}  // namespace localization
