// Owned items, random picks, medals and the current level, the default profile, the stored
// settings' defaults and the layout width.
#include <gtest/gtest.h>

#include "data/ArchiveData.h"
#include "data/GameConfig.h"
#include "data/GamePlayData.h"
#include "platform/engine/Application.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/Prefs.h"
#include "tests/data/DataFixture.h"

using engine::Prefs;

namespace {

// Reads the shipped tables before each test, because the item lookups and owned flags work on the
// entries those tables fill.
class ItemsProgressTest : public DataFixture {
 protected:
  void SetUp() override {
    DataFixture::SetUp();
    LoadShippedTables();
  }
  GamePlayData& m() { return GamePlayData::Instance(); }
};

TEST_F(ItemsProgressTest, OwnedIdTextsAddOnlyKnownIdsOnce) {
  m().ReadIdList("1,3", m().ownedWeaponIDList, PackageItemType::Weapon);
  // The same text read twice must leave the list as it is, with no second 1 or 3.
  m().ReadIdList("1,3", m().ownedWeaponIDList, PackageItemType::Weapon);
  EXPECT_EQ(m().ownedWeaponIDList, (std::vector<int>{1, 3}));
  EXPECT_TRUE(m().packageType2InfoDic[PackageItemType::Weapon].at(1)->isOwned);
  EXPECT_TRUE(m().packageType2InfoDic[PackageItemType::Weapon].at(3)->isOwned);
  EXPECT_FALSE(m().packageType2InfoDic[PackageItemType::Weapon].at(2)->isOwned);
  // Of the five pieces, 999 is no known bullet, x is no number and one is empty, which leaves 2
  // and 4.
  m().ReadIdList("2,999,x,,4", m().ownedBulletIDList, PackageItemType::Bullet);
  EXPECT_EQ(m().ownedBulletIDList, (std::vector<int>{2, 4})) << "unknown and damaged pieces are skipped";
  EXPECT_TRUE(m().isOwned(*m().GetPackageItemInfoByTypeAndId(PackageItemType::Bullet, 4)));
  EXPECT_FALSE(m().isOwned(*m().GetPackageItemInfoByTypeAndId(PackageItemType::Bullet, 1)));
  // Being equipped does not depend on the owned list: bullet 1 is the equipped default although
  // just 2 and 4 were read as owned.
  EXPECT_TRUE(m().isEquiped(*m().GetPackageItemInfoByTypeAndId(PackageItemType::Bullet, 1)));
  EXPECT_EQ(m().GetPackageItemInfoByTypeAndId(PackageItemType::Weapon, 0), nullptr);
}

TEST_F(ItemsProgressTest, WeightedPickCountsRunningSums) {
  // Two items of weight 5 give running sums of 5 and 10. A roll picks the first item whose sum
  // reaches it, so 1 to 5 give item 1 and 6 to 9 give item 2.
  PackageItemList list;
  for (int id : {1, 2}) {
    auto item = std::make_shared<PackageItemInfo>();
    item->itemId = id;
    item->computerWeight = 5;
    list.push_back(item);
  }
  for (int r = 1; r <= 5; ++r) EXPECT_EQ(GamePlayData::PickPackageItemId(list, r), 1) << r;
  for (int r = 6; r <= 9; ++r) EXPECT_EQ(GamePlayData::PickPackageItemId(list, r), 2) << r;
  // The roll is random here, so the loop checks that the result is an item of the list and not
  // which one.
  for (int i = 0; i < 50; ++i) {
    int id = m().GetPackageItemId(list);
    EXPECT_TRUE(id == 1 || id == 2);
  }
  // An empty list has nothing to pick from and falls back to id 1.
  EXPECT_EQ(m().GetPackageItemId({}), 1);
}

TEST_F(ItemsProgressTest, UpgradeSwapsTheEquippedItemForItsUpgrade) {
  // Loads the stored defaults first, so weapon 1 and bullet 1 are owned and there is something to
  // replace.
  m().ReadOwnedPackageIDList();
  // The arguments are the new weapon, scope and bullet ids in that order. Weapon 1 becomes 2 and
  // bullet 1 becomes 3, and the old ids leave the owned lists.
  m().UpgradePackageId(2, 0, 3);
  EXPECT_EQ(m().CurrentEquipWeaponId(), 2);
  EXPECT_EQ(m().CurrentEquipScopeID(), 1) << "0 leaves the kind alone";
  EXPECT_EQ(m().CurrentEquipBulletId(), 3);
  EXPECT_EQ(m().ownedWeaponIDList, (std::vector<int>{2}));
  EXPECT_EQ(m().ownedBulletIDList, (std::vector<int>{3}));
  EXPECT_FALSE(m().packageType2InfoDic[PackageItemType::Weapon].at(1)->isOwned);
  // The weapon just replaced is no longer owned, and it now heads the list of weapons to try.
  auto tries = m().TryWeaponDictionary();
  ASSERT_FALSE(tries.empty());
  EXPECT_EQ(tries.front()->packageType, PackageItemType::Weapon);
  EXPECT_EQ(tries.front()->itemId, 1);
}

TEST_F(ItemsProgressTest, MedalsDecideTheCurrentLevel) {
  // The text holds one medal per level, joined by underscores, and a lower number is better: 1 for
  // gold, 2 for silver. Two medals mean levels 1 and 2 are done, so the current level is 3.
  m().SetSingleLevelStarState("1_3");
  m().CheckOutLevelStar();
  EXPECT_EQ(m().CurrentSingleLevel(), 3);
  // Silver beats the stored 3 of level 2, so its piece becomes 2.
  m().UpdateSingleLevelStarState(2, SingleLevelRecordType::Silver);
  EXPECT_EQ(m().SingleLevelStarState(), "1_2");
  m().UpdateSingleLevelStarState(2, SingleLevelRecordType::Bronze);
  EXPECT_EQ(m().SingleLevelStarState(), "1_2") << "a worse medal changes nothing";
  // Level 3 had no piece yet, so its medal is appended. Three medals move the current level to 4,
  // and both the text and the level reach the stored settings.
  m().UpdateSingleLevelStarState(3, SingleLevelRecordType::Gold);
  EXPECT_EQ(m().SingleLevelStarState(), "1_2_1");
  EXPECT_EQ(m().CurrentSingleLevel(), 4);
  EXPECT_EQ(Prefs::GetString("SingleLevelStarState", ""), "1_2_1");
  EXPECT_EQ(Prefs::GetInt("LocalLevelIndex", 0), 4);

  // Two medals remain once the gap is passed over, so the result is 3 and not 4.
  m().SetSingleLevelStarState("1__2");
  m().CheckOutLevelStar();
  EXPECT_EQ(m().CurrentSingleLevel(), 3) << "an empty piece is skipped";
}

TEST_F(ItemsProgressTest, LevelNumbersAndTheOnlineUnlock) {
  // The next level is one more than the target but stops at 60: 59 gives 60, and 60 gives 60
  // again.
  m().SetTargetLocalLevelIndex(59);
  EXPECT_EQ(m().NextTargetLevelIndex(), 60);
  m().SetTargetLocalLevelIndex(60);
  EXPECT_EQ(m().NextTargetLevelIndex(), 60);
  m().SetCurrentSingleLevel(5);
  EXPECT_FALSE(m().canLoginFirebase());
  m().SetCurrentSingleLevel(6);
  EXPECT_TRUE(m().canLoginFirebase());
  // Levels start at 1, so 0 is raised to 1.
  m().SetCurrentSingleLevel(0);
  EXPECT_EQ(m().CurrentSingleLevel(), 1);
}

TEST_F(ItemsProgressTest, TheDefaultProfileIsTheSameOnTheSameDevice) {
  Profile first = m().GetSelfPlayerInfo();
  Profile second = m().GetSelfPlayerInfo();
  EXPECT_EQ(first.DisplayName, second.DisplayName);
  // Six letters and four digits make 10 characters. The length is asserted first because the
  // digits are cut out at position 6 and parsed below.
  ASSERT_EQ(first.DisplayName.size(), 10u);
  EXPECT_EQ(first.DisplayName.rfind("Player", 0), 0u);
  int n = std::stoi(first.DisplayName.substr(6));
  EXPECT_GE(n, 1000);
  EXPECT_LE(n, 9998);
  // The avatar comes from the same number as the name and lies between 1 and 30. For 1234 the
  // remainder by 30 is 4, so the avatar is 5.
  EXPECT_EQ(first.AvatarUrl, m().GetAvatarUrl(n % 30 + 1));
  EXPECT_EQ(m().GetDisplayHeadIconIndex(), m().GetAvatarIndex(first.AvatarUrl));
  EXPECT_EQ(first.UserID, engine::Application::deviceUniqueIdentifier());
  m().SetDisplayName("Someone");  // signed out: nothing
  EXPECT_EQ(m().GetDisplayName(), first.DisplayName);
}

TEST_F(ItemsProgressTest, DailyOffersFollowTheStoredDates) {
  // The clock is pinned to noon, so the calls below fall on one day and a step of 24 hours lands
  // at noon on the next.
  engine::Clock::Set(engine::DateTime(2026, 6, 1, 12, 0, 0, 0, engine::DateTimeKind::Utc));
  EXPECT_TRUE(m().IsCanShowGiftBoxToday());
  ArchiveData::GetInstance().SetSpecialBoxShowDateTime(engine::Clock::Now());
  EXPECT_FALSE(m().IsCanShowGiftBoxToday());
  EXPECT_TRUE(m().IsCanShowSignIn());
  ArchiveData::GetInstance().SetSignInDateTime(engine::Clock::Now());
  EXPECT_FALSE(m().IsCanShowSignIn()) << "signed in today";
  engine::Clock::Advance(24 * 3600);
  EXPECT_TRUE(m().IsCanShowGiftBoxToday());
  EXPECT_TRUE(m().IsCanShowSignIn());
  Prefs::SetString("SpecialBoxShowDateTime", "not a date");
  EXPECT_TRUE(m().IsCanShowGiftBoxToday()) << "an unreadable date is not today";
}

class ArchiveDataTest : public DataFixture {};

// Each getter is asked with nothing stored, so these values are what a new player starts with.
// Changing a default here also changes what existing players get for a key they have not written
// yet.
TEST_F(ArchiveDataTest, AFreshInstallReadsTheDefaults) {
  ArchiveData& a = ArchiveData::GetInstance();
  EXPECT_EQ(a.GetLocalLevelIndex(), 1);
  EXPECT_EQ(a.GetOwnWeaponIdList(), "1");
  EXPECT_EQ(a.GetOwnBulletIdList(), "1");
  for (auto kind : {PackageItemType::Weapon, PackageItemType::Bullet, PackageItemType::SniperScope})
    EXPECT_EQ(a.GetCurrentPackageItmeId(kind), 1);
  EXPECT_EQ(a.GetCurrentNoWindPropNum(), 1);
  EXPECT_EQ(a.GetCurrentAddBulletPropNum(), 1);
  EXPECT_EQ(a.GetCurrentStaminPropNum(), 1);
  EXPECT_EQ(a.GetIsBuyGiftBox(), 0);
  EXPECT_EQ(a.GetIsNoAdsInGame(), 0);
  EXPECT_EQ(a.GetNetworkPlayNum(), 0);
  EXPECT_EQ(a.GetNetworkWinNum(), 0);
  EXPECT_EQ(a.GetFirstLevelClickBtnTip(), 0);
  // The default is -1, so an untouched setting can be told from a stored 0.
  EXPECT_EQ(a.GetIsNeedUploadSingleLevelData(), -1);
  EXPECT_EQ(a.GetClassicLevelIndex(), 1);
  EXPECT_TRUE(a.GetMusicIsOn() && a.GetSoundIsOn() && a.GetMusicAndParticle() && a.GetSoundMusic() && a.GetGameMusic());
  EXPECT_TRUE(a.GetIsAppCanVibrate());
  EXPECT_TRUE(a.GetFaceBookLoginSuccess());
  // The setter takes no value and turns the flag off: it reads true until the first call and false
  // after it.
  a.SetFaceBookLoginSuccess();
  EXPECT_FALSE(a.GetFaceBookLoginSuccess());
  EXPECT_EQ(a.GetSignInDateTime(), ArchiveData::DateText(engine::DateTime::MinValue()));
}

TEST_F(ArchiveDataTest, BalancesAreWrittenOnTheirFirstRead) {
  ArchiveData& a = ArchiveData::GetInstance();
  // Must come before the first getter call, since reading the balance is what creates the key.
  EXPECT_FALSE(Prefs::HasKey("CurrentCoinNum"));
  EXPECT_EQ(a.GetCurrentCoinNum(), ArchiveData::StartCoinNum);
  EXPECT_TRUE(Prefs::HasKey("CurrentCoinNum"));
  EXPECT_EQ(a.GetCurrentCoinNum(), ArchiveData::StartCoinNum);
  EXPECT_EQ(a.GetCurrentDiamonNum(), ArchiveData::StartDiamondNum);
  EXPECT_TRUE(Prefs::HasKey("CurrentDiamonNum"));
}

TEST_F(ArchiveDataTest, KeysWithRulesOfTheirOwn) {
  ArchiveData& a = ArchiveData::GetInstance();
  // Setting the flag ends the first-buy state for this prop, but not for Diamond, which still
  // reads true afterwards and is stored as 1.
  a.SetShopItemFirstBuy(ShopBeSoldType::Prop_NoWind);
  EXPECT_FALSE(a.GetShopItemFirstBuy(ShopBeSoldType::Prop_NoWind));
  a.SetShopItemFirstBuy(ShopBeSoldType::Diamond);
  EXPECT_TRUE(a.GetShopItemFirstBuy(ShopBeSoldType::Diamond));
  EXPECT_EQ(Prefs::GetInt("ShopBeSoldTypeDiamondF", 0), 1);
  // The day is held between 0 and 7, so 9 becomes 7 and -2 becomes 0.
  a.SetSignInDayNum(9);
  EXPECT_EQ(a.GetSignInDayNum(), 7);
  a.SetSignInDayNum(-2);
  EXPECT_EQ(a.GetSignInDayNum(), 0);
  // Props have no equipped id of their own. The getter answers 1 even with a weapon id of 4
  // stored, and the setter does not spill into the scope's key.
  Prefs::SetInt("LoaclWeaponId", 4);
  EXPECT_EQ(a.GetCurrentPackageItmeId(PackageItemType::Prop), 1);
  a.SetCurrentPackageItemId(PackageItemType::Prop, 3);
  EXPECT_FALSE(Prefs::HasKey("LocakScopeId"));
  a.SetRewardBox(3);
  EXPECT_TRUE(a.GetRewardBox(3));
  EXPECT_EQ(Prefs::GetInt("RewardBoxGot3", 0), 1);
  a.SetCurrentNoWindPropNum(-4);
  // The fallback of -1 shows that 0 was really written and is not just a missing key.
  EXPECT_EQ(Prefs::GetInt("CurrentNoWindPropNum", -1), 0);
  engine::Clock::Set(engine::DateTime(2026, 6, 1, 12, 0, 0, 0, engine::DateTimeKind::Utc));
  // With no offset local time equals UTC, so the result does not depend on the machine's zone.
  // Noon on 1 June 2026 is 1780315200 seconds after the start of 1970.
  engine::Clock::SetUtcOffsetMinutes(0);
  a.SetLastRecieveFreeCoinTimeDate();
  EXPECT_EQ(a.GetLastRecieveFreeCoinTimeDate(), 1780315200);
  engine::Clock::UseSystemZone();
}

// Screens wider than the standard shape get a layout width in proportion: 1536 by 2048 is 0.75,
// and 750 * 0.75 / 0.5622189 is about 1000.5. Narrower ones such as 720 by 1600 stay at 750. So
// does 1080 by 1920, although its 0.5625 is slightly over the standard and plain scaling would
// give about 750.4.
TEST(GameConfigTest, LayoutWidthFollowsTheScreenShape) {
  EXPECT_FLOAT_EQ(GameConfig::RealScreenWidthFor(1080, 1920), 750.f);
  EXPECT_NEAR(GameConfig::RealScreenWidthFor(1080, 1910), 754.3f, 0.05f);
  EXPECT_FLOAT_EQ(GameConfig::RealScreenWidthFor(1536, 2048), 1000.5f);
  EXPECT_FLOAT_EQ(GameConfig::RealScreenWidthFor(720, 1600), 750.f);
  EXPECT_EQ(GameConfig::targetFrameRate, 60);
  EXPECT_FLOAT_EQ(GameConfig::standard_aspect, 0.5622189f);
}

}  // namespace

namespace {

// Sets the play count and level by hand, so the shipped tables are not read for these tests.
class PacingTest : public DataFixture {
 protected:
  GamePlayData& m() { return GamePlayData::Instance(); }
};

TEST_F(PacingTest, LevelAdsComeEveryOtherPlayBelowLevelTenAndEveryPlayFromIt) {
  std::vector<bool> below, above;
  m().SetTargetLocalLevelIndex(3);
  for (int play = 1; play <= 4; ++play) {
    m().InGamePlayTimes = play;
    below.push_back(m().GetSingleLevelIsShowAds());
  }
  // Level 10 itself already belongs to the upper group, where odd plays such as 5 and 7 show an ad
  // too.
  m().SetTargetLocalLevelIndex(10);
  for (int play = 5; play <= 7; ++play) {
    m().InGamePlayTimes = play;
    above.push_back(m().GetSingleLevelIsShowAds());
  }
  EXPECT_EQ(below, (std::vector<bool>{false, true, false, true}));
  EXPECT_EQ(above, (std::vector<bool>{true, true, true}));
  // Once ads are turned off, both the level ads and the match ads are refused whatever the play
  // count.
  m().NoAdsInGame();
  m().InGamePlayTimes = 20;
  EXPECT_FALSE(m().GetSingleLevelIsShowAds());
  EXPECT_FALSE(m().IsCanShowInternalVideo());
}

TEST_F(PacingTest, MatchAdsWaitTwoOrThreePlays) {
  m().InGamePlayTimes = 1;
  EXPECT_FALSE(m().IsCanShowInternalVideo());
  m().InGamePlayTimes = 4;
  EXPECT_TRUE(m().IsCanShowInternalVideo());
  // A granted ad records its play number. Play 5 is then just one play after it, which is too
  // soon.
  EXPECT_EQ(m().lastShowAdsNum, 4);
  m().InGamePlayTimes = 5;
  EXPECT_FALSE(m().IsCanShowInternalVideo());
}

TEST_F(PacingTest, TheRatingWindowIsOfferedEveryThirdPlayUntilRated) {
  m().InGamePlayTimes = 2;
  EXPECT_FALSE(m().IsCanRatePlane());
  m().InGamePlayTimes = 3;
  EXPECT_TRUE(m().IsCanRatePlane());
  m().InGamePlayTimes = 5;
  EXPECT_FALSE(m().IsCanRatePlane());
  m().InGamePlayTimes = 6;
  EXPECT_TRUE(m().IsCanRatePlane());
  // The rating is stored through the archive, and after the next question the play data's own flag
  // shows it as well.
  ArchiveData::GetInstance().SetRateUs();
  m().InGamePlayTimes = 20;
  EXPECT_FALSE(m().IsCanRatePlane());
  EXPECT_TRUE(m().isLocalPlayerRateUs);
}

}  // namespace
