#pragma once
// The promotion pop-up of the lobby: one of the maker's other apps, picked by weight, shown after
// a number of result screens, with a pulsing picture and a button to its store page.
#include <optional>
#include <vector>

#include "economy/PromotionGameInfo.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"
#include "platform/tween/Tweener.h"

namespace engine {
class GameObject;
class Transform;
namespace ui {
class Button;
class RawImage;
}  // namespace ui
}  // namespace engine

class AdHighlyRecommented : public engine::Behaviour {
 public:
  static AdHighlyRecommented* Instance;

  engine::Ref<engine::GameObject> _recommentedSonTrans;
  engine::Ref<engine::Transform> _animationLayerTrans;
  engine::Ref<engine::ui::RawImage> _recommentedImg;
  engine::Ref<engine::ui::Button> _closeBtn, _recommentedBgBtn, _openBtn, _selfAppBtn;
  std::optional<HighlyPromotionGameInfo> adhrm;
  tween::Tweener _animationTweener;
  /// For tests: the r of the next picks (1-based), taken in order; empty picks at random.
  std::vector<int> forcedR;

  /// Shows the pop-up when enough result screens have passed since the last time (or when forced).
  void CheckIsShowAdHighlyRecommented(bool isForce);
  void ShowAdHighlyRecommented();
  void HideAdHighlyRecommented();
  /// The entry for r in 1..total over the first 8 weights; -1 when the weights add up to nothing.
  static int GetShowIndex(const std::vector<HighlyPromotionGameInfo>& list, int r);
  /// The sum of the first 8 weights (negative ones count as 0).
  static int TotalWeight(const std::vector<HighlyPromotionGameInfo>& list);
  bool IsShown() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void OpenStorePage();
};
