#include "data/GamePlayDataManager.h"

#include <charconv>
#include <limits>

#include "data/CloudSavedData.h"
#include "data/GamePlayData.h"
#include "lobby/LeaderboardManager.h"
#include "platform/cloud/Database.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Reflection.h"
#include "social/PersonaLoomManager.h"

ENGINE_REGISTER_COMPONENT(GamePlayDataManager, [](auto& t) { t.template Base<engine::Behaviour>(); });

engine::Ref<GamePlayDataManager> GamePlayDataManager::instance;

namespace {

int StoredVersion() { return engine::Prefs::GetInt(GamePlayDataManager::DataVersionSaveKey, 0); }

// A child's value written as text and read back as a 32-bit whole number.
std::optional<int> WholeNumber(const cloud::Variant& value) {
  std::string text = value.ToString();
  int64_t number = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) return std::nullopt;
  return int(number);
}

void LocalRead() { GamePlayData::Instance().ReadDataFromLocalOrCloud(false); }

}  // namespace

void GamePlayDataManager::Awake() { instance = this; }

void GamePlayDataManager::OnDestroy() {
  if (instance == this) instance.reset();
}

void GamePlayDataManager::Start() {
  PersonaLoomManager* persona = PersonaLoomManager::Instance();
  if (!persona) {
    engine::Log::Warning("GamePlayDataManager: no profile module, the save is not synchronised");
    return;
  }
  if (persona->IsFirebaseInited()) {
    Init();
  } else {
    engine::Ref<GamePlayDataManager> self(this);
    persona->AddOnInitAction([self](const CallbackInitFirebaseMessage&) {
      if (self) self->Init();
    });
  }
}

void GamePlayDataManager::Init() {
  PersonaLoomManager* persona = PersonaLoomManager::Instance();
  if (!persona) return;
  if (persona->IsFirebaseInited()) Database = cloud::Database::DefaultInstance();
  engine::Ref<GamePlayDataManager> self(this);
  if (persona->IsUserLogined()) {
    CallbackLoginMessage success;
    success.IsSuccess = true;
    OnUserLogined(success);
  } else {
    persona->AddOnLoginAction([self](const CallbackLoginMessage& message) {
      if (self) self->OnUserLogined(message);
    });
  }
  persona->AddOnLogOutAction([](const CallbackLogOut&) {});
}

void GamePlayDataManager::Update() { DataVersion = StoredVersion(); }

void GamePlayDataManager::AddDataVersion() {
  int version = StoredVersion() + 1;
  engine::Prefs::SetInt(DataVersionSaveKey, version);
  if (instance) instance->DataVersion = version;
}

bool GamePlayDataManager::SignedIn() {
  PersonaLoomManager* persona = PersonaLoomManager::Instance();
  return persona && persona->IsUserLogined();
}

cloud::DatabaseReference GamePlayDataManager::DataReference() {
  if (!Database) Database = cloud::Database::DefaultInstance();
  return Database->GetReference(PersonaLoomManager::FirebaseRootUsersKey)
      .ChildKey(engine::Application::deviceUniqueIdentifier())
      .Child(PersonaLoomManager::UserDataKey);
}

void GamePlayDataManager::OnUserLogined(const CallbackLoginMessage& message) {
  if (!message.IsSuccess) return;
  engine::Ref<GamePlayDataManager> self(this);
  auto read = DataReference().Child(VersionKey).GetValueAsync();
  read->ContinueWith([self](const cloud::DataTask& answer) {
    // Whatever happens, the model is filled once and the loader advances once.
    // Signed out meanwhile (or the component is gone): the model is still filled, from this device.
    if (!self || !SignedIn()) return LocalRead();
    self->DataVersion = StoredVersion();
    if (!answer.isCompletedSuccessfully()) {
      engine::Log::Warning("Cloud save version could not be read: " + answer.errorMessage());
      return LocalRead();
    }
    const cloud::DataSnapshot& snapshot = answer.result();
    if (!snapshot.exists()) {
      if (self->DataVersion > 0) return self->UploadDataToCloud();
      return LocalRead();
    }
    std::optional<int> cloudVersion = WholeNumber(snapshot.value());
    if (!cloudVersion) {
      engine::Log::Error("Cloud save version is not a whole number: " + snapshot.ToString());
      return LocalRead();
    }
    if (*cloudVersion > self->DataVersion) return self->DownloadCloudData();
    if (*cloudVersion < self->DataVersion) return self->UploadDataToCloud();
    LocalRead();
  });
}

void GamePlayDataManager::UploadDataToCloud() {
  if (!SignedIn()) return;
  LocalRead();
  DataVersion = StoredVersion();
  const CloudSavedData& r = GamePlayData::Instance().cloudSaveDataClass;
  cloud::Variant::Map update{
      {VersionKey, DataVersion},
      {CoinNumKey, r.CoinNum},
      {DiamondNumKey, r.DiamondNum},
      {SingleLevelNumKey, r.SingleLevelNum},
      {SingleLevelStarStringKey, r.SingleLevelStarString},
      {NoWindPropNumKey, r.NoWindPropNum},
      {AddBulletPropNumKey, r.AddBulletPropNum},
      {WeaponIdKey, r.WeaponId},
      {ScopeIdKey, r.ScopeId},
      {BulletIdKey, r.BulletId},
      {OwnWeaponIdListKey, r.OwnWeaponIdList},
      {OwnBulletIdListKey, r.OwnBulletIdList},
      {NetworkPlayTimesKey, r.networkPlayTimes},
      {NetworkWinTimesKey, r.networkWinTimes},
      {IsBuyGiftBoxKey, r.IsBuyGiftBox},
      {IsNoAdsInGameKey, r.IsNoAdsInGame},
  };
  DataReference().UpdateChildrenAsync(update);
  if (LeaderboardManager* leaderboard = LeaderboardManager::Instance()) {
    leaderboard->CommitPlayerScore(LeaderboardManager::TOTAL_LEVEL_LEADERBOARD, r.SingleLevelNum + r.networkWinTimes,
                                   true, [](bool) {});
  } else {
    engine::Log::Warning("GamePlayDataManager: no leaderboard service, the score is not committed");
  }
}

void GamePlayDataManager::DownloadCloudData() {
  if (!SignedIn()) return;
  engine::Ref<GamePlayDataManager> self(this);
  auto read = DataReference().GetValueAsync();
  read->ContinueWith([self](const cloud::DataTask& answer) {
    if (!SignedIn() || !answer.isCompletedSuccessfully() || !answer.result().exists() ||
        !answer.result().hasChildren())
      return LocalRead();
    auto children = ToDictionary(&answer.result());
    std::optional<CloudSavedData> record = ParseCloudSave(children);
    auto versionChild = children.find(VersionKey);
    std::optional<int> version = versionChild == children.end() ? std::nullopt : WholeNumber(versionChild->second);
    if (!record || !version) {
      // Nothing is applied from a node that cannot be read whole; the local save stays as it is.
      engine::Log::Error("Cloud save could not be read, playing with the local save");
      return LocalRead();
    }
    int cloudVersion = version.value_or(0);
    engine::Prefs::SetInt(DataVersionSaveKey, cloudVersion);
    if (self) self->DataVersion = cloudVersion;
    GamePlayData::Instance().SetCloudSaveData(*record);
    GamePlayData::Instance().ReadDataFromLocalOrCloud(true);
  });
}

std::map<std::string, cloud::Variant> GamePlayDataManager::ToDictionary(const cloud::DataSnapshot* snapshot) {
  std::map<std::string, cloud::Variant> children;
  if (!snapshot || !snapshot->hasChildren()) return children;
  for (const cloud::DataSnapshot& child : snapshot->children()) children.emplace(child.key(), child.value());
  return children;
}

std::optional<CloudSavedData> GamePlayDataManager::ParseCloudSave(const std::map<std::string, cloud::Variant>& children) {
  CloudSavedData record;
  bool ok = true;
  auto integer = [&](const char* key, int& field, bool optional = false) {
    auto it = children.find(key);
    if (it == children.end()) {
      ok = ok && optional;
      return;
    }
    auto value = WholeNumber(it->second);
    if (value) field = *value;
    else ok = false;
  };
  auto text = [&](const char* key, std::string& field) {
    auto it = children.find(key);
    if (it == children.end()) ok = false;
    else field = it->second.ToString();
  };
  integer(CoinNumKey, record.CoinNum);
  integer(DiamondNumKey, record.DiamondNum);
  integer(SingleLevelNumKey, record.SingleLevelNum);
  text(SingleLevelStarStringKey, record.SingleLevelStarString);
  integer(NoWindPropNumKey, record.NoWindPropNum);
  integer(AddBulletPropNumKey, record.AddBulletPropNum);
  integer(WeaponIdKey, record.WeaponId);
  integer(BulletIdKey, record.BulletId);
  integer(ScopeIdKey, record.ScopeId, true);
  text(OwnWeaponIdListKey, record.OwnWeaponIdList);
  text(OwnBulletIdListKey, record.OwnBulletIdList);
  integer(NetworkPlayTimesKey, record.networkPlayTimes);
  integer(NetworkWinTimesKey, record.networkWinTimes);
  integer(IsBuyGiftBoxKey, record.IsBuyGiftBox);
  integer(IsNoAdsInGameKey, record.IsNoAdsInGame);
  if (!ok) return std::nullopt;
  return record;
}
