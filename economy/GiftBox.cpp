/*
 * Runs the offer window from opening to payout. Opening plays the pop-in, looks up the weapon
 * record, subscribes to the two purchase events and, a moment later, sets up the 3D preview;
 * closing turns the preview camera off and unsubscribes. The buy button just starts a purchase:
 * the outcome comes back as an event, which OnMoneyPurchasedSuccess claims before BuySuccess hands
 * out the goods. The product id and the weapon record are set on each opening, and the later steps
 * read them from the members.
 */
#include "economy/GiftBox.h"

#include "app/events/EventDispatcher.h"
#include "app/events/EventStringEnum.h"
#include "app/events/EventTriggerListener.h"
#include "app/utility/GameUtility.h"
#include "app/windows/UIMainController.h"
#include "app/windows/UIWindowManager.h"
#include "data/GamePlayData.h"
#include "economy/Package.h"
#include "economy/PurchaseManage.h"
#include "economy/RecieveReward.h"
#include "economy/Show3DModel.h"
#include "economy/SignIn.h"
#include "economy/SlefRotate.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/RenderTexture.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RawImage.h"
#include "platform/engine/ui/Text.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/tween/Tweens.h"

namespace {
EventManager& Bus() { return EventDispatcher::GetInstance().GetEventManagerInstance(); }
}  // namespace

// Widgets are looked up by child name, so renaming a child in the layout leaves its reference
// empty. Later code tests most of them before use.
void GiftBox::Awake() {
  engine::GameObject* go = gameObject();
  _closeBtn = GameUtility::FindDeepChild<engine::ui::Button>(go, "Button_Close");
  _buyBtn = GameUtility::FindDeepChild<engine::ui::Button>(go, "Button_Buy");
  Image_AddAttributeIcon = GameUtility::FindDeepChild<engine::ui::Image>(go, "Image_AddAttributeIcon");
  Text_AddAttribute = GameUtility::FindDeepChild<engine::ui::Text>(go, "Text_AddAttribute");
  Text_AddAttributeNum = GameUtility::FindDeepChild<engine::ui::Text>(go, "Text_AddAttributeNum");
  Image_AddAttributeIcon2 = GameUtility::FindDeepChild<engine::ui::Image>(go, "Image_AddAttributeIcon2");
  Text_AddAttribute2 = GameUtility::FindDeepChild<engine::ui::Text>(go, "Text_AddAttribute2");
  Text_AddAttributeNum2 = GameUtility::FindDeepChild<engine::ui::Text>(go, "Text_AddAttributeNum2");
  if (engine::Transform* t = GameUtility::FindDeepChild(go, "Content")) _content = t->gameObject();
  if (engine::Transform* t = GameUtility::FindDeepChild(go, "UIDoFade")) _fadeUI = t->gameObject()->GetComponent<tween::TweenAnimation>();
  _rotatePlane = go->GetComponentInChildren<SlefRotate>(true);
  _modelImage = GameUtility::FindDeepChild<engine::ui::RawImage>(go, "RawImage_Model");
  EventTriggerListener::OnClickAddListener(_closeBtn.get(), [] {
    if (UIMainController::instance) UIMainController::instance->HttpPop();
  }, true);
  // The product id is read when the button is clicked, not when the listener is added;
  // OnWindowEnable has filled it in by then.
  EventTriggerListener::OnClickAddListener(_buyBtn.get(), [this] {
    if (PurchaseManage::instance) PurchaseManage::instance->BuyProduct(_specialGiftBoxProductId);
  }, true);
}

void GiftBox::OnWindowEnable() {
  // The content starts at scale 0 and grows to 1 in half a second; OutBack overshoots slightly
  // before it settles.
  if (_content) {
    _content->transform()->SetLocalScale({0, 0, 0});
    tween::Scale(_content->transform(), 1.f, 0.5f).SetEase(tween::Ease::OutBack);
  }
  // Must be set before the listeners are added and RaiseUngranted is called, because both handlers
  // drop events whose id differs from it.
  _specialGiftBoxProductId = PurchaseManage::SpecialGiftBoxProductId;
  _packageInfo = GamePlayData::Instance().GetPackageItemInfoByTypeAndId(PackageItemType::Weapon, 8);
  engine::Ref<GiftBox> self(this);
  // The preview is set up 0.01 s later instead of inside the opening call. The reference is tested
  // again when the delayed call runs, since the window may be gone by then.
  Invoke("CreateOrShow3DmodelCamera", 0.01f, [self] {
    if (self) self->CreateOrShow3DmodelCamera();
  });
  // Both listeners are added before RaiseUngranted below, so that an event it raises for an
  // earlier purchase finds this window listening.
  Bus().AddEventListener(EventStringEnum::OnGooglePlayPurchaseSuccessed, this, &GiftBox::OnMoneyPurchasedSuccess);
  Bus().AddEventListener(EventStringEnum::OnGooglePlayPurchaseFailed, this, &GiftBox::OnMoneyPurchaseFailed);
  // A gift box bought while no offer listened (a kill before the grant) is paid now.
  if (PurchaseManage::instance) PurchaseManage::instance->RaiseUngranted(_specialGiftBoxProductId);
}

// Removal names the same event, object and method as the matching add in OnWindowEnable; keep the
// two in step. A purchase that completes while the window is closed is not handled here and waits
// for the next opening.
void GiftBox::OnWindwoDisable() {
  if (_show3Dmodel && _show3Dmodel->ModelCamera()) _show3Dmodel->ModelCamera()->SetEnabled(false);
  Bus().RemoveEventListener(EventStringEnum::OnGooglePlayPurchaseSuccessed, this, &GiftBox::OnMoneyPurchasedSuccess);
  Bus().RemoveEventListener(EventStringEnum::OnGooglePlayPurchaseFailed, this, &GiftBox::OnMoneyPurchaseFailed);
}

// The preview is found or created under this window's parent once and then kept. Each opening
// turns its camera back on, as closing turned it off, and refreshes the shown weapon.
void GiftBox::CreateOrShow3DmodelCamera() {
  if (!_show3Dmodel) _show3Dmodel = Show3DModel::FindOrCreate(transform()->parent());
  if (!_show3Dmodel) return;
  if (_show3Dmodel->ModelCamera()) _show3Dmodel->ModelCamera()->SetEnabled(true);
  if (_modelImage && _modelImage->texture() != _show3Dmodel->texture()) _modelImage->SetTexture(_show3Dmodel->texture());
  UpdateInfoShow();
}

// Kinds and amounts are parallel lists matched by index. A missing amount reads as 0: with two
// kinds and the single amount 15, the second bonus is shown with 0.
void GiftBox::UpdateInfoShow() {
  if (!_packageInfo) return;
  const auto& kinds = _packageInfo->_addAttributeList;
  const auto& amounts = _packageInfo->_addAttributeNumList;
  auto amount = [&](std::size_t i) { return i < amounts.size() ? amounts[i] : 0; };
  if (!kinds.empty())
    Package::ShowAttribute(Image_AddAttributeIcon.get(), Text_AddAttribute.get(), Text_AddAttributeNum.get(), kinds[0], amount(0));
  // The second icon follows the number of kinds: one kind hides it and skips the second fill, two
  // or more show it. Kinds beyond the second are not displayed.
  if (Image_AddAttributeIcon2) Image_AddAttributeIcon2->gameObject()->SetActive(kinds.size() >= 2);
  if (kinds.size() >= 2)
    Package::ShowAttribute(Image_AddAttributeIcon2.get(), Text_AddAttribute2.get(), Text_AddAttributeNum2.get(), kinds[1], amount(1));
  // The bonuses are already written at this point, so they appear even when there is no preview to
  // update.
  if (!_show3Dmodel) return;
  _show3Dmodel->UpdateShow3DModelInfo(_packageInfo, true);
  // The model is updated first, and the transform to rotate is fetched afterwards, so the rotator
  // gets the one that belongs to the weapon now shown.
  if (_rotatePlane) {
    _rotatePlane->weapon = _show3Dmodel->WeaponSaleTrans();
    _rotatePlane->uiAni = _fadeUI;
  }
}

// Purchase events carry the id of whichever product was bought, so other products are ignored
// here. Claiming the purchase comes before paying: a second event for the same purchase finds
// nothing to consume and stops.
void GiftBox::OnMoneyPurchasedSuccess(std::string productId) {
  if (productId != _specialGiftBoxProductId) return;
  // The store's purchase is taken in the frame of the grant, so both are saved together; an event
  // with no purchase behind it pays nothing.
  if (!PurchaseManage::instance || !PurchaseManage::instance->ConsumePurchase(productId)) return;
  engine::Log::Error("OnMoneyPurchasedSuccess     " + productId);
  BuySuccess();
}

// A failed purchase changes no player data and leaves the window open.
void GiftBox::OnMoneyPurchaseFailed(std::string productId) {
  if (productId != _specialGiftBoxProductId) return;
  engine::Log::Error("OnMoneyPurchaseFailed     " + productId);
}

// Pays first and presents afterwards. The early returns further down skip windows, not goods.
void GiftBox::BuySuccess() {
  GamePlayData& d = GamePlayData::Instance();
  d.SetIsBuyGiftBox(true);
  UIMainController* main = UIMainController::instance;
  // The offer is popped before the reward window is pushed, so the reward does not stack on top of
  // it.
  if (main) main->HttpPop();
  d.AddOwnedWeaponId(8);
  d.SetCurrentEquipWeaponId(8);
  // The record loaded on opening is reused, with a fresh lookup as fallback. Without either, the
  // weapon is still owned and equipped, and the current scope stays as it was.
  auto weapon = _packageInfo ? _packageInfo : d.GetPackageItemInfoByTypeAndId(PackageItemType::Weapon, 8);
  if (weapon) d.SetCurrentEquipScopeID(weapon->ScopeId);
  // One list feeds both the grant and the pop-up, so the amounts shown match the amounts paid. The
  // weapon is granted separately above and is not in this list.
  std::vector<RewardTyeAndNum> list{
      {ShopBeSoldType::Prop_NoWind, 10}, {ShopBeSoldType::Coin, 500000}, {ShopBeSoldType::Prop_AddBullet, 10}};
  for (const RewardTyeAndNum& r : list) SignIn::AddSiginInReward(r.type, r.num);
  if (!main) return;
  main->HttpPush(UIType::RecieveRewardPlane);
  UIBaseWindow* w = UIWindowManager::GetInstance().GetWindow(UIType::RecieveRewardPlane);
  auto* popup = w ? w->GetComponent<RecieveReward>() : nullptr;
  if (!popup) return;
  // The callback captures nothing and fetches the controller again, so it does not depend on this
  // window still existing. It opens the inventory and sets the owned goods filter before choosing
  // the weapon tab, so that the list is built with that filter.
  popup->Init(list, [] {
    UIMainController* m = UIMainController::instance;
    if (!m) return;
    m->Push(UIType::Package);
    UIBaseWindow* pw = UIWindowManager::GetInstance().GetWindow(UIType::Package);
    auto* package = pw ? pw->GetComponent<Package>() : nullptr;
    if (!package) return;
    package->targetGoodsType = GoodsType::Owned;
    package->UpdatePackageItemType(PackageItemType::Weapon);
  });
}

ENGINE_REGISTER_COMPONENT(GiftBox, [](auto& t) { t.template Base<UIBaseWindow>(); });
