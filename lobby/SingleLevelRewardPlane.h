#pragma once
// The level reward boxes beside the map: five boxes that open as the current level rises, each
// giving one weapon once, in a compact view (the next box to claim) and a tall one (all five), with
// a bar that fills by quarters between the unlock levels.
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

namespace engine {
class Sprite;
}
namespace engine::ui {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace engine::ui

class SingleLevelRewardPlane : public engine::Behaviour {
 public:
  enum class rewardType { quick = 0, detail = 1 };

  rewardType _currentType = rewardType::quick;
  /// The current level from which box n opens, and the weapon it gives.
  std::vector<int> _rewardUnLockLevel{3, 7, 12, 30, 60};
  std::vector<int> _rewardWeaponIDList{3, 5, 6, 4, 7};
  float maxHeight = 940;
  float minHeight = 340;
  engine::Ref<engine::ui::RectTransform> _bgRect;
  engine::Ref<engine::ui::Text> _totalLevelProgressText;
  engine::Ref<engine::ui::Image> _progressFill;
  engine::Ref<engine::GameObject> _quickBtnPlane, _detailsPlane;
  engine::Ref<engine::ui::Button> _quickBtn;
  engine::Ref<engine::ui::Image> _quickBtnImg;
  engine::Ref<engine::ui::Text> _quickLevelText;
  engine::Ref<engine::GameObject> _quickBtnEffect, _quickMessage;
  engine::Ref<engine::ui::Image> _qucikMessageImg;
  engine::Ref<engine::ui::Button> _detailClickBtn, _quickClickBtn;
  std::vector<engine::Ref<engine::ui::Button>> _rewardBoxBtnList;
  std::vector<engine::Ref<engine::ui::Image>> _rewardBoxImageList;
  std::vector<engine::Ref<engine::GameObject>> _rewardBoxEffectList;
  std::vector<engine::Ref<engine::ui::Text>> _rewardBoxTextList;
  std::vector<engine::Ref<engine::GameObject>> _detailMessageLsit;
  std::vector<engine::Ref<engine::Sprite>> _boxSpriteList;
  engine::Ref<engine::GameObject> _firstClickTurtoise;
  /// The box of the quick view.
  int quickIndex = 0;
  bool firstTime = true;

  void RefreshUI();
  void OnClickRewardBoxBtn(int boxId);
  void OnDetailBtnClick();
  void OnQuickBtnClick();
  bool BoxLocked(int unlockLevel) const;
  bool BoxRewardGot(int boxId) const;
  /// The bar's fill for current level `level` over the unlock levels `u` (0 below the first).
  static float ProgressFill(int level, const std::vector<int>& u);

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void ShowMessage(int boxId);
};
