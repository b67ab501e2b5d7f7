// Where the resource lookup finds things, its one fallback and its caches.
#include <algorithm>
#include <set>

#include "platform/engine/audio/AudioClip.h"
#include "app/sound/MusicType.h"
#include "app/utility/ResourceManager.h"
#include "app/sound/SoundType.h"
#include "data/GamePlayData.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/render/Sprite.h"
#include "tests/app/AppFixture.h"

namespace {
// Sprites made from the same recipe are shared, so a getter is checked against the sprite its
// expected path gives.
bool Is(engine::Sprite* got, const std::string& path) {
  // The sprites are compared as pointers, which works because loading one path twice hands back
  // the same shared sprite. The null check comes first so that a getter and an expected path that
  // both find nothing do not count as a match.
  return got && got == engine::Resources::Load<engine::Sprite>(path);
}
}  // namespace

using ResourceLookupTest = AppTest;

TEST_F(ResourceLookupTest, CurrencyIconsAreCoinOnlyForCoins) {
  auto& rm = ResourceManager::GetInstance();
  struct Case {
    int assetType;
    const char* icon;
  };
  // Asset types 3 and 0 have no icon of their own here and must fall to the diamond, so the coin
  // is the special case and the diamond the default.
  for (Case c : {Case{1, "Coin"}, Case{2, "Diamond"}, Case{3, "Diamond"}, Case{0, "Diamond"}})
    EXPECT_TRUE(Is(rm.GeAssetCostSprite(c.assetType), std::string("Package/AssetType/") + c.icon)) << "asset type " << c.assetType;
}

TEST_F(ResourceLookupTest, CupCountsAreClampedToTheSpritesThatExist) {
  auto& rm = ResourceManager::GetInstance();
  struct Case {
    int cups;
    const char* sprite;
  };
  // The expected names stop at 0 and 3: -2 cups is raised to "0" and 5 cups is lowered to "3",
  // while 2 passes through unchanged.
  for (Case c : {Case{-2, "0"}, Case{0, "0"}, Case{2, "2"}, Case{3, "3"}, Case{5, "3"}})
    EXPECT_TRUE(Is(rm.GetSettlementRoundNumSprite(c.cups), std::string("Settlement/CupNum/") + c.sprite)) << c.cups << " cups";
}

TEST_F(ResourceLookupTest, HeadSpritesAreNumberedFromOneHundred) {
  auto& rm = ResourceManager::GetInstance();
  // The file number is the index plus 100, so head 29 is 129 and the thirty heads run from 100 to
  // 129.
  EXPECT_TRUE(Is(rm.GetHeadSprite(0), "Match/Head/100"));
  EXPECT_TRUE(Is(rm.GetHeadSprite(29), "Match/Head/129"));
  const auto& all = rm.GetHeadSprites();
  // This has to stop the test on failure, because front() and back() on an empty list are
  // undefined.
  ASSERT_EQ(all.size(), 30u);
  EXPECT_EQ(all.front(), rm.GetHeadSprite(0)) << "sorted by name: 100 first";
  EXPECT_EQ(all.back(), rm.GetHeadSprite(29));
  // The count is read after the list has been filled, so a second fill would show up as a
  // difference.
  int loads = rm.loadCount();
  EXPECT_EQ(&rm.GetHeadSprites(), &all) << "the same list is handed out again";
  EXPECT_EQ(rm.loadCount(), loads) << "and not loaded again";
}

TEST_F(ResourceLookupTest, TheLevelStateSpriteIsRememberedForTheSameState) {
  auto& rm = ResourceManager::GetInstance();
  // The load counter belongs to the shared manager, so the test works with differences and not
  // with its absolute value.
  int before = rm.loadCount();
  rm.GetLevelStateSprite(1);
  rm.GetLevelStateSprite(1);
  EXPECT_EQ(rm.loadCount() - before, 1);
  before = rm.loadCount();
  // Going to state 2 and back to 1 costs two loads, although 1 was loaded before: one state is
  // remembered at a time, not one sprite per state. The loads made inside Is go straight to the
  // engine and do not add to the count.
  EXPECT_TRUE(Is(rm.GetLevelStateSprite(2), "Lobby/SingleGameLeve/LevelState/LevelState2"));
  EXPECT_TRUE(Is(rm.GetLevelStateSprite(1), "Lobby/SingleGameLeve/LevelState/LevelState1"));
  EXPECT_EQ(rm.loadCount() - before, 2);
}

TEST_F(ResourceLookupTest, OnlyCountriesOfTheTableGetTheirOwnFlag) {
  auto& rm = ResourceManager::GetInstance();
  // An empty entry is enough, since it is the presence of the key that decides. "AF" is left out
  // of the table to show that the lookup does not go by the file.
  GamePlayData::Instance().countryCodeDic["AE"] = {};
  EXPECT_TRUE(Is(rm.GetPlayerCountryImg("AE"), "CountryCodeIcon/AE"));
  EXPECT_TRUE(Is(rm.GetPlayerCountryImg("AF"), "CountryCodeIcon/UnKnown")) << "a flag file alone is not enough";
  EXPECT_TRUE(Is(rm.GetPlayerCountryImg(""), "CountryCodeIcon/UnKnown"));
  EXPECT_TRUE(Is(rm.GetPlayerCountryImg("ZZ"), "CountryCodeIcon/UnKnown"));
}

TEST_F(ResourceLookupTest, AMissingResourceGivesNone) {
  EXPECT_EQ(ResourceManager::GetInstance().GetShopItemSprite("NoSuchSprite"), nullptr);
}

TEST_F(ResourceLookupTest, EverySoundAndTrackHasItsClip) {
  auto clips = ResourceManager::GetInstance().GetAllAudioClip();
  std::set<std::string> names;
  for (auto* c : clips) names.insert(c->name());
  // The loops rely on the enum values running from 0 without gaps, and each bound names an
  // enumerator. A sound or track added behind that one is not covered until the bound is moved.
  for (int i = 0; i <= int(SoundType::Sound_WrongAction); ++i)
    EXPECT_TRUE(names.count(SoundTypeName(SoundType(i)))) << SoundTypeName(SoundType(i));
  for (int i = 0; i <= int(MusicType::Music_SnowIce); ++i)
    EXPECT_TRUE(names.count(MusicTypeName(MusicType(i)))) << MusicTypeName(MusicType(i));
}
