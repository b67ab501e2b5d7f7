// The desktop faces of the outside services: a modal dialog the player answers by clicking.
#include <gtest/gtest.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/Harness.h"
#include "platform/engine/MainThread.h"
#include "platform/engine/ui/TestPointer.h"
#include "platform/os/DesktopPrompts.h"
#include "platform/store/StoreController.h"
#include "platform/store/TestStore.h"

namespace {

// Turns store answers into lines in calls and keeps the controller's address from OnInitialized,
// through which the test starts its purchases. Initialisation adds no line, so calls holds
// purchase results alone.
class Buyer : public store::StoreListener {
 public:
  void OnInitialized(store::StoreController& c, store::StoreExtensions&) override { controller = &c; }
  store::StoreController* controller = nullptr;
  void OnInitializeFailed(store::InitializationFailureReason) override {}
  store::PurchaseProcessingResult ProcessPurchase(const store::PurchaseEventArgs& e) override {
    calls.push_back("bought " + e.purchasedProduct.definition.id);
    return store::PurchaseProcessingResult::Complete;
  }
  void OnPurchaseFailed(const store::Product& p, store::PurchaseFailureReason) override {
    calls.push_back("failed " + p.definition.id);
  }
  std::vector<std::string> calls;
};

TEST(DesktopPrompts, AButtonClosesTheDialogAndRunsItsActionOnce) {
  engine::testing::Harness h;
  int yes = 0, no = 0;
  os::ShowDesktopDialog("Title", "Body", {{"Yes", [&] { ++yes; }}, {"No", [&] { ++no; }}});
  // The dialog is looked up and clicked only after a step has passed.
  h.Step();
  ASSERT_NE(h.Find("DesktopPrompt"), nullptr);
  // The button's object name is "Button_" followed by its label, so renaming a label also changes
  // the path to click.
  ASSERT_TRUE(engine::ui::TestPointer::Click("DesktopPrompt/Panel/Button_Yes"));
  h.Step();
  EXPECT_EQ(yes, 1);
  EXPECT_EQ(no, 0);
  EXPECT_EQ(h.Find("DesktopPrompt"), nullptr);
}

TEST(DesktopPrompts, TheTestStoreAsksThePlayer) {
  engine::testing::Harness h;
  // Installed before the first purchase, so that the shared store instance asks through a dialog
  // instead of answering by itself.
  os::InstallDesktopPrompts();
  store::TestStore& shop = store::TestStore::Instance();
  Buyer buyer;
  store::ConfigurationBuilder catalogue;
  catalogue.AddProduct("no_ads", store::ProductType::Consumable);
  shop.Initialize(buyer, catalogue);
  h.Step();
  ASSERT_NE(buyer.controller, nullptr);
  buyer.controller->InitiatePurchase("no_ads");
  h.Step(2);
  EXPECT_TRUE(buyer.calls.empty()) << "nothing happens until the player answers";
  ASSERT_TRUE(engine::ui::TestPointer::Click("DesktopPrompt/Panel/Button_Cancel"));
  h.Step(2);
  // Cancel arrives as a failed purchase and also ends it, which is why the same product can be
  // requested again below.
  ASSERT_EQ(buyer.calls.size(), 1u);
  EXPECT_EQ(buyer.calls[0], "failed no_ads");
  ASSERT_NE(buyer.controller, nullptr);
  buyer.controller->InitiatePurchase("no_ads");
  h.Step(2);
  ASSERT_TRUE(engine::ui::TestPointer::Click("DesktopPrompt/Panel/Button_Buy"));
  h.Step(2);
  // calls is not cleared between the two purchases, so the second answer sits at index 1.
  ASSERT_EQ(buyer.calls.size(), 2u);
  EXPECT_EQ(buyer.calls[1], "bought no_ads");
}

}  // namespace
