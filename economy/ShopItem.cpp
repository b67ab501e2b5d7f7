/*
 * Shows one shop row in a cell, takes the click to the right kind of payment and grants what was
 * sold. A money price goes to PurchaseManage, whose success event comes back to
 * OnPurchaseSuccessed; a coin or diamond price is checked against the balance and passed through
 * ShopManager. Both paths end in BuySuccess, which updates the player's data and opens the reward
 * pop-up. The first-purchase record lives in ArchiveData per sold type, so cells selling the same
 * type share it and refresh through an event. Store and first-purchase events reach a cell only
 * while it is enabled.
 */
#include "economy/ShopItem.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "app/events/EventDispatcher.h"
#include "app/events/EventStringEnum.h"
#include "app/events/EventTriggerListener.h"
#include "app/sound/AudioManager.h"
#include "app/utility/AppText.h"
#include "app/utility/GameUtility.h"
#include "app/utility/ResourceManager.h"
#include "app/windows/CommonSecondLevelMenu.h"
#include "app/windows/UIMainController.h"
#include "data/ArchiveData.h"
#include "data/GamePlayData.h"
#include "economy/PurchaseManage.h"
#include "economy/RecieveReward.h"
#include "economy/ShopManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

namespace {
EventManager& Bus() { return EventDispatcher::GetInstance().GetEventManagerInstance(); }

engine::GameObject* ChildObject(engine::GameObject* go, const char* name) {
  engine::Transform* t = GameUtility::FindDeepChild(go, name);
  return t ? t->gameObject() : nullptr;
}

void Show(engine::GameObject* go, bool on) {
  if (go) go->SetActive(on);
}
template <class T>
void Show(const engine::Ref<T>& c, bool on) {
  if (c) c->gameObject()->SetActive(on);
}

// Gives null for a missing component as well as for a transform that is not a RectTransform, so
// callers need a single test.
engine::ui::RectTransform* RectOf(engine::Component* c) {
  return c ? dynamic_cast<engine::ui::RectTransform*>(c->transform()) : nullptr;
}

// Converting a double outside the int range is undefined in C++, so both ends are cut first: 3e9
// becomes 2147483647. The comparisons are negated so that NaN, which fails every comparison,
// leaves at the first line instead of reaching the cast.
int Saturate(double v) {
  if (!(v < double(std::numeric_limits<int>::max()))) return std::numeric_limits<int>::max();
  if (!(v > double(std::numeric_limits<int>::min()))) return std::numeric_limits<int>::min();
  return int(v);
}

bool IsCurrency(ShopBeSoldType t) { return t == ShopBeSoldType::Coin || t == ShopBeSoldType::Diamond; }
}  // namespace

int ShopItem::AmountWithBonus(const ShopItemInfo& info) {
  // The bonus is worked out in single precision, as the table holds it, then cut to whole units.
  const float bonus = info.awardNum / 100.f * float(info.soldNum);
  // With soldNum 250 and awardNum 15 the bonus is 37.5, cut to 37, and the result is 287. The sum
  // is made in double, so it cannot overflow before Saturate limits it.
  return Saturate(double(info.soldNum) + std::trunc(double(bonus)));
}

std::string ShopItem::PriceText(float price) {
  char buffer[32];
  // std::to_chars writes no terminating zero, so the string is built from the buffer's start up to
  // end. It also ignores the locale, which keeps the decimal point a point.
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, price);
  return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

// Children are found by name. One that is missing leaves its reference null, and the methods that
// fill the cell test for that.
void ShopItem::Awake() {
  engine::GameObject* go = gameObject();
  _numTxt = GameUtility::FindDeepChild<engine::ui::Text>(go, "Text_Num");
  _priceTxt = GameUtility::FindDeepChild<engine::ui::Text>(go, "Text_CostNum");
  _iconImg = GameUtility::FindDeepChild<engine::ui::Image>(go, "Image_Icon");
  _costImg = GameUtility::FindDeepChild<engine::ui::Image>(go, "Image_AssetIcon");
  _buyBtn = GameUtility::FindDeepChild<engine::ui::Button>(go, "Button_BuyBtn");
  _particle = ChildObject(go, "Particle");
  shingingImg = GameUtility::FindDeepChild<engine::ui::Image>(go, "Image_Shining");
  _firstButTips = ChildObject(go, "Text_FirsrtBuyTips");
  _addRewardImg = ChildObject(go, "Image_AddReward");
  _addRewardTxt = GameUtility::FindDeepChild<engine::ui::Text>(go, "Text_AddReward");
  _oldNumTxt = GameUtility::FindDeepChild<engine::ui::Text>(go, "Text_OldNum");
  EventTriggerListener::OnClickAddListener(_buyBtn.get(), [this] { OnClickBuyBtn(false); }, true);
}

// The listeners are added before AskForUngranted, so that a purchase it raises finds this cell
// already listening. On a cell's first enable there may be no row yet; Init asks again for that
// case.
void ShopItem::OnEnable() {
  Bus().AddEventListener(EventStringEnum::OnGooglePlayPurchaseSuccessed, this, &ShopItem::OnPurchaseSuccessed);
  Bus().AddEventListener(EventStringEnum::OnGooglePlayPurchaseFailed, this, &ShopItem::OnPurchaseFailed);
  Bus().AddEventListener(EventStringEnum::IsFirstBuyShopItem, this, &ShopItem::OnFirstBuy);
  AskForUngranted();
}

// A purchase of this pack that arrived while no shop listened is granted when the shop shows.
void ShopItem::AskForUngranted() {
  // Coin and diamond prices are settled inside the game, so only money rows can have a store
  // purchase waiting.
  if (_shopItemInfo && _shopItemInfo->costAsset == AssetType::Money && PurchaseManage::instance)
    PurchaseManage::instance->RaiseUngranted(_shopItemInfo->productId);
}

// Mirrors OnEnable: a listener added there must be removed here, or the event manager would keep
// calling a disabled cell.
void ShopItem::OnDisable() {
  Bus().RemoveEventListener(EventStringEnum::OnGooglePlayPurchaseSuccessed, this, &ShopItem::OnPurchaseSuccessed);
  Bus().RemoveEventListener(EventStringEnum::OnGooglePlayPurchaseFailed, this, &ShopItem::OnPurchaseFailed);
  Bus().RemoveEventListener(EventStringEnum::IsFirstBuyShopItem, this, &ShopItem::OnFirstBuy);
}

// The row is shared, not copied, so what SetFirstBuyState writes into it is seen by its other
// holders. A null row leaves the widgets as they were, and the click, purchase and grant methods
// then return early.
void ShopItem::Init(std::shared_ptr<ShopItemInfo> info) {
  _shopItemInfo = std::move(info);
  if (!_shopItemInfo) return;
  const ShopItemInfo& row = *_shopItemInfo;
  const bool bonus = row.awardNum > 0;
  if (_numTxt) {
    _numTxt->SetText(std::to_string(AmountWithBonus(row)));
    if (auto* rt = RectOf(_numTxt.get())) {
      // With a bonus the amount narrows from 220 to 156 and moves 33 to the right, as the old
      // amount and the bonus badge are shown beside it.
      rt->SetSizeDelta({bonus ? 156.f : 220.f, 41.f});
      rt->SetAnchoredPosition({bonus ? 33.f : 0.f, 119.f});
    }
  }
  if (_oldNumTxt) _oldNumTxt->SetText(std::to_string(row.soldNum));
  Show(_oldNumTxt, bonus);
  Show(_addRewardImg.get(), bonus);

  const bool money = row.costAsset == AssetType::Money;
  if (_priceTxt) {
    _priceTxt->SetText(money ? "<i>US</i> $" + PriceText(row.price) : PriceText(row.price));
    _priceTxt->SetAlignment(money ? engine::ui::TextAnchor::MiddleCenter : engine::ui::TextAnchor::MiddleLeft);
    if (auto* rt = RectOf(_priceTxt.get())) rt->SetSizeDelta({money ? _totalPriceTxtWidth : _iconPriceTxtWidth, rt->sizeDelta().y});
  }
  Show(_costImg, !money);
  if (!money && _costImg) _costImg->SetSprite(ResourceManager::GetInstance().GeAssetCostSprite(int(row.costAsset)));
  if (_iconImg) _iconImg->SetSprite(ResourceManager::GetInstance().GetShopItemSprite(row.shopItemSpriteName));
  // Must be set before SetParticleState, which reads it to keep the sparkles off props.
  isProp = row.soldType == ShopBeSoldType::Prop_NoWind || row.soldType == ShopBeSoldType::Prop_AddBullet;
  Show(shingingImg, !isProp);
  SetParticleState(true);
  SetFirstBuyState();
  // Covers a cell that was enabled before it had a row. An inactive cell skips this and asks from
  // OnEnable instead.
  if (isActiveAndEnabled()) AskForUngranted();
}

void ShopItem::SetParticleState(bool isShow) { Show(_particle.get(), isShow && !isProp); }

// The argument is ignored; the state is read afresh from the archive. The record is per sold type,
// so buying one coin pack removes the tip from the other coin packs too. The tip is limited to
// coins and diamonds because BuySuccess doubles only those.
void ShopItem::SetFirstBuyState(bool) {
  if (!_shopItemInfo) return;
  ShopItemInfo& row = *_shopItemInfo;
  row.isAlreadyBuyThis = ArchiveData::GetInstance().GetShopItemFirstBuy(row.soldType);
  Show(_firstButTips.get(), !row.isAlreadyBuyThis && IsCurrency(row.soldType));
  if (_addRewardTxt) _addRewardTxt->SetText("+" + PriceText(row.awardNum) + "%");
}

// Raised by BuySuccess in whichever cell made the sale, and brings the other enabled cells up to
// date.
void ShopItem::OnFirstBuy(bool) { SetFirstBuyState(); }

void ShopItem::OnClickBuyBtn(bool) {
  if (!_shopItemInfo) return;
  const ShopItemInfo& row = *_shopItemInfo;
  GamePlayData& data = GamePlayData::Instance();
  switch (row.costAsset) {
    case AssetType::Money:
      if (PurchaseManage::instance) PurchaseManage::instance->BuyProduct(row.productId);
      break;
    case AssetType::Diamond:
    case AssetType::Coin: {
      const int balance = row.costAsset == AssetType::Diamond ? data.GetCurrentDiamondNum() : data.GetCurrentCoinNum();
      // A balance equal to the price is enough: 20 coins buy an item priced 20.
      if (row.price > float(balance)) {
        NotEnough();
        break;
      }
      engine::Ref<ShopItem> self(this);
      // ShopManager calls back before Buy returns, so the grant is complete when this click
      // handler ends.
      ShopManager::Instance().Buy(row.costAsset, row.price, [self](bool ok) {
        if (ok && self) self->BuySuccess();
      });
      break;
    }
  }
}

// Each enabled cell hears the event, and the product id picks out the one it belongs to.
// ConsumePurchase has to succeed before anything is granted.
void ShopItem::OnPurchaseSuccessed(std::string productId) {
  if (!_shopItemInfo || productId != _shopItemInfo->productId) return;
  // The store's purchase is taken in this frame, so its record and the goods are saved together.
  if (!PurchaseManage::instance || !PurchaseManage::instance->ConsumePurchase(productId)) return;
  engine::Log::Error("OnMoneyPurchasedSuccess     " + productId);
  BuySuccess();
}

// There is nothing to undo, since goods are granted only on success.
void ShopItem::OnPurchaseFailed(std::string productId) {
  if (!_shopItemInfo || productId != _shopItemInfo->productId) return;
  engine::Log::Error("OnMoneyPurchaseFailed     " + productId);
}

void ShopItem::BuySuccess() {
  if (!_shopItemInfo) return;
  const ShopItemInfo& row = *_shopItemInfo;
  ArchiveData& archive = ArchiveData::GetInstance();
  GamePlayData& data = GamePlayData::Instance();
  // Read before the record is set just below, because the amount further down depends on it.
  const bool first = !archive.GetShopItemFirstBuy(row.soldType);
  if (first) {
    archive.SetShopItemFirstBuy(row.soldType);
    // Sent after the record is stored, since the listeners read the archive again when it arrives.
    Bus().TriggerEvent(EventStringEnum::IsFirstBuyShopItem, true);
  }
  int amount = 0;
  switch (row.soldType) {
    case ShopBeSoldType::Coin:
    case ShopBeSoldType::Diamond:
      // The first-purchase doubling replaces the bonus and does not add to it. With soldNum 100
      // and awardNum 20, the first purchase gives 200 and later ones 120. Multiplying by 2.0 keeps
      // the product in double until it is limited.
      amount = first ? Saturate(2.0 * row.soldNum) : AmountWithBonus(row);
      if (row.soldType == ShopBeSoldType::Coin)
        data.AddCoinNum(amount, 2);
      else
        data.AddDiamondNum(amount, 2);
      break;
    case ShopBeSoldType::Prop_NoWind:
    case ShopBeSoldType::Prop_AddBullet:
      // Props get their bonus but no doubling, even on the first purchase. The new total is added
      // up in double and limited, so a huge stock stops at the int maximum instead of wrapping.
      amount = AmountWithBonus(row);
      if (row.soldType == ShopBeSoldType::Prop_NoWind)
        data.SetNoWindPropNum(Saturate(double(data.NoWindPropNum()) + amount));
      else
        data.SetAddBulletPropNum(Saturate(double(data.AddBulletPropNum()) + amount));
      if (AudioManager::instance) AudioManager::instance->PlayEffect(SoundType::Sound_BuyItem);
      // ShopManager::Buy takes nothing from the balance, so a prop's price is taken here as a
      // negative amount: a price of 20 adds -20. A money price matches neither line.
      if (row.costAsset == AssetType::Diamond) data.AddDiamondNum(-int(row.price));
      if (row.costAsset == AssetType::Coin) data.AddCoinNum(-int(row.price));
      break;
    default:
      return;
  }
  // The pop-up gets the amount just granted, not the new balance, and it only displays it.
  RecieveReward::Show(amount, row.soldType);
}

void ShopItem::NotEnough() {
  // In a level scene only the confirm button shows.
  CommonSecondLevelMenu::Show(AppText(44), AppText(46), UIMainController::instance == nullptr);
}

// Only the two price widths are registered as fields; the widget references are filled by Awake.
ENGINE_REGISTER_COMPONENT(ShopItem, [](auto& t) {
  t.template Base<engine::Component>()
      .Field("_totalPriceTxtWidth", &ShopItem::_totalPriceTxtWidth)
      .Field("_iconPriceTxtWidth", &ShopItem::_iconPriceTxtWidth);
});
