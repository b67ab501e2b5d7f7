// The gift box offer on the test store: one purchase pays the weapon with its scope and the three
// rewards once, in order, then opens the owned weapons; events with no purchase behind them pay nothing.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/events/EventDispatcher.h"
#include "app/events/EventStringEnum.h"
#include "app/windows/UIMainController.h"
#include "data/GamePlayData.h"
#include "economy/GiftBox.h"
#include "economy/Package.h"
#include "economy/PurchaseManage.h"
#include "economy/RecieveReward.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "tests/economy/EconomyFixture.h"

namespace {
// Buys the gift box through the test store and follows it from the click to the store's event, the
// grant and the reward pop-ups. Balances are read before a purchase and compared as differences,
// so the tests do not depend on what a new player starts with. The offer's window does the paying:
// it has to be open to hear the store's answer, and a purchase it missed is paid when it opens
// again.
GamePlayData& Data() { return GamePlayData::Instance(); }

class GiftBoxTest : public EconomyTest {
 protected:
  void SetUp() override {
    EconomyTest::SetUp();
    ASSERT_TRUE(StartInLobby());
    // The store comes up some frames after the lobby, so the tests wait for it before buying.
    ASSERT_TRUE(StepUntil([] { return PurchaseManage::instance && PurchaseManage::instance->initialized(); }));
  }
  GiftBox* Open() {
    UIMainController::instance->HttpPush(UIType::GiftBox);
    harness->Advance(0.6);  // the panel scales in
    return Window<GiftBox>(UIType::GiftBox);
  }
};
}  // namespace

TEST_F(GiftBoxTest, APurchasePaysTheBoxOnceInOrderThenOpensTheOwnedWeapons) {
  GiftBox* box = Open();
  ASSERT_NE(box, nullptr);
  ASSERT_TRUE(box->_packageInfo);
  // The second attribute icon is on show exactly when the weapon has two or more attributes.
  EXPECT_EQ(box->Image_AddAttributeIcon2->gameObject()->activeSelf(), box->_packageInfo->_addAttributeList.size() >= 2);
  const int coins = Data().CurrentCoinNum(), noWind = Data().NoWindPropNum(), addBullet = Data().AddBulletPropNum();
  ASSERT_TRUE(Click(box->_buyBtn->gameObject()));
  // Waits out both the store's answer on a later frame and the grant that follows it.
  SettlePurchase();
  EXPECT_EQ(storeEvents, std::vector<std::string>{"+special_gift_box"});
  EXPECT_TRUE(Data().IsBuyGiftBox());
  EXPECT_EQ(Data().CurrentEquipWeaponId(), 8);
  EXPECT_EQ(Data().CurrentEquipScopeID(), box->_packageInfo->ScopeId);
  // The whole box is already paid at this point, before the first pop-up is dismissed.
  EXPECT_EQ(Data().CurrentCoinNum(), coins + 500000);
  EXPECT_EQ(Data().NoWindPropNum(), noWind + 10);
  EXPECT_EQ(Data().AddBulletPropNum(), addBullet + 10);
  RecieveReward* popup = Window<RecieveReward>(UIType::RecieveRewardPlane);
  // The two props come before and after the coins, so the order on screen is part of the check;
  // both props show 10.
  for (const char* shown : {"10", "500000", "10"}) {
    ASSERT_EQ(DialogTop(), UIType::RecieveRewardPlane);
    EXPECT_EQ(popup->_numTxt->text(), shown);
    harness->Advance(0.5);
    ASSERT_TRUE(Click(popup->_sureBtn->gameObject()));
  }
  EXPECT_EQ(MainTop(), UIType::Package);
  // The inventory gets one frame to settle on its tab before the tab is read.
  harness->Step();
  EXPECT_EQ(Window<Package>(UIType::Package)->_currentPackageItemType, PackageItemType::Weapon);
  EXPECT_EQ(Window<Package>(UIType::Package)->_currentGoodsItemType, GoodsType::Owned);

  // The same success again, or one for another product, has no purchase behind it here.
  UIMainController::instance->HttpPush(UIType::GiftBox);
  harness->Advance(0.6);
  auto& bus = EventDispatcher::GetInstance().GetEventManagerInstance();
  // Sent straight over the event bus, past the store, while the offer is open and listening.
  bus.TriggerEvent(EventStringEnum::OnGooglePlayPurchaseSuccessed, std::string("special_gift_box"));
  bus.TriggerEvent(EventStringEnum::OnGooglePlayPurchaseSuccessed, std::string("coin_pack_1"));
  harness->Advance(0.5);
  EXPECT_EQ(Data().CurrentCoinNum(), coins + 500000);
  // No reward pop-up has covered the offer, so neither event started a payment.
  EXPECT_EQ(DialogTop(), UIType::GiftBox);
}

TEST_F(GiftBoxTest, ABoxBoughtBeforeAKillIsPaidWhenTheOfferOpensAgain) {
  ASSERT_NE(Open(), nullptr);
  const int coins = Data().CurrentCoinNum();
  // The store has the purchase, but the game dies before it is granted.
  UIMainController::instance->HttpPop();
  // Buys through the manager with the offer closed, so the purchase succeeds while nothing is
  // there to pay it out.
  PurchaseManage::instance->BuyProduct(PurchaseManage::SpecialGiftBoxProductId);
  SettlePurchase();
  EXPECT_EQ(Data().CurrentCoinNum(), coins) << "no offer listened";
  Restart();
  // Restart replaces the harness after SetUp has run, so the wait for the store made there does
  // not cover this new start.
  ASSERT_TRUE(StepUntil([] { return PurchaseManage::instance && PurchaseManage::instance->initialized(); }));
  // Read again after the restart, so that the difference below measures just what opening the
  // offer pays.
  const int before = Data().CurrentCoinNum();
  ASSERT_NE(Open(), nullptr);
  harness->Advance(0.5);
  EXPECT_EQ(Data().CurrentCoinNum(), before + 500000);
  EXPECT_TRUE(Data().IsBuyGiftBox());
}
