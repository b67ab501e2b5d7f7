#pragma once
// The in-app purchase stand-in. Headless it answers every purchase with the configured outcome;
// the desktop UI installs a prompt (buy or cancel) through SetPurchasePrompt.
//
// Settings (section "store" of services.json, or Options::settings):
//   "receiptKey":      key the receipts are signed with (a fresh random key per run when unset)
//   "initFailure":     "" | "PurchasingUnavailable" | "NoProductsAvailable" | "AppNotKnown"
//   "purchaseOutcome": "buy" (default) | "cancel" | "decline" | "bad_receipt"
//
// A bought purchase is written to <folder>/store-pending.json before the listener hears it and
// removed once the listener completes it, so a purchase cut short by a crash or left Pending is
// delivered again after the next successful initialisation.
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/net/Json.h"
#include "platform/store/ConfigurationBuilder.h"
#include "platform/store/ReceiptValidator.h"
#include "platform/store/StoreController.h"
#include "platform/store/StoreListener.h"

namespace store {

enum class PurchaseOutcome { Buy, Cancel, Decline, BadReceipt };

class TestStore {
 public:
  struct Options {
    /// Where unfinished purchases are kept; empty means the data folder.
    std::string folder;
    /// The "store" settings; unset means the section of services.json.
    std::optional<net::Json> settings;
  };
  /// Asks the player (desktop) or decides (tests) and calls `answer` once, on the main thread.
  using PurchasePrompt = std::function<void(const Product& product, std::function<void(PurchaseOutcome)> answer)>;

  TestStore();
  explicit TestStore(Options options);
  ~TestStore();
  /// The game's store.
  static TestStore& Instance();

  /// May be called again (with more products); each call answers once, on a later drain.
  void Initialize(StoreListener& listener, const ConfigurationBuilder& builder);
  bool initialized() const { return initialized_; }
  StoreController& controller() { return controller_; }

  /// The validator for this store's receipts.
  ReceiptValidator CreateValidator() const { return ReceiptValidator(key()); }

  void SetPurchasePrompt(PurchasePrompt prompt) { prompt_ = std::move(prompt); }
  /// The headless answer (replaces the prompt by the default one).
  void SetPurchaseOutcome(PurchaseOutcome outcome);
  void SetInitFailure(std::optional<InitializationFailureReason> failure) { initFailure_ = failure; }
  /// Transactions bought but not completed yet.
  std::vector<std::string> unfinishedTransactions() const;

 private:
  friend class StoreController;
  const std::vector<Product>& products() const { return products_; }
  void Purchase(const std::string& productId);
  void Confirm(const Product& product);
  void Answer(const std::string& productId, PurchaseOutcome outcome);
  void Deliver(const std::string& productId, const std::string& transactionId, const std::string& time);
  bool ListenerAlive() const;
  void Later(std::function<void()> fn);
  void SaveQueue();
  std::string QueueFile() const;

  struct Unfinished {
    std::string transactionId;
    std::string productId;
    std::string purchaseTime;
  };

  Options options_;
  /// The receipt key (drawn on first use when none is configured).
  const std::string& key() const;
  mutable std::string key_;
  bool badKey_ = false;
  std::optional<InitializationFailureReason> initFailure_;
  PurchaseOutcome outcome_ = PurchaseOutcome::Buy;
  PurchasePrompt prompt_;
  StoreListener* listener_ = nullptr;
  std::shared_ptr<engine::ObjectSlot> listenerSlot_;
  StoreController controller_;
  StoreExtensions extensions_;
  bool initialized_ = false;
  bool purchasing_ = false;
  std::vector<Product> products_;
  std::vector<Unfinished> queue_;
  std::set<std::string> deliveredThisRun_;
  int counter_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace store
