/*
 * Shows promoted apps in turn on one icon. The icon's parts stay off until PromotionGameManager
 * hands out an item, either when the component is enabled or when the change event arrives. The
 * first item also starts a timer, and from then on Update asks for the next item each time it runs
 * out.
 */
#include "economy/AdsPromotionIcon.h"

#include "app/events/EventDispatcher.h"
#include "app/events/EventTriggerListener.h"
#include "app/utility/GameUtility.h"
#include "economy/BlingGif.h"
#include "economy/PromotionGameManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RawImage.h"
#include "platform/os/System.h"
#include "platform/tween/TweenAnimation.h"

namespace {
EventManager& Bus() { return EventDispatcher::GetInstance().GetEventManagerInstance(); }
}  // namespace

void AdsPromotionIcon::Awake() {
  _iconImage = GetComponent<engine::ui::RawImage>();
  _image_Ads = GameUtility::FindDeepChild<engine::ui::Image>(gameObject(), "Image_Ads");
  _iconBtn = GetComponent<engine::ui::Button>();
  _tween = GetComponent<tween::TweenAnimation>();
  if (_tween) _tween->SetEnabled(false);
  if (_iconBtn) _iconBtn->SetEnabled(false);
  if (_iconImage) _iconImage->SetEnabled(false);
  if (_image_Ads) _image_Ads->gameObject()->SetActive(false);
  // The item is read at the moment of the press, so the page opened belongs to the app then on the
  // icon.
  EventTriggerListener::OnClickAddListener(_iconBtn.get(), [this] {
    if (_adsMessageItem) os::System::OpenURL(PromotionStoreLink(_adsMessageItem->commonGamePackageId));
  }, false);
}

void AdsPromotionIcon::OnEnable() {
  UpdateIconShow();
  Bus().AddEventListener("On_Common_Recommented_Icon_Chanegd", this, &AdsPromotionIcon::OnIconChanged);
}

void AdsPromotionIcon::OnDisable() {
  Bus().RemoveEventListener("On_Common_Recommented_Icon_Chanegd", this, &AdsPromotionIcon::OnIconChanged);
}

void AdsPromotionIcon::OnIconChanged() {
  // The event matters only while nothing has been shown; afterwards the timer alone changes the
  // icon, so an event cannot cut an app's turn short.
  if (!_adsMessageItem) UpdateIconShow();
}

void AdsPromotionIcon::UpdateIconShow() {
  PromotionGameManager* manager = PromotionGameManager::instance;
  if (!manager) return;
  auto item = manager->GetIconAdsMessageItem();
  // With no item the current picture stays, and so does the expired time, so a running timer asks
  // again on the next frame.
  if (!item) return;
  _adsMessageItem = item;
  if (_iconImage) {
    _iconImage->SetEnabled(true);
    _iconImage->SetTexture(item->commonGameIconTexture.get());
  }
  if (_image_Ads) _image_Ads->gameObject()->SetActive(true);
  if (_iconBtn) _iconBtn->SetEnabled(true);
  // At time 12 with the default of 5, the next change is due at 17.
  _nextUpdateTime = engine::Time::time() + _updateSpakeTime;
  _isStartTiming = true;
  transform()->SetLocalScale({0.3f, 0.3f, 0.3f});
  if (_tween) {
    _tween->SetEnabled(true);
    _tween->Restart();
  }
  // The sparkle is looked up when the delay ends, and a missing one is skipped.
  Invoke("ShowBling", 0.1f, [] {
    if (BlingGif* bling = BlingGif::instance) bling->SetBling(true);
  });
}

void AdsPromotionIcon::Update() {
  if (_isStartTiming && engine::Time::time() >= _nextUpdateTime) UpdateIconShow();
}

ENGINE_REGISTER_COMPONENT(AdsPromotionIcon, [](auto& t) {
  t.template Base<engine::Component>().Field("_updateSpakeTime", &AdsPromotionIcon::_updateSpakeTime);
});
