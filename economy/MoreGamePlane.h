#pragma once
// The more-games window: one row per other app of the maker, in the icon document's order.
#include <vector>

#include "app/windows/UIBaseWindow.h"
#include "platform/engine/Object.h"

namespace engine {
class GameObject;
class Transform;
namespace ui {
class Button;
class GridLayoutGroup;
class Image;
}  // namespace ui
}  // namespace engine
class MoreGameItem;

class MoreGamePlane : public UIBaseWindow {
 public:
  static MoreGamePlane* Insatance;

  engine::Ref<engine::GameObject> _moreGameItem;
  engine::Ref<engine::GameObject> _loadingTips;
  std::vector<engine::Ref<MoreGameItem>> _moreGameItemList;
  engine::Ref<engine::ui::Button> _closeBtn;
  engine::Ref<engine::ui::GridLayoutGroup> _layOut;
  engine::Ref<engine::Transform> bgLeft, bgRight;

  /// Rebuilds the rows from the promotion manager's icon list (nothing while it is empty).
  void UpdateMoreGameItems();
  /// Sets both side backgrounds to half the width and the full height.
  void UpdateMoreGameBgSize(float width, float height);

  void Awake() override;
  void OnDestroy() override;
  void OnWindowEnable() override;
  void OnWindwoDisable() override;
};
