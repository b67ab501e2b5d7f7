#include "data/GamePlayDataManager.h"

#include <charconv>
#include <limits>

#include "data/ArchiveData.h"
#include "data/CloudSavedData.h"
#include "data/GamePlayData.h"
#include "data/StartupLink.h"
#include "lobby/LeaderboardManager.h"
#include "platform/cloud/Database.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Reflection.h"
#include "social/PersonaLoomManager.h"
#include "social/PersonaLoomSolution.h"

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

int GamePlayDataManager::BeginSync() {
  // A sync still waiting is given up for this one: only one of them fills the model.
  syncOpen_ = true;
  CancelInvoke("SyncTimeOut");
  PersonaLoomSolution* solution = PersonaLoomSolution::Instance();
  Invoke("SyncTimeOut", solution ? solution->delayTime : 15.f, &GamePlayDataManager::SyncTimeOut);
  return ++sync_;
}

void GamePlayDataManager::EndSync() {
  syncOpen_ = false;
  CancelInvoke("SyncTimeOut");
}

void GamePlayDataManager::SyncTimeOut() {
  if (!syncOpen_) return;
  syncOpen_ = false;
  engine::Log::Warning("Cloud save: no answer in time, the sync is given up");
  StartupLink::ReportSyncTimedOut();
}

void GamePlayDataManager::ReadLocally() {
  EndSync();
  GamePlayData::Instance().ReadDataFromLocalOrCloud(false);
}

void GamePlayDataManager::OnUserLogined(const CallbackLoginMessage& message) {
  if (!message.IsSuccess) return;
  const int sync = BeginSync();
  engine::Ref<GamePlayDataManager> self(this);
  auto read = DataReference().Child(VersionKey).GetValueAsync();
  read->ContinueWith([self, sync](const cloud::DataTask& answer) {
    if (!self) return LocalRead();
    if (!self->Waiting(sync)) return;
    // Whatever happens, the model is filled once and the loader advances once.
    // Signed out meanwhile: the model is still filled, from this device.
    if (!SignedIn()) return self->ReadLocally();
    self->DataVersion = StoredVersion();
    if (!answer.isCompletedSuccessfully()) {
      engine::Log::Warning("Cloud save version could not be read: " + answer.errorMessage());
      return self->ReadLocally();
    }
    const cloud::DataSnapshot& snapshot = answer.result();
    if (!snapshot.exists()) {
      if (self->DataVersion > 0) return self->UploadDataToCloud();
      return self->ReadLocally();
    }
    std::optional<int> cloudVersion = WholeNumber(snapshot.value());
    if (!cloudVersion) {
      // The node is damaged: the download keeps it aside and puts this device's save in its place.
      engine::Log::Error("Cloud save version is not a whole number: " + snapshot.ToString());
      return self->DownloadCloudData();
    }
    // A save that never met the cloud (a fresh install, a new device) takes the cloud's career
    // rather than overwrite it, whatever the two counts say.
    if (engine::Prefs::GetInt(SyncedSaveKey, 0) != 1) return self->DownloadCloudData();
    if (*cloudVersion > self->DataVersion) return self->DownloadCloudData();
    if (*cloudVersion < self->DataVersion) return self->UploadDataToCloud();
    self->ReadLocally();
  });
}

void GamePlayDataManager::UploadDataToCloud() {
  if (!SignedIn()) return;
  ReadLocally();
  SendSave();
  const CloudSavedData& r = GamePlayData::Instance().cloudSaveDataClass;
  if (LeaderboardManager* leaderboard = LeaderboardManager::Instance()) {
    leaderboard->CommitPlayerScore(LeaderboardManager::TOTAL_LEVEL_LEADERBOARD, r.SingleLevelNum + r.networkWinTimes,
                                   true, [](bool) {});
  } else {
    engine::Log::Warning("GamePlayDataManager: no leaderboard service, the score is not committed");
  }
}

void GamePlayDataManager::SendSave() {
  DataVersion = StoredVersion();
  const int version = DataVersion;
  const CloudSavedData& r = GamePlayData::Instance().cloudSaveDataClass;
  const cloud::Variant::Map save{
      {VersionKey, version},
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
  // One write of all sixteen children that only goes through while the cloud's version is not
  // above this one, so a stale upload arriving late cannot put an older save back. Children of
  // the node not named here stay. A newer save is written back as it is rather than aborted on:
  // the handler may first see an outdated copy, and only the run on the stored value decides.
  auto wrote = std::make_shared<bool>(false);
  auto task = DataReference().RunTransaction([save, version, wrote](cloud::MutableData& data) {
    cloud::Variant current = data.value();
    cloud::Variant::Map node = current.isMap() ? current.map() : cloud::Variant::Map{};
    std::optional<int> cloudVersion;
    if (auto it = node.find(VersionKey); it != node.end()) cloudVersion = WholeNumber(it->second);
    *wrote = !cloudVersion || *cloudVersion <= version;
    if (*wrote)
      for (const auto& [key, value] : save) node[key] = value;
    data.SetValue(cloud::Variant(std::move(node)));
    return cloud::TransactionResult::Success(data);
  });
  task->ContinueWith([version, wrote](const cloud::ResultTask<cloud::DataSnapshot>& answer) {
    const auto& t = static_cast<const cloud::TransactionTask&>(answer);
    if (t.committed() && *wrote) {
      engine::Prefs::SetInt(SyncedSaveKey, 1);
    } else if (t.committed()) {
      engine::Log::Info("Cloud save: a newer save than version " + std::to_string(version) + " is already there");
    } else {
      engine::Log::Warning("Cloud save not uploaded, the next sign-in tries again: " + t.errorMessage());
    }
  });
}

void GamePlayDataManager::DownloadCloudData() {
  if (!SignedIn()) return;
  const int sync = syncOpen_ ? sync_ : BeginSync();
  engine::Ref<GamePlayDataManager> self(this);
  auto read = DataReference().GetValueAsync();
  read->ContinueWith([self, sync](const cloud::DataTask& answer) {
    if (!self) return LocalRead();
    if (!self->Waiting(sync)) return;
    if (!SignedIn() || !answer.isCompletedSuccessfully() || !answer.result().exists())
      return self->ReadLocally();
    auto children = ToDictionary(&answer.result());
    std::optional<CloudSavedData> record = ParseCloudSave(children);
    auto versionChild = children.find(VersionKey);
    std::optional<int> version = versionChild == children.end() ? std::nullopt : WholeNumber(versionChild->second);
    if (!record || !version) {
      // Nothing is applied from a node that cannot be read whole; the local save stays, and
      // replaces it so that the backups go on.
      engine::Log::Error("Cloud save could not be read, playing with the local save");
      return self->ReplaceDamaged(answer.result().value(), version);
    }
    // The player may have earned more since the versions were compared (a sign-in later in the
    // run): the cloud copy is applied only while it is still ahead.
    const bool synced = engine::Prefs::GetInt(SyncedSaveKey, 0) == 1;
    if (synced && *version <= StoredVersion()) return self->UploadDataToCloud();
    self->ApplyCloud(*record, *version);
  });
}

void GamePlayDataManager::ApplyCloud(const CloudSavedData& record, int version) {
  EndSync();
  // What this device had paid for, as it was before the cloud copy comes in.
  const ArchiveData& archive = ArchiveData::GetInstance();
  CloudSavedData local;
  local.OwnWeaponIdList = archive.GetOwnWeaponIdList();
  local.OwnBulletIdList = archive.GetOwnBulletIdList();
  local.IsNoAdsInGame = archive.GetIsNoAdsInGame();
  local.IsBuyGiftBox = archive.GetIsBuyGiftBox();

  engine::Prefs::SetInt(DataVersionSaveKey, version);
  DataVersion = version;
  engine::Prefs::SetInt(SyncedSaveKey, 1);
  GamePlayData& model = GamePlayData::Instance();
  model.SetCloudSaveData(record);
  model.ReadDataFromLocalOrCloud(true);
  // Purchases the cloud copy lacks stay, and go up with a new version.
  if (model.KeepPurchases(local, record)) SendSave();
}

void GamePlayDataManager::ReplaceDamaged(const cloud::Variant& damaged, std::optional<int> damagedVersion) {
  if (damagedVersion && *damagedVersion >= StoredVersion()) engine::Prefs::SetInt(DataVersionSaveKey, *damagedVersion + 1);
  ReadLocally();
  auto kept = DataReference().Parent().Child(DamagedKey).Push().SetValueAsync(damaged);
  engine::Ref<GamePlayDataManager> self(this);
  kept->ContinueWith([self](const cloud::Task& t) {
    if (!t.isCompletedSuccessfully()) {
      // Not kept aside: left where it is rather than destroyed.
      engine::Log::Warning("Damaged cloud save not kept aside, so not replaced: " + t.errorMessage());
      return;
    }
    if (self && SignedIn()) self->SendSave();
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
