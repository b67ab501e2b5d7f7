/*
 * Holds the wallet in memory and writes the whole of it to the stored settings after a change. One
 * table of keys drives both Load and Save, so a value added there is read and written alike. The
 * setters clamp or refuse negative values and skip the save when nothing changes, while Update
 * turns elapsed time into energy through SetEnergy and the time stamp kept by TimeManager.
 */
#include "legacy/PlayerDataManager.h"

#include <algorithm>

#include "legacy/TimeManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Objects.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Reflection.h"

namespace {
using engine::Prefs;

// Each entry sets exactly one of the two member pointers: Load and Save take `wallet` when it is
// set and otherwise follow `day` without a test.
struct Key {
  const char* name;
  int PlayerDataManager::* wallet = nullptr;
  int PlayerDataManager::PlayerNewDayData::* day = nullptr;
};

// Every stored value of the wallet with its field; "PlayerWinCount" also gives preWinCount.
const Key kKeys[] = {
    {"PlayerEnergy", &PlayerDataManager::_energy},
    {"PlayerGold", &PlayerDataManager::_gold},
    {"PlayerExp", &PlayerDataManager::_exp},
    {"PlayerDiamond", &PlayerDataManager::_diamond},
    {"PlayerWinCount", &PlayerDataManager::_winCount},
    {"Player_VideoGetGold", nullptr, &PlayerDataManager::PlayerNewDayData::videoGetGold},
    {"Player_VideoGetDiamond", nullptr, &PlayerDataManager::PlayerNewDayData::videoGetDiamond},
    {"Player_VideoGetEnergy", nullptr, &PlayerDataManager::PlayerNewDayData::videoGetEnergy},
    {"Player_VideoGetMoves", nullptr, &PlayerDataManager::PlayerNewDayData::videoGetMoves},
    {"Player_VideoGetSpinWheel", nullptr, &PlayerDataManager::PlayerNewDayData::videoGetSpinWheel},
    {"Player_SpinWheelCount", nullptr, &PlayerDataManager::PlayerNewDayData::spinWheelCount},
    {"Player_CompletedLevelCount", nullptr, &PlayerDataManager::PlayerNewDayData::completedLevelCount},
    {"Player_CompletedNewLevelCount", nullptr, &PlayerDataManager::PlayerNewDayData::completedNewLevelCount},
    {"Player_GetStarCount", nullptr, &PlayerDataManager::PlayerNewDayData::getStarCount},
    {"Player_RechargeCount", nullptr, &PlayerDataManager::PlayerNewDayData::rechargeCount},
    {"BuyDailyDiamondGoods", nullptr, &PlayerDataManager::PlayerNewDayData::buyDailyDiamondGoods},
};
}  // namespace

PlayerDataManager* PlayerDataManager::inter() {
  static engine::Ref<PlayerDataManager> wallet;
  if (wallet) return wallet.get();
  engine::GameObject* go = engine::GameObject::Create("PlayerDataManger");
  wallet = go->AddComponent<PlayerDataManager>();
  engine::DontDestroyOnLoad(go);
  // Loading at creation matters because any setter saves every key, not just its own.
  wallet->Load();
  return wallet.get();
}

void PlayerDataManager::Init() {
  Load();
  // On the same day the loaded counters stand; on a new day only the day's counters restart, and
  // gold, energy and the other wallet values are kept.
  if (!TimeManager::inter()->isNewDay()) return;
  PlayerNewDayData& d = _playerNewDayData;
  d.videoGetGold = d.videoGetDiamond = d.videoGetEnergy = d.videoGetMoves = d.videoGetSpinWheel = 0;
  d.completedLevelCount = d.completedNewLevelCount = d.getStarCount = d.rechargeCount = 0;
  d.spinWheelCount = 2;
  d.buyDailyDiamondGoods = 1;
  Save();
}

void PlayerDataManager::Load() {
  for (const Key& k : kKeys) {
    // A key not stored yet reads as 0, which replaces the defaults in PlayerNewDayData, such as
    // its one spin.
    int value = Prefs::GetInt(k.name, 0);
    if (k.wallet) this->*k.wallet = value;
    else _playerNewDayData.*k.day = value;
  }
  // Wins from earlier runs thus don't look like a fresh change.
  _preWinCount = _winCount;
}

void PlayerDataManager::Save() {
  for (const Key& k : kKeys) Prefs::SetInt(k.name, k.wallet ? this->*k.wallet : _playerNewDayData.*k.day);
}

void PlayerDataManager::SetEnergy(int value) {
  // The refill clock restarts on a gain, and also when the wallet was exactly full: Update leaves
  // the stamp alone while full, so spending from 5 to 4 would otherwise count the time spent full
  // towards the next point.
  if (value > _energy || _energy == maxEnergy) TimeManager::inter()->SaveGetEnergyTime();
  int next = std::max(0, value);
  if (next != _energy) {
    _energy = next;
    Save();
  }
  // A stored value above the cap stays as it was written; the wallet holds the cap.
  _energy = std::min(_energy, maxEnergy);
}

void PlayerDataManager::SetGold(int value) {
  int next = std::max(0, value);
  if (next == _gold) return;
  _gold = next;
  Save();
}

void PlayerDataManager::SetDiamond(int value) {
  int next = std::max(0, value);
  if (next == _diamond) return;
  _diamond = next;
  Save();
}

void PlayerDataManager::SetExp(int value) {
  // A negative value is refused here, whereas gold and diamonds are clamped to 0.
  if (value < 0 || value == _exp) return;
  _exp = value;
  Save();
}

void PlayerDataManager::SetWinCount(int value) {
  if (value == _winCount) return;
  // The count before the change stays readable: going from 3 to 4 leaves preWinCount at 3, and
  // setting 4 again leaves both alone.
  _preWinCount = _winCount;
  _winCount = std::max(0, value);
  Save();
}

// The daily limit isn't tested here; canGetGoldForVideo answers that beforehand.
void PlayerDataManager::GetGoldForVideo() {
  ++_playerNewDayData.videoGetGold;
  _gold += GetVideoGoldQuota;
  Save();
}

void PlayerDataManager::GetDiamondForVideo() {
  ++_playerNewDayData.videoGetDiamond;
  _diamond += GetVideoDiamondQuota;
  Save();
}

void PlayerDataManager::GetEnergyForVideo() {
  ++_playerNewDayData.videoGetEnergy;
  // Added directly, not through SetEnergy, so the point may go above maxEnergy and the refill
  // clock isn't restarted.
  _energy += GetVideoEnergyQuota;
  Save();
}

void PlayerDataManager::GetSpinWheelForVideo() {
  ++_playerNewDayData.videoGetSpinWheel;
  Save();
}

void PlayerDataManager::BuyDailyDiamondGoods() {
  --_playerNewDayData.buyDailyDiamondGoods;
  Save();
}

// Takes a change, not a new total: -1 uses up a spin, and the count stops at 0.
void PlayerDataManager::SetSpinWheelCount(int delta) {
  int next = std::max(0, _playerNewDayData.spinWheelCount + delta);
  if (next == _playerNewDayData.spinWheelCount) return;
  _playerNewDayData.spinWheelCount = next;
  Save();
}

void PlayerDataManager::BounsEnergy(int n) {
  if (n < 1) return;
  // A bonus may also lift energy above the cap; Update then adds nothing until it falls below 5.
  _energy += n;
  Save();
}

// Refills by whole intervals once more than 1800 seconds have passed: with 2 points and 4000
// seconds, 4000 / 1800 gives 2, so energy becomes 4. With 4 points the cap holds it at 5.
void PlayerDataManager::Update() {
  if (_energy > maxEnergy - 1) return;
  int seconds = TimeManager::inter()->getLastEnergyTimeSpace();
  if (seconds <= getEnergyTime) return;
  // Whole points only: the part of an interval already run is dropped with the restart.
  SetEnergy(std::min(maxEnergy, _energy + seconds / getEnergyTime));
  TimeManager::inter()->SaveGetEnergyTime();
  Save();
}

ENGINE_REGISTER_COMPONENT(PlayerDataManager, [](auto& t) { t.template Base<engine::Behaviour>(); });
