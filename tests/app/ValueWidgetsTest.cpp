// Value boxes and bars: texts, captions hidden when empty, sizes, and parts that are missing.
#include <string>

#include "app/widgets/GUI_Button.h"
#include "app/widgets/GUI_TextBox.h"
#include "app/widgets/GUI_ValueUI.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/RectTransform.h"
#include "tests/app/AppFixture.h"

using ValueWidgetTest = AppTest;

namespace {
// Each part gets an object of its own, because the widgets hide a part by switching off its whole
// game object.
template <class T>
T* Child(engine::GameObject* parent, const std::string& name) {
  auto* go = engine::GameObject::Create(name, "RectTransform");
  go->transform()->SetParent(parent->transform(), false);
  return go->AddComponent<T>();
}
}  // namespace

TEST_F(ValueWidgetTest, ATextBoxHidesAnEmptyIconCaption) {
  auto* root = engine::GameObject::Create("Box", "RectTransform");
  auto* box = root->AddComponent<GUI_TextBox>();
  box->valueText = Child<engine::ui::Text>(root, "Value");
  box->iconValueText = Child<engine::ui::Text>(root, "IconValue");
  box->SetText("120", "x3");
  EXPECT_EQ(box->valueText->text(), "120");
  EXPECT_EQ(box->iconValueText->text(), "x3");
  EXPECT_TRUE(box->iconValueText->gameObject()->activeSelf());
  // An empty caption switches off the caption's object and leaves the box itself visible. The main
  // text is still updated in the same call.
  box->SetText("90", "");
  EXPECT_EQ(box->valueText->text(), "90");
  EXPECT_FALSE(box->iconValueText->gameObject()->activeSelf());
  // The caption argument can be left out, and the value must be set all the same.
  box->SetText("91");
  EXPECT_EQ(box->valueText->text(), "91");
}

TEST_F(ValueWidgetTest, ATextBoxReplacesItsMoreButtonHandler) {
  auto* root = engine::GameObject::Create("Box", "RectTransform");
  auto* box = root->AddComponent<GUI_TextBox>();
  box->AddButtonListener([](engine::GameObject*) {});  // no button: nothing to do
  auto* buttonObject = engine::GameObject::Create("More", "RectTransform");
  buttonObject->AddComponent<engine::ui::Graphic>();
  box->moreButton = buttonObject->AddComponent<GUI_Button>();
  int first = 0, second = 0;
  // A new handler takes the place of the old one instead of joining it, so setting up the same box
  // twice does not make one click act twice.
  box->AddButtonListener([&](engine::GameObject*) { ++first; });
  box->AddButtonListener([&](engine::GameObject*) { ++second; });
  box->moreButton->onClick().Invoke();
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
}

TEST_F(ValueWidgetTest, AValueBarSizesItsPartsAndHidesThoseNotShown) {
  auto* root = engine::GameObject::Create("Bar", "RectTransform");
  auto* bar = root->AddComponent<GUI_ValueUI>();
  bar->background = Child<engine::ui::Image>(root, "Bg");
  bar->iconText = Child<engine::ui::Text>(root, "IconText");
  bar->valueText = Child<engine::ui::Text>(root, "Value");
  // The flag decides whether the part is visible, not whether it takes text: the caption below
  // still receives "Lv 3" while it is hidden.
  bar->showIconText = false;
  bar->SetWidth(200);
  // The background comes out 12 wider than the 200 asked for, at a height of 60.
  EXPECT_EQ(bar->background->rectTransform()->sizeDelta(), engine::Vector2(212, 60));
  bar->SetValue("7/10");
  bar->SetIconValue("Lv 3");
  bar->SetSliderValue(0.5f);                  // no slider: skipped
  bar->SetButtonEvent([] {});                // no button: skipped
  EXPECT_EQ(bar->valueText->text(), "7/10");
  EXPECT_EQ(bar->iconText->text(), "Lv 3");
  // The visibility is checked after a frame has run, when the bar has had the chance to apply its
  // flags to the parts.
  harness->Step();
  EXPECT_FALSE(bar->iconText->gameObject()->activeSelf());
  EXPECT_TRUE(bar->valueText->gameObject()->activeSelf());
}

#include "app/widgets/GUI_DragPanel.h"
#include "platform/engine/ui/PointerEventData.h"

namespace {
// The panel takes the drag events while the content is the child that moves, so the tests need a
// handle on both.
struct DragSetup {
  GUI_DragPanel* panel = nullptr;
  engine::Transform* content = nullptr;
};
DragSetup MakeDragPanel() {
  DragSetup s;
  auto* root = engine::GameObject::Create("Panel", "RectTransform");
  auto* content = engine::GameObject::Create("Content", "RectTransform");
  content->transform()->SetParent(root->transform(), false);
  s.content = content->transform();
  s.panel = root->AddComponent<GUI_DragPanel>();
  s.panel->moveContent = s.content;
  // The bounds apply to the content's local y, which may run from -100 to 100.
  s.panel->SetMaxMin(-100, 100);
  return s;
}
}  // namespace

TEST_F(ValueWidgetTest, ADraggedPanelGlidesAgainstThePointerAndComesToRest) {
  DragSetup s = MakeDragPanel();
  int drags = 0;
  s.panel->onDraging = [&] { ++drags; };
  engine::ui::PointerEventData data;
  data.position = {0, 100};
  // The drag has to begin first, because OnDrag works with the distance from the last pointer
  // position.
  s.panel->OnBeginDrag(data);
  data.position = {0, 90};  // pointer down by 10
  s.panel->OnDrag(data);
  EXPECT_EQ(drags, 1);
  // The speed is the old position minus the new one, 100 - 90 = 10. A positive speed therefore
  // moves the content down, and its sign is the opposite of the change in y.
  EXPECT_FLOAT_EQ(s.panel->zMoveSpeed, 10);
  harness->Advance(0.2);
  EXPECT_TRUE(s.panel->isMove());
  EXPECT_LT(s.content->localPosition().y, 0.f) << "the content follows the pointer down";
  // The glide continues after the last drag event and slows down by itself. Five seconds are ample
  // for it to stop, and the lower bound must hold on the way.
  harness->Advance(5);
  EXPECT_FALSE(s.panel->isMove());
  EXPECT_GE(s.content->localPosition().y, -100.f);
}

TEST_F(ValueWidgetTest, ADragPanelOutsideItsBoundsSnapsBack) {
  DragSetup s = MakeDragPanel();
  s.content->SetLocalPosition({0, 150, 0});
  // A negative speed pushes the content up, further out from 150. The frame must put it back at
  // 100 and also clear the speed, or it would press against the bound again in the next one.
  s.panel->zMoveSpeed = -30;
  harness->Step();
  EXPECT_FLOAT_EQ(s.content->localPosition().y, 100);
  EXPECT_EQ(s.panel->zMoveSpeed, 0);
  // The speed is 0 by now, so this shows that the bounds are enforced even on a panel that is at
  // rest.
  s.content->SetLocalPosition({0, -120, 0});
  harness->Step();
  EXPECT_FLOAT_EQ(s.content->localPosition().y, -100);
}

TEST_F(ValueWidgetTest, CenterOnPutsTheChildAtZero) {
  DragSetup s = MakeDragPanel();
  auto* item = engine::GameObject::Create("Item", "RectTransform");
  item->transform()->SetParent(s.content, false);
  item->transform()->SetLocalPosition({0, -40, 0});
  // The content is moved by the child's position with the sign turned: the child sits at -40
  // inside it, so the content goes to 40 and the child ends at 40 - 40 = 0 in the panel.
  s.panel->CenterOn(item->transform());
  EXPECT_EQ(s.content->localPosition(), engine::Vector3(0, 40, 0));
}
