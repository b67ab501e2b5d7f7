#pragma once
// The emote bubble over one player's card in a duel: a face that pops up and hides 2 s after the
// last one shown. The component sits on the face picture; its parent is the bubble holder.
#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"
#include "round/FaceShowType.h"

namespace engine::ui {
class Image;
}
namespace tween {
class TweenAnimation;
}

class ShowFaceItem : public engine::Behaviour {
 public:
  /// The holder's pop-up and the face's own movement, set on the resource.
  engine::Ref<tween::TweenAnimation> _parentAnimation, _faceAnimation;
  engine::Ref<engine::ui::Image> _faceImg;

  /// Shows `face` ("Gaming/Face/" + its name); a second face within the 2 s takes its place.
  void ShowFaceShop(FaceShowType face);
  /// Hides the bubble holder.
  void HideSelf();

  void Awake() override;
};
