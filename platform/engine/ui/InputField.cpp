/*
 * Lets a player edit one string with keyboard and pointer. The text is stored as UTF-8, while the
 * caret and the limit count code points, so edits decode the string, change it and hand it to
 * Apply, which encodes it, refreshes the display and tells onValueChanged. A click focuses the
 * field and selects its object; Update then reads keys each frame until Return on a single-line
 * field, a lost selection, a loss of interactability or disabling ends the edit through
 * DeactivateInputField.
 */
#include "platform/engine/ui/InputField.h"

#include <algorithm>

#include "platform/engine/Input.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/RichText.h"
#include "platform/engine/ui/Text.h"

namespace engine::ui {
namespace {

// Parses with rich text off, so tags typed by the player stay in the result as ordinary
// characters.
std::u32string Decode(const std::string& utf8) { return RichText::Parse(utf8, false).text(); }

// Picks the sequence length by code point range. U+20AC takes three bytes: 0xE0 | 2, 0x80 | 2,
// 0x80 | 0x2C, giving E2 82 AC.
std::string Encode(const std::u32string& text) {
  std::string out;
  for (char32_t c : text) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

}  // namespace

Text* InputField::textComponent() const { return textComponent_.get(); }
void InputField::SetTextComponent(Text* text) {
  textComponent_ = text;
  Show();
}
Graphic* InputField::placeholder() const { return placeholder_.get(); }
void InputField::SetPlaceholder(Graphic* graphic) {
  placeholder_ = graphic;
  Show();
}

// A negative limit becomes 0, which means no limit. The current text goes through Apply again, so
// a lower limit cuts it at once and notifies.
void InputField::SetCharacterLimit(int limit) {
  characterLimit_ = std::max(0, limit);
  Apply(Decode(text_), true);
}

void InputField::SetText(const std::string& text) { Apply(Decode(text), true); }
void InputField::SetTextWithoutNotify(const std::string& text) { Apply(Decode(text), false); }

// Every change of text_ passes through here, which keeps it within the limit and the caret within
// the text.
void InputField::Apply(std::u32string text, bool notify) {
  if (characterLimit_ > 0 && static_cast<int>(text.size()) > characterLimit_) text.resize(characterLimit_);
  std::string encoded = Encode(text);
  // Clamped before the early return, because a caller may have moved the caret even when the text
  // ends up the same.
  caret_ = std::min(caret_, static_cast<int>(text.size()));
  // Setting an equal text is silent, so a listener that writes the same value back does not start
  // an endless round of notifications.
  if (encoded == text_) return;
  // Stored and shown before the event fires, so listeners that read the field see the new text.
  text_ = std::move(encoded);
  Show();
  if (notify) onValueChanged_.Invoke(text_);
}

void InputField::Show() {
  if (Text* t = textComponent_.get()) {
    t->SetSupportRichText(false);  // typed text is shown as typed, and the caret counts its characters
    t->SetText(text_);
  }
  if (Graphic* p = placeholder_.get()) p->SetEnabled(text_.empty());
}

void InputField::SetCaretPosition(int position) {
  // The end of the text is a valid place: "abc" accepts 0 to 3.
  caret_ = std::clamp(position, 0, static_cast<int>(Decode(text_).size()));
}

CaretPlace InputField::caretPlace() const {
  const Text* t = textComponent_.get();
  // Without a text component there is no layout to ask, so a default CaretPlace is returned.
  return t ? t->layout()->CaretAt(caret_) : CaretPlace{};
}

void InputField::ActivateInputField() {
  if (!IsInteractable()) return;
  // Selected before the focus test, since Update ends the edit as soon as another object holds the
  // selection.
  EventSystem::SetSelectedGameObject(gameObject());
  if (focused_) return;
  focused_ = true;
  // The caret jumps to the end when an edit begins; a click on a field already focused returns
  // above and leaves it in place.
  caret_ = static_cast<int>(Decode(text_).size());
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  // Cleared first, so a nested call from the selection change or from a listener returns early and
  // onEndEdit fires once per edit.
  focused_ = false;
  // The selection is dropped only if this object still holds it; when a press has moved it
  // elsewhere, the new choice must stay.
  if (EventSystem::currentSelectedGameObject() == gameObject()) EventSystem::SetSelectedGameObject(nullptr);
  onEndEdit_.Invoke(text_);
}

void InputField::OnPointerClick(PointerEventData&) { ActivateInputField(); }

void InputField::Update() {
  if (!focused_) return;
  // A press elsewhere took the selection away.
  if (EventSystem::currentSelectedGameObject() != gameObject() || !IsInteractable()) {
    DeactivateInputField();
    return;
  }
  // A working copy in code points. The edits below keep caret_ between 0 and its size, which erase
  // and insert rely on.
  std::u32string text = Decode(text_);
  bool changed = false;
  if (Input::GetKeyDown(KeyCode::Backspace) && caret_ > 0) {
    // Removes the character before the caret: "abc" with the caret at 2 becomes "ac" with the
    // caret at 1.
    text.erase(static_cast<size_t>(caret_ - 1), 1);
    --caret_;
    changed = true;
  }
  if (Input::GetKeyDown(KeyCode::Delete) && caret_ < static_cast<int>(text.size())) {
    // Removes the character after the caret, which therefore stays where it is.
    text.erase(static_cast<size_t>(caret_), 1);
    changed = true;
  }
  if (Input::GetKeyDown(KeyCode::Left)) caret_ = std::max(0, caret_ - 1);
  if (Input::GetKeyDown(KeyCode::Right)) caret_ = std::min(static_cast<int>(text.size()), caret_ + 1);
  if (Input::GetKeyDown(KeyCode::Home)) caret_ = 0;
  if (Input::GetKeyDown(KeyCode::End)) caret_ = static_cast<int>(text.size());
  for (char32_t c : Decode(Input::inputString())) {
    if (c < 0x20 && c != '\n') continue;  // control characters are keys, not text
    if (c == '\n' && lineType_ == LineType::SingleLine) continue;
    // Input past the limit is dropped: with a limit of 5 and four characters present, typing "xy"
    // keeps just the x.
    if (characterLimit_ > 0 && static_cast<int>(text.size()) >= characterLimit_) break;
    text.insert(text.begin() + caret_, c);
    ++caret_;
    changed = true;
  }
  // All edits of the frame above go out together, as one notification.
  if (changed) Apply(std::move(text), true);
  // Handled after the typed text is applied, so onEndEdit carries characters that arrived in the
  // same frame.
  if (Input::GetKeyDown(KeyCode::Return)) {
    if (lineType_ == LineType::SingleLine) {
      DeactivateInputField();
    } else if (characterLimit_ == 0 || static_cast<int>(Decode(text_).size()) < characterLimit_) {
      // Decoded afresh, because the working copy may have been moved into Apply and a listener may
      // have replaced the text.
      std::u32string t = Decode(text_);
      t.insert(t.begin() + caret_, U'\n');
      // Moved before Apply, whose clamp uses the new, longer text and so leaves this position
      // alone.
      ++caret_;
      Apply(std::move(t), true);
    }
  }
}

void InputField::OnEnable() {
  Selectable::OnEnable();
  Show();
}

void InputField::OnDisable() {
  // Disabling in the middle of an edit still ends it, so onEndEdit is told.
  DeactivateInputField();
  Selectable::OnDisable();
}

ENGINE_REGISTER_ENUM(InputField::LineType, {{"SingleLine", 0}, {"MultiLineNewline", 1}});
ENGINE_REGISTER_COMPONENT(InputField, [](auto& t) {
  t.template Base<Selectable>()
      .Custom(
          "text",
          [](InputField& f, const nlohmann::json& j, LoadContext& ctx) {
            std::string v;
            FieldCodec<std::string>::Read(v, j, ctx);
            // Loading and cloning set the text without telling onValueChanged.
            f.SetTextWithoutNotify(v);
          },
          [](InputField& d, const InputField& s, CloneContext&) { d.SetTextWithoutNotify(s.text()); })
      .Custom(
          "characterLimit",
          [](InputField& f, const nlohmann::json& j, LoadContext& ctx) {
            int v = 0;
            FieldCodec<int>::Read(v, j, ctx);
            f.SetCharacterLimit(v);
          },
          [](InputField& d, const InputField& s, CloneContext&) { d.SetCharacterLimit(s.characterLimit()); })
      .Custom(
          "lineType",
          [](InputField& f, const nlohmann::json& j, LoadContext& ctx) {
            InputField::LineType v{};
            FieldCodec<InputField::LineType>::Read(v, j, ctx);
            f.SetLineType(v);
          },
          [](InputField& d, const InputField& s, CloneContext&) { d.SetLineType(s.lineType()); })
      .Custom(
          "textComponent",
          [](InputField& f, const nlohmann::json& j, LoadContext& ctx) {
            // Kept in shared storage because the deferred step runs after this function's locals
            // are gone. The raw self pointer requires the field to live until then.
            auto ref = std::make_shared<Ref<Text>>();
            FieldCodec<Ref<Text>>::Read(*ref, j, ctx);
            InputField* self = &f;
            ctx.Defer([self, ref] { self->SetTextComponent(ref->get()); });
          },
          [](InputField& d, const InputField& s, CloneContext& ctx) {
            // Remap chooses the text for the copy, rather than the source's pointer being taken
            // over directly.
            d.SetTextComponent(ctx.Remap(s.textComponent()));
          })
      .Custom(
          "placeholder",
          [](InputField& f, const nlohmann::json& j, LoadContext& ctx) {
            auto ref = std::make_shared<Ref<Graphic>>();
            FieldCodec<Ref<Graphic>>::Read(*ref, j, ctx);
            InputField* self = &f;
            ctx.Defer([self, ref] { self->SetPlaceholder(ref->get()); });
          },
          [](InputField& d, const InputField& s, CloneContext& ctx) { d.SetPlaceholder(ctx.Remap(s.placeholder())); })
      .Custom(
          "onValueChanged",
          [](InputField& f, const nlohmann::json& j, LoadContext& ctx) {
            // Just the persistent part of the event is loaded and cloned.
            FieldCodec<PersistentEvent>::Read(f.onValueChanged().persistent(), j, ctx);
          },
          [](InputField& d, const InputField& s, CloneContext& ctx) {
            FieldCodec<PersistentEvent>::Copy(d.onValueChanged().persistent(), s.onValueChanged().persistent(), ctx);
          })
      .Custom(
          "onEndEdit",
          [](InputField& f, const nlohmann::json& j, LoadContext& ctx) {
            FieldCodec<PersistentEvent>::Read(f.onEndEdit().persistent(), j, ctx);
          },
          [](InputField& d, const InputField& s, CloneContext& ctx) {
            FieldCodec<PersistentEvent>::Copy(d.onEndEdit().persistent(), s.onEndEdit().persistent(), ctx);
          });
});

}  // namespace engine::ui
