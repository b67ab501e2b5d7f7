// A localised text on a UI Text element re-texts it when the language changes.
#include <gtest/gtest.h>

#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Harness.h"
#include "platform/engine/ObjectFile.h"
#include "platform/engine/Objects.h"
#include "platform/engine/Resources.h"
#include "platform/engine/ui/Text.h"
#include "platform/localization/LocalizationManager.h"

namespace {

// The object gets its Text and LocalizedText from one JSON description, so the translation has to
// find the real UI element by itself.
TEST(UiText, LanguageSwitchReTextsAUiText) {
  engine::testing::Harness h;
  engine::Resources::SetRoots({std::string(LOCALIZATION_FIXTURES) + "/resources"});
  auto tops = engine::LoadObjectText(R"({"name": "Label", "rect": {"sizeDelta": [300, 60]},
    "components": [{"type": "Text", "text": "authored"}, {"type": "LocalizedText", "term": "Text_Win"}]})",
                                     "ui-text", false);
  engine::GameObject* go = engine::Instantiate(tops.front());
  auto* text = go->GetComponent<engine::ui::Text>();
  localization::LocalizationManager::SetCurrentLanguage("Chinese");
  // Kept as a copy to compare with later. The test needs no exact wording from the fixtures, only
  // that the languages differ.
  std::string chinese = text->text();
  localization::LocalizationManager::SetCurrentLanguage("English");
  // Differing from "authored" shows that a translation was written, and differing from the Chinese
  // copy shows that the second switch wrote again. EXPECT lets the test go on to restore the
  // resource roots after a failed check.
  EXPECT_NE(text->text(), "authored");
  EXPECT_NE(text->text(), chinese);
  engine::Resources::SetRoots({engine::Application::assetsPath() + "/resources"});
  engine::Resources::ClearCache();
}

}  // namespace
