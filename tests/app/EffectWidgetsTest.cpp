// The mesh gradient, the reference rectangle, marquee lights, the bar image and the frame-rate
// readout.
#include <string>
#include <vector>

#include "app/widgets/GUI_MiLightList.h"
#include "app/widgets/GUI_Milight.h"
#include "app/widgets/GUI_SliderImage.h"
#include "app/widgets/Gradient.h"
#include "app/effects/ShowFps.h"
#include "app/widgets/UIAdaptation.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/VertexHelper.h"
#include "tests/app/AppFixture.h"

using EffectWidgetTest = AppTest;

namespace {

// A quad from (0, 0) to (100, 40), grey.
engine::ui::VertexHelper GreyQuad() {
  engine::ui::VertexHelper mesh;
  const engine::Color grey(0.5f, 0.5f, 0.5f, 1);
  mesh.AddQuad({{0, 0, 0}, grey, {}}, {{0, 40, 0}, grey, {}}, {{100, 40, 0}, grey, {}}, {{100, 0, 0}, grey, {}});
  return mesh;
}

// One rgb value covers three channels because these tests only expect greys. The tolerance of 1e-4
// absorbs interpolation error, and the label names the case, since many checks share these four
// lines.
void ExpectColor(const engine::Color& got, float rgb, float a, const std::string& what) {
  EXPECT_NEAR(got.r, rgb, 1e-4) << what;
  EXPECT_NEAR(got.g, rgb, 1e-4) << what;
  EXPECT_NEAR(got.b, rgb, 1e-4) << what;
  EXPECT_NEAR(got.a, a, 1e-4) << what;
}

}  // namespace

// The gradient colours stay at their defaults, which the expected values show to run from opaque
// black to opaque white. Each case gives ModifyMesh a fresh quad of mid grey, so the result
// depends only on type, blend and offset.
TEST_F(EffectWidgetTest, GradientBlendsAlongItsDirection) {
  // Vertices in AddQuad order: lower-left, upper-left, upper-right, lower-right.
  struct Case {
    const char* what;
    Gradient::TypeGradient type;
    Gradient::Blend blend;
    float offset;
    std::vector<float> rgb;  // per vertex
    float alpha;
  };
  using T = Gradient::TypeGradient;
  using B = Gradient::Blend;
  // With grey 0.5 at the right edge, where the gradient is 1, Multiply gives 0.5 x 1 = 0.5 and Add
  // gives 0.5 + 1 = 1.5. Add also sums alpha, 1 + 1 = 2, so results are not clamped to 1. An
  // offset of 0.5 lowers the right edge from 1 to 0.5, while the left edge stays at 0 instead of
  // going negative.
  const Case cases[] = {
      {"horizontal override", T::Horizontal, B::Override, 0, {0, 0, 1, 1}, 1},
      {"horizontal multiply", T::Horizontal, B::Multiply, 0, {0, 0, 0.5f, 0.5f}, 1},
      {"horizontal add", T::Horizontal, B::Add, 0, {0.5f, 0.5f, 1.5f, 1.5f}, 2},
      {"vertical override", T::Vertical, B::Override, 0, {0, 1, 1, 0}, 1},
      {"offset shifts the gradient", T::Horizontal, B::Override, 0.5f, {0, 0, 0.5f, 0.5f}, 1},
  };
  for (const Case& c : cases) {
    auto* go = engine::GameObject::Create("Graded", "RectTransform");
    auto* g = go->AddComponent<Gradient>();
    g->_gradientType = c.type;
    g->_blendMode = c.blend;
    g->_offset = c.offset;
    auto mesh = GreyQuad();
    g->ModifyMesh(mesh);
    // A hard stop, because the loop below indexes four vertices and would read past the end of a
    // shorter mesh.
    ASSERT_EQ(mesh.currentVertCount(), 4);
    for (int i = 0; i < 4; ++i)
      ExpectColor(mesh.vertices()[i].color, c.rgb[i], c.alpha, std::string(c.what) + " vertex " + std::to_string(i));
  }
}

// Covers the two inputs for which ModifyMesh has to change nothing: a component that is switched
// off, and a mesh without vertices.
TEST_F(EffectWidgetTest, ADisabledGradientOrAnEmptyMeshIsLeftAlone) {
  auto* go = engine::GameObject::Create("Graded", "RectTransform");
  auto* g = go->AddComponent<Gradient>();
  // Override replaces the grey completely, so a gradient that ignored its disabled state would
  // show up at once as black or white vertices.
  g->_blendMode = Gradient::Blend::Override;
  g->SetEnabled(false);
  auto mesh = GreyQuad();
  g->ModifyMesh(mesh);
  for (const auto& v : mesh.vertices()) ExpectColor(v.color, 0.5f, 1, "disabled");
  // Enabled again first, so that the empty mesh reaches the gradient itself and is not skipped
  // merely because the component is off.
  g->SetEnabled(true);
  engine::ui::VertexHelper empty;
  g->ModifyMesh(empty);
  EXPECT_EQ(empty.currentVertCount(), 0);
}

// The static defaultManager is whichever instance was enabled last, and the static getters read
// from it. No frame is stepped here: adding or disabling the component takes effect immediately.
TEST_F(EffectWidgetTest, UIAdaptationFollowsTheLastEnabledInstance) {
  auto* canvasObject = engine::GameObject::Create("Canvas", "RectTransform");
  // The factor of 2 set here is what ScaleFactor() returns below, although it belongs to the
  // canvas above the instances and not to them.
  canvasObject->AddComponent<engine::ui::Canvas>()->SetScaleFactor(2);
  // The parent and the size are set before UIAdaptation is added, so both are in place when the
  // component becomes the current one.
  auto make = [&](const char* name, float w, float h) {
    auto* go = engine::GameObject::Create(name, "RectTransform");
    go->transform()->SetParent(canvasObject->transform(), false);
    go->GetComponent<engine::ui::RectTransform>()->SetSizeDelta({w, h});
    return go->AddComponent<UIAdaptation>();
  };
  auto* first = make("First", 750, 1334);
  EXPECT_EQ(UIAdaptation::defaultManager, first);
  auto* second = make("Second", 800, 1400);
  EXPECT_EQ(UIAdaptation::defaultManager, second);
  EXPECT_FLOAT_EQ(UIAdaptation::Width(), 800);
  EXPECT_FLOAT_EQ(UIAdaptation::Height(), 1400);
  EXPECT_FLOAT_EQ(UIAdaptation::ScaleFactor(), 2);
  first->SetEnabled(false);  // not the current one: nothing changes
  EXPECT_EQ(UIAdaptation::defaultManager, second);
  // Disabling the current instance clears the pointer. The first instance is already disabled at
  // this point, so it cannot take over.
  second->SetEnabled(false);
  EXPECT_EQ(UIAdaptation::defaultManager, nullptr);
  // With no current instance the width reads as 0, so callers need no null check of their own
  // before asking for it.
  EXPECT_FLOAT_EQ(UIAdaptation::Width(), 0);
}

namespace {
// Keeps the lights in creation order beside their list, so that a whole pattern can be compared as
// one string.
struct Marquee {
  GUI_MiLightList* list = nullptr;
  std::vector<GUI_Milight*> lights;
  // Gives one character per light, '1' for open: with six lights where the first, third and fifth
  // are open it returns "101010".
  std::string Lit() const {
    std::string s;
    for (auto* l : lights) s += l->isOpen() ? '1' : '0';
    return s;
  }
};

// The lights are children of the root and exist before the list component is added. The list is
// configured before any frame runs, so callers must call Step once before reading a pattern.
Marquee MakeMarquee(int count, LightType type, int openCount = 1) {
  Marquee m;
  auto* root = engine::GameObject::Create("Lights", "RectTransform");
  for (int i = 0; i < count; ++i) {
    auto* light = engine::GameObject::Create("Light" + std::to_string(i), "RectTransform");
    light->transform()->SetParent(root->transform(), false);
    m.lights.push_back(light->AddComponent<GUI_Milight>());
  }
  m.list = root->AddComponent<GUI_MiLightList>();
  m.list->lightType = type;
  m.list->speed = 0.5f;
  m.list->openCount = openCount;
  return m;
}
}  // namespace

// The advances add up to 0.3, 0.6 and 1.1 against a speed of 0.5, so the first falls short of a
// step and the other two each cross one. Every second light is lit even though openCount is left
// at 1.
TEST_F(EffectWidgetTest, FlashingLightsAlternateEveryStep) {
  Marquee m = MakeMarquee(6, LightType::flash);
  harness->Step();  // start: lit once
  EXPECT_EQ(m.Lit(), "101010");
  harness->Advance(0.3);
  EXPECT_EQ(m.Lit(), "101010") << "not a step yet";
  harness->Advance(0.3);
  EXPECT_EQ(m.Lit(), "010101");
  harness->Advance(0.5);
  EXPECT_EQ(m.Lit(), "101010");
}

// Two neighbouring lights stay open and the pair shifts by one light per step. After three steps
// it covers the last and the first light, "1001", and the fourth step brings it back to the start.
TEST_F(EffectWidgetTest, MovingLightsStepAlongAndWrapWithTheirWindow) {
  Marquee m = MakeMarquee(4, LightType::move, 2);
  harness->Step();
  std::vector<std::string> seen{m.Lit()};
  for (int i = 0; i < 4; ++i) {
    // Slightly more than the step of 0.5, so rounding cannot lose a step. Even if the surplus
    // carries over, four rounds make 2.2, which still holds only four steps.
    harness->Advance(0.55);  // one step each time
    seen.push_back(m.Lit());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"1100", "0110", "0011", "1001", "1100"}));
}

TEST_F(EffectWidgetTest, ALightShowsItsSpriteAtNativeSize) {
  auto* go = engine::GameObject::Create("Light", "RectTransform");
  auto* image = go->AddComponent<engine::ui::Image>();
  auto* light = go->AddComponent<GUI_Milight>();
  // The argument is the off state, so false opens the light and true closes it.
  light->SetLightOff(false);
  EXPECT_TRUE(light->isOpen());
  light->SetLightOff(true);
  EXPECT_FALSE(light->isOpen());
  EXPECT_EQ(image->sprite(), nullptr) << "no sprites set: the image stays empty";
}

// The width is the original width times the value, 300 x 0.25 = 75, and the height is left as it
// was.
TEST_F(EffectWidgetTest, SliderImageWidthFollowsTheValue) {
  auto* go = engine::GameObject::Create("Bar", "RectTransform");
  go->GetComponent<engine::ui::RectTransform>()->SetSizeDelta({300, 20});
  go->AddComponent<engine::ui::Image>();
  auto* bar = go->AddComponent<GUI_SliderImage>();
  // Lets the bar start at its full size before the value changes, so that 300 is the width it
  // scales from.
  harness->Step();
  bar->sliderValue = 0.25f;
  harness->Step();
  auto size = go->GetComponent<engine::ui::RectTransform>()->sizeDelta();
  EXPECT_FLOAT_EQ(size.x, 75);
  EXPECT_FLOAT_EQ(size.y, 20);
  bar->sliderValue = 1;
  harness->Step();
  // Getting back to 300 shows that the factor applies to the original width: scaling the current
  // 75 by 1 would have left the bar at 75.
  EXPECT_FLOAT_EQ(go->GetComponent<engine::ui::RectTransform>()->sizeDelta().x, 300);
}

// The label exists only while Show is on. It is null before, created once Show is set and time
// passes, and gone again one frame after Show is cleared.
TEST_F(EffectWidgetTest, TheFrameRateLabelShowsOnlyWhileAsked) {
  auto* go = engine::GameObject::Create("Fps");
  auto* fps = go->AddComponent<ShowFps>();
  harness->Step(3);
  EXPECT_EQ(fps->label(), nullptr) << "nothing drawn while Show is off";
  fps->Show = true;
  harness->Advance(0.5);
  ASSERT_NE(fps->label(), nullptr);
  const std::string text = fps->label()->text();
  // Searching backwards from position 0 can only match at the very start, so this is a prefix
  // test.
  EXPECT_EQ(text.rfind("FPS:", 0), 0u) << text;
  // The dot plus two digits make three characters: in a text such as "FPS:60.00" the size is 9 and
  // the dot sits at 6.
  EXPECT_EQ(text.size() - text.find('.'), 3u) << "two decimals: " << text;
  EXPECT_EQ(fps->label()->fontSize(), 20);
  EXPECT_EQ(fps->label()->color(), engine::Color::white());
  auto* rect = fps->label()->rectTransform();
  EXPECT_EQ(rect->sizeDelta(), engine::Vector2(200, 200));
  EXPECT_NE(fps->label()->canvas(), nullptr) << "drawn on its own overlay canvas";
  fps->Show = false;
  harness->Step();
  EXPECT_EQ(fps->label(), nullptr);
}

#include "platform/engine/ObjectFile.h"

// Enum fields are given by their names and the offset as a number, and each must arrive in the
// matching field of the component that the loader creates.
TEST_F(EffectWidgetTest, AGradientIsConfiguredFromATemplate) {
  auto roots = engine::LoadObjectText(
      R"({"name": "Graded", "rect": {}, "components": [{"type": "Gradient", "_gradientType": "Vertical",
          "_blendMode": "Add", "_offset": 0.25}]})",
      "graded.json", false);
  ASSERT_EQ(roots.size(), 1u);
  auto* g = roots[0]->GetComponent<Gradient>();
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->_gradientType, Gradient::TypeGradient::Vertical);
  EXPECT_EQ(g->_blendMode, Gradient::Blend::Add);
  EXPECT_FLOAT_EQ(g->_offset, 0.25f);
}
