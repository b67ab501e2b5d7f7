#pragma once
// The game started into the lobby for the economy windows: opening the shop and the inventory,
// finding a shop cell by product, hearing the store's events and the sounds played, and starting
// the game again on the same device.
#include <string>
#include <vector>

#include "data/PackageItemType.h"
#include "economy/GoodsType.h"
#include "tests/lobby/LobbyFixture.h"

class Package;
class ShopItem;
class ShopPlane;

class EconomyTest : public LobbyTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  /// Pushes the shop on the main stack and lets its cells be made.
  ShopPlane* OpenShop();
  /// The shop cell selling `productId` (or the first of a sold kind for "Prop_NoWind" ...).
  ShopItem* Cell(const std::string& productId);
  /// Opens the inventory as the tab bar does, optionally on a goods tab first.
  Package* OpenInventory(PackageItemType kind = PackageItemType::Weapon, GoodsType target = GoodsType::Null);
  /// The inventory's cells on show, in order, as "Weapon3"-style keys.
  std::vector<std::string> ListedItems();
  /// Ends this run with its settings on the disk and starts the game again on the same device,
  /// into the lobby.
  void Restart();
  /// Steps until the store has answered and the grant sequence has run its course.
  void SettlePurchase();

  /// The store's events heard since SetUp: "+id" for a success, "-id" for a failure.
  std::vector<std::string> storeEvents;
  /// The one-shot effects played since SetUp, by clip name.
  static std::vector<std::string> Played();
  static void ClearPlayed();
  /// Hears the store's events on the current engine's bus.
  void Listen();

 private:
  void OnSuccess(std::string id);
  void OnFailure(std::string id);
};
