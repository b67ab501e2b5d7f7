#pragma once
// The short tip banner of the range's menu ("not enough gold", "Purchase success!").
#include <string>

#include "legacy/windows/UI_RangeWindow.h"
#include "platform/engine/Object.h"

namespace engine::ui {
class Text;
}
class Tav_TweenRuntime;

class UI_TipsUI : public UI_RangeWindow<UI_TipsUI> {
 public:
  engine::Ref<engine::ui::Text> text;
  engine::Ref<Tav_TweenRuntime> tween;
  /// The banner's own text (what it says when it is made): the "not enough gold" message.
  std::string ownText;

  /// Shows `message` and plays the banner's tween.
  void Show(const std::string& message);
  /// Shows the banner with the text it has.
  void Show() override;
  /// Shows the banner's own text, whatever it showed last.
  void ShowOwnText() { Show(ownText); }
  /// The banner's current text.
  std::string message() const;

  void Awake() override;
};
