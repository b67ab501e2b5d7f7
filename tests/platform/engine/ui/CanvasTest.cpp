// Canvas scaling and the Text component on a canvas.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasScaler.h"
#include "platform/engine/ui/Font.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/TextShaper.h"

namespace uitest {
namespace {

using namespace engine;
using namespace engine::ui;

class CanvasScaling : public UiTest {};

TEST_F(CanvasScaling, ScalerAtReferenceWideAndTallScreens) {
  struct Case {
    const char* what;
    int width, height;
    float match;
    float scale;
    Vector2 canvasSize;
  } cases[] = {
      {"reference", 750, 1334, 0, 1, {750, 1334}},
      {"double", 1500, 2668, 0, 2, {750, 1334}},
      {"wide, match width", 1334, 750, 0, 1334.f / 750, {750, 750 * 750.f / 1334}},
      {"tall, match width", 750, 2000, 0, 1, {750, 2000}},
      {"wide, match height", 1334, 750, 1, 750.f / 1334, {1334 * 1334.f / 750, 1334}},
      // Half way in log space: sqrt(2 * 1) for a screen twice as wide and as high as the reference.
      {"blend", 1500, 1334, 0.5f, std::sqrt(2.f), {1500 / std::sqrt(2.f), 1334 / std::sqrt(2.f)}},
  };
  for (const auto& c : cases) {
    Input::SetScreenSize(c.width, c.height);
    canvas->GetComponent<CanvasScaler>()->matchWidthOrHeight = c.match;
    h.Step();
    auto* cv = canvas->GetComponent<Canvas>();
    EXPECT_NEAR(cv->scaleFactor(), c.scale, 1e-4) << c.what;
    EXPECT_NEAR(Rect(canvas)->rect().width, c.canvasSize.x, 1e-2) << c.what;
    EXPECT_NEAR(Rect(canvas)->rect().height, c.canvasSize.y, 1e-2) << c.what;
    // The canvas covers the screen exactly.
    auto corners = Rect(canvas)->GetWorldCorners();
    EXPECT_NEAR(corners[0].x, 0, 1e-2) << c.what;
    EXPECT_NEAR(corners[2].x, c.width, 1e-2) << c.what;
    EXPECT_NEAR(corners[2].y, c.height, 1e-2) << c.what;
  }
}

TEST_F(CanvasScaling, ElementsAnchoredToCornersFollowTheScreen) {
  GameObject* badge = Element("Badge", canvas, {20, -30}, {100, 50});
  Rect(badge)->SetAnchorMin({0, 1});
  Rect(badge)->SetAnchorMax({0, 1});
  Rect(badge)->SetPivot({0, 1});
  Input::SetScreenSize(1500, 3000);  // scale 2, canvas 750 x 1500
  h.Step();
  auto corners = Rect(badge)->GetWorldCorners();
  // Upper-left corner at canvas (20, -30) from the top-left: screen (40, 3000 - 60).
  EXPECT_NEAR(corners[1].x, 40, 1e-3);
  EXPECT_NEAR(corners[1].y, 2940, 1e-3);
  EXPECT_NEAR(corners[3].x, 240, 1e-3);  // 100 units wide at scale 2
}

TEST_F(CanvasScaling, NestedCanvasesShareTheRootsScaleAndOrder) {
  Input::SetScreenSize(1500, 2668);
  h.Step();
  GameObject* inner = Element("Inner", canvas, {0, 0}, {100, 100});
  auto* nested = inner->AddComponent<Canvas>();
  EXPECT_FALSE(nested->isRootCanvas());
  EXPECT_FLOAT_EQ(nested->scaleFactor(), 2);
  canvas->GetComponent<Canvas>()->SetSortingOrder(4);
  EXPECT_EQ(nested->renderOrder(), 4);
  nested->SetOverrideSorting(true);
  nested->SetSortingOrder(9);
  EXPECT_EQ(nested->renderOrder(), 9);
  EXPECT_EQ(nested->rootCanvas(), canvas->GetComponent<Canvas>());
}

// Canvases of one order draw in hierarchy order, whichever was enabled first, as touches go.
TEST_F(CanvasScaling, CanvasesOfOneOrderDrawInHierarchyOrder) {
  GameObject* early = Element("Early", canvas, {0, 0}, {10, 10});
  GameObject* late = Element("Late", canvas, {0, 0}, {10, 10});
  auto* lateCanvas = late->AddComponent<Canvas>();
  auto* earlyCanvas = early->AddComponent<Canvas>();  // enabled second
  for (Canvas* c : {earlyCanvas, lateCanvas}) {
    c->SetOverrideSorting(true);
    c->SetSortingOrder(15);
  }
  EXPECT_TRUE(Canvas::DrawsBefore(earlyCanvas, lateCanvas));
  EXPECT_FALSE(Canvas::DrawsBefore(lateCanvas, earlyCanvas));
  lateCanvas->SetSortingOrder(14);
  EXPECT_TRUE(Canvas::DrawsBefore(lateCanvas, earlyCanvas));
}

// A template made at the top of the scene and then placed under a canvas (as a window goes into
// its screen layer) had its inner canvas fitted to the screen as a root meanwhile; once nested,
// that canvas has the rectangle the template gave it again.
TEST_F(CanvasScaling, ACanvasPlacedUnderAnotherGetsItsOwnRectangleBack) {
  GameObject* window = GameObject::Create("Window", "RectTransform");
  GameObject* block = GameObject::Create("Block", "RectTransform");
  block->transform()->SetParent(window->transform(), false);
  Rect(block)->SetAnchorMin({0.5f, 0});
  Rect(block)->SetAnchorMax({0.5f, 0});
  Rect(block)->SetSizeDelta({300, 900});
  Rect(block)->SetAnchoredPosition({10, 20});
  auto* inner = block->AddComponent<Canvas>();
  ASSERT_TRUE(inner->isRootCanvas());
  h.Step();
  EXPECT_FLOAT_EQ(Rect(block)->rect().height, 1334) << "a root fills the screen";
  window->transform()->SetParent(canvas->transform(), false);
  h.Step();
  EXPECT_FALSE(inner->isRootCanvas());
  EXPECT_EQ(Rect(block)->sizeDelta(), Vector2(300, 900));
  EXPECT_EQ(Rect(block)->anchoredPosition(), Vector2(10, 20));
  EXPECT_EQ(Rect(block)->anchorMin(), Vector2(0.5f, 0));
  EXPECT_EQ(block->transform()->localScale(), Vector3(1, 1, 1));
}

TEST_F(CanvasScaling, RenderModeSwitchesAtRunTime) {
  auto* cv = canvas->GetComponent<Canvas>();
  cv->SetRenderMode(RenderMode::WorldSpace);
  Rect(canvas)->SetSizeDelta({10, 10});  // a world canvas keeps its own rectangle
  h.Step();
  EXPECT_FLOAT_EQ(Rect(canvas)->rect().width, 10);
  cv->SetRenderMode(RenderMode::ScreenSpaceCamera);
  EXPECT_FLOAT_EQ(Rect(canvas)->rect().width, 750);
}

class TextOnCanvas : public UiTest {};

TEST_F(TextOnCanvas, PreferredSizeAndLinkUnderAScreenPoint) {
  Input::SetScreenSize(1500, 2668);  // scale 2
  h.Step();
  GameObject* go = Element("Chat", canvas, {0, 0}, {400, 100});
  auto* text = go->AddComponent<Text>();
  text->SetFontSize(20);
  text->SetText("see <#7f7fe5><u><link=\"https://a.b\">a.b</link></u></color>!");
  // Widths in canvas units: "see " is 651 + ... units of DejaVu at 20 px per em.
  TextSettings plain = text->settings();
  plain.text = "see ";
  const float before = TextLayout::Build(plain, TextShaper::Default())->preferredWidth();
  plain.text = "see a.b!";
  EXPECT_FLOAT_EQ(text->preferredWidth(), TextLayout::Build(plain, TextShaper::Default())->preferredWidth());
  EXPECT_FLOAT_EQ(text->preferredHeight(), 2384.f * 20 / 2048);
  ASSERT_EQ(text->links().size(), 1u);
  EXPECT_EQ(text->links()[0].id, "https://a.b");
  // The text's rect starts at canvas x -200 (screen 1500/2 - 400); its first line's top at the rect's top.
  const float top = 2668 / 2.f + 100;  // rect top in screen pixels (50 units up, scale 2)
  const float y = top - 10;
  EXPECT_EQ(text->FindLinkAt({750 - 400 + (before + 2) * 2, y}), 0);
  EXPECT_EQ(text->FindLinkAt({750 - 400 + (before - 2) * 2, y}), -1);
  EXPECT_EQ(text->FindLinkAt({750 - 400 + (before + 2) * 2, top - 80}), -1);  // below the line
}

TEST_F(TextOnCanvas, LayoutIsReusedUntilSomethingChanges) {
  GameObject* go = Element("Label", canvas, {0, 0}, {200, 50});
  auto* text = go->AddComponent<Text>();
  text->SetText("Score 100");
  auto first = text->layout();
  EXPECT_EQ(text->layout(), first);
  Rect(go)->SetSizeDelta({40, 50});  // narrower: the text wraps
  auto second = text->layout();
  EXPECT_NE(second, first);
  EXPECT_GT(second->lineCount(), first->lineCount());
  text->SetFont("Another Missing Font");
  EXPECT_EQ(text->font()->name(), "DejaVu Sans");
}

}  // namespace
}  // namespace uitest
