/*
 * Carries a store purchase from the buy request to the closing of its transaction. AddProduct must
 * come first, as it builds the catalogue and starts the store; BuyProduct then works once
 * OnInitialized has supplied the controller. A delivery enters held_ through ProcessPurchase,
 * GrantSequence validates it and raises the success event, and the seller answers with
 * ConsumePurchase. Update later flushes the settings, drops the entry and confirms it to the
 * store. The flags in each held_ entry tell these stages apart, so the methods work together even
 * when deliveries overlap or come again.
 */
#include "economy/PurchaseManage.h"

#include <algorithm>

#include "app/events/EventDispatcher.h"
#include "app/events/EventStringEnum.h"
#include "app/windows/UIGameController.h"
#include "app/windows/UIMainController.h"
#include "data/ArchiveData.h"
#include "data/GamePlayData.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Time.h"
#include "platform/store/ReceiptValidator.h"
#include "platform/store/StoreController.h"
#include "platform/store/TestStore.h"

PurchaseManage* PurchaseManage::instance = nullptr;

namespace {
EventManager& Bus() { return EventDispatcher::GetInstance().GetEventManagerInstance(); }

// Transaction ids are the store's; the stored list is a file the player can edit, so only plain
// ids are taken from it.
bool PlainId(const std::string& id) {
  // The emptiness test is needed because std::all_of is true for an empty string.
  return !id.empty() && id.size() <= 128 && std::all_of(id.begin(), id.end(), [](unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '-' || c == '.';
  });
}
}  // namespace

void PurchaseManage::Awake() { instance = this; }

void PurchaseManage::OnDestroy() {
  if (instance == this) instance = nullptr;
}

// The service is first initialised here, with the catalogue: initialised empty when the
// component starts it could only answer that no products are available.
void PurchaseManage::AddProduct(std::function<void()> callBback) {
  // Registration happens once, but a later call still runs Initialize with the same catalogue and
  // calls back again.
  if (!_isAddProduct) {
    _isAddProduct = true;
    auto& shop = GamePlayData::Instance().shopBeSoldType2ShopItemInfoDic;
    for (ShopBeSoldType kind : {ShopBeSoldType::Coin, ShopBeSoldType::Diamond}) {
      auto it = shop.find(kind);
      if (it == shop.end()) continue;
      // Null items and items without a store id are passed over; the three fixed products below
      // are registered whatever the shop table holds.
      for (const auto& item : it->second)
        if (item && !item->productId.empty()) _purchaseBuild.AddProduct(item->productId, _productType);
    }
    _purchaseBuild.AddProduct(LittleSpentLuckDrawProductID, _productType);
    _purchaseBuild.AddProduct(SpecialGiftBoxProductId, _productType);
    _purchaseBuild.AddProduct(NoAdsProductId, _productType);
  }
  engine::Log::Info(" Initialize " + std::to_string(_purchaseBuild.productCount()));
  store::TestStore::Instance().Initialize(*this, _purchaseBuild);
  if (callBback) callBback();
}

void PurchaseManage::OnInitialized(store::StoreController& controller, store::StoreExtensions&) {
  // A non-null pointer is what initialized() and BuyProduct take as "the store is ready". The
  // controller belongs to the store and is not deleted here.
  controller_ = &controller;
}

void PurchaseManage::OnInitializeFailed(store::InitializationFailureReason reason) {
  engine::Log::Info("Billing failed to initialize!");
  switch (reason) {
    case store::InitializationFailureReason::PurchasingUnavailable: engine::Log::Error("Billing disabled!"); break;
    case store::InitializationFailureReason::NoProductsAvailable:
      engine::Log::Error("No products available for purchase!");
      break;
    case store::InitializationFailureReason::AppNotKnown:
      engine::Log::Error("Is your App correctly uploaded on the relevant publisher console?");
      break;
  }
}

// The checks run in order and return before any state changes, so a refused request leaves the
// in-progress flag alone and raises no failure event.
void PurchaseManage::BuyProduct(const std::string& productID) {
  if (productID.empty()) {
    engine::Log::Info("productID Is Null");
    return;
  }
  if (_purchaseInProgress) {
    engine::Log::Info("Please wait, purchase in progress");
    return;
  }
  if (!controller_) {
    engine::Log::Error("Purchasing is not initialized");
    return;
  }
  if (!controller_->WithID(productID)) {
    engine::Log::Error("No product has id " + productID);
    return;
  }
  engine::Log::Error("_purchaseInProgress " + productID);
  // Set before the call: if the store answered within InitiatePurchase, setting it afterwards
  // would overwrite the cleared flag and block later purchases.
  _purchaseInProgress = true;
  controller_->InitiatePurchase(productID);
}

store::PurchaseProcessingResult PurchaseManage::ProcessPurchase(const store::PurchaseEventArgs& purchase) {
  const store::Product& product = purchase.purchasedProduct;
  engine::Log::Error("PurchaseProcessingResult      " + product.definition.id);
  // Cleared on delivery, not on grant, so another product can be bought while this one is still
  // being validated.
  _purchaseInProgress = false;
  // Delivered again after its goods were granted (the run ended before the store heard of it).
  if (IsGranted(product.transactionID)) {
    engine::Log::Info("Purchase " + product.transactionID + " was granted before; closing it");
    return store::PurchaseProcessingResult::Complete;
  }
  // A repeat delivery of a transaction already held must not start a second sequence; the running
  // one, or the waiting grant, still covers it.
  if (Find(product.transactionID)) return store::PurchaseProcessingResult::Pending;
  // The entry must exist before the routine starts, because GrantSequence finds its purchase by
  // transaction id and ends at once without it.
  held_.push_back(Held{product});
  ShowOverlay();
  StartRoutine("GrantSequence", GrantSequence(product.transactionID));
  // Kept open until its grant is on the disk (ConsumePurchase, then a later frame).
  return store::PurchaseProcessingResult::Pending;
}

// The id is taken by value since the routine outlives the call that started it, and a reference
// could dangle across the waits.
engine::Routine PurchaseManage::GrantSequence(std::string transactionId) {
  Held* held = Find(transactionId);
  if (!held) co_return;
  // A copy, because held_ can grow or shrink during the waits and would leave the held pointer
  // invalid.
  const store::Product product = held->product;
  const std::string id = product.definition.id;
  engine::Log::Info("Validating the receipt of " + id);
  store::ReceiptCheck check = store::TestStore::Instance().CreateValidator().Validate(product.receipt, id);
  // A receipt can be genuine for the product yet belong to a different purchase; without this
  // comparison one receipt could stand for several transactions.
  if (check.valid && check.transactionId != product.transactionID) {
    check.valid = false;
    check.error = "receipt is for another transaction";
  }
  co_await engine::Wait(0.2f);
  HideOverlay();
  if (!check.valid) {
    engine::Log::Error("Invalid receipt for " + id + ": " + check.error);
    std::erase_if(held_, [&](const Held& h) { return h.product.transactionID == transactionId; });
    // Nothing was granted; the store closes the transaction so it does not come back every run.
    if (controller_) controller_->ConfirmPendingPurchase(product);
    Bus().TriggerEvent(EventStringEnum::OnGooglePlayPurchaseFailed, id);
    co_return;
  }
  engine::Log::Info("Receipt validated for " + id);
  // Looked up again after the wait, as the entry may have moved. The mark must be set before the
  // success event, because ConsumePurchase considers only validated entries.
  if (Held* h = Find(transactionId)) h->validated = true;
  // During this wait Update can already raise the event for a seller that asked through
  // RaiseUngranted. The event below then comes second, and ConsumePurchase returns false for it if
  // that seller has taken the goods.
  co_await engine::Wait(0.1f);
  // Runs for each validated purchase, whichever product it was.
  GamePlayData::Instance().NoAdsInGame();
  // The ad removal is its own grant, made just now.
  if (id == NoAdsProductId) ConsumePurchase(id);
  Bus().TriggerEvent(EventStringEnum::OnGooglePlayPurchaseSuccessed, id);
}

// Entries stand in order of delivery, so the first match is the oldest. With two validated
// "luck_draw" purchases, two calls take one each and a third returns false. The seller should hand
// out goods only on true.
bool PurchaseManage::ConsumePurchase(const std::string& productId) {
  auto it = std::find_if(held_.begin(), held_.end(), [&](const Held& h) {
    return h.validated && !h.granted && h.product.definition.id == productId;
  });
  if (it == held_.end()) {
    engine::Log::Warning("No purchase of " + productId + " waits for its goods");
    return false;
  }
  it->granted = true;
  // Update compares this with its own frame, so the store is not told in the frame of the grant.
  it->grantFrame = engine::Time::frameCount();
  std::vector<std::string> ids = GrantedIds();
  ids.push_back(it->product.transactionID);
  // New ids go to the end, so the oldest are cut from the front: 64 stored plus this one make 65,
  // and one is erased.
  if (ids.size() > kGrantedKept) ids.erase(ids.begin(), ids.end() - std::ptrdiff_t(kGrantedKept));
  std::string text;
  for (const auto& s : ids) text += (text.empty() ? "" : ",") + s;
  ArchiveData::GetInstance().SetGrantedPurchases(text);
  return true;
}

void PurchaseManage::RaiseUngranted(const std::string& productId) {
  if (!productId.empty()) raiseRequests_.push_back(productId);
}

std::vector<std::string> PurchaseManage::ungrantedProducts() const {
  std::vector<std::string> out;
  for (const auto& h : held_)
    if (h.validated && !h.granted) out.push_back(h.product.definition.id);
  return out;
}

void PurchaseManage::Update() {
  // Grants recorded on an earlier frame reached the settings file at that frame's end; making
  // sure they are on the disk comes before the store forgets the transaction.
  const int64_t frame = engine::Time::frameCount();
  // Strictly earlier frames only: a grant made in frame 100 is due from frame 101.
  bool due = std::any_of(held_.begin(), held_.end(), [&](const Held& h) { return h.granted && h.grantFrame < frame; });
  if (due) {
    // A failed flush leaves the entries held, and the next Update tries again. The error is logged
    // once until a flush succeeds.
    if (engine::Prefs::Flush()) {
      flushFailedLogged_ = false;
      // Products are copied out and their entries erased before the store is told, so a store
      // callback that changes held_ cannot disturb this loop.
      std::vector<store::Product> confirmed;
      for (const auto& h : held_)
        if (h.granted && h.grantFrame < frame) confirmed.push_back(h.product);
      std::erase_if(held_, [&](const Held& h) { return h.granted && h.grantFrame < frame; });
      for (const auto& p : confirmed)
        if (controller_) controller_->ConfirmPendingPurchase(p);
    } else if (!flushFailedLogged_) {
      flushFailedLogged_ = true;
      engine::Log::Error("Granted purchases not saved yet; the store keeps them open");
    }
  }
  if (raiseRequests_.empty()) return;
  std::vector<std::string> requests;
  // The swap empties the member first. Requests that handlers add while events are raised wait for
  // the next Update instead of changing the list being walked.
  requests.swap(raiseRequests_);
  // Sorting puts equal ids side by side for std::unique, so "b", "a", "b" becomes "a", "b" and two
  // requests for one product do not double its events.
  std::sort(requests.begin(), requests.end());
  requests.erase(std::unique(requests.begin(), requests.end()), requests.end());
  for (const auto& id : requests) {
    // Counted before raising, since handlers may consume entries and change the answer midway. Two
    // waiting purchases give two events, one for each grant.
    auto waiting = std::count_if(held_.begin(), held_.end(), [&](const Held& h) {
      return h.validated && !h.granted && h.product.definition.id == id;
    });
    for (std::ptrdiff_t i = 0; i < waiting; ++i) {
      engine::Log::Info("Purchase of " + id + " delivered again to its seller");
      Bus().TriggerEvent(EventStringEnum::OnGooglePlayPurchaseSuccessed, id);
    }
  }
}

void PurchaseManage::OnPurchaseFailed(const store::Product& product, store::PurchaseFailureReason reason) {
  engine::Log::Error(product.definition.id + "     " + store::ToString(reason));
  // Cleared before the event, so a handler can start a new purchase straight away. held_ is not
  // touched.
  _purchaseInProgress = false;
  Bus().TriggerEvent(EventStringEnum::OnGooglePlayPurchaseFailed, product.definition.id);
}

// The pointer is good only until held_ next changes, so it must not be kept across a wait. Null
// means the transaction is not held.
PurchaseManage::Held* PurchaseManage::Find(const std::string& transactionId) {
  for (auto& h : held_)
    if (h.product.transactionID == transactionId) return &h;
  return nullptr;
}

std::vector<std::string> PurchaseManage::GrantedIds() {
  std::vector<std::string> ids;
  std::string text = ArchiveData::GetInstance().GetGrantedPurchases();
  std::size_t start = 0;
  // The loop also takes the piece after the last comma, and each step moves past a comma or the
  // end, so it stops. "a,,b" gives "a" and "b"; empty text gives one empty piece, which PlainId
  // drops.
  while (start <= text.size()) {
    std::size_t end = text.find(',', start);
    if (end == std::string::npos) end = text.size();
    std::string id = text.substr(start, end - start);
    if (PlainId(id)) ids.push_back(id);
    start = end + 1;
  }
  return ids;
}

bool PurchaseManage::IsGranted(const std::string& transactionId) {
  // A transaction without an id never counts as granted.
  if (transactionId.empty()) return false;
  auto ids = GrantedIds();
  return std::find(ids.begin(), ids.end(), transactionId) != ids.end();
}

// The overlay goes on the stack of the scene that has one; at start-up (no window controller yet)
// the purchase is validated without it.
void PurchaseManage::ShowOverlay() {
  // Purchases being validated together share one overlay; only the first pushes it.
  if (overlays_++ > 0) return;
  if (UIMainController::instance) {
    overlayInLobby_ = true;
    UIMainController::instance->HttpPush(UIType::GlobalLoadingTips);
  } else if (UIGameController::instance) {
    overlayInLobby_ = false;
    UIGameController::instance->Push(UIType::GlobalLoadingTips);
  } else {
    // Nothing was pushed, so the count goes back to 0 and the matching HideOverlay does nothing.
    overlays_ = 0;
  }
}

void PurchaseManage::HideOverlay() {
  // With two purchases open the count goes 2, 1, 0, and only the last step pops the overlay.
  if (overlays_ == 0 || --overlays_ > 0) return;
  if (overlayInLobby_) {
    // The pop goes to the stack that ShowOverlay used, and only while the overlay is on top;
    // otherwise it would close another window.
    if (UIMainController::instance && UIMainController::instance->GetCurrentHTTPUIType() == UIType::GlobalLoadingTips)
      UIMainController::instance->HttpPop();
  } else if (UIGameController::instance && UIGameController::instance->GetCurrentUIType() == UIType::GlobalLoadingTips) {
    UIGameController::instance->Pop();
  }
}

ENGINE_REGISTER_ENUM(store::ProductType, {{"Consumable", 0}, {"NonConsumable", 1}, {"Subscription", 2}});
ENGINE_REGISTER_COMPONENT(PurchaseManage, [](auto& t) {
  t.template Base<engine::Behaviour>().Field("_productType", &PurchaseManage::_productType);
});
