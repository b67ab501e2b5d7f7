#pragma once
// The sparkle over the promotion icon: a frame animation that runs while the icon shows an app.
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"

namespace engine {
class Sprite;
namespace ui {
class Image;
}
}  // namespace engine

class BlingGif : public engine::Behaviour {
 public:
  static BlingGif* instance;

  engine::Ref<engine::ui::Image> _blingImage;
  std::vector<engine::Sprite*> _gifSpriteList;
  float _eachWaitingTime = 0.1f;
  double _nextChangeTime = 0;
  int _gifIndex = 0;
  bool _isBlingBling = false;
  bool _isDisable = false;

  /// Shows and runs the sparkle, or hides and stops it.
  void SetBling(bool on);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;
};
