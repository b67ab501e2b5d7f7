/*
 * Swaps the face picture, restarts the holder's and the face's animations and sets a timer that
 * deactivates the holder. Awake finds the parts first; a missing one is skipped.
 */
#include "match/ShowFaceItem.h"

#include "app/utility/ResourceManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Image.h"
#include "platform/tween/TweenAnimation.h"

void ShowFaceItem::Awake() {
  engine::Transform* parent = transform()->parent();
  if (parent) _parentAnimation = parent->gameObject()->GetComponent<tween::TweenAnimation>();
  _faceAnimation = GetComponent<tween::TweenAnimation>();
  _faceImg = GetComponent<engine::ui::Image>();
}

void ShowFaceItem::ShowFaceShop(FaceShowType face) {
  if (_faceImg) _faceImg->SetSprite(ResourceManager::GetInstance().GetFaceShow(FaceShowName(face)));
  // The holder's animation has to bring the scale back up, since nothing else here does.
  if (engine::Transform* parent = transform()->parent()) parent->SetLocalScale({0, 0, 0});
  if (_parentAnimation) _parentAnimation->Restart();
  if (_faceAnimation) _faceAnimation->Restart();
  // Without this, a face shown at 1.5 s would vanish at 2 s instead of 3.5 s.
  CancelInvoke("HideSelf");
  Invoke("HideSelf", 2.f, &ShowFaceItem::HideSelf);
}

void ShowFaceItem::HideSelf() {
  if (engine::Transform* parent = transform()->parent()) parent->gameObject()->SetActive(false);
}

ENGINE_REGISTER_COMPONENT(ShowFaceItem, [](auto& t) { t.template Base<engine::Behaviour>(); });
