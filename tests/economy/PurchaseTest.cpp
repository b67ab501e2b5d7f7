// Store purchases from the shop on the test store: the overlay, the first-purchase double, the
// bonus, the failures, the one-at-a-time rule, delivery to a seller that opens later, and props
// bought with diamonds.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/events/EventDispatcher.h"
#include "app/windows/CommonSecondLevelMenu.h"
#include "app/windows/UIMainController.h"
#include "data/ArchiveData.h"
#include "data/GamePlayData.h"
#include "economy/PurchaseManage.h"
#include "economy/RecieveReward.h"
#include "economy/ShopItem.h"
#include "economy/ShopPlane.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/GridLayoutGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/store/TestStore.h"
#include "tests/economy/EconomyFixture.h"

namespace {

// Looked up at each use instead of being kept in a variable, so no test holds a reference across a
// Restart.
store::TestStore& Store() { return store::TestStore::Instance(); }
GamePlayData& Data() { return GamePlayData::Instance(); }

// Compares whole lines, not parts of them, and looks through everything captured so far; it says
// nothing about when or how often a line was logged.
bool Logged(const std::string& line) {
  const auto& lines = engine::Log::Captured();
  return std::any_of(lines.begin(), lines.end(), [&](const auto& e) { return e.text == line; });
}

// Opens the shop on a ready store for each test. A purchase runs from a cell's button through
// PurchaseManage to the test store; SettlePurchase then lets it finish, and storeEvents holds
// "+id" for a success and "-id" for a failure.
class PurchaseTest : public EconomyTest {
 protected:
  void SetUp() override {
    EconomyTest::SetUp();
    ASSERT_TRUE(StartInLobby());
    // The store gets ready some frames after the lobby does, and a purchase needs it ready. The
    // null test covers frames in which the manager does not exist yet.
    ASSERT_TRUE(StepUntil([] { return PurchaseManage::instance && PurchaseManage::instance->initialized(); }));
    ASSERT_NE(OpenShop(), nullptr);
  }
  /// Presses the buy button of a cell.
  bool Buy(const std::string& productId) {
    // Gives false when no cell sells the product or the click does not land. True means the button
    // was pressed, not that the purchase went through.
    ShopItem* cell = Cell(productId);
    return cell && Click(cell->_buyBtn->gameObject());
  }
};

TEST_F(PurchaseTest, ACoinPackIsDoubledTheFirstTimeThenPaysItsBonusAndIsKept) {
  const int start = Data().GetCurrentCoinNum();
  ShopItem* pack1 = Cell("coin_pack_1");
  ShopItem* pack2 = Cell("coin_pack_2");
  ASSERT_TRUE(pack1 && pack2);
  EXPECT_EQ(pack1->_priceTxt->text(), "<i>US</i> $0.99") << "the table's float, shortest";
  EXPECT_TRUE(pack2->_firstButTips->activeSelf());

  ASSERT_TRUE(Buy("coin_pack_1"));
  // Steps at most three frames and stops at the first one with the overlay on top, so the test
  // does not depend on the exact frame.
  for (int i = 0; i < 3 && DialogTop() != UIType::GlobalLoadingTips; ++i) harness->Step();
  EXPECT_EQ(DialogTop(), UIType::GlobalLoadingTips) << "the overlay shows while the receipt is checked";
  harness->Advance(0.25);
  EXPECT_NE(DialogTop(), UIType::GlobalLoadingTips) << "and goes after 0.2 s";
  SettlePurchase();
  EXPECT_EQ(Data().GetCurrentCoinNum(), start + 2 * 20000) << "the first coin pack is doubled";
  // The first-purchase record is kept per currency: coins have used up their double, while the
  // first diamond pack still has its own.
  EXPECT_TRUE(ArchiveData::GetInstance().GetShopItemFirstBuy(ShopBeSoldType::Coin));
  EXPECT_FALSE(ArchiveData::GetInstance().GetShopItemFirstBuy(ShopBeSoldType::Diamond));
  EXPECT_FALSE(pack2->_firstButTips->activeSelf()) << "every coin cell drops its tip";
  EXPECT_TRUE(Cell("diamond_pack_1")->_firstButTips->activeSelf());
  EXPECT_TRUE(Data().IsNoAds()) << "any purchase removes the ads";
  EXPECT_EQ(storeEvents, std::vector<std::string>{"+coin_pack_1"});
  ASSERT_EQ(DialogTop(), UIType::RecieveRewardPlane);
  EXPECT_EQ(Window<RecieveReward>(UIType::RecieveRewardPlane)->_numTxt->text(), "40000");
  EXPECT_TRUE(Store().unfinishedTransactions().empty()) << "the store closed it once it was granted";

  // The next coin pack pays its amount and its bonus: 110000 + 10 %.
  harness->Advance(0.5);
  // The reward window is the top dialog, so it is dismissed before the next buy button in the shop
  // is pressed.
  ASSERT_TRUE(Click(Window<RecieveReward>(UIType::RecieveRewardPlane)->_sureBtn->gameObject()));
  ASSERT_TRUE(Buy("coin_pack_2"));
  SettlePurchase();
  // 110000 plus 10 % is 121000. The double is spent by now, so the second pack adds that amount
  // once.
  EXPECT_EQ(Data().GetCurrentCoinNum(), start + 40000 + 121000);
  const int diamonds = Data().GetCurrentDiamondNum();

  // Balances and records have to come back from saved data. pack1 and pack2 belong to the run that
  // ends here and must not be used after this line.
  Restart();
  EXPECT_EQ(Data().GetCurrentCoinNum(), start + 40000 + 121000);
  EXPECT_EQ(Data().GetCurrentDiamondNum(), diamonds);
  EXPECT_TRUE(ArchiveData::GetInstance().GetShopItemFirstBuy(ShopBeSoldType::Coin));
  EXPECT_TRUE(Data().IsNoAds());
}

TEST_F(PurchaseTest, OnlyTheCellOfThePurchasedProductReacts) {
  const int coins = Data().GetCurrentCoinNum(), diamonds = Data().GetCurrentDiamondNum();
  ASSERT_TRUE(Buy("diamond_pack_3"));
  SettlePurchase();
  // The double is taken on the pack's plain 700, with no bonus percentage on top: 1400.
  EXPECT_EQ(Data().GetCurrentDiamondNum(), diamonds + 2 * 700) << "the first diamond pack is doubled";
  EXPECT_EQ(Data().GetCurrentCoinNum(), coins);
  EXPECT_EQ(storeEvents, std::vector<std::string>{"+diamond_pack_3"});
  // A success for a product no shop cell sells changes no balance.
  EventDispatcher::GetInstance().GetEventManagerInstance().TriggerEvent("On_GooglePlay_Purchase_Successed",
                                                                       std::string("special_gift_box"));
  // This product does have a cell, but its purchase was already granted above, so a second payment
  // would mean that the event alone is enough to be paid.
  EventDispatcher::GetInstance().GetEventManagerInstance().TriggerEvent("On_GooglePlay_Purchase_Successed",
                                                                       std::string("diamond_pack_3"));
  harness->Step();
  EXPECT_EQ(Data().GetCurrentDiamondNum(), diamonds + 1400) << "an event without a purchase behind it grants nothing";
}

TEST_F(PurchaseTest, ACancelledDeclinedOrForgedPurchaseChangesNothing) {
  const struct {
    store::PurchaseOutcome outcome;
    const char* name;
  } cases[] = {{store::PurchaseOutcome::Cancel, "cancel"},
               {store::PurchaseOutcome::Decline, "decline"},
               {store::PurchaseOutcome::BadReceipt, "bad receipt"}};
  // The three outcomes run in one game, one after another, so each round also shows that the
  // failure before it left the shop able to sell.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The check below expects exactly one event, so those of the previous round have to go first.
    storeEvents.clear();
    const int coins = Data().GetCurrentCoinNum();
    // Set before the button is pressed, so that the store already has its answer chosen when the
    // purchase reaches it.
    Store().SetPurchaseOutcome(c.outcome);
    ASSERT_TRUE(Buy("coin_pack_1"));
    SettlePurchase();
    EXPECT_EQ(Data().GetCurrentCoinNum(), coins);
    // A failed purchase must not use up the first-purchase double; the player would lose it
    // without having received a pack.
    EXPECT_FALSE(ArchiveData::GetInstance().GetShopItemFirstBuy(ShopBeSoldType::Coin));
    EXPECT_FALSE(Data().IsNoAds());
    EXPECT_EQ(storeEvents, std::vector<std::string>{"-coin_pack_1"});
    EXPECT_NE(DialogTop(), UIType::GlobalLoadingTips);
    EXPECT_NE(DialogTop(), UIType::RecieveRewardPlane);
    // A failed purchase is closed in the store too. One left open would count as a purchase still
    // waiting for its grant.
    EXPECT_TRUE(Store().unfinishedTransactions().empty());
    EXPECT_FALSE(PurchaseManage::instance->purchaseInProgress()) << "the next purchase may start";
  }
}

TEST_F(PurchaseTest, ASecondPurchaseWhileOneIsOpenIsRefusedAndTheFirstStillArrives) {
  PurchaseManage* store = PurchaseManage::instance;
  // Both calls go straight to the manager with no frame between them, so the first purchase is
  // still open when the second arrives.
  store->BuyProduct("coin_pack_1");
  store->BuyProduct("coin_pack_2");
  EXPECT_TRUE(Logged("Please wait, purchase in progress"));
  store->BuyProduct("");
  EXPECT_TRUE(Logged("productID Is Null"));
  SettlePurchase();
  // One event in total: the second request was dropped, not queued to run after the first.
  EXPECT_EQ(storeEvents, std::vector<std::string>{"+coin_pack_1"});
  store->BuyProduct("coin_pack_99");
  EXPECT_TRUE(Logged("No product has id coin_pack_99"));
  // An unknown id must not leave the manager marked as busy, or later purchases would be refused.
  EXPECT_FALSE(store->purchaseInProgress());
}

TEST_F(PurchaseTest, TheCatalogueHoldsEveryPackAndTheFixedProductsWithOneType) {
  // 6 coin packs, 6 diamond packs, "luck_draw", "special_gift_box", "no_ads".
  EXPECT_EQ(PurchaseManage::instance->productCount(), 15u);
  store::StoreController& controller = Store().controller();
  // Takes a pack from each currency and the three fixed products, asking the store's own
  // controller so that the check covers what was really registered there.
  for (const char* id : {"coin_pack_1", "diamond_pack_6", "luck_draw", "special_gift_box", "no_ads"}) {
    SCOPED_TRACE(id);
    const store::Product* p = controller.WithID(id);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->definition.type, store::ProductType::Consumable) << "every product can be bought again";
  }
}

TEST_F(PurchaseTest, APurchaseNoSellerHeardIsGrantedWhenTheShopOpensAgain) {
  // Bought while the shop was closed (the store answers on the next frame).
  const int start = Data().GetCurrentCoinNum();
  // SetUp opened the shop; closing it leaves no cell to hear of the purchase.
  UIMainController::instance->Pop();
  // Goes to the manager directly, because with the shop closed there is no button to press.
  PurchaseManage::instance->BuyProduct("coin_pack_1");
  SettlePurchase();
  EXPECT_EQ(Data().GetCurrentCoinNum(), start) << "nobody granted it yet";
  // The paid purchase is remembered in two places, the manager's list and the store's open
  // transaction. Both have to last until a seller grants it, and both are empty after that.
  EXPECT_EQ(PurchaseManage::instance->ungrantedProducts(), std::vector<std::string>{"coin_pack_1"});
  EXPECT_EQ(Store().unfinishedTransactions().size(), 1u) << "the store keeps it open meanwhile";
  OpenShop();
  harness->Step(2);
  // 2 x 20000: a purchase granted late still gets the first-purchase double.
  EXPECT_EQ(Data().GetCurrentCoinNum(), start + 40000);
  EXPECT_TRUE(PurchaseManage::instance->ungrantedProducts().empty());
  EXPECT_TRUE(Store().unfinishedTransactions().empty());
  // Opening the shop again grants nothing more.
  UIMainController::instance->Pop();
  // The cells ask again for waiting purchases on opening, so this would pay twice if the grant had
  // not cleared the record.
  OpenShop();
  harness->Step(2);
  EXPECT_EQ(Data().GetCurrentCoinNum(), start + 40000);
}

TEST_F(PurchaseTest, APropCostsItsPriceInDiamondsAndAShortBalanceOnlyOpensTheDialog) {
  // The no-wind props cost exactly 20 diamonds, the whole starting balance.
  ASSERT_EQ(Data().GetCurrentDiamondNum(), 20);
  const int props = Data().NoWindPropNum();
  // Brings the props page to the front, so that the prop's buy button can be pressed.
  Window<ShopPlane>(UIType::ShopPlane)->ChangeContentParentTrans(ShopBeSoldType::Prop_NoWind);
  harness->Step();
  // Forgets earlier sounds, so the purchase sound found below belongs to this purchase.
  ClearPlayed();
  ASSERT_TRUE(Buy("Prop_NoWind"));
  harness->Step();
  EXPECT_EQ(Data().GetCurrentDiamondNum(), 0);
  EXPECT_EQ(Data().NoWindPropNum(), props + 3);
  const auto played = Played();
  EXPECT_TRUE(std::count(played.begin(), played.end(), "Sound_BuyItem"));
  EXPECT_EQ(DialogTop(), UIType::RecieveRewardPlane);
  EXPECT_EQ(Window<RecieveReward>(UIType::RecieveRewardPlane)->_numTxt->text(), "3");
  EXPECT_FALSE(ArchiveData::GetInstance().GetShopItemFirstBuy(ShopBeSoldType::Prop_NoWind)) << "props keep no record";
  harness->Advance(0.5);
  ASSERT_TRUE(Click(Window<RecieveReward>(UIType::RecieveRewardPlane)->_sureBtn->gameObject()));

  // The balance is 0 and this prop costs 30. The button still works, so Buy gives true although
  // the purchase is turned down.
  ASSERT_TRUE(Buy("Prop_AddBullet"));
  harness->Step();
  const int bullets = Data().AddBulletPropNum();
  EXPECT_EQ(DialogTop(), UIType::CommonSecondLevelMenu);
  EXPECT_EQ(DialogText(), AppTextOf(46));
  auto* dialog = Window<CommonSecondLevelMenu>(UIType::CommonSecondLevelMenu);
  EXPECT_EQ(dialog->_txt_Title->text(), AppTextOf(44));
  EXPECT_TRUE(dialog->_quitBtn->gameObject()->activeSelf()) << "both buttons in the lobby";
  EXPECT_EQ(Data().GetCurrentDiamondNum(), 0);
  EXPECT_EQ(Data().AddBulletPropNum(), bullets);
}

TEST_F(PurchaseTest, TheCellsShowTheirAmountsBonusesAndPrices) {
  // Coin pack 6: 2800000 + 40 %; a prop is priced in diamonds beside its icon.
  ShopItem* pack = Cell("coin_pack_6");
  // 2800000 x 1.4 = 3920000. The large number already includes the bonus, and the old number
  // beside it shows the amount without it.
  EXPECT_EQ(pack->_numTxt->text(), "3920000");
  EXPECT_EQ(pack->_oldNumTxt->text(), "2800000");
  EXPECT_TRUE(pack->_oldNumTxt->gameObject()->activeSelf());
  EXPECT_EQ(pack->_addRewardTxt->text(), "+40%");
  ShopItem* plain = Cell("coin_pack_1");
  EXPECT_FALSE(plain->_addRewardImg->activeSelf());
  EXPECT_FALSE(plain->_oldNumTxt->gameObject()->activeSelf());
  // The text is filled in even without a bonus; hiding its image is what keeps "+0%" from the
  // player.
  EXPECT_EQ(plain->_addRewardTxt->text(), "+0%");
  EXPECT_FALSE(plain->_costImg->gameObject()->activeSelf());
  ShopItem* prop = Cell("Prop_AddBullet");
  EXPECT_EQ(prop->_priceTxt->text(), "30");
  EXPECT_TRUE(prop->_costImg->gameObject()->activeSelf());
  EXPECT_FALSE(prop->_firstButTips->activeSelf());
  EXPECT_FALSE(prop->_particle->activeSelf()) << "no sparkles on props";
  ShopPlane* shop = Window<ShopPlane>(UIType::ShopPlane);
  EXPECT_EQ(shop->_coinGrid->transform()->childCount(), 6);
  EXPECT_EQ(shop->_diamondGrid->transform()->childCount(), 6);
  // The two props are paid for in diamonds inside the game, so they are not among the 15 products
  // of the store's catalogue.
  EXPECT_EQ(shop->_propGrid->transform()->childCount(), 2);
  // Three cells in a row leave four gaps: 750 - 660 = 90, and 90 / 4 = 22.5, whose fraction is
  // dropped.
  EXPECT_FLOAT_EQ(shop->gridLayoutSpaceX, 22) << "(750 - 3 x 220) / 4, whole pixels";
}

// Calls static functions alone, so it needs no running game. The purchase crash test starts its
// child process with the filter "ShopAmounts.*"; gtest sets up its environments only if some test
// is selected, so renaming this suite means changing that filter as well.
TEST(ShopAmounts, TheBonusAndThePriceTextFollowTheTable) {
  // The last row fixes the rounding: 3 plus 33 % is 3.99, and the result is 3, so the fraction is
  // cut off and not rounded up.
  const struct {
    int soldNum;
    float awardNum;
    int amount;
  } rows[] = {{20000, 0, 20000}, {110000, 10, 121000}, {240000, 20, 288000}, {500000, 25, 625000},
              {60, 0, 60},       {330, 10, 363},       {700, 20, 840},       {3, 33, 3}};
  for (const auto& r : rows) {
    ShopItemInfo info;
    info.soldNum = r.soldNum;
    info.awardNum = r.awardNum;
    EXPECT_EQ(ShopItem::AmountWithBonus(info), r.amount) << r.soldNum << " + " << r.awardNum << "%";
  }
  // 0.99 has no exact float value, so the text has to be the shortest one that stands for the
  // float, without stray digits. A whole price such as 20 gets no decimals.
  EXPECT_EQ(ShopItem::PriceText(0.99f), "0.99");
  EXPECT_EQ(ShopItem::PriceText(99.99f), "99.99");
  EXPECT_EQ(ShopItem::PriceText(20.f), "20");
}

}  // namespace
