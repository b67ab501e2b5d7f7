/*
 * Translates typed settings into integers and strings in the engine::Prefs store, under fixed
 * string keys. Switches are kept as 1 or 0, counters and ids as plain integers, id lists as text,
 * and dates either as formatted text or as integer second stamps. The object holds no settings
 * itself, so a getter and its setter are joined only by using the same key. Small file-local
 * helpers carry the shared rules: what counts as on, the floor at zero, the default date, and
 * which key belongs to an item kind. Key spellings are the format of existing saves, odd ones
 * included, so changing one makes its old value read as absent.
 */
#include "data/ArchiveData.h"

#include <algorithm>

#include "platform/engine/Format.h"
#include "platform/engine/Prefs.h"

using engine::Prefs;

// Empty until the first GetInstance call. It owns the single object, which carries no settings, so
// nothing has to be saved when it is destroyed.
std::unique_ptr<ArchiveData> ArchiveData::instance;

ArchiveData& ArchiveData::GetInstance() {
  // The constructor is private, so std::make_unique could not reach it; this member function can
  // call new directly.
  if (!instance) instance.reset(new ArchiveData());
  return *instance;
}

namespace {
// Only a stored 1 counts as on; 0, 2 or -1 all read as false. The default is given as an integer
// too, so 1 means on while the key is absent.
bool IsOne(std::string_view key, int defaultValue) { return Prefs::GetInt(key, defaultValue) == 1; }
void SetFlag(std::string_view key, bool on) { Prefs::SetInt(key, on ? 1 : 0); }
int NotBelowZero(int value) { return std::max(value, 0); }
// The fallback goes through DateText as well, so callers get the same text form whether or not a
// date was ever stored.
std::string GetDate(std::string_view key) {
  return Prefs::GetString(key, ArchiveData::DateText(engine::DateTime::MinValue()));
}
}  // namespace

std::string ArchiveData::DateText(engine::DateTime value) { return engine::format::GeneralDate(value); }

int ArchiveData::LocalTimeStamp(engine::DateTime local) {
  // The UTC epoch is moved to local time so that both sides of the subtraction carry the zone
  // offset. At UTC+2 the epoch reads 02:00, so a local 1970-01-01 02:01:30 gives 90.
  engine::DateTime epoch = engine::DateTime(1970, 1, 1, 0, 0, 0, 0, engine::DateTimeKind::Utc).ToLocalTime();
  // Dividing ticks drops any fraction of a second. An int holds up to 2147483647 seconds, which is
  // reached in January 2038.
  return int((local - epoch).Ticks() / engine::TimeSpan::TicksPerSecond);
}

bool ArchiveData::GetMusicIsOn() const { return IsOne("IsMusicOn", 1); }
void ArchiveData::SetMusicIsOn(bool on) { SetFlag("IsMusicOn", on); }
bool ArchiveData::GetSoundIsOn() const { return IsOne("IsSoundOn", 1); }
void ArchiveData::SetSoundIsOn(bool on) { SetFlag("IsSoundOn", on); }
bool ArchiveData::GetMusicAndParticle() const { return IsOne("musicAndParticle", 1); }
void ArchiveData::SetMusicAndParticle(bool on) { SetFlag("musicAndParticle", on); }
// The key differs from the method name: this switch is stored as "lobbyMusic", apart from
// "IsMusicOn" and "gameMusic".
bool ArchiveData::GetSoundMusic() const { return IsOne("lobbyMusic", 1); }
void ArchiveData::SetSoundMusic(bool on) { SetFlag("lobbyMusic", on); }
bool ArchiveData::GetGameMusic() const { return IsOne("gameMusic", 1); }
void ArchiveData::SetGameMusic(bool on) { SetFlag("gameMusic", on); }

int ArchiveData::GetCurrentCoinNum() {
  // Tests for the key, not the value, so a balance spent down to 0 stays 0 and is not filled up to
  // 1000 again. This write is why the getter is not const.
  if (!Prefs::HasKey("CurrentCoinNum")) Prefs::SetInt("CurrentCoinNum", StartCoinNum);
  return Prefs::GetInt("CurrentCoinNum", StartCoinNum);
}
// Stored as given, with no floor at zero, unlike the prop counters below.
void ArchiveData::SetCurrentCoinNum(int value) { Prefs::SetInt("CurrentCoinNum", value); }
int ArchiveData::GetCurrentDiamonNum() {
  if (!Prefs::HasKey("CurrentDiamonNum")) Prefs::SetInt("CurrentDiamonNum", StartDiamondNum);
  return Prefs::GetInt("CurrentDiamonNum", StartDiamondNum);
}
void ArchiveData::SetCurrentDiamonNum(int value) { Prefs::SetInt("CurrentDiamonNum", value); }

int ArchiveData::GetIsBuyGiftBox() const { return Prefs::GetInt("IsBuyGiftBox", 0); }
void ArchiveData::SetIsBuyGiftBox(int value) { Prefs::SetInt("IsBuyGiftBox", value); }
int ArchiveData::GetIsNoAdsInGame() const { return Prefs::GetInt("IsNoAdsInGame", 0); }
void ArchiveData::SetIsNoAdsInGame(int value) { Prefs::SetInt("IsNoAdsInGame", value); }
int ArchiveData::GetTryWeaponID() const { return Prefs::GetInt("TryWeaponID", 0); }
void ArchiveData::SetTryWeaponID(int id) { Prefs::SetInt("TryWeaponID", id); }
int ArchiveData::GetTryBulletID() const { return Prefs::GetInt("TryBulletID", 0); }
void ArchiveData::SetTryBulletID(int id) { Prefs::SetInt("TryBulletID", id); }

// One of each prop is reported until a count is first written; the read itself stores nothing.
int ArchiveData::GetCurrentNoWindPropNum() const { return Prefs::GetInt("CurrentNoWindPropNum", 1); }
// Spending from an empty stock, 0 - 1 = -1, is stored as 0.
void ArchiveData::SetCurrentNoWindPropNum(int value) { Prefs::SetInt("CurrentNoWindPropNum", NotBelowZero(value)); }
int ArchiveData::GetCurrentAddBulletPropNum() const { return Prefs::GetInt("CurrentAddBulletPropNum", 1); }
void ArchiveData::SetCurrentAddbulletPropNum(int value) {
  Prefs::SetInt("CurrentAddBulletPropNum", NotBelowZero(value));
}
int ArchiveData::GetCurrentStaminPropNum() const { return Prefs::GetInt("CurrentStaminPropNum", 1); }
void ArchiveData::SetCurrentStaminPropNum(int value) { Prefs::SetInt("CurrentStaminPropNum", NotBelowZero(value)); }

namespace {
// Returns null for a kind with no key; both callers test for that before touching the store.
const char* FirstBuyKey(ShopBeSoldType type) {
  switch (type) {
    case ShopBeSoldType::Coin: return "ShopBeSoldTypeCoinF";
    case ShopBeSoldType::Diamond: return "ShopBeSoldTypeDiamondF";
    default: return nullptr;
  }
}
// The getter and setter of the equipped id both take their key from here, so a new kind needs only
// a case added in this switch.
const char* EquipKey(PackageItemType type) {
  switch (type) {
    case PackageItemType::Weapon: return "LoaclWeaponId";
    case PackageItemType::Bullet: return "LocakBulletId";
    case PackageItemType::SniperScope: return "LocakScopeId";
    default: return nullptr;
  }
}
}  // namespace

bool ArchiveData::GetShopItemFirstBuy(ShopBeSoldType type) const {
  const char* key = FirstBuyKey(type);
  return key && Prefs::GetInt(key, 0) == 1;
}
void ArchiveData::SetShopItemFirstBuy(ShopBeSoldType type) {
  if (const char* key = FirstBuyKey(type)) Prefs::SetInt(key, 1);
}

std::string ArchiveData::GetGrantedPurchases() const { return Prefs::GetString("GrantedPurchases", ""); }
// Replaces the whole text, so adding an id means reading the list, extending it and writing it all
// back.
void ArchiveData::SetGrantedPurchases(const std::string& ids) { Prefs::SetString("GrantedPurchases", ids); }

int ArchiveData::GetFirstLevelClickBtnTip() const { return Prefs::GetInt("isLevelClicked", 0); }
void ArchiveData::SetFirstLevelClickBtnTip(int value) { Prefs::SetInt("isLevelClicked", value); }
int ArchiveData::GetFirstChallengeBtnTip() const { return Prefs::GetInt("isChallengeClicked", 0); }
void ArchiveData::SetFirstChallengeBtnTip(int value) { Prefs::SetInt("isChallengeClicked", value); }
int ArchiveData::GetFirstRewardBtnTip() const { return Prefs::GetInt("isRewardClicked", 0); }
void ArchiveData::SetFirstRewardBtnTip() { Prefs::SetInt("isRewardClicked", 1); }
// Uses its own key, separate from the flag that GetIsRateUs reads.
void ArchiveData::SetIsRateUsFiveStars(int value) { Prefs::SetInt("isRated", value); }

// Absent reads as -1, which keeps "never written" distinct from a stored 0.
int ArchiveData::GetIsNeedUploadSingleLevelData() const { return Prefs::GetInt("IsNeedUploadSingleLevelData", -1); }
void ArchiveData::SetIsNeedUploadSingleLevelData(int value) { Prefs::SetInt("IsNeedUploadSingleLevelData", value); }

int ArchiveData::GetLocalLevelIndex() const { return Prefs::GetInt("LocalLevelIndex", 1); }
void ArchiveData::SetLocalLevelIndex(int level) { Prefs::SetInt("LocalLevelIndex", level); }
std::string ArchiveData::GetSingleLevelStarState() const { return Prefs::GetString("SingleLevelStarState", ""); }
void ArchiveData::SetSingleLevelStarState(const std::string& text) { Prefs::SetString("SingleLevelStarState", text); }
// The default "1" agrees with the default equipped id of 1, so a fresh save owns the weapon it has
// equipped. The bullet list below does the same.
std::string ArchiveData::GetOwnWeaponIdList() const { return Prefs::GetString("OwnWeaponIdList", "1"); }
void ArchiveData::SetOwnWeaponIdList(const std::string& text) { Prefs::SetString("OwnWeaponIdList", text); }
std::string ArchiveData::GetOwnBulletIdList() const { return Prefs::GetString("OwnBulletIdList", "1"); }
void ArchiveData::SetOwnBulletIdList(const std::string& text) { Prefs::SetString("OwnBulletIdList", text); }

int ArchiveData::GetCurrentPackageItmeId(PackageItemType type) const {
  const char* key = EquipKey(type);
  return key ? Prefs::GetInt(key, 1) : 1;
}
void ArchiveData::SetCurrentPackageItemId(PackageItemType type, int id) {
  if (const char* key = EquipKey(type)) Prefs::SetInt(key, id);
}

// Takes no value: the three stamp setters read the clock themselves, so each records the moment of
// the call.
void ArchiveData::SetGiftServerCoinConvertDate() {
  Prefs::SetInt("GiftServerCoinConvertDate", LocalTimeStamp(engine::Clock::Now()));
}
// An absent stamp reads as 0, the epoch itself, so time elapsed since it comes out as decades.
int ArchiveData::GetServerGiftCoinConvertDate() const { return Prefs::GetInt("GiftServerCoinConvertDate", 0); }
void ArchiveData::SetLuckDrawServerCoinConvertDate() {
  Prefs::SetInt("LuckDrawServerCoinConvertDate", LocalTimeStamp(engine::Clock::Now()));
}
int ArchiveData::GetLuckDrawServerCoinConvertDate() const { return Prefs::GetInt("LuckDrawServerCoinConvertDate", 0); }
void ArchiveData::SetLastRecieveFreeCoinTimeDate() {
  Prefs::SetInt("LastRecieveFreeCoinTimeDate", LocalTimeStamp(engine::Clock::Now()));
}
int ArchiveData::GetLastRecieveFreeCoinTimeDate() const { return Prefs::GetInt("LastRecieveFreeCoinTimeDate", 0); }

int ArchiveData::GetNetworkWinNum() const { return Prefs::GetInt("NetWorkWinNum", 0); }
void ArchiveData::SetNetworkWinNum(int value) { Prefs::SetInt("NetWorkWinNum", NotBelowZero(value)); }
int ArchiveData::GetNetworkPlayNum() const { return Prefs::GetInt("NetworkPlayNum", 0); }
void ArchiveData::SetNetworkPlayNum(int value) { Prefs::SetInt("NetworkPlayNum", NotBelowZero(value)); }

int ArchiveData::GetClassicLevelIndex() const { return Prefs::GetInt("ClassicLevelIndex", 1); }
void ArchiveData::SetClassicLevelIndex(int index) { Prefs::SetInt("ClassicLevelIndex", index); }
// Each box has its own key, so box 3 uses "RewardBoxGot3". Boxes never written read as false.
bool ArchiveData::GetRewardBox(int n) const { return IsOne("RewardBoxGot" + std::to_string(n), 0); }
void ArchiveData::SetRewardBox(int n) { Prefs::SetInt("RewardBoxGot" + std::to_string(n), 1); }

int ArchiveData::GetSignInDayNum() const { return Prefs::GetInt("GetSignInDayNum", 0); }
// For example, 9 is stored as 7 and -1 as 0.
void ArchiveData::SetSignInDayNum(int value) { Prefs::SetInt("GetSignInDayNum", std::clamp(value, 0, 7)); }

std::string ArchiveData::GetSignInDateTime() const { return GetDate("GetSignInDateTime"); }
void ArchiveData::SetSignInDateTime(engine::DateTime value) { Prefs::SetString("GetSignInDateTime", DateText(value)); }
std::string ArchiveData::GetSignInLastShowDateTime() const { return GetDate("SignInLastShowDateTime"); }
void ArchiveData::SetSignInLastShowDateTime(engine::DateTime value) {
  Prefs::SetString("SignInLastShowDateTime", DateText(value));
}
std::string ArchiveData::GetSpecialBoxShowDateTime() const { return GetDate("SpecialBoxShowDateTime"); }
void ArchiveData::SetSpecialBoxShowDateTime(engine::DateTime value) {
  Prefs::SetString("SpecialBoxShowDateTime", DateText(value));
}

// Reversed against the other flags: an absent key or 0 gives true, and the setter's 1 turns the
// result to false. The login success pair below works the same way.
bool ArchiveData::GetFaceBookLoginTip() const { return Prefs::GetInt("FaceBookLoginTip", 0) == 0; }
void ArchiveData::SetFaceBookLoginTip() { Prefs::SetInt("FaceBookLoginTip", 1); }
bool ArchiveData::GetFaceBookLoginSuccess() const { return Prefs::GetInt("FaceBookLoginSuccess", 0) == 0; }
void ArchiveData::SetFaceBookLoginSuccess() { Prefs::SetInt("FaceBookLoginSuccess", 1); }

bool ArchiveData::GetIsAppCanVibrate() const { return IsOne("AppVibrate", 1); }
void ArchiveData::SetIsAppCanVibrate(bool on) { SetFlag("AppVibrate", on); }
bool ArchiveData::GetIsRateUs() const { return IsOne("IsRateUsInThisGameLocal", 0); }
void ArchiveData::SetRateUs() { Prefs::SetInt("IsRateUsInThisGameLocal", 1); }
int ArchiveData::GetUnreadMatchUpdate() const { return Prefs::GetInt("UnreadMatchUpdate", 0); }
void ArchiveData::SetUnreadMatchUpdate(int count) { Prefs::SetInt("UnreadMatchUpdate", count); }
