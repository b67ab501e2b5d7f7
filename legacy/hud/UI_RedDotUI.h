#pragma once
// The red-dot sight's overlay while the player aims: the aiming mark and the bar of aim time left.
#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"

namespace engine {
class GameObject;
namespace ui {
class Image;
class RectTransform;
}  // namespace ui
}  // namespace engine
class ShootingPlayerController;

class UI_RedDotUI : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> ui;
  /// Filled by the aim time left.
  engine::Ref<engine::ui::Image> slider;
  /// The aiming mark, 512 pixels square times the sight's lens size.
  engine::Ref<engine::ui::RectTransform> redDot;
  engine::Ref<ShootingPlayerController> playerController;

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void OnStatus(int status);
};
