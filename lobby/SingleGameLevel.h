#pragma once
// The single-player level map: one block of twenty level buttons per twenty levels, stacked
// upwards in a scrolled content, scrolled to the current level shortly after it is built. The map
// is built once, on the window's first frame; the reward boxes and the try-weapon slot machine are
// panels of the same window.
#include <vector>

#include "app/windows/UIBaseWindow.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"
#include "platform/tween/Tweener.h"

namespace engine::ui {
class RectTransform;
}
class SingleLevelContainer;

class SingleGameLevel : public UIBaseWindow {
 public:
  /// The live map window; none outside the lobby.
  static engine::Ref<SingleGameLevel> instance;

  engine::Ref<engine::ui::RectTransform> _singleSceneParent;
  std::vector<engine::Ref<SingleLevelContainer>> _singleLevelContainers;
  int _createSingleItemNum = 0;
  int _currentSingleLevel = 1;
  /// The slot holding the current level's button.
  engine::Ref<engine::Transform> _currentLevelTrans;
  float _singleLevelHeight = 0;
  /// Seconds the scroll to the current level takes.
  float _animationTime = 2;
  /// The farthest the content may move (three blocks less one screen).
  float _maxMoveY = 10756;

  /// Schedules the scroll to the current level 0.1 s from now.
  void SetContentParentSize();
  /// Where the content's anchored y goes for current level `level` with blocks `height` high.
  static float ScrollTarget(int level, float height, float maxMoveY);
  /// Loads part `part` (0, 1, 2...) of what the map's first open would otherwise read from disk:
  /// the block and button templates with their frames and medals, the window, the reel's icons.
  /// False when there is no such part. The lobby loads one part per idle frame.
  static bool PrefetchPart(int part);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void UpdateLevelParentPositon();
  tween::Tweener scroll_;
};
