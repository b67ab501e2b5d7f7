// The inventory: buying and equipping, the short-balance dialog, the listing order, the detail
// area, and the 3D preview's models and turning.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "app/events/EventDispatcher.h"
#include "app/events/EventStringEnum.h"
#include "app/windows/BottomButtonControl.h"
#include "app/windows/CommonSecondLevelMenu.h"
#include "app/windows/UIMainController.h"
#include "data/GamePlayData.h"
#include "economy/GoodsItem.h"
#include "economy/Package.h"
#include "economy/ShopPlane.h"
#include "economy/Show3DModel.h"
#include "economy/SlefRotate.h"
#include "platform/engine/Transform.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/TestPointer.h"
#include "platform/engine/ui/Text.h"
#include "tests/economy/EconomyFixture.h"

namespace {

// Runs the inventory window from the lobby: tests open it, select cells, click its buttons and
// compare the list, the buttons, the sounds and the balances in GamePlayData. Selecting a cell
// drives the detail area and the 3D preview, so Select is the usual first step and Selected reads
// the outcome. A model key such as "Weapon3" names an item in both the list and the preview's
// model map. The ordering test stands apart, calling Package::GoodsOrder on records it builds
// without a scene.
GamePlayData& Data() { return GamePlayData::Instance(); }

class InventoryTest : public EconomyTest {
 protected:
  void SetUp() override {
    EconomyTest::SetUp();
    // A fatal failure in SetUp makes the test framework skip the test body, so no test runs
    // without its lobby.
    ASSERT_TRUE(StartInLobby());
  }
  /// Selects the listed cell of an item ("Weapon3") as a tap does.
  bool Select(const std::string& key) {
    // The inventory must already be open, as the window pointer is used unchecked.
    Package* package = Window<Package>(UIType::Package);
    for (auto& cell : package->_showGoodsItemList)
      if (cell && cell->gameObject()->activeSelf() && cell->_pif && Show3DModel::ModelKey(*cell->_pif) == key) {
        // Returns straight after the step instead of going on with the loop, because a refresh
        // during that frame could change the list being walked.
        cell->SetIsOn(true);
        harness->Step();
        return true;
      }
    return false;
  }
  // Gives an empty string when no item is current, which is how the empty list is recognised.
  std::string Selected() {
    auto& info = Window<Package>(UIType::Package)->_currentPackageItemInfo;
    return info ? Show3DModel::ModelKey(*info) : "";
  }
  // Looks at the whole hierarchy, so an object under a hidden parent counts as hidden, and so does
  // a null reference.
  static bool Shown(const engine::Ref<engine::GameObject>& go) { return go && go->activeInHierarchy(); }
};

TEST_F(InventoryTest, BuyingAWeaponTakesItsPriceOwnsAndEquipsItWithItsScopeAndIsKept) {
  // Falcon (weapon 3) costs 12000 coins and comes with scope 2.
  Data().AddCoinNum(20000 - Data().GetCurrentCoinNum());
  // The balance is exactly 20000 by now whatever the save began with, because only the difference
  // was added: a start of 500 gets 19500.
  Package* package = OpenInventory();
  ASSERT_NE(package, nullptr);
  EXPECT_EQ(ListedItems().front(), "Weapon1") << "the equipped weapon comes first";
  EXPECT_EQ(Selected(), "Weapon1");
  EXPECT_TRUE(Shown(package->_image_Used));
  EXPECT_FALSE(Shown(package->_buyBtn)) << "an equipped item shows only its mark";
  EXPECT_FALSE(Shown(package->_equipBtn));

  ASSERT_TRUE(Select("Weapon3"));
  EXPECT_TRUE(Shown(package->_buyBtn));
  EXPECT_EQ(package->_text_ModelPrice->text(), "12000");
  EXPECT_EQ(package->Text_AddAttributeNum->text(), "15%");
  EXPECT_FALSE(package->Image_AddAttributeIcon2->gameObject()->activeSelf()) << "one bonus: no second line";
  // Drops the sounds made so far, so the comparison below holds only those of the purchase.
  ClearPlayed();
  ASSERT_TRUE(Click(package->_buyBtn.get()));
  harness->Step();
  // 20000 less the price of 12000.
  EXPECT_EQ(Data().GetCurrentCoinNum(), 8000);
  EXPECT_EQ(Data().CurrentEquipWeaponId(), 3);
  EXPECT_EQ(Data().CurrentEquipScopeID(), 2);
  // The order counts too: the click, then the purchase, then the equipping that follows from it.
  EXPECT_EQ(Played(), (std::vector<std::string>{"Sound_Button", "Sound_BuyItem", "Sound_Use_Weapon"}));
  ASSERT_EQ(DialogTop(), UIType::CommonSecondLevelMenu);
  EXPECT_EQ(DialogText(), AppTextOf(45));
  auto* bought = Window<CommonSecondLevelMenu>(UIType::CommonSecondLevelMenu);
  EXPECT_EQ(bought->_txt_Title->text(), AppTextOf(43));
  EXPECT_FALSE(bought->_quitBtn->gameObject()->activeSelf()) << "the confirm button only";
  const auto listed = ListedItems();
  // Stops the test before the two index reads if the list is too short.
  ASSERT_GE(listed.size(), 2u);
  EXPECT_EQ(listed[0], "Weapon3") << "the item just equipped leads the list and is selected";
  // Weapon 1 is no longer equipped but still owned, which puts it ahead of the goods not yet
  // bought.
  EXPECT_EQ(listed[1], "Weapon1");
  EXPECT_EQ(Selected(), "Weapon3");
  EXPECT_TRUE(Shown(package->_image_Used));
  ASSERT_TRUE(Click(bought->_sureBtn->gameObject()));
  harness->Step();

  // Equipping the old weapon again plays the weapon sound only (no click sound).
  ASSERT_TRUE(Select("Weapon1"));
  EXPECT_TRUE(Shown(package->_equipBtn));
  ClearPlayed();
  ASSERT_TRUE(Click(package->_equipBtn.get()));
  harness->Step();
  EXPECT_EQ(Data().CurrentEquipWeaponId(), 1);
  EXPECT_EQ(Played(), std::vector<std::string>{"Sound_Use_Weapon"});
  EXPECT_EQ(Data().GetCurrentCoinNum(), 8000);

  // The package pointer belongs to the run that ends here and is not used again. The inventory is
  // opened afresh below, so the list comes from saved data.
  Restart();
  EXPECT_EQ(Data().GetCurrentCoinNum(), 8000);
  EXPECT_EQ(Data().CurrentEquipWeaponId(), 1);
  OpenInventory(PackageItemType::Weapon, GoodsType::Owned);
  EXPECT_EQ(ListedItems(), (std::vector<std::string>{"Weapon1", "Weapon3"})) << "the Falcon is kept";
}

TEST_F(InventoryTest, AShortBalanceOpensTheDialogAndItsConfirmGoesToTheShopAtThatCurrency) {
  // One item priced in coins and one in diamonds, each with the scroll position the shop must open
  // at. Both prices have to exceed the starting balances, or the click would buy the item.
  const struct {
    const char* item;
    float shopY;
  } cases[] = {{"Weapon3", ShopPlane::kCoinY}, {"Weapon4", ShopPlane::kDiamondY}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    Package* package = OpenInventory();
    const int coins = Data().GetCurrentCoinNum(), diamonds = Data().GetCurrentDiamondNum();
    ASSERT_TRUE(Select(c.item));
    ClearPlayed();
    ASSERT_TRUE(Click(package->_buyBtn.get()));
    harness->Step();
    EXPECT_EQ(Played(), (std::vector<std::string>{"Sound_Button", "Sound_Buy_Failed"}));
    ASSERT_EQ(DialogTop(), UIType::CommonSecondLevelMenu);
    auto* dialog = Window<CommonSecondLevelMenu>(UIType::CommonSecondLevelMenu);
    EXPECT_EQ(dialog->_txt_Title->text(), AppTextOf(44));
    EXPECT_EQ(DialogText(), AppTextOf(46));
    // A refused purchase must leave both balances and the equipped weapon as they were.
    EXPECT_EQ(Data().GetCurrentCoinNum(), coins);
    EXPECT_EQ(Data().GetCurrentDiamondNum(), diamonds);
    EXPECT_EQ(Data().CurrentEquipWeaponId(), 1);
    ASSERT_TRUE(Click(dialog->_sureBtn->gameObject()));
    harness->Step(2);
    ASSERT_EQ(MainTop(), UIType::ShopPlane);
    EXPECT_FLOAT_EQ(Window<ShopPlane>(UIType::ShopPlane)->_parentTrans->anchoredPosition().y, c.shopY);
    // Takes the shop off the stack so the second case does not start on top of it.
    UIMainController::instance->Pop();
    harness->Step();
  }
}

TEST_F(InventoryTest, TabsRebuildTheListAndBulletsShowBothBonuses) {
  Package* package = OpenInventory(PackageItemType::Weapon, GoodsType::Owned);
  EXPECT_EQ(package->_currentGoodsItemType, GoodsType::Owned);
  EXPECT_EQ(ListedItems(), std::vector<std::string>{"Weapon1"});
  // The next kind change without a target selects all goods again, and always rebuilds.
  package->UpdatePackageItemType(PackageItemType::Bullet);
  harness->Step();
  EXPECT_EQ(package->_currentGoodsItemType, GoodsType::Standard);
  const auto bullets = ListedItems();
  EXPECT_EQ(bullets.size(), 6u);
  EXPECT_EQ(bullets.front(), "Bullet1");
  EXPECT_EQ(Selected(), "Bullet1");
  EXPECT_TRUE(package->Image_AddAttributeIcon2->gameObject()->activeSelf());
  EXPECT_EQ(package->Text_AddAttributeNum2->text(), "10%");
  EXPECT_EQ(package->Text_AddAttribute2->text(), AppTextOf(11));
  // Coin prices before diamond prices, cheaper first, among the goods not owned.
  EXPECT_EQ(bullets, (std::vector<std::string>{"Bullet1", "Bullet2", "Bullet3", "Bullet4", "Bullet5", "Bullet6"}));
  package->UpdatePackageItemType(PackageItemType::Weapon);
  harness->Step();
  // All ten weapons are back, not just the single owned one the test began with.
  EXPECT_EQ(ListedItems().size(), 10u);
}

TEST_F(InventoryTest, AnEmptyListSelectsNothingAndHidesBuyAndEquip) {
  // Every kind keeps its starting item, so an empty list is reached through a kind the tables
  // do not hold.
  Package* package = OpenInventory();
  // Selecting an unowned item first makes the buy button visible, so finding it hidden later shows
  // a real change and not just its initial state.
  ASSERT_TRUE(Select("Weapon3"));
  ASSERT_TRUE(Shown(package->_buyBtn));
  package->targetGoodsType = GoodsType::Owned;
  // The target set above has to be in place before this event, because the kind change it triggers
  // takes the goods filter from it.
  EventDispatcher::GetInstance().GetEventManagerInstance().TriggerEvent(EventStringEnum::OnPackageItemTypeChanged,
                                                                       PackageItemType::Prop);
  harness->Step();
  EXPECT_TRUE(ListedItems().empty());
  EXPECT_EQ(Selected(), "");
  EXPECT_FALSE(Shown(package->_buyBtn));
  EXPECT_FALSE(Shown(package->_equipBtn));
  EXPECT_FALSE(Shown(package->_image_Used));
}

// Sorting with a comparison that breaks these rules is undefined behaviour in the standard
// library, so each rule is checked over every pair or triple of records.
TEST(InventoryOrder, TheComparisonIsAStrictWeakOrderingOverEveryRecord) {
  // Every combination of equipped and owned over records that mix currencies and prices (the
  // cases where the currency and the price point opposite ways).
  std::vector<PackageItemInfo> records;
  // Coin 100 appears twice to give a tie, and the diamond price of 0 is below every coin price, so
  // currency and price disagree.
  const struct {
    AssetType cost;
    int price;
  } prices[] = {{AssetType::Coin, 100}, {AssetType::Diamond, 50}, {AssetType::Coin, 50},
                {AssetType::Diamond, 100}, {AssetType::Coin, 100}, {AssetType::Diamond, 0}};
  int id = 1;
  // The nesting fixes each index as 12 for equipped, plus 6 for owned, plus the row in prices.
  // Index 12 is thus equipped, not owned, at 100 coins; the checks at the end rely on this.
  for (bool equip : {false, true})
    for (bool owned : {false, true})
      for (const auto& p : prices) {
        PackageItemInfo r;
        r.itemId = id++;
        r.isEquip = equip;
        r.isOwned = owned;
        r.costAssetType = p.cost;
        r.price = p.price;
        records.push_back(r);
      }
  records.push_back(records[0]);  // the same record twice
  auto less = &Package::GoodsOrder;
  for (const auto& a : records) {
    EXPECT_FALSE(less(a, a)) << "irreflexive at " << a.itemId;
    for (const auto& b : records) {
      if (less(a, b)) { EXPECT_FALSE(less(b, a)) << a.itemId << " and " << b.itemId; }
      for (const auto& c : records) {
        if (less(a, b) && less(b, c)) { EXPECT_TRUE(less(a, c)) << a.itemId << " < " << b.itemId << " < " << c.itemId; }
        // Two records are equivalent when neither goes before the other. This must carry across a
        // third record too, or a sort could not group ties consistently.
        const bool ab = !less(a, b) && !less(b, a), bc = !less(b, c) && !less(c, b);
        if (ab && bc) { EXPECT_TRUE(!less(a, c) && !less(c, a)) << "equivalence is transitive"; }
      }
    }
  }
  // Equipped first, then owned; coins before diamonds, cheaper first.
  PackageItemInfo equipped = records[12], owned = records[6], coin = records[2], diamond = records[1];
  // The first record is equipped but not marked owned, and both cost 100 coins, so the equipped
  // flag alone has to win.
  EXPECT_TRUE(less(equipped, owned));
  // The owned record costs 100 coins and the other 50, so ownership must outweigh the lower price.
  EXPECT_TRUE(less(owned, coin));
  // Both are unowned and cost 50, which leaves the currency to decide.
  EXPECT_TRUE(less(coin, diamond));
}

TEST_F(InventoryTest, ThePreviewMakesEachModelOnceAndTurnsWithTheFinger) {
  Package* package = OpenInventory();
  harness->Advance(0.1);
  Show3DModel* preview = package->_show3Dmodel.get();
  ASSERT_NE(preview, nullptr);
  ASSERT_TRUE(Select("Weapon3"));
  package->UpdatePackageItemType(PackageItemType::Bullet);
  harness->Step();
  ASSERT_TRUE(Select("Bullet1"));
  package->UpdatePackageItemType(PackageItemType::Weapon);
  harness->Step();
  ASSERT_TRUE(Select("Weapon3"));
  harness->Advance(0.05);
  // Weapon 1 was shown first on opening; weapon 3 and bullet 1 are made once each.
  EXPECT_EQ(preview->_createdShow3DModel.size(), 3u);
  EXPECT_TRUE(preview->_createdShow3DModel.count("Weapon3"));
  EXPECT_TRUE(preview->_createdShow3DModel.count("Bullet1"));
  EXPECT_TRUE(preview->_createdShow3DModel["Weapon3"]->activeInHierarchy());
  // Reads the model's own flag, since a hidden holder alone would also make it inactive in the
  // hierarchy.
  EXPECT_FALSE(preview->_createdShow3DModel["Bullet1"]->activeSelf());
  EXPECT_EQ(preview->_createdShow3DModel["Weapon3"]->transform()->parent(), preview->WeaponTrans());
  EXPECT_EQ(preview->_createdShow3DModel["Bullet1"]->transform()->parent(), preview->BulletTrans());
  // A scope goes on the weapon holder; showing weapon 3 again makes nothing new.
  preview->UpdateShow3DModelInfo(Data().GetPackageItemInfoByTypeAndId(PackageItemType::SniperScope, 1), false);
  // Checked before the index below, because operator[] on a missing key would insert a null entry
  // and the next line would go through it.
  ASSERT_TRUE(preview->_createdShow3DModel.count("SniperScope1"));
  EXPECT_EQ(preview->_createdShow3DModel["SniperScope1"]->transform()->parent(), preview->WeaponTrans());
  // Weapon 3 is already the selected cell. Selecting it again must still replace the scope, which
  // was shown without going through the list.
  ASSERT_TRUE(Select("Weapon3"));
  harness->Advance(0.05);
  // The three earlier models and the scope.
  EXPECT_EQ(preview->_createdShow3DModel.size(), 4u);
  EXPECT_FALSE(preview->_createdShow3DModel["SniperScope1"]->activeSelf());

  SlefRotate* rotate = package->_rotatePlane.get();
  ASSERT_NE(rotate, nullptr);
  // Ensures that yaw below measures the same transform the drag turns.
  ASSERT_EQ(rotate->weapon.get(), preview->WeaponTrans());
  // The heading of the holder's right axis about the world's up axis, in degrees.
  auto yaw = [&] {
    const engine::Vector3 r = preview->WeaponTrans()->right();
    // A right axis of (0, 0, -1) gives -90 from atan2, so the negated result is 90.
    return -std::atan2(r.z, r.x) * 180.f / 3.14159265f;
  };
  auto turned = [](float from, float to) { return std::remainder(to - from, 360.f); };
  // Idle: 0.1 degree a frame the other way round.
  float before = yaw();
  // Ten frames at 0.1 degree make the expected -1. The difference is wrapped to within 180 either
  // way, so going from 179 to -179 counts as 2 and not -358.
  harness->Step(10);
  EXPECT_NEAR(turned(before, yaw()), -1.f, 0.05f);

  const struct {
    float dx, degrees;
  } drags[] = {{40, -20}, {-40, 20}};
  for (const auto& d : drags) {
    SCOPED_TRACE(d.dx);
    auto start = engine::ui::TestPointer::ScreenPoint(*rotate->gameObject());
    ASSERT_TRUE(start);
    engine::ui::TestPointer::Down(*start);
    before = yaw();
    // The drag comes in two halves with no frame stepped between, so no idle turn mixes in. For 40
    // pixels each half adds -10 degrees, giving -20; measuring the second move from the press
    // point would give -30.
    engine::ui::TestPointer::Move({start->x + d.dx / 2, start->y});
    engine::ui::TestPointer::Move({start->x + d.dx, start->y});
    EXPECT_NEAR(turned(before, yaw()), d.degrees, 0.05f) << "half a degree per pixel";
    EXPECT_TRUE(rotate->isTouch);
    before = yaw();
    harness->Step(10);
    EXPECT_NEAR(turned(before, yaw()), 0.f, 1e-3f) << "no idle turn while held";
    // Released where the last move ended, so letting go adds no drag of its own.
    engine::ui::TestPointer::Up({start->x + d.dx, start->y});
    EXPECT_FALSE(rotate->isTouch);
    before = yaw();
    harness->Step(10);
    EXPECT_NEAR(turned(before, yaw()), -1.f, 0.05f) << "the idle turn resumes";
  }
}

// Opened by a plain push, as the reward boxes and the profile do (not by its tab), the inventory
// still lights its own tab; under the shop its preview stops drawing, and draws again on return.
TEST_F(InventoryTest, OpenedFromAnywhereItLightsItsTabAndItsPreviewRestsWhileCovered) {
  BottomButtonControl* bar = BottomButtonControl::Instance;
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(bar->CurrentButtonIndex(), 3) << "the fight tab at the start";
  Package* package = OpenInventory();
  harness->Advance(0.1);
  EXPECT_EQ(bar->CurrentButtonIndex(), 4);
  ASSERT_TRUE(package->_show3Dmodel && package->_show3Dmodel->ModelCamera());
  // The same camera object is kept through the shop's visit, so the last check shows that this one
  // is switched on again.
  engine::Camera* camera = package->_show3Dmodel->ModelCamera();
  EXPECT_TRUE(camera->enabled());

  OpenShop();
  EXPECT_EQ(bar->CurrentButtonIndex(), 5);
  EXPECT_FALSE(camera->enabled()) << "nothing shows the preview under the shop";
  // Removing the shop uncovers the inventory, which must restore both its tab and its camera
  // without being opened again.
  UIMainController::instance->Pop();
  harness->Step();
  EXPECT_EQ(bar->CurrentButtonIndex(), 4);
  EXPECT_TRUE(camera->enabled());
}

}  // namespace
