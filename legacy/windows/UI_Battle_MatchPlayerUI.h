#pragma once
// The battle panel's matching view: the two players, the searching indicator and the time waited.
#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"

namespace engine {
class GameObject;
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace engine

class UI_Battle_MatchPlayerUI : public engine::Behaviour {
 public:
  engine::Ref<engine::ui::Image> mPlayerIcon, oPlayerIcon;
  engine::Ref<engine::ui::Text> mPlayerName, oPlayerName, matchTimeText;
  /// The searching indicator.
  engine::Ref<engine::GameObject> matchingUI;
  int matchTime = 0;

  void Show(bool searching);
  void Hide();
  void SetMatchTime(int seconds);
};
