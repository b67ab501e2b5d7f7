#pragma once
// Keeps the cloud save Users/<device id>/Data in step with the local save. At every successful
// sign-in it compares the local save version "PlayDataVersion" with the cloud's "Version" and
// uploads or downloads the save; nothing is uploaded during play. The rules that keep either
// copy from being lost are in docs/cloud-save.md.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/cloud/DataSnapshot.h"
#include "platform/cloud/DatabaseReference.h"
#include "platform/cloud/Variant.h"
#include "platform/engine/Behaviour.h"
#include "social/PersonaLoomMessages.h"

namespace cloud {
class Database;
}

struct CloudSavedData;

class GamePlayDataManager : public engine::Behaviour {
 public:
  static constexpr const char* DataVersionSaveKey = "PlayDataVersion";
  /// Stored setting, 1 once this device's save and the cloud's have been brought together (an
  /// upload that reached the cloud, or a cloud save applied here).
  static constexpr const char* SyncedSaveKey = "CloudSaveSynced";
  /// Child of Users/<device id> where cloud saves that could not be read are kept.
  static constexpr const char* DamagedKey = "Damaged";
  static constexpr const char* VersionKey = "Version";
  static constexpr const char* CoinNumKey = "CoinNum";
  static constexpr const char* DiamondNumKey = "DiamondNum";
  static constexpr const char* SingleLevelNumKey = "SingleLevelNum";
  static constexpr const char* SingleLevelStarStringKey = "SingleLevelStarString";
  static constexpr const char* NoWindPropNumKey = "NoWindPropNum";
  static constexpr const char* AddBulletPropNumKey = "AddBulletPropNum";
  static constexpr const char* WeaponIdKey = "WeaponId";
  static constexpr const char* ScopeIdKey = "ScopeId";
  static constexpr const char* BulletIdKey = "BulletId";
  static constexpr const char* OwnWeaponIdListKey = "OwnWeaponIdList";
  static constexpr const char* OwnBulletIdListKey = "OwnBulletIdList";
  static constexpr const char* NetworkPlayTimesKey = "networkPlayTimes";
  static constexpr const char* NetworkWinTimesKey = "networkWinTimes";
  static constexpr const char* IsBuyGiftBoxKey = "IsBuyGiftBox";
  static constexpr const char* IsNoAdsInGameKey = "IsNoAdsInGame";

  /// The live component; none before it is created.
  static GamePlayDataManager* Instance() { return instance.get(); }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  /// One more change of the save: stored "PlayDataVersion" + 1. Works whether or not the
  /// component exists yet, so no change of a saved value goes unversioned.
  static void AddDataVersion();
  /// Sign-in listener: on success starts the sync. The sync fills the model once, within the
  /// sign-in's time limit; when no answer comes in time it gives up and the loader offers the
  /// offline prompt.
  void OnUserLogined(const CallbackLoginMessage& message);
  /// When signed in: local read, upload of the save, leaderboard commit.
  void UploadDataToCloud();
  /// When signed in: reads the cloud save and applies it (or falls back to the local read).
  void DownloadCloudData();
  /// The snapshot's children by key; empty for none or a snapshot without children.
  static std::map<std::string, cloud::Variant> ToDictionary(const cloud::DataSnapshot* snapshot);
  /// The save record a cloud node holds; none when a key is missing or a value is not a whole
  /// number where one is expected ("ScopeId" may be missing and then reads as 1).
  static std::optional<CloudSavedData> ParseCloudSave(const std::map<std::string, cloud::Variant>& children);

  std::shared_ptr<cloud::Database> Database;
  /// The local save version as last read.
  int DataVersion = 0;

 private:
  void Init();
  cloud::DatabaseReference DataReference();
  static bool SignedIn();

  /// A sync waits for the cloud until it has filled the model. Answers that belong to another
  /// sync, or come after this one gave up, are dropped.
  int BeginSync();
  bool Waiting(int sync) const { return syncOpen_ && sync == sync_; }
  /// The model is filled: the time limit is over.
  void EndSync();
  void SyncTimeOut();
  void ReadLocally();
  void ApplyCloud(const CloudSavedData& record, int version);
  /// Keeps the unreadable node under Users/<device id>/Damaged, then replaces it with this
  /// device's save, whose version goes above the damaged one's.
  void ReplaceDamaged(const cloud::Variant& damaged, std::optional<int> damagedVersion);
  /// Writes the save held in the model to the cloud node; "Version" can only rise.
  void SendSave();

  int sync_ = 0;
  bool syncOpen_ = false;
  static engine::Ref<GamePlayDataManager> instance;
};
