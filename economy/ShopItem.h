#pragma once
// One offer of the shop: a coin or diamond pack sold through the store, or a prop sold for coins
// or diamonds. It grants what it sold and shows the reward pop-up.
#include <memory>
#include <string>

#include "data/ShopItemInfo.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui

class ShopItem : public engine::Component {
 public:
  engine::Ref<engine::ui::Text> _numTxt;
  engine::Ref<engine::ui::Text> _priceTxt;
  engine::Ref<engine::ui::Image> _iconImg;
  engine::Ref<engine::ui::Image> _costImg;
  engine::Ref<engine::ui::Button> _buyBtn;
  engine::Ref<engine::GameObject> _particle;
  engine::Ref<engine::ui::Image> shingingImg;
  engine::Ref<engine::GameObject> _firstButTips;
  engine::Ref<engine::GameObject> _addRewardImg;
  engine::Ref<engine::ui::Text> _addRewardTxt;
  engine::Ref<engine::ui::Text> _oldNumTxt;
  /// Price text widths: a money price centred on its own, a coin or diamond price beside its icon.
  float _totalPriceTxtWidth = 200;
  float _iconPriceTxtWidth = 130;
  std::shared_ptr<ShopItemInfo> _shopItemInfo;
  bool isProp = false;

  void Init(std::shared_ptr<ShopItemInfo> info);
  /// Sparkles show while the shop is on screen, never on props.
  void SetParticleState(bool isShow);
  /// Refreshes the first-purchase record and tip.
  void SetFirstBuyState(bool = false);
  void OnClickBuyBtn(bool isCareAboutFirstBuy = false);
  /// Grants the pack: doubled on the first purchase of coins or of diamonds, else with its bonus.
  void BuySuccess();

  /// The amount a pack grants with its bonus: soldNum + whole part of (awardNum / 100 x soldNum).
  static int AmountWithBonus(const ShopItemInfo& info);
  /// A price as the table's float reads shortest ("0.99", "20").
  static std::string PriceText(float price);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnPurchaseSuccessed(std::string productId);
  void OnPurchaseFailed(std::string productId);
  void OnFirstBuy(bool);
  void NotEnough();
  void AskForUngranted();
};
