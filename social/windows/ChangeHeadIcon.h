#pragma once
// The avatar window: pick one of the built-in avatars and edit the display name in one place.
// Nothing is written until Sure, and then only what differs, and only when signed in.
#include <map>
#include <string>

#include "app/windows/UIBaseWindow.h"
#include "platform/engine/Object.h"

namespace engine {
class GameObject;
class RectTransform;
}
namespace engine::ui {
class Button;
class Image;
class InputField;
class RawImage;
class Text;
}
class HeadIconItem;

class ChangeHeadIcon : public UIBaseWindow {
 public:
  /// Set when the window is created; the cells report their clicks to it.
  static ChangeHeadIcon* instance;
  /// The shortest valid name, in characters; the longest is the name field's limit.
  static constexpr int MinNameLength = 5;

  engine::Ref<engine::ui::Button> _sureBtn;
  engine::Ref<engine::ui::Button> _quitBtn;
  engine::Ref<engine::ui::RawImage> _headIconImg;
  engine::Ref<engine::ui::Text> _inputTips;
  engine::Ref<engine::ui::InputField> _nameInputField;
  engine::Ref<engine::GameObject> _contentTrans;
  engine::Ref<engine::GameObject> headIconItemPrefab;
  std::map<int, engine::Ref<HeadIconItem>> _headIconList;
  /// The selected avatar number; 0 when none of the built-in ones (a social picture).
  int _currentHeadIconIndex = 0;
  bool _iscurrentSetAsFirst = false;
  engine::Ref<engine::ui::Image> _tipsImg;
  bool isForced = false;
  engine::Ref<engine::ui::Text> _lengthTipsTxt;
  engine::Ref<engine::ui::Text> _wrongTips;

  /// Selects an avatar number and refreshes the cells (a cell's click).
  void UpdateChooseIconIndex(int number);
  /// At least MinNameLength characters and at most the name field's limit.
  bool IsNameValid(const std::string& name) const;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  void OnWindowEnable() override;

 private:
  void RefreshCells();
  void OnNameChanged(const std::string& text);
  void FitLabel();
  void Blink();
  void OnSure();
  void OnQuit();
  void ApplyTexts();
};
