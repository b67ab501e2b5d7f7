#pragma once
// The inbox: a list the game writes itself on every enable, with a reminder of the daily gift
// and one of the special gift box, each opening its window. It lives in the in-box tab of the
// gift window.
#include <vector>

#include "app/windows/UIBaseWindow.h"
#include "lobby/Gift.h"
#include "platform/engine/Object.h"

namespace engine {
class GameObject;
namespace ui {
class Button;
}
}  // namespace engine
class EmailItem;

class EmailPlane : public UIBaseWindow {
 public:
  static engine::Ref<EmailPlane> instance;

  engine::Ref<engine::GameObject> _noEmail, _emailItemListParent;
  engine::Ref<engine::ui::Button> _facebookLoginBtn;
  std::vector<Gift> _recieveGiftList;
  std::vector<engine::Ref<EmailItem>> _emailItemList;
  bool _isNeedUpdateItems = false;

  /// Rebuilds the rows from the record list.
  void ChangeGiftItem();
  /// Takes a used row and its record off the lists and shows the empty tip when none is left.
  void RemoveItem(EmailItem* item);

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;
  void OnWindowEnter() override;

 private:
  void AddGeneratedEntries();
  void UpdateNoEmailTips();
};
