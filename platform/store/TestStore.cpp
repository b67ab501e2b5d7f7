/*
 * Acts as a store on the device: it posts initialisation and purchase answers to the main thread,
 * signs a receipt for each purchase and keeps unfinished purchases in a queue saved to disk. A
 * purchase goes from Purchase through the prompt to Answer, which saves it before Deliver hands
 * the receipt to the listener; Confirm then removes it. Purchases are refused until an Initialize
 * has succeeded, and Initialize also delivers what an earlier run left in the queue.
 */
#include "platform/store/TestStore.h"

#include <openssl/rand.h>

#include <algorithm>
#include <stdexcept>

#include "platform/engine/Application.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/Files.h"
#include "platform/engine/Format.h"
#include "platform/engine/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/MainThread.h"
#include "platform/net/ServiceSettings.h"

namespace store {
namespace {
std::string RandomHex(int bytes) {
  std::vector<unsigned char> b(static_cast<size_t>(bytes));
  // Fails loudly instead of going on with predictable bytes, since the results serve as signing
  // key and transaction ids.
  if (RAND_bytes(b.data(), bytes) != 1) throw std::runtime_error("no random bytes for the store");
  static const char hex[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : b) {
    out += hex[c >> 4];
    out += hex[c & 15];
  }
  return out;
}

std::optional<PurchaseOutcome> ParseOutcome(const std::string& s) {
  if (s == "buy") return PurchaseOutcome::Buy;
  if (s == "cancel") return PurchaseOutcome::Cancel;
  if (s == "decline") return PurchaseOutcome::Decline;
  if (s == "bad_receipt") return PurchaseOutcome::BadReceipt;
  return std::nullopt;
}
}  // namespace

TestStore::TestStore() : TestStore(Options{}) {}

TestStore::TestStore(Options options) : options_(std::move(options)), controller_(*this) {
  // Settings passed in the options replace the services.json section entirely; the two are not
  // merged.
  net::Json s = options_.settings ? *options_.settings : net::ServiceSettings::Section("store");
  key_ = net::TextAt(s, {"receiptKey"});
  std::string failure = net::TextAt(s, {"initFailure"});
  if (failure == "PurchasingUnavailable") initFailure_ = InitializationFailureReason::PurchasingUnavailable;
  if (failure == "NoProductsAvailable") initFailure_ = InitializationFailureReason::NoProductsAvailable;
  if (failure == "AppNotKnown") initFailure_ = InitializationFailureReason::AppNotKnown;
  std::string outcome = net::TextAt(s, {"purchaseOutcome"});
  if (!outcome.empty()) {
    // An unrecognised word is only logged and leaves outcome_ unchanged.
    if (auto o = ParseOutcome(outcome)) outcome_ = *o;
    else engine::Log::Warning("store: unknown purchaseOutcome " + outcome);
  }
  SetPurchaseOutcome(outcome_);

  if (auto text = engine::files::ReadFile(QueueFile())) {
    net::Json q = net::ParseJson(*text);
    if (q.is_array())
      for (const auto& e : q) {
        Unfinished u{net::TextAt(e, {"transactionId"}), net::TextAt(e, {"productId"}), net::TextAt(e, {"purchaseTime"})};
        // An entry without both ids is dropped: Deliver needs the product id and Confirm matches
        // by transaction id. A missing time is accepted.
        if (!u.transactionId.empty() && !u.productId.empty()) queue_.push_back(std::move(u));
      }
  }
}

TestStore::~TestStore() { *alive_ = false; }

const std::string& TestStore::key() const {
  // Without a configured key, receipts are signed with a key that lives only in this run; it is
  // drawn when first needed, since seeding the random generator is not cheap.
  if (key_.empty()) key_ = RandomHex(32);
  return key_;
}

namespace {
std::unique_ptr<TestStore>& Shared() {
  static std::unique_ptr<TestStore> instance;
  return instance;
}
// A fresh run of the engine starts with a fresh service.
const bool kReset = engine::Engine::AddResetHook([] { Shared().reset(); });
}  // namespace

TestStore& TestStore::Instance() {
  // After a reset the next call builds a new store, which reads the settings and the queue file
  // again; references taken before the reset are no longer valid.
  if (!Shared()) Shared() = std::make_unique<TestStore>();
  return *Shared();
}

void TestStore::SetPurchaseOutcome(PurchaseOutcome outcome) {
  outcome_ = outcome;
  // This prompt answers at once and reads outcome_ at that moment. It replaces whatever prompt was
  // in place.
  prompt_ = [this](const Product&, std::function<void(PurchaseOutcome)> answer) { answer(outcome_); };
}

std::string TestStore::QueueFile() const {
  std::string folder = options_.folder.empty() ? engine::Application::persistentDataPath() : options_.folder;
  return engine::files::Join(folder, "store-pending.json");
}

void TestStore::SaveQueue() {
  net::Json q = net::Json::array();
  for (const auto& u : queue_)
    q.push_back({{"transactionId", u.transactionId}, {"productId", u.productId}, {"purchaseTime", u.purchaseTime}});
  std::string error;
  // A failed write is only logged; the queue in memory stays as it is and the next save writes it
  // whole.
  if (!engine::files::WriteFileAtomic(QueueFile(), q.dump(2), &error))
    engine::Log::Error("store: unfinished purchases not saved: " + error);
}

std::vector<std::string> TestStore::unfinishedTransactions() const {
  std::vector<std::string> out;
  for (const auto& u : queue_) out.push_back(u.transactionId);
  return out;
}

// A listener that is not an engine object has no slot, so it counts as alive for as long as it is
// set.
bool TestStore::ListenerAlive() const { return listener_ && (!listenerSlot_ || listenerSlot_->alive); }

void TestStore::Later(std::function<void()> fn) {
  // The weak pointer expires when the store is destroyed, so a function still waiting on the main
  // thread then does nothing instead of using a dead this.
  std::weak_ptr<bool> alive = alive_;
  engine::MainThread::Post([alive, fn = std::move(fn)] {
    if (!alive.expired()) fn();
  });
}

void TestStore::Initialize(StoreListener& listener, const ConfigurationBuilder& builder) {
  listener_ = &listener;
  auto* object = dynamic_cast<engine::Object*>(&listener);
  listenerSlot_ = object ? object->slot() : nullptr;
  // Copied because the builder may be gone by the time the posted function runs.
  std::vector<ProductDefinition> definitions = builder.products();
  Later([this, definitions] {
    if (!ListenerAlive()) return;
    // A configured failure wins over the catalogue; without one, an empty catalogue reports
    // NoProductsAvailable.
    if (initFailure_ || definitions.empty()) {
      listener_->OnInitializeFailed(initFailure_.value_or(InitializationFailureReason::NoProductsAvailable));
      return;
    }
    products_.clear();
    for (const auto& d : definitions) products_.push_back(Product{d, true, "", ""});
    // Set before the callback, so the listener can start a purchase from inside OnInitialized.
    initialized_ = true;
    listener_->OnInitialized(controller_, extensions_);
    // Purchases an earlier run bought but never completed, once per run each.
    auto queued = queue_;
    // Loops over a copy because Deliver may confirm a purchase and erase it from queue_. One whose
    // product is not in this catalogue stays queued for a later initialisation.
    for (const auto& u : queued) {
      if (deliveredThisRun_.count(u.transactionId) || !controller_.WithID(u.productId)) continue;
      Deliver(u.productId, u.transactionId, u.purchaseTime);
    }
  });
}

void TestStore::Purchase(const std::string& productId) {
  auto fail = [this, productId](PurchaseFailureReason reason) {
    Later([this, productId, reason] {
      if (!ListenerAlive()) return;
      const Product* known = controller_.WithID(productId);
      // An id outside the catalogue is reported as a placeholder product, consumable and not
      // available, so the listener still learns which id failed.
      listener_->OnPurchaseFailed(known ? *known : Product{{productId, ProductType::Consumable}, false, "", ""}, reason);
    });
  };
  if (!initialized_) return fail(PurchaseFailureReason::PurchasingUnavailable);
  const Product* product = controller_.WithID(productId);
  if (!product) return fail(PurchaseFailureReason::ProductUnavailable);
  if (purchasing_) return fail(PurchaseFailureReason::ExistingPurchasePending);
  // Stays set until Answer runs, so a prompt has to answer before another purchase is accepted.
  purchasing_ = true;
  // Shared by all copies of the callback, so a second answer to the same prompt is ignored.
  auto answered = std::make_shared<bool>(false);
  std::weak_ptr<bool> alive = alive_;
  prompt_(*product, [this, alive, answered, productId](PurchaseOutcome outcome) {
    if (*answered) return;
    *answered = true;
    // Posted even when the prompt answers at once, so the listener is not called from inside
    // Purchase. The prompt may hold the callback longer than the store lives, hence the alive
    // check.
    engine::MainThread::Post([this, alive, productId, outcome] {
      if (!alive.expired()) Answer(productId, outcome);
    });
  });
}

void TestStore::Answer(const std::string& productId, PurchaseOutcome outcome) {
  // Cleared before the listener is called, so it can start the next purchase from its callback.
  purchasing_ = false;
  if (!ListenerAlive()) return;
  const Product* product = controller_.WithID(productId);
  Product failed = product ? *product : Product{{productId, ProductType::Consumable}, false, "", ""};
  switch (outcome) {
    case PurchaseOutcome::Cancel:
      listener_->OnPurchaseFailed(failed, PurchaseFailureReason::UserCancelled);
      return;
    case PurchaseOutcome::Decline:
      listener_->OnPurchaseFailed(failed, PurchaseFailureReason::PaymentDeclined);
      return;
    case PurchaseOutcome::Buy:
    case PurchaseOutcome::BadReceipt:
      break;
  }
  // The counter keeps ids apart within a run and the random part keeps them apart between runs.
  Unfinished u{"T" + RandomHex(8) + std::to_string(++counter_), productId,
               engine::format::Date(engine::Clock::UtcNow(), "yyyy/MM/dd HH:mm:ss")};
  queue_.push_back(u);
  // Saved before delivery, so a purchase cut short inside ProcessPurchase is still on disk and is
  // delivered again by the next run.
  SaveQueue();
  // A bad receipt takes the same path as a real purchase, queue included; the flag affects only
  // the signature made during this one call.
  badKey_ = outcome == PurchaseOutcome::BadReceipt;
  Deliver(u.productId, u.transactionId, u.purchaseTime);
  badKey_ = false;
}

void TestStore::Deliver(const std::string& productId, const std::string& transactionId, const std::string& time) {
  // Recorded before the listener answers, so a purchase left Pending is not delivered again by
  // another Initialize in this run.
  deliveredThisRun_.insert(transactionId);
  const Product* known = controller_.WithID(productId);
  if (!known || !ListenerAlive()) return;
  Product bought = *known;
  net::Json payload = {{"productId", productId}, {"transactionId", transactionId}, {"purchaseTime", time}};
  // Serialised once, so that the signed text and the embedded text are the same bytes; the
  // validator checks the signature over that string.
  std::string payloadText = payload.dump();
  net::Json receipt = {{"Store", "TestStore"},
                       {"TransactionID", transactionId},
                       {"Payload", payloadText},
                       {"Signature", ReceiptValidator::Sign(badKey_ ? key() + "!" : key(), payloadText)}};
  bought.receipt = receipt.dump();
  bought.transactionID = transactionId;
  // Complete removes the purchase from the queue right away; Pending leaves it there for a later
  // Confirm.
  if (listener_->ProcessPurchase(PurchaseEventArgs{bought}) == PurchaseProcessingResult::Complete) Confirm(bought);
}

void TestStore::Confirm(const Product& product) {
  auto before = queue_.size();
  // Matches by transaction, so other unfinished purchases of the same product stay. Confirming
  // twice finds nothing the second time and does not write the file.
  std::erase_if(queue_, [&](const Unfinished& u) { return u.transactionId == product.transactionID; });
  if (queue_.size() != before) SaveQueue();
}

}  // namespace store
