// The coin pile, the glinting images and the tip ticker.
#include "app/widgets/BlingImage.h"
#include "app/widgets/GoldCoinHeap.h"
#include "app/widgets/LittleTip.h"
#include "data/GamePlayData.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "tests/app/AppFixture.h"

namespace {
using WidgetTest = AppTest;

// Creates `n` named children under `parent` and returns their graphics in creation order. Tests
// call it before adding the widget, so the children are already there when the widget starts.
std::vector<engine::ui::Graphic*> Images(engine::GameObject* parent, int n) {
  std::vector<engine::ui::Graphic*> out;
  for (int i = 0; i < n; ++i) {
    auto* go = engine::GameObject::Create("Coin" + std::to_string(i), "RectTransform");
    go->transform()->SetParent(parent->transform(), false);
    out.push_back(go->AddComponent<engine::ui::Graphic>());
  }
  return out;
}

// Each comparison adds 0 or 1; the tolerance absorbs the rounding a fade leaves in the alpha.
int CountAlpha(const std::vector<engine::ui::Graphic*>& gs, float a) {
  int n = 0;
  for (auto* g : gs) n += std::abs(g->color().a - a) < 1e-3f;
  return n;
}
}  // namespace

TEST_F(WidgetTest, APileOfTwentyCoinsIsFullAfterOnePointFourSeconds) {
  auto* pile = engine::GameObject::Create("Pile", "RectTransform");
  auto coins = Images(pile, 20);
  auto* heap = pile->AddComponent<GoldCoinHeap>();
  heap->InCoinHeap();
  EXPECT_EQ(CountAlpha(coins, 0), 20);
  // The three advances straddle the two moments that matter: 0.95 s is just before the last coin
  // starts at 1.0 s, 1.02 s just after it, and 1.44 s just after the whole pile is full at 1.4 s.
  harness->Advance(0.95);
  EXPECT_FALSE(heap->animationList.empty()) << "the last coin starts at 1.0 s";
  harness->Advance(0.07);
  EXPECT_TRUE(heap->animationList.empty());
  // An empty list means that every coin has started, not that every fade has finished.
  EXPECT_LT(CountAlpha(coins, 1), 20);
  harness->Advance(0.42);
  EXPECT_EQ(CountAlpha(coins, 1), 20);

  heap->OutCoinHeap();
  harness->Advance(1.5);
  EXPECT_EQ(CountAlpha(coins, 0), 20) << "the pile vanishes the same way";
}

TEST_F(WidgetTest, ASingleImageGlintsAgainAndAgain) {
  GamePlayData::Instance().SetIsOffline(false);
  auto* root = engine::GameObject::Create("Bling", "RectTransform");
  auto images = Images(root, 1);
  root->AddComponent<BlingImage>();
  int glints = 0;
  bool wasLit = false;
  // These 240 frames are four seconds at 60 a second, room for five periods of 0.8 s; asking for
  // four leaves slack for a glint cut off at either end.
  for (int frame = 0; frame < 60 * 4; ++frame) {
    harness->Step();
    bool lit = images[0]->color().a > 0.5f;
    // Counts only the change from dark to lit, so a glint lasting many frames counts once.
    if (lit && !wasLit) ++glints;
    wasLit = lit;
  }
  EXPECT_GE(glints, 4) << "one glint every 0.8 s";
}

TEST_F(WidgetTest, OfflineNothingGlints) {
  GamePlayData::Instance().SetIsOffline(true);
  auto* root = engine::GameObject::Create("Bling", "RectTransform");
  auto images = Images(root, 3);
  root->AddComponent<BlingImage>();
  harness->Advance(3.0);
  EXPECT_EQ(CountAlpha(images, 0), 3);
}

TEST_F(WidgetTest, TheTickerShowsTipsInTheGameLanguageAndScrolls) {
  // The single entry has different Chinese and English texts, so the text shown tells which
  // language was picked.
  GamePlayData::Instance().littleTipsList = {{1, "zh", "en"}};
  GamePlayData::Instance().gameLanguage = GameLanguage::Arabic;
  auto* root = engine::GameObject::Create("Tips", "RectTransform");
  // The root stays inactive until both lines and the ticker are in place, so activation meets the
  // finished tree.
  root->SetActive(false);
  engine::ui::Text* texts[2];
  const char* names[2] = {"Text_FirstTip", "Text_SecondTip"};
  for (int i = 0; i < 2; ++i) {
    auto* go = engine::GameObject::Create(names[i], "RectTransform");
    go->transform()->SetParent(root->transform(), false);
    static_cast<engine::ui::RectTransform*>(go->transform())->SetAnchoredPosition({68, i == 0 ? 0.f : -60.f});
    texts[i] = go->AddComponent<engine::ui::Text>();
  }
  root->AddComponent<LittleTip>();
  root->SetActive(true);
  EXPECT_EQ(texts[0]->text(), "en") << "Arabic shows the English tips";
  EXPECT_EQ(texts[1]->text(), "en") << "one tip fills both lines";
  // After this time the lines have swapped places: the first went from 0 out of view and back to
  // -60, the second from -60 to 0.
  harness->Advance(3.5);
  auto y = [&](int i) { return static_cast<engine::ui::RectTransform*>(texts[i]->transform())->anchoredPosition().y; };
  EXPECT_NEAR(y(0), -60.f, 0.5f) << "the line that left comes back in from below";
  EXPECT_NEAR(y(1), 0.f, 0.5f);
}
