#pragma once
// One block of the level map: twenty button slots placed by the template, the path drawn between
// them, and (on the first block) the hint pointing at level 1.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

namespace engine::ui {
class RectTransform;
}

class SingleLevelContainer : public engine::Component {
 public:
  engine::Ref<engine::Transform> _levelItemParent;
  /// The slots, the direct children of "SingleScenesContent" in level order.
  std::vector<engine::Ref<engine::ui::RectTransform>> _levelItems;
  int _levelParentIndex = 0;
  int _currentSingleLevelIndex = 1;
  engine::Ref<engine::GameObject> _singleGameLevelBtn;
  engine::Ref<engine::GameObject> _firstClick;

  /// Makes the block's buttons for levels 20 i + 1 .. 20 i + 20 (`levelIndex` is i, from 0).
  void Init(int levelIndex);

  void Awake() override;

 private:
  void CreateButton(engine::ui::RectTransform* slot, int k);
};
