#pragma once
// A text box the player types into: focus by a press, typed text from the backend, a caret,
// a character limit, and value-changed and end-edit events.
#include <string>

#include "platform/engine/ui/Selectable.h"
#include "platform/engine/ui/TextLayout.h"
#include "platform/engine/ui/ValueEvent.h"

namespace engine::ui {

class Graphic;
class Text;

class InputField : public Selectable, public IPointerClickHandler {
 public:
  enum class LineType { SingleLine, MultiLineNewline };

  const std::string& text() const { return text_; }
  /// Sets the text (cut to the limit) and tells onValueChanged when it changed.
  void SetText(const std::string& text);
  void SetTextWithoutNotify(const std::string& text);
  /// Characters (code points) allowed; 0 for no limit.
  int characterLimit() const { return characterLimit_; }
  void SetCharacterLimit(int limit);
  LineType lineType() const { return lineType_; }
  void SetLineType(LineType t) { lineType_ = t; }

  Text* textComponent() const;
  void SetTextComponent(Text* text);
  /// Shown while the text is empty.
  Graphic* placeholder() const;
  void SetPlaceholder(Graphic* graphic);

  /// True while the field is being edited.
  bool isFocused() const { return focused_; }
  void ActivateInputField();
  /// Ends editing and tells onEndEdit.
  void DeactivateInputField();
  /// Where typing goes, in characters from the start.
  int caretPosition() const { return caret_; }
  void SetCaretPosition(int position);
  /// Where to draw the caret, in the text component's rect space (lower-left origin).
  CaretPlace caretPlace() const;

  ValueEvent<std::string>& onValueChanged() { return onValueChanged_; }
  const ValueEvent<std::string>& onValueChanged() const { return onValueChanged_; }
  ValueEvent<std::string>& onEndEdit() { return onEndEdit_; }
  const ValueEvent<std::string>& onEndEdit() const { return onEndEdit_; }

  void OnPointerClick(PointerEventData& data) override;
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Apply(std::u32string text, bool notify);
  void Show();

  std::string text_;
  int characterLimit_ = 0;
  LineType lineType_ = LineType::SingleLine;
  Ref<Text> textComponent_;
  Ref<Graphic> placeholder_;
  bool focused_ = false;
  int caret_ = 0;
  ValueEvent<std::string> onValueChanged_;
  ValueEvent<std::string> onEndEdit_;
};

}  // namespace engine::ui
