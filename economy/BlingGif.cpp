/*
 * Plays a looping frame animation on an image. Awake loads the frames and hides the image;
 * SetBling, reached through the event or the static instance, switches picture and playback
 * together, and Update then steps through the frames.
 */
#include "economy/BlingGif.h"

#include "app/events/EventDispatcher.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Time.h"
#include "platform/engine/render/Sprite.h"
#include "platform/engine/ui/Image.h"

BlingGif* BlingGif::instance = nullptr;

namespace {
EventManager& Bus() { return EventDispatcher::GetInstance().GetEventManagerInstance(); }
}  // namespace

void BlingGif::Awake() {
  instance = this;
  _blingImage = GetComponent<engine::ui::Image>();
  if (_blingImage) _blingImage->SetEnabled(false);
  // Sorted by name, as LoadAll gives them.
  _gifSpriteList = engine::Resources::LoadAll<engine::Sprite>("BlingBling");
}

void BlingGif::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void BlingGif::OnEnable() {
  _isDisable = false;
  Bus().AddEventListener("ON_Promotion_Ads_On", this, &BlingGif::SetBling);
}

void BlingGif::OnDisable() {
  _isDisable = true;
  Bus().RemoveEventListener("ON_Promotion_Ads_On", this, &BlingGif::SetBling);
}

// The frame index is kept, so switching on again continues where the animation stopped.
void BlingGif::SetBling(bool on) {
  if (_blingImage) _blingImage->SetEnabled(on);
  _isBlingBling = on;
}

void BlingGif::Update() {
  if (!_isBlingBling || _gifSpriteList.empty() || engine::Time::time() < _nextChangeTime) return;
  if (_gifIndex >= int(_gifSpriteList.size())) _gifIndex = 0;
  if (_blingImage) _blingImage->SetSprite(_gifSpriteList[std::size_t(_gifIndex)]);
  // Three frames run 0, 1, 2, 0; the empty list was ruled out above, so the remainder never
  // divides by zero.
  _gifIndex = (_gifIndex + 1) % int(_gifSpriteList.size());
  // Counted from now, so a long pause costs one step and is not caught up.
  _nextChangeTime = engine::Time::time() + _eachWaitingTime;
}

ENGINE_REGISTER_COMPONENT(BlingGif, [](auto& t) {
  t.template Base<engine::Component>().Field("_eachWaitingTime", &BlingGif::_eachWaitingTime);
});
