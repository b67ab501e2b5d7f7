#include "tests/economy/EconomyFixture.h"

#include <memory>

#include "app/events/EventDispatcher.h"
#include "app/sound/AudioManager.h"
#include "app/events/EventStringEnum.h"
#include "app/windows/UIMainController.h"
#include "economy/GoodsItem.h"
#include "economy/Package.h"
#include "economy/ShopItem.h"
#include "economy/ShopPlane.h"
#include "economy/Show3DModel.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/AudioOutput.h"
#include "platform/engine/GameObject.h"

namespace {
// Hears what the sources start, so a test can tell which sounds were played.
class RecordingOutput : public engine::AudioOutput {
 public:
  static std::vector<std::string>& Effects() {
    static std::vector<std::string> effects;
    return effects;
  }
  void Start(Voice, const engine::AudioClip& clip, double, float, bool loop) override {
    if (!loop && clip.name().rfind("Sound", 0) == 0) Effects().push_back(clip.name());
  }
  void Stop(Voice) override {}
  void SetPaused(Voice, bool) override {}
  void SetVolume(Voice, float) override {}
};

EventManager& Bus() { return EventDispatcher::GetInstance().GetEventManagerInstance(); }
}  // namespace

void EconomyTest::SetUp() {
  LobbyTest::SetUp();
  ClearPlayed();
  engine::AudioOutput::Install(std::make_unique<RecordingOutput>());
  Listen();
}

void EconomyTest::TearDown() {
  Bus().RemoveEventListener(EventStringEnum::OnGooglePlayPurchaseSuccessed, this, &EconomyTest::OnSuccess);
  Bus().RemoveEventListener(EventStringEnum::OnGooglePlayPurchaseFailed, this, &EconomyTest::OnFailure);
  engine::AudioOutput::Install(std::make_unique<engine::SilentAudioOutput>());
  LobbyTest::TearDown();
}

void EconomyTest::Listen() {
  Bus().AddEventListener(EventStringEnum::OnGooglePlayPurchaseSuccessed, this, &EconomyTest::OnSuccess);
  Bus().AddEventListener(EventStringEnum::OnGooglePlayPurchaseFailed, this, &EconomyTest::OnFailure);
}

void EconomyTest::OnSuccess(std::string id) { storeEvents.push_back("+" + id); }
void EconomyTest::OnFailure(std::string id) { storeEvents.push_back("-" + id); }

std::vector<std::string> EconomyTest::Played() { return RecordingOutput::Effects(); }
// Each step of a test begins as a fresh tap would, well after the last sound: the player's guard
// against one effect twice within half a second runs on a clock whose phase depends on start-up.
void EconomyTest::ClearPlayed() {
  RecordingOutput::Effects().clear();
  if (AudioManager::instance) {
    AudioManager::instance->_currnetAC = nullptr;
    AudioManager::instance->currentACTime = 0;
  }
}

ShopPlane* EconomyTest::OpenShop() {
  UIMainController::instance->Push(UIType::ShopPlane);
  harness->Step(2);
  return Window<ShopPlane>(UIType::ShopPlane);
}

ShopItem* EconomyTest::Cell(const std::string& productId) {
  ShopPlane* shop = Window<ShopPlane>(UIType::ShopPlane);
  if (!shop) return nullptr;
  for (auto& cell : shop->_shopitemList) {
    if (!cell || !cell->_shopItemInfo) continue;
    const ShopItemInfo& row = *cell->_shopItemInfo;
    if (row.productId == productId) return cell.get();
    if (row.productId.empty() && ((productId == "Prop_NoWind" && row.soldType == ShopBeSoldType::Prop_NoWind) ||
                                  (productId == "Prop_AddBullet" && row.soldType == ShopBeSoldType::Prop_AddBullet)))
      return cell.get();
  }
  return nullptr;
}

Package* EconomyTest::OpenInventory(PackageItemType kind, GoodsType target) {
  UIMainController::instance->Push(UIType::Package);
  Package* package = Window<Package>(UIType::Package);
  if (!package) return nullptr;
  package->targetGoodsType = target;
  package->UpdatePackageItemType(kind);
  harness->Step(3);
  return package;
}

std::vector<std::string> EconomyTest::ListedItems() {
  std::vector<std::string> out;
  Package* package = Window<Package>(UIType::Package);
  if (!package) return out;
  for (auto& cell : package->_showGoodsItemList)
    if (cell && cell->gameObject()->activeSelf() && cell->_pif) out.push_back(Show3DModel::ModelKey(*cell->_pif));
  return out;
}

void EconomyTest::Restart() {
  harness->KeepDataDir();
  const std::string dir = harness->dataDir();
  harness->Step();  // the settings reach the disk at the end of a frame
  TearDown();
  SetUp();
  harness = std::make_unique<engine::testing::Harness>(dir);
  Listen();  // a fresh engine has a fresh event bus
  ASSERT_TRUE(StartInLobby());
}

void EconomyTest::SettlePurchase() {
  // The store answers on a later frame; the grant follows 0.3 s later.
  for (int i = 0; i < 4; ++i) harness->Step();
  harness->Advance(0.5);
  harness->Step(2);
}
