// Input fields (focus, typing, limit, events) and sliders (press, drag, visuals, events).
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/engine/Input.h"
#include "platform/engine/ui/InputField.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/TestPointer.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/TextShaper.h"

namespace uitest {
namespace {

using namespace engine;
using namespace engine::ui;
using Strings = std::vector<std::string>;

// Queues one event with the whole string, however many characters it has. The tests run h.Step()
// before they read the result.
void Type(const std::string& text) {
  InputEvent e;
  e.kind = InputEvent::Kind::Text;
  e.text = text;
  Input::Push(e);
}
// Queues the press and the release together, so a single step sees both and the key is not left
// held down. The release is a copy of the press, which keeps the same key.
void Key(KeyCode key) {
  InputEvent down;
  down.kind = InputEvent::Kind::KeyDown;
  down.key = key;
  Input::Push(down);
  InputEvent up = down;
  up.kind = InputEvent::Kind::KeyUp;
  Input::Push(up);
}

class Fields : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    GameObject* go = Element("Name", canvas, {0, 200}, {400, 60});
    field = go->AddComponent<InputField>();
    label = Element("Label", go, {0, 0}, {400, 60})->AddComponent<Text>();
    // The label and the hint cover the whole field, so they are kept out of raycasts; otherwise a
    // press meant for the field could land on them.
    label->SetRaycastTarget(false);
    placeholder = Element("Hint", go, {0, 0}, {400, 60})->AddComponent<Text>();
    placeholder->SetRaycastTarget(false);
    field->SetTextComponent(label);
    field->SetPlaceholder(placeholder);
    // Both listeners copy what they hear into lists, which lets the tests check the number and the
    // order of events as well as the last value.
    field->onValueChanged().AddListener([this](std::string s) { changes.push_back(s); });
    field->onEndEdit().AddListener([this](std::string s) { ends.push_back(s); });
    // A second target well below the field, for presses that should take the focus away.
    Element("Elsewhere", canvas, {0, -300}, {100, 100});
  }
  // Tearing the scene down ends editing too; the lists below are gone by then.
  void TearDown() override {
    field->onValueChanged().RemoveAllListeners();
    field->onEndEdit().RemoveAllListeners();
  }
  InputField* field = nullptr;
  Text* label = nullptr;
  Text* placeholder = nullptr;
  Strings changes, ends;
};

TEST_F(Fields, ClickFocusesAndTypingFillsTheText) {
  EXPECT_TRUE(placeholder->enabled());
  TestPointer::Click("Name");
  EXPECT_TRUE(field->isFocused());
  Type("Hi ");
  Type("你好");
  h.Step();
  EXPECT_EQ(field->text(), "Hi 你好");
  EXPECT_EQ(label->text(), "Hi 你好");
  EXPECT_FALSE(placeholder->enabled());
  // The caret counts characters, not bytes: three Latin ones and two ideographs make 5, where
  // UTF-8 needs 9 bytes.
  EXPECT_EQ(field->caretPosition(), 5);
  // Two text events handled in one step give a single change event with the final text.
  EXPECT_EQ(changes, (Strings{"Hi 你好"}));
  Key(KeyCode::Backspace);
  h.Step();
  // Backspace takes away a whole ideograph, all three of its UTF-8 bytes.
  EXPECT_EQ(field->text(), "Hi 你");
  Key(KeyCode::Return);  // a single line ends editing
  h.Step();
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ends, (Strings{"Hi 你"}));
}

TEST_F(Fields, CharacterLimitCountsCharacters) {
  field->SetCharacterLimit(4);
  TestPointer::Click("Name");
  Type("مرحبا بك");
  h.Step();
  // The input has eight characters and the first four stay. Each of these letters takes two bytes,
  // so a limit counted in bytes would have stopped after two.
  EXPECT_EQ(field->text(), "مرحب");
  // The limit also cuts text set from code, and the event carries the shortened text.
  field->SetText("abcdefgh");
  EXPECT_EQ(field->text(), "abcd");
  field->SetText("abcd");  // unchanged: no event
  EXPECT_EQ(changes, (Strings{"مرحب", "abcd"}));
}

TEST_F(Fields, APressElsewhereEndsEditing) {
  TestPointer::Click("Name");
  Type("x");
  h.Step();
  TestPointer::Click("Elsewhere");
  // No step is needed here: the click is handled, and editing ended, before Click returns.
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ends, (Strings{"x"}));
  Type("y");  // not focused: typing goes nowhere
  h.Step();
  EXPECT_EQ(field->text(), "x");
}

TEST_F(Fields, CaretMovesAndTypingInserts) {
  field->SetTextWithoutNotify("ac");
  EXPECT_TRUE(changes.empty());
  TestPointer::Click("Name");
  // Focusing leaves the caret at the end, 2. Left moves it to 1, the "b" goes in there, and the
  // caret ends up behind it at 2.
  Key(KeyCode::Left);
  h.Step();
  Type("b");
  h.Step();
  EXPECT_EQ(field->text(), "abc");
  EXPECT_EQ(field->caretPosition(), 2);
  // The expected caret place is the width of the text before it, so "ab" is measured with a copy
  // of the label's own settings; another font or size would give another width.
  TextSettings ab = label->settings();
  ab.text = "ab";
  EXPECT_FLOAT_EQ(field->caretPlace().x, TextLayout::Build(ab, TextShaper::Default())->preferredWidth());
}

class Sliders : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    GameObject* go = Element("Aim", canvas, {0, 0}, {400, 40});
    slider = go->AddComponent<Slider>();
    GameObject* fillArea = Element("FillArea", go, {0, 0}, {400, 40});
    // The slider's parts stay out of raycasts, so a press anywhere on the bar reaches the slider's
    // own object.
    fillArea->GetComponent<Graphic>()->SetRaycastTarget(false);
    // Has no size of its own: the slider shows the value by moving the anchors inside the fill
    // area, which is what the tests read.
    fill = Rect(Element("Fill", fillArea, {0, 0}, {0, 0}));
    fill->gameObject()->GetComponent<Graphic>()->SetRaycastTarget(false);
    GameObject* handleArea = Element("HandleArea", go, {0, 0}, {400, 40});
    handleArea->GetComponent<Graphic>()->SetRaycastTarget(false);
    handle = Rect(Element("Handle", handleArea, {0, 0}, {20, 40}));
    handle->gameObject()->GetComponent<Graphic>()->SetRaycastTarget(false);
    slider->SetFillRect(fill);
    slider->SetHandleRect(handle);
    slider->SetMinValue(10);
    slider->SetMaxValue(20);
    // Added last, so changes caused by setting up the range are not in the list.
    slider->onValueChanged().AddListener([this](float v) { heard.push_back(v); });
  }
  Slider* slider = nullptr;
  RectTransform* fill = nullptr;
  RectTransform* handle = nullptr;
  std::vector<float> heard;
};

TEST_F(Sliders, PressAndDragSetTheValue) {
  // The slider spans screen x 175..575.
  TestPointer::Down({275, 667});  // a quarter along
  // (275 - 175) / 400 = 0.25 of the way, and 10 + 0.25 * 10 = 12.5.
  EXPECT_FLOAT_EQ(slider->value(), 12.5f);
  EXPECT_FLOAT_EQ(fill->anchorMax().x, 0.25f);
  EXPECT_FLOAT_EQ(handle->anchorMin().x, 0.25f);
  TestPointer::Move({475, 667});
  TestPointer::Move({700, 667});  // past the end: clamped
  TestPointer::Up({700, 667});
  EXPECT_FLOAT_EQ(slider->value(), 20);
  // One event for the press and one for each move, with (475 - 175) / 400 = 0.75 giving 17.5. The
  // release repeats the last position and adds none.
  EXPECT_EQ(heard, (std::vector<float>{12.5f, 17.5f, 20}));
}

TEST_F(Sliders, WholeNumbersDirectionAndSilentSets) {
  slider->SetWholeNumbers(true);
  slider->SetDirection(Slider::Direction::RightToLeft);
  TestPointer::Down({275, 667});  // a quarter from the left is three quarters from the right
  EXPECT_FLOAT_EQ(slider->value(), 18);  // 17.5 rounds to the even 18
  // The value 18 is 0.8 of the range. The fill grows from the right edge, so its left anchor sits
  // at 1 - 0.8 = 0.2.
  EXPECT_FLOAT_EQ(fill->anchorMin().x, 0.2f);
  // Forgets the event of the press, so that the list shows just what the two sets below raise.
  heard.clear();
  slider->SetValueWithoutNotify(11);
  slider->SetValue(11);  // unchanged
  EXPECT_TRUE(heard.empty());
  // The silent set did take effect: (11 - 10) / (20 - 10) = 0.1.
  EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.1f);
}

}  // namespace
}  // namespace uitest
