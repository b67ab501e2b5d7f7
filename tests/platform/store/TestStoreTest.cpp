/*
 * Exercises the local test store from initialisation through purchase, receipt checking and the
 * return of unfinished purchases. The store queues its answers on the main thread, so tests call,
 * drain, and compare the lines that Recorder wrote. Ready brings a store to its initialised state,
 * and purchases then go through the controller handed to the listener. Unfinished transactions
 * live in the test's folder, so a second store made on it stands in for the next run of the game.
 */
#include "platform/store/TestStore.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/engine/MainThread.h"

using namespace store;

namespace {

// Writes down every store call as one line.
class Recorder : public StoreListener {
 public:
  void OnInitialized(StoreController& c, StoreExtensions&) override {
    controller = &c;
    calls.push_back("Initialized");
  }
  void OnInitializeFailed(InitializationFailureReason r) override {
    calls.push_back(std::string("InitializeFailed:") + ToString(r));
  }
  // The returned answer decides what becomes of the purchase: Complete finishes it, Pending leaves
  // it among the unfinished transactions until it is confirmed.
  PurchaseProcessingResult ProcessPurchase(const PurchaseEventArgs& e) override {
    calls.push_back("Process:" + e.purchasedProduct.definition.id);
    // Copied, so the receipt and transaction id can still be examined after the callback has
    // returned.
    last = e.purchasedProduct;
    return answer;
  }
  void OnPurchaseFailed(const Product& p, PurchaseFailureReason r) override {
    calls.push_back("Failed:" + p.definition.id + ":" + ToString(r));
  }
  // Hands over the lines and leaves the list empty, so the next check sees only what happened
  // since.
  std::vector<std::string> Take() { return std::exchange(calls, {}); }

  std::vector<std::string> calls;
  StoreController* controller = nullptr;
  Product last;
  PurchaseProcessingResult answer = PurchaseProcessingResult::Complete;
};

class TestStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = (std::filesystem::temp_directory_path() /
              ("longshot-store-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                 .string();
    // Emptied first, because an unfinished purchase left in the folder would be delivered again
    // and add a line to the test.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    engine::MainThread::Clear();
    // The order matters: a test expects luck_draw at index 1 of the controller's list.
    catalogue.AddProduct("coin_pack_1", ProductType::Consumable)
        .AddProduct("luck_draw", ProductType::Consumable)
        .AddProduct("special_gift_box", ProductType::Consumable)
        .AddProduct("no_ads", ProductType::Consumable);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }
  // Stores made in the same test share its folder, and with the default settings also the key that
  // signs receipts.
  std::unique_ptr<TestStore> Make(net::Json settings = {{"receiptKey", "local-test-key"}}) {
    return std::make_unique<TestStore>(TestStore::Options{folder, settings});
  }
  // Initialises as the game does: first with nothing, then with the catalogue.
  void Ready(TestStore& s, Recorder& r) {
    // The empty catalogue fails and the real one succeeds. Both answers are queued and arrive in
    // call order in a single drain.
    s.Initialize(r, ConfigurationBuilder());
    s.Initialize(r, catalogue);
    engine::MainThread::Drain();
    // Take also clears the lines, so tests start with an empty list. A failed ASSERT leaves only
    // this helper, not the test that called it.
    ASSERT_EQ(r.Take(), (std::vector<std::string>{"InitializeFailed:NoProductsAvailable", "Initialized"}));
  }
  std::string folder;
  ConfigurationBuilder catalogue;
};

TEST_F(TestStoreTest, InitialisationMayRunTwiceAndAnswersEachCall) {
  auto s = Make();
  Recorder r;
  Ready(*s, r);
  ASSERT_TRUE(r.controller);
  EXPECT_EQ(catalogue.productCount(), 4u);
  ASSERT_EQ(r.controller->all().size(), 4u);
  EXPECT_EQ(r.controller->all()[1].definition.id, "luck_draw");
  EXPECT_TRUE(r.controller->WithID("no_ads")->availableToPurchase);
  EXPECT_EQ(r.controller->WithID("Prop_NoWind"), nullptr);
  // A store that is already initialised answers again, but still on the drain and not inside the
  // call.
  s->Initialize(r, catalogue);
  EXPECT_TRUE(r.calls.empty());
  engine::MainThread::Drain();
  EXPECT_EQ(r.Take(), (std::vector<std::string>{"Initialized"}));
}

TEST_F(TestStoreTest, ConfiguredInitFailuresCarryTheirReason) {
  const char* reasons[] = {"PurchasingUnavailable", "NoProductsAvailable", "AppNotKnown"};
  for (const char* reason : reasons) {
    // The configured failure overrides a catalogue that would otherwise succeed, and the store
    // stays uninitialised.
    auto s = Make({{"initFailure", reason}});
    Recorder r;
    s->Initialize(r, catalogue);
    engine::MainThread::Drain();
    EXPECT_EQ(r.Take(), (std::vector<std::string>{std::string("InitializeFailed:") + reason}));
    EXPECT_FALSE(s->initialized());
  }
}

TEST_F(TestStoreTest, BoughtProductComesWithAValidReceiptAndCanBeBoughtAgain) {
  auto s = Make();
  Recorder r;
  Ready(*s, r);
  // The second round shows that a completed purchase neither blocks the next one nor stays in the
  // unfinished list.
  for (int round = 0; round < 2; ++round) {
    r.controller->InitiatePurchase("no_ads");
    EXPECT_TRUE(r.calls.empty());
    engine::MainThread::Drain();
    ASSERT_EQ(r.Take(), (std::vector<std::string>{"Process:no_ads"}));
    auto check = s->CreateValidator().Validate(r.last.receipt, "no_ads");
    EXPECT_TRUE(check.valid) << check.error;
    EXPECT_EQ(check.transactionId, r.last.transactionID);
    // The receipt itself is genuine; it is refused because it belongs to another product than the
    // one asked about.
    EXPECT_FALSE(s->CreateValidator().Validate(r.last.receipt, "luck_draw").valid);
    // No product id is given here, so the refusal comes from the key alone.
    EXPECT_FALSE(ReceiptValidator("another key").Validate(r.last.receipt).valid);
    EXPECT_TRUE(s->unfinishedTransactions().empty());
  }
}

TEST_F(TestStoreTest, ReceiptsThatWereTamperedWithOrBadlySignedFail) {
  auto s = Make();
  Recorder r;
  Ready(*s, r);
  r.controller->InitiatePurchase("coin_pack_1");
  engine::MainThread::Drain();
  std::string receipt = r.last.receipt;
  auto at = receipt.find("coin_pack_1");
  ASSERT_NE(at, std::string::npos);
  std::string forged = receipt;
  // The 11 characters of "coin_pack_1" are swapped for a name of equal length, so the receipt
  // keeps its shape and only the signed content differs.
  forged.replace(at, 11, "coin_pack_9");
  const std::string bad[] = {forged, "", "{}", "not json", R"({"Store":"TestStore","Payload":"{}","Signature":""})"};
  for (const auto& b : bad) EXPECT_FALSE(s->CreateValidator().Validate(b).valid) << b;

  s->SetPurchaseOutcome(PurchaseOutcome::BadReceipt);
  r.controller->InitiatePurchase("coin_pack_1");
  engine::MainThread::Drain();
  // Two lines, because the first purchase's line was never taken.
  ASSERT_EQ(r.Take(), (std::vector<std::string>{"Process:coin_pack_1", "Process:coin_pack_1"}));
  auto check = s->CreateValidator().Validate(r.last.receipt, "coin_pack_1");
  EXPECT_FALSE(check.valid);
  // A bad receipt still reaches ProcessPurchase like any purchase; only validating it shows the
  // difference.
  EXPECT_EQ(check.error, "signature does not match");
}

TEST_F(TestStoreTest, RefusedAndFailedPurchasesReportTheirReason) {
  auto s = Make();
  Recorder r;
  s->controller().InitiatePurchase("no_ads");  // before initialisation
  engine::MainThread::Drain();
  EXPECT_EQ(r.Take(), std::vector<std::string>{});  // no listener yet: nobody to tell
  // Ready expects exactly its own two lines, which also shows that the early purchase was dropped
  // and not saved up for the listener.
  Ready(*s, r);
  struct Case {
    PurchaseOutcome outcome;
    const char* id;
    const char* expected;
  } cases[] = {
      {PurchaseOutcome::Cancel, "luck_draw", "Failed:luck_draw:UserCancelled"},
      {PurchaseOutcome::Decline, "luck_draw", "Failed:luck_draw:PaymentDeclined"},
      {PurchaseOutcome::Buy, "unknown_id", "Failed:unknown_id:ProductUnavailable"},
  };
  for (const auto& c : cases) {
    s->SetPurchaseOutcome(c.outcome);
    // The unknown id is refused although the outcome is Buy, so the product must exist before the
    // outcome matters. Each failure also ends its purchase, or the next case would report one
    // still pending.
    r.controller->InitiatePurchase(c.id);
    engine::MainThread::Drain();
    EXPECT_EQ(r.Take(), (std::vector<std::string>{c.expected}));
  }
  s->SetPurchaseOutcome(PurchaseOutcome::Buy);
  r.controller->InitiatePurchase("luck_draw");
  // Requested before the drain, while the first purchase is still open, so it is refused. The
  // refusal is delivered after the first one's result.
  r.controller->InitiatePurchase("no_ads");
  engine::MainThread::Drain();
  EXPECT_EQ(r.Take(), (std::vector<std::string>{"Process:luck_draw", "Failed:no_ads:ExistingPurchasePending"}));
}

TEST_F(TestStoreTest, PurchasingBeforeInitialisationIsUnavailable) {
  auto s = Make();
  Recorder r;
  // Initialisation fails for lack of products, but the listener is now known, so the refused
  // purchase below is reported to it.
  s->Initialize(r, ConfigurationBuilder());
  engine::MainThread::Drain();
  r.Take();
  s->controller().InitiatePurchase("no_ads");
  engine::MainThread::Drain();
  EXPECT_EQ(r.Take(), (std::vector<std::string>{"Failed:no_ads:PurchasingUnavailable"}));
}

TEST_F(TestStoreTest, UnfinishedPurchasesReturnAfterTheNextInitialisation) {
  std::string transaction;
  {
    auto first = Make();
    Recorder r;
    Ready(*first, r);
    // Leaves the purchase open, so its transaction stays in the folder when this store is
    // destroyed.
    r.answer = PurchaseProcessingResult::Pending;
    r.controller->InitiatePurchase("special_gift_box");
    engine::MainThread::Drain();
    ASSERT_EQ(r.Take(), (std::vector<std::string>{"Process:special_gift_box"}));
    transaction = r.last.transactionID;
    EXPECT_EQ(first->unfinishedTransactions(), std::vector<std::string>{transaction});
  }
  {
    auto second = Make();
    Recorder r;
    // Set before initialising, because the returning purchase is delivered in the same drain. With
    // Complete it would be finished there and leave nothing to confirm below.
    r.answer = PurchaseProcessingResult::Pending;
    second->Initialize(r, ConfigurationBuilder());
    second->Initialize(r, catalogue);
    engine::MainThread::Drain();
    // The failed initialisation does not bring the purchase back; it follows the successful one.
    EXPECT_EQ(r.Take(), (std::vector<std::string>{"InitializeFailed:NoProductsAvailable", "Initialized",
                                                  "Process:special_gift_box"}));
    // The returning purchase keeps its transaction id, so a listener can recognise one it has
    // already seen.
    EXPECT_EQ(r.last.transactionID, transaction);
    EXPECT_TRUE(second->CreateValidator().Validate(r.last.receipt, "special_gift_box").valid);
    second->Initialize(r, catalogue);  // once per run
    engine::MainThread::Drain();
    EXPECT_EQ(r.Take(), (std::vector<std::string>{"Initialized"}));
    r.controller->ConfirmPendingPurchase(r.last);
    // Confirming takes effect at once, without a drain.
    EXPECT_TRUE(second->unfinishedTransactions().empty());
  }
  auto third = Make();
  Recorder r;
  // A purchase that came back again would add a third line and already fail the check inside
  // Ready.
  Ready(*third, r);
  EXPECT_TRUE(r.calls.empty());
}

TEST_F(TestStoreTest, ThePromptAnswersOnceAndMayNeverAnswer) {
  auto s = Make();
  Recorder r;
  Ready(*s, r);
  std::function<void(PurchaseOutcome)> answer;
  std::string asked;
  // Keeps the answer function instead of calling it, which stands for a player who has not decided
  // yet.
  s->SetPurchasePrompt([&](const Product& p, std::function<void(PurchaseOutcome)> a) {
    asked = p.definition.id;
    answer = std::move(a);
  });
  r.controller->InitiatePurchase("no_ads");
  engine::MainThread::Drain();
  EXPECT_EQ(asked, "no_ads");
  EXPECT_TRUE(r.calls.empty());
  // An unanswered prompt keeps its purchase open, so this one is refused rather than queued behind
  // it.
  r.controller->InitiatePurchase("luck_draw");
  engine::MainThread::Drain();
  EXPECT_EQ(r.Take(), (std::vector<std::string>{"Failed:luck_draw:ExistingPurchasePending"}));
  answer(PurchaseOutcome::Buy);
  // Ignored, because the prompt has already been answered; otherwise a Failed line would follow
  // the Process line.
  answer(PurchaseOutcome::Cancel);
  engine::MainThread::Drain();
  EXPECT_EQ(r.Take(), (std::vector<std::string>{"Process:no_ads"}));
}

// A listener that is an engine object, like the game's purchase component.
class ObjectRecorder : public engine::Object, public Recorder {};

TEST_F(TestStoreTest, ADestroyedListenerHearsNothing) {
  auto s = Make();
  auto r = std::make_unique<ObjectRecorder>();
  s->Initialize(*r, catalogue);
  // Destroyed while its answer is still queued, which is the case under test.
  r.reset();
  engine::MainThread::Drain();  // must not touch the freed listener
  // With the listener gone, initialisation does not complete.
  EXPECT_FALSE(s->initialized());
  s.reset();
  // The store is gone too, so anything it left in the queue must run without touching it.
  engine::MainThread::Drain();
}

}  // namespace
