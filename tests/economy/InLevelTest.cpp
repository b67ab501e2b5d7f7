// The economy windows in a level scene, where they sit on the level's own stack: the upgrade offer,
// the inventory opened from the round, and a store purchase's overlay and reward.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/utility/AppText.h"
#include "app/windows/CommonSecondLevelMenu.h"
#include "app/windows/UIGameController.h"
#include "app/windows/UIWindowManager.h"
#include "data/GamePlayData.h"
#include "economy/GoodsItem.h"
#include "economy/Package.h"
#include "economy/PackPropItem.h"
#include "economy/PackageUpgrade.h"
#include "economy/PurchaseManage.h"
#include "economy/RecieveReward.h"
#include "economy/Show3DModel.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Objects.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "tests/round/driver/RoundFixture.h"
#include "tests/round/driver/ScriptedPlayer.h"

namespace {

// Pushes economy windows onto UIGameController's stack once SetUp has entered level 1, then works
// them through the scripted player's clicks or by calling their methods directly. Outcomes are
// read back from the type on top of that stack, the window objects, GamePlayData and the captured
// log. Frames are stepped between many of the actions and their checks, so that the checks see the
// windows after they have updated.
bool Logged(const std::string& line) {
  const auto& lines = engine::Log::Captured();
  return std::any_of(lines.begin(), lines.end(), [&](const auto& e) { return e.text == line; });
}

class InLevelTest : public roundtest::RoundTest {
 protected:
  void SetUp() override {
    RoundTest::SetUp();
    EnterLevel(1);
  }
  // Static, so the captureless lambdas handed to StepUntil can call it.
  static UIType Top() { return UIGameController::instance->GetCurrentUIType(); }
  template <class T>
  static T* Window(UIType type) {
    // Null means either that the manager has no such window or that the window lacks a T
    // component, so one ASSERT_NE on the result covers both.
    UIBaseWindow* w = UIWindowManager::GetInstance().GetWindow(type);
    return w ? w->GetComponent<T>() : nullptr;
  }
};

TEST_F(InLevelTest, TheUpgradeOfferShowsItsWeaponThenEquipsTheSetAndOpensTheOwnedWeapons) {
  UIGameController::instance->Push(UIType::PackageUpgrade);
  auto* offer = Window<PackageUpgrade>(UIType::PackageUpgrade);
  ASSERT_NE(offer, nullptr);
  offer->InitUpgradePackageItem(3, 2, 2);
  harness->Advance(0.1);
  ASSERT_TRUE(offer->_show3Dmodel);
  EXPECT_TRUE(offer->_show3Dmodel->_createdShow3DModel.count("Weapon3"));
  EXPECT_EQ(offer->Text_AddAttributeNum->text(), "15%");
  EXPECT_FALSE(offer->Image_AddAttributeIcon2->gameObject()->activeSelf());
  // Nothing sets the offer's product, so the store refuses it.
  ASSERT_TRUE(player->Click(offer->_buyBtn->gameObject()));
  EXPECT_TRUE(Logged("productID Is Null"));

  // The refused click bought nothing, so the success path is run directly. It must equip both
  // parts of the set given to InitUpgradePackageItem: weapon 3 and bullet 2.
  offer->BuySuccess();
  harness->Step(2);
  GamePlayData& data = GamePlayData::Instance();
  EXPECT_EQ(data.CurrentEquipWeaponId(), 3);
  EXPECT_EQ(data.CurrentEquipBulletId(), 2);
  ASSERT_EQ(Top(), UIType::Package);
  auto* package = Window<Package>(UIType::Package);
  EXPECT_EQ(package->_currentGoodsItemType, GoodsType::Owned);
  EXPECT_EQ(package->_currentPackageItemType, PackageItemType::Weapon);
  // Guards the front() below, which is undefined on an empty vector.
  ASSERT_FALSE(package->_showGoodsItemList.empty());
  EXPECT_EQ(package->_showGoodsItemList.front()->_pif->itemId, 3) << "the new weapon, equipped, first";
}

TEST_F(InLevelTest, TheInventoryFromTheRoundHasItsQuitButtonAndAShortBalanceDialogThatOnlyCloses) {
  UIGameController::instance->Push(UIType::Package);
  auto* package = Window<Package>(UIType::Package);
  ASSERT_NE(package, nullptr);
  package->WithQuitBtnPackage();
  package->UpdatePackageItemType(PackageItemType::Weapon);
  harness->Step(2);
  EXPECT_TRUE(package->_quitPackageBtn->activeInHierarchy());
  // An item id is unique only within its kind. Id 4 means weapon 4 here because the list was
  // switched to weapons first.
  for (auto& cell : package->_showGoodsItemList)
    if (cell->_pif && cell->_pif->itemId == 4) cell->SetIsOn(true);  // 300 diamonds
  harness->Step();
  ASSERT_TRUE(player->Click(package->_buyBtn.get()));
  harness->Step();
  ASSERT_EQ(Top(), UIType::CommonSecondLevelMenu) << "on the level's stack";
  auto* dialog = Window<CommonSecondLevelMenu>(UIType::CommonSecondLevelMenu);
  ASSERT_TRUE(player->Click(dialog->_sureBtn->gameObject()));
  harness->Step();
  EXPECT_EQ(Top(), UIType::Package) << "its confirm leads nowhere from a level";
  ASSERT_TRUE(player->Click(package->_quitPackageBtn.get()));
  harness->Step();
  EXPECT_NE(Top(), UIType::Package);
}

TEST_F(InLevelTest, APurchaseShowsItsOverlayOnTheLevelStackAndItsRewardClosesThere) {
  // The instance is tested before initialized() because polling may begin before the store object
  // exists.
  ASSERT_TRUE(player->StepUntil([] { return PurchaseManage::instance && PurchaseManage::instance->initialized(); }, 5,
                                "the store"));
  // Taken before the purchase, so it serves as the expected top both after the overlay and after
  // the reward popup.
  const UIType before = Top();
  PurchaseManage::instance->BuyProduct(PurchaseManage::NoAdsProductId);
  // Polls for the overlay instead of waiting a fixed time, because it is up only briefly: half a
  // second later it must be gone.
  ASSERT_TRUE(player->StepUntil([] { return Top() == UIType::GlobalLoadingTips; }, 1, "the overlay"));
  player->Wait(0.5);
  EXPECT_EQ(Top(), before) << "the overlay is gone";
  EXPECT_TRUE(GamePlayData::Instance().IsNoAds());

  RecieveReward* popup = RecieveReward::Show(3, ShopBeSoldType::Prop_NoWind);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(Top(), UIType::RecieveRewardPlane);
  player->Wait(0.5);
  ASSERT_TRUE(player->Click(popup->_sureBtn->gameObject()));
  EXPECT_EQ(Top(), before);
}

TEST_F(InLevelTest, APropCounterInALevelSaysWhereToGetPropsWithOneOrNoneAndIgnoresATapWithMore) {
  auto* prefab = engine::Resources::Load<engine::GameObject>("Shop/PackPropItem");
  ASSERT_NE(prefab, nullptr);
  // The counter is made from its prefab under the level's controller, so no shop window is needed.
  // Its prop kind is then set by hand.
  auto* counter = engine::Instantiate(prefab, UIGameController::instance->transform())->GetComponent<PackPropItem>();
  ASSERT_NE(counter, nullptr);
  counter->_itemType = ShopBeSoldType::Prop_NoWind;
  GamePlayData::Instance().SetNoWindPropNum(0);
  harness->Step();
  const UIType before = Top();
  // Calls the handler itself, so the result does not depend on where the counter lies on screen.
  counter->OnClickBuyBtn();
  harness->Step();
  ASSERT_EQ(Top(), UIType::CommonSecondLevelMenu) << "on the level's stack; no shop in a level";
  auto* dialog = Window<CommonSecondLevelMenu>(UIType::CommonSecondLevelMenu);
  EXPECT_EQ(dialog->_txt_Title->text(), AppText(3));
  EXPECT_EQ(dialog->_txt_Content->text(), AppText(35));
  // Without this pop the dialog would still be on top, and the final comparison with the earlier
  // top would fail whatever the second tap did.
  UIGameController::instance->Pop();
  harness->Step();
  GamePlayData::Instance().SetNoWindPropNum(2);
  harness->Step();
  counter->OnClickBuyBtn();
  harness->Step();
  EXPECT_EQ(Top(), before);
}

}  // namespace
