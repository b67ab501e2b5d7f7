// Toolkit buttons and grey looks, and the small effect helpers.
#include "app/widgets/GUI_Button.h"
#include "app/widgets/GUI_Materials.h"
#include "app/effects/ParticleLifeTime.h"
#include "app/widgets/SetItemSize.h"
#include "app/effects/ShowFps.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Transform.h"
#include "platform/engine/render/ParticleSystem.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/GridLayoutGroup.h"
#include "platform/engine/ui/Outline.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Shadow.h"
#include "platform/engine/ui/Text.h"
#include "tests/app/AppFixture.h"

using GuiWidgetTest = AppTest;

// Two handlers are set in turn, and onClick().Invoke() is called directly, first while the button
// is inactive and then after SetActive(true). Only the second invocation may reach a handler, so
// the expected counts are 0 and 1.
TEST_F(GuiWidgetTest, AGreyedButtonIgnoresClicksUntilItIsActiveAgain) {
  auto* go = engine::GameObject::Create("Btn", "RectTransform");
  go->AddComponent<engine::ui::Graphic>();
  auto* b = go->AddComponent<GUI_Button>();
  int first = 0, second = 0;
  b->SetNewListener([&](engine::GameObject*) { ++first; });
  // The comparison runs before the addition, so a call adds 1 only if it passes the button's own
  // object. The final value of 1 checks both the number of calls and the argument.
  b->SetNewListener([&](engine::GameObject* who) { second += who == go; });
  b->SetActive(false);
  b->onClick().Invoke();
  EXPECT_FALSE(go->activeSelf());
  EXPECT_EQ(b->buttonEventState, 0);
  b->SetActive(true);
  b->onClick().Invoke();
  EXPECT_EQ(first, 0) << "the first handler was replaced";
  EXPECT_EQ(second, 1);
  EXPECT_TRUE(go->activeSelf());
}

// The text, shadow and outline each start with a different colour, so a restore that mixed up the
// components would show. Greying overwrites all three, which means the originals must have been
// kept somewhere before that.
TEST_F(GuiWidgetTest, GreyingATreeAndBackRestoresTextAndShadowColours) {
  auto* root = engine::GameObject::Create("Panel", "RectTransform");
  auto* label = engine::GameObject::Create("Label", "RectTransform");
  label->transform()->SetParent(root->transform(), false);
  auto* text = label->AddComponent<engine::ui::Text>();
  text->SetColor({1, 0, 0, 1});
  auto* shadow = label->AddComponent<engine::ui::Shadow>();
  shadow->effectColor = {0.2f, 0.4f, 1, 1};
  auto* outline = label->AddComponent<engine::ui::Outline>();
  outline->effectColor = {1, 1, 0, 0.8f};
  auto* m = root->AddComponent<GUI_Materials>();
  m->CancelGrayShader();
  EXPECT_EQ(text->color(), engine::Color(1, 0, 0, 1)) << "ungreying without greying changes nothing";
  m->SetGrayShader();
  EXPECT_EQ(text->color(), engine::Color::white());
  EXPECT_EQ(shadow->effectColor, engine::Color(0, 0, 0, 0.5f));
  EXPECT_EQ(outline->effectColor, engine::Color(0, 0, 0, 0.5f));
  m->CancelGrayShader();
  EXPECT_EQ(text->color(), engine::Color(1, 0, 0, 1));
  EXPECT_EQ(shadow->effectColor, engine::Color(0.2f, 0.4f, 1, 1));
  EXPECT_EQ(outline->effectColor, engine::Color(1, 1, 0, 0.8f));
}

TEST_F(GuiWidgetTest, AnEffectWithoutAWaitLivesAsLongAsItsParticles) {
  auto* fx = engine::GameObject::Create("Fx");
  // The object stays inactive while it is put together, so it becomes active with the duration
  // already at 1.5.
  fx->SetActive(false);
  fx->AddComponent<engine::ParticleSystem>()->duration = 1.5f;
  fx->AddComponent<ParticleLifeTime>();
  fx->SetActive(true);
  engine::Ref<engine::GameObject> alive(fx);
  harness->Advance(1.4);
  EXPECT_TRUE(alive);
  // The clock is now at 1.4 + 0.2 = 1.6 seconds, past the 1.5 second duration. The Ref turns false
  // once the object is gone, which the raw pointer could not tell.
  harness->Advance(0.2);
  EXPECT_FALSE(alive);
}

TEST_F(GuiWidgetTest, ListItemsFollowTheReferenceWidth) {
  struct Case {
    int w, h;
    float width;
  };
  // For 1080x1800 the width is 1334 * 1080 / 1800 = 800.4. The same sum gives 750.375 for
  // 1080x1920, where exactly 750 is expected, and the 0.01 tolerance tells the two apart.
  for (Case c : {Case{1080, 1920, 750.f}, Case{1080, 1800, 800.4f}}) {
    engine::Input::SetScreenSize(c.w, c.h);
    auto* root = engine::GameObject::Create("List", "RectTransform");
    auto* title = engine::GameObject::Create("ItemTitle", "RectTransform");
    auto* item = engine::GameObject::Create("Item", "RectTransform");
    title->transform()->SetParent(root->transform(), false);
    item->transform()->SetParent(root->transform(), false);
    auto* grid = engine::GameObject::Create("Grid", "RectTransform")->AddComponent<engine::ui::GridLayoutGroup>();
    // The list stays inactive until its items and grid are assigned, so SetItemSize has them when
    // it becomes active.
    root->SetActive(false);
    auto* s = root->AddComponent<SetItemSize>();
    s->_needChangeSizeList = {static_cast<engine::ui::RectTransform*>(title->transform()),
                              static_cast<engine::ui::RectTransform*>(item->transform())};
    s->group = grid;
    root->SetActive(true);
    harness->Step();
    EXPECT_NEAR(static_cast<engine::ui::RectTransform*>(item->transform())->rect().width, c.width, 0.01f);
    EXPECT_NEAR(static_cast<engine::ui::RectTransform*>(title->transform())->rect().width, c.width + 20, 0.01f);
    EXPECT_NEAR(grid->cellSize().x, c.width + 10, 0.01f);
  }
  // The screen size is not tied to this test's objects, so it is set back for the tests that run
  // later.
  engine::Input::SetScreenSize(750, 1334);
}

// Nothing here switches the readout on, so a whole second of frames must leave fps() at 0.
TEST_F(GuiWidgetTest, AHiddenFpsReadoutCountsNothing) {
  auto* go = engine::GameObject::Create("Fps");
  auto* fps = go->AddComponent<ShowFps>();
  harness->Advance(1.0);
  EXPECT_EQ(fps->fps(), 0.f);
}
