// Buttons, toggles and toggle groups, event triggers, and a window template driven by name.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "UiFixture.h"
#include "platform/engine/ObjectFile.h"
#include "platform/engine/Objects.h"
#include "platform/engine/World.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/EventTrigger.h"
#include "platform/engine/ui/Font.h"
#include "platform/engine/ui/TestPointer.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/Toggle.h"
#include "platform/engine/ui/ToggleGroup.h"

namespace uitest {
namespace {

using namespace engine;
using namespace engine::ui;
using Strings = std::vector<std::string>;

// Drives buttons, toggles, toggle groups and event triggers with a simulated pointer and checks
// the callbacks, flags and tints that result. The two makers put a widget on the canvas under a
// given name, and the tests then point at it by that name. Listeners push into local variables, so
// the order and number of entries show exactly what was notified. The last two tests load their
// objects from template text instead, where the handlers are bound by component and method name
// rather than in code.
class Widgets : public UiTest {
 protected:
  Button* MakeButton(const std::string& name, Vector2 at = {0, 0}) {
    return Element(name, canvas, at, {200, 80})->AddComponent<Button>();
  }
  // Toggles are 100 wide and callers place them 150 apart, so neighbours leave a gap of 50 and a
  // click meets just the named one. A null group leaves the toggle independent.
  Toggle* MakeToggle(const std::string& name, Vector2 at, ToggleGroup* group) {
    auto* t = Element(name, canvas, at, {100, 80})->AddComponent<Toggle>();
    t->SetGroup(group);
    return t;
  }
};

TEST_F(Widgets, ButtonListenersRunInTheOrderAdded) {
  Button* b = MakeButton("Ok");
  std::vector<int> order;
  b->onClick().AddListener([&] { order.push_back(1); });
  b->onClick().AddListener([&] { order.push_back(2); });
  TestPointer::Click("Ok");
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  // With the listeners gone the next click must leave the two recorded entries as they are.
  b->onClick().RemoveAllListeners();
  TestPointer::Click("Ok");
  EXPECT_EQ(order.size(), 2u);
}

TEST_F(Widgets, ButtonIgnoresClicksWhileNotInteractable) {
  Button* b = MakeButton("Ok");
  int clicks = 0;
  b->onClick().AddListener([&] { ++clicks; });
  b->SetInteractable(false);
  TestPointer::Click("Ok");
  EXPECT_EQ(clicks, 0);
  // Switching interactable off shows at once in the tint, without any pointer event on the button.
  EXPECT_EQ(b->targetGraphic()->tint(), b->colors().disabledColor);
  // The button's own flag goes back on first, so that the group alone can be what blocks the next
  // click.
  b->SetInteractable(true);
  b->gameObject()->AddComponent<CanvasGroup>()->interactable = false;  // a group forbids it too
  TestPointer::Click("Ok");
  EXPECT_EQ(clicks, 0);
  b->GetComponent<CanvasGroup>()->interactable = true;
  TestPointer::Click("Ok");
  EXPECT_EQ(clicks, 1);
}

TEST_F(Widgets, ButtonTintFollowsThePointer) {
  Button* b = MakeButton("Ok");
  Graphic* g = b->targetGraphic();
  ASSERT_NE(g, nullptr);
  // Red differs from the state tints, so a tint written into the base colour by mistake would show
  // up below.
  g->SetColor(Color(1, 0, 0, 1));
  EXPECT_EQ(g->tint(), b->colors().normalColor);
  TestPointer::Press("Ok");
  EXPECT_EQ(g->tint(), b->colors().pressedColor);
  EXPECT_EQ(g->color(), Color(1, 0, 0, 1)) << "the tint never overwrites the colour";
  // Release lifts the button but does not move the pointer away, which is why the tint goes to
  // highlighted and not back to normal.
  TestPointer::Release("Ok");
  EXPECT_EQ(g->tint(), b->colors().highlightedColor);  // the mouse is still over it
}

TEST_F(Widgets, ToggleTellsOnlyRealChanges) {
  Toggle* t = MakeToggle("T", {0, 0}, nullptr);
  auto* check = Element("Check", t->gameObject(), {0, 0}, {20, 20})->GetComponent<Graphic>();
  // The check mark lies on top of the toggle. Taking it out of ray casts lets the click land on
  // the toggle's own graphic.
  check->SetRaycastTarget(false);
  t->SetGraphic(check);
  EXPECT_EQ(check->tint().a, 0) << "the check mark shows only while on";
  std::vector<bool> heard;
  t->onValueChanged().AddListener([&](bool on) { heard.push_back(on); });
  t->SetIsOn(true);
  t->SetIsOn(true);  // unchanged: nothing
  t->SetIsOnWithoutNotify(false);
  EXPECT_FALSE(t->isOn());
  TestPointer::Click("T");
  EXPECT_TRUE(t->isOn());
  EXPECT_EQ(check->tint().a, 1);
  // The first true comes from SetIsOn and the second from the click. The repeated SetIsOn and the
  // silent switch-off add nothing; a notified switch-off would have put a false between them.
  EXPECT_EQ(heard, (std::vector<bool>{true, true}));
}

TEST_F(Widgets, ToggleGroupKeepsOneOn) {
  auto* group = canvas->AddComponent<ToggleGroup>();
  Toggle* a = MakeToggle("A", {-150, 0}, group);
  Toggle* b = MakeToggle("B", {0, 0}, group);
  Toggle* c = MakeToggle("C", {150, 0}, group);
  Strings heard;
  for (Toggle* t : {a, b, c}) {
    // The list is captured by reference but t by value, because the loop variable is gone by the
    // time the listener runs.
    t->onValueChanged().AddListener(
        [&heard, t](bool on) { heard.push_back(t->gameObject()->name() + (on ? "+" : "-")); });
  }
  a->SetIsOn(true);
  TestPointer::Click("B");
  // One click on B gives two events, and the order matters: A hears that it went off before B
  // hears that it came on.
  EXPECT_EQ(heard, (Strings{"A+", "A-", "B+"}));
  EXPECT_EQ(group->ActiveToggles(), (std::vector<Toggle*>{b}));
  heard.clear();
  TestPointer::Click("B");  // the last one on stays on, silently
  EXPECT_TRUE(b->isOn());
  EXPECT_TRUE(heard.empty());
  c->SetIsOnWithoutNotify(true);  // silent, but the group still switches B off
  EXPECT_FALSE(b->isOn());
  EXPECT_TRUE(heard.empty());
  // Until here the group refused to let its last toggle go off. With the rule lifted, a click on
  // C, the one that is on, leaves the group empty and C reports it.
  group->SetAllowSwitchOff(true);
  TestPointer::Click("C");
  EXPECT_FALSE(group->AnyTogglesOn());
  EXPECT_EQ(heard, (Strings{"C-"}));
}

TEST_F(Widgets, ToggleJoiningAGroupAtRunTime) {
  auto* group = canvas->AddComponent<ToggleGroup>();
  Toggle* a = MakeToggle("A", {-150, 0}, group);
  a->SetIsOn(true);
  // Made without a group, so that it can be on at the same time as A until it joins.
  Toggle* late = MakeToggle("Late", {150, 0}, nullptr);
  late->SetIsOn(true);
  late->SetGroup(group);  // joins switched on: the others go off
  EXPECT_FALSE(a->isOn());
  EXPECT_EQ(group->toggles().size(), 2u);
}

TEST_F(Widgets, EventTriggerEntriesAddedAtRunTime) {
  auto* trigger = Element("Area", canvas, {0, 0}, {300, 300})->AddComponent<EventTrigger>();
  Strings seen;
  trigger->AddListener(EventTriggerType::PointerEnter, [&](PointerEventData&) { seen.push_back("enter"); });
  trigger->AddListener(EventTriggerType::PointerExit, [&](PointerEventData&) { seen.push_back("exit"); });
  trigger->AddListener(EventTriggerType::PointerClick, [&](PointerEventData& d) {
    seen.push_back("click " + std::to_string(d.pointerId));
  });
  // One simulated click with pointer 4 brings that pointer in, clicks and takes it out again,
  // hence an enter before the click and an exit after it. The id given here must come back in the
  // event data.
  TestPointer::Click("Area", {0, 0}, 4);
  EXPECT_EQ(seen, (Strings{"enter", "click 4", "exit"}));
}

// Reads the whole file from the source tree, so the tests do not depend on the working directory.
// A file that cannot be opened gives an empty string, not an error, and the failure then appears
// where the text is parsed.
std::string ReadFixture(const std::string& name) {
  std::ifstream in(std::string(LONGSHOT_SOURCE_DIR) + "/tests/platform/engine/ui/fixtures/" + name);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST_F(Widgets, EventTriggerEntriesBoundInATemplate) {
  // Enter and exit are bound to the same method, so one counter follows both: 1 after entering, 2
  // after leaving.
  GameObject* tmpl = LoadObjectText(R"({"name": "Cancel", "rect": {"sizeDelta": [300, 300]},
      "components": [{"type": "Graphic"}, {"type": "PointerRecorder"},
        {"type": "EventTrigger", "triggers": [
          {"eventID": "PointerEnter", "callback": [{"component": "PointerRecorder", "method": "OnClickBound"}]},
          {"eventID": "PointerExit", "callback": [{"component": "PointerRecorder", "method": "OnClickBound"}]}]}]})",
                                    "inline.json", false)
                         .front();
  GameObject* area = World::Get().Instantiate(*tmpl, canvas->transform(), false);
  auto* rec = area->GetComponent<PointerRecorder>();
  TestPointer::Move(*TestPointer::ScreenPoint(*area));
  EXPECT_EQ(rec->clicks, 1);
  // This point has to lie outside the 300 by 300 area, or no exit would fire.
  TestPointer::Move({5, 5});
  EXPECT_EQ(rec->clicks, 2);
}

// A window made in a template: its button is clicked by name and the bound handler runs once.
TEST_F(Widgets, WindowTemplateClickedByName) {
  GameObject* tmpl = LoadObjectText(ReadFixture("SampleWindow.json"), "SampleWindow.json", false).front();
  // A null parent makes the window a root object, so the paths below can start at its name.
  GameObject* window = World::Get().Instantiate(*tmpl, nullptr, false);
  h.Step();
  auto* handler = window->GetComponent<PointerRecorder>();
  // The recorder sits on the window and the button is its child, so a count of 1 also proves that
  // the binding reaches across objects.
  ASSERT_TRUE(TestPointer::Click("SampleWindow/OkButton"));
  EXPECT_EQ(handler->clicks, 1);
  // The tabs come up grouped from the template, and a click moves the selection.
  auto* tabA = GameObject::Find("SampleWindow/Tabs/TabA")->GetComponent<Toggle>();
  auto* tabB = GameObject::Find("SampleWindow/Tabs/TabB")->GetComponent<Toggle>();
  EXPECT_TRUE(tabA->isOn());
  ASSERT_TRUE(TestPointer::Click("SampleWindow/Tabs/TabB"));
  EXPECT_TRUE(tabB->isOn());
  EXPECT_FALSE(tabA->isOn());
  // The title is laid out with the real font at the window's top.
  auto* title = GameObject::Find("SampleWindow/Title")->GetComponent<Text>();
  EXPECT_GT(title->preferredWidth(), 100);
  EXPECT_EQ(title->font()->name(), "DejaVu Sans");
  EXPECT_EQ(title->color(), Color(1, 235.f / 255, 4.f / 255, 1));
}

}  // namespace
}  // namespace uitest
