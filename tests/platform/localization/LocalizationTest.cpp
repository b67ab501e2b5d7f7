// Placed texts follow the current language.
#include <gtest/gtest.h>

#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Harness.h"
#include "platform/engine/ObjectFile.h"
#include "platform/engine/Objects.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Resources.h"
#include "platform/localization/LanguageSource.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/localization/LocalizedText.h"
#include "platform/localization/TextTargets.h"

using engine::GameObject;
using localization::LocalizationManager;
using localization::LocalizedText;

namespace {

/// Stands in for the UI text element.
class Label : public engine::Component {
 public:
  // Starts as the "authored" value from the JSON that Place builds, so a test can tell an
  // untouched label from a translated one.
  std::string text;
  // Counts writes, so a test can tell "not written" apart from "written again with the same text".
  int writes = 0;
};
ENGINE_REGISTER_COMPONENT(Label, [](auto& t) { t.Field("text", &Label::text); });
// The lambda runs during static initialisation, so the writer factory is in place before the first
// test starts. For an object without a Label it returns an empty Writer, which says that this
// factory has no target there.
const bool g_labelWriter [[maybe_unused]] = [] {
  localization::TextTargets::Register([](GameObject* go) -> localization::TextTargets::Writer {
    Label* label = go->GetComponent<Label>();
    if (!label) return {};
    // The writer keeps a raw Label pointer, so it may be called only while that label exists. This
    // is why a destroyed text has to stop listening.
    return [label](const std::string& s) {
      label->text = s;
      label->writes++;
    };
  });
  return true;
}();

class LocalizationTest : public ::testing::Test {
 protected:
  // The roots are process-wide, so TearDown has to put the application's own folder back. It also
  // clears the cache, or a later test could be handed assets that were loaded from the fixtures.
  void SetUp() override { engine::Resources::SetRoots({std::string(LOCALIZATION_FIXTURES) + "/resources"}); }
  void TearDown() override {
    engine::Resources::SetRoots({engine::Application::assetsPath() + "/resources"});
    engine::Resources::ClearCache();
  }
  // Name and term are pasted into the JSON unescaped, so they must not contain quotes or
  // backslashes. Place("Hidden", "Text_Next", false) yields "active": false and a LocalizedText
  // whose term is Text_Next.
  GameObject* Place(const std::string& name, const std::string& term, bool active = true) {
    auto tops = engine::LoadObjectText(R"({"name": ")" + name + R"(", "active": )" + (active ? "true" : "false") +
                                           R"(, "components": [{"type": "Label", "text": "authored"},
                                            {"type": "LocalizedText", "term": ")" + term + R"("}]})",
                                       "test", false);
    // The text describes a single top-level object, so the front entry is the whole result.
    return engine::Instantiate(tops.front());
  }
  // As a fixture member it is built before SetUp and destroyed after TearDown, so it covers the
  // whole test.
  engine::testing::Harness h;
};

// English has to be current at the start, whatever an earlier test in the same process selected.
// Placing an active object must already write the translation, without any language switch.
TEST_F(LocalizationTest, LanguageSwitchReTextsPlacedTexts) {
  EXPECT_EQ(LocalizationManager::currentLanguage(), "English");
  GameObject* win = Place("Text_Win", "Text_Win");
  GameObject* next = Place("Text_Next", "Text_Next");
  EXPECT_EQ(win->GetComponent<Label>()->text, "You Win");
  EXPECT_EQ(next->GetComponent<Label>()->text, "Next");

  LocalizationManager::SetCurrentLanguage("Chinese");
  EXPECT_EQ(win->GetComponent<Label>()->text, "你赢了");
  EXPECT_EQ(next->GetComponent<Label>()->text, "下一关");
  LocalizationManager::SetCurrentLanguage("Arabic");
  EXPECT_EQ(win->GetComponent<Label>()->text, "لقد فزت");
  LocalizationManager::SetCurrentLanguage("English");
  EXPECT_EQ(next->GetComponent<Label>()->text, "Next");
}

TEST_F(LocalizationTest, HiddenTextsCatchUpWhenShown) {
  GameObject* hidden = Place("Hidden", "Text_Next", false);
  LocalizationManager::SetCurrentLanguage("Chinese");
  EXPECT_EQ(hidden->GetComponent<Label>()->text, "authored");
  hidden->SetActive(true);
  EXPECT_EQ(hidden->GetComponent<Label>()->text, "下一关");
  hidden->SetActive(false);
  // By now the label holds the Chinese text. Comparing the write count rather than the text shows
  // that the switch to Arabic causes no write at all.
  int writes = hidden->GetComponent<Label>()->writes;
  LocalizationManager::SetCurrentLanguage("Arabic");
  EXPECT_EQ(hidden->GetComponent<Label>()->writes, writes) << "a hidden text does not listen";
}

TEST_F(LocalizationTest, FallbacksAndUnknownTerms) {
  LocalizationManager::SetCurrentLanguage("Arabic");
  GameObject* only = Place("Only", "Text_OnlyEnglish");
  GameObject* unknown = Place("Unknown", "Text_Missing");
  EXPECT_EQ(only->GetComponent<Label>()->text, "Only English") << "an empty entry falls back to the first language";
  EXPECT_EQ(unknown->GetComponent<Label>()->text, "authored") << "an unknown term leaves the authored text";
  // With French current both terms are still expected in English, including Text_Win after
  // SetTerm, which must re-text the label at once without another language switch.
  LocalizationManager::SetCurrentLanguage("French");
  EXPECT_EQ(only->GetComponent<Label>()->text, "Only English");
  // Code can switch the term.
  only->GetComponent<LocalizedText>()->SetTerm("Text_Win");
  EXPECT_EQ(only->GetComponent<Label>()->text, "You Win");
}

TEST_F(LocalizationTest, DestroyedTextsStopListening) {
  GameObject* a = Place("A", "Text_Win");
  GameObject* b = Place("B", "Text_Win");
  engine::Destroy(a);
  // A frame is stepped between Destroy and the language switch. The second object shares the term,
  // so its new text shows that the switch still reaches the listeners that remain.
  h.Step();
  LocalizationManager::SetCurrentLanguage("Chinese");  // must not touch the destroyed text
  EXPECT_EQ(b->GetComponent<Label>()->text, "你赢了");
}

// The rejected inputs fail at different depths: the root is no object, the languages are absent,
// then one term has the wrong type. The same source object must still parse good text after these
// failures.
TEST(LanguageSource, RejectsMalformedAssets) {
  localization::LanguageSource s;
  std::string error;
  EXPECT_FALSE(s.Parse("[1, 2]", error));
  EXPECT_FALSE(s.Parse(R"({"terms": {}})", error));
  EXPECT_FALSE(s.Parse(R"({"languages": ["English"], "terms": {"a": "not a list"}})", error));
  // The message has to name the offending term, so that a bad entry can be found in a large asset.
  EXPECT_NE(error.find("'a'"), std::string::npos);
  ASSERT_TRUE(s.Parse(R"({"languages": ["English", "Chinese"], "terms": {"a": ["A", "甲"]}})", error));
  std::string out;
  EXPECT_TRUE(s.TryGetTranslation("a", "Chinese", out));
  EXPECT_EQ(out, "甲");
  EXPECT_FALSE(s.TryGetTranslation("b", "Chinese", out));
}

}  // namespace
