// The maker's other games: the shipped documents copied to the cache on the first run and read
// from it later, edited cache files refused safely, the pop-up's interval and pick, the icon's
// round robin and the more-games window.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/events/EventDispatcher.h"
#include "app/startup/LoadingOnces.h"
#include "app/windows/UIMainController.h"
#include "economy/AdHighlyRecommented.h"
#include "economy/MoreGameItem.h"
#include "economy/MoreGamePlane.h"
#include "economy/PromotionGameManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"
#include "platform/os/System.h"
#include "tests/economy/EconomyFixture.h"

namespace {
namespace fs = std::filesystem;

// Builds the path under the engine's data folder, so checks and edits reach the same files that
// the manager reads on its next start.
std::string CacheFile(const char* name) {
  return engine::Application::persistentDataPath() + "/Cache/JsonData/" + name;
}

// An entry of the icon document whose picture ships with the game ("Bowstring") or not.
std::string Entry(const std::string& name, const std::string& picture, const std::string& package, int weight = 1) {
  // The strings go into the JSON unescaped, so a caller that wants a backslash in a name has to
  // pass it already escaped. The weight is written as a quoted string, the form the documents use:
  // weight 1 becomes "DisplayWeight": "1".
  return R"({"GameName": ")" + name + R"(", "GameTextureName": ")" + picture + R"(", "GamePackageId": ")" + package +
         R"(", "DisplayWeight": ")" + std::to_string(weight) + R"("})";
}

// Joins name and weight, so that one comparison of the result covers which entries were kept,
// their order and their weights.
std::vector<std::string> Names(const std::vector<CommonPromotionGameInfo>& list) {
  std::vector<std::string> out;
  for (const auto& i : list) out.push_back(i.gameName + ":" + std::to_string(i.showWeight));
  return out;
}

// Starts the game in the lobby for each test and keeps the manager at hand. The tests feed it
// documents, either through a cache file and a restart or directly through DealPromotionMessages,
// then look at its lists, the pop-up and the icon.
class PromotionTest : public EconomyTest {
 protected:
  // A failed ASSERT here ends SetUp and gtest then skips the test body, so the tests may use
  // manager without a null check.
  void SetUp() override {
    EconomyTest::SetUp();
    ASSERT_TRUE(StartInLobby());
    manager = PromotionGameManager::instance;
    ASSERT_NE(manager, nullptr);
  }
  // Belongs to the current run of the game. Restart makes it stale, so a test has to read
  // PromotionGameManager::instance again before using it.
  PromotionGameManager* manager = nullptr;
};
}  // namespace

TEST_F(PromotionTest, TheFirstRunWritesBothCacheFilesAndLaterRunsReadThem) {
  // The spelling of both names has to match the files on the disk, including the three m's in the
  // second one.
  EXPECT_TRUE(fs::exists(CacheFile("HighlyPromotionLocalJson.txt")));
  EXPECT_TRUE(fs::exists(CacheFile("CommmonPromotionLocalJson.txt")));
  // The shipped documents: four other games in the pop-up list, five icons with the game itself.
  EXPECT_EQ(manager->HighlyPromotionGameInfoList().size(), 4u);
  EXPECT_EQ(manager->CommonPromotionGameInfoList().size(), 5u);
  // The pop-up test below relies on this interval: a count of 2 is too early and a count of 3 is
  // due.
  EXPECT_EQ(manager->showInterval, 3);

  // A later run reads the cached copy, not the shipped text: B has no picture and is left out.
  std::ofstream(CacheFile("CommmonPromotionLocalJson.txt"))
      << R"({"AdContent": [)" << Entry("A", "Bowstring.png", "com.longshot.a") << ","
      << Entry("B", "Missing.png", "com.longshot.b") << "," << Entry("C", "DustRally.png", "com.longshot.c") << "]}";
  // The temporary stream above is closed at the end of its statement, so the whole text is on the
  // disk before the game starts again.
  Restart();
  manager = PromotionGameManager::instance;
  // All three entries carry DisplayWeight 1, yet 0 and 2 are expected: in the icon list showWeight
  // holds the entry's place in the document. B at place 1 is dropped and C keeps its 2 instead of
  // moving up.
  EXPECT_EQ(Names(manager->CommonPromotionGameInfoList()), (std::vector<std::string>{"A:0", "C:2"}));
  EXPECT_EQ(manager->HighlyPromotionGameInfoList().size(), 4u) << "the other document is still the shipped copy";
}

TEST_F(PromotionTest, EditedCacheDocumentsAreLoggedAndShowNothingWrong) {
  const std::string ok = Entry("Ok", "Bowstring.png", "com.longshot.ok");
  // In the last four cases a bad entry stands before a good one, so keeping "Ok:1" proves that one
  // bad entry is skipped without giving up the rest of the document.
  struct Case { const char* what; std::string text; std::vector<std::string> kept; } cases[] = {
      {"not JSON", "{\"AdContent\": [", {}},
      {"no list", R"({"AdContent": 3})", {}},
      {"a path in the picture name", R"({"AdContent": [)" + Entry("Up", "../x.png", "com.longshot.up") + "," + ok + "]}", {"Ok:1"}},
      {"a backslash", R"({"AdContent": [)" + Entry("Bs", "a\\\\b.png", "com.longshot.bs") + "," + ok + "]}", {"Ok:1"}},
      {"a package id that is not plain", R"({"AdContent": [)" + Entry("Id", "Bowstring.png", "com.x&y=1") + "," + ok + "]}", {"Ok:1"}},
      {"a weight that is not a number",
       R"({"AdContent": [{"GameName": "W", "GameTextureName": "Bowstring.png", "GamePackageId": "com.longshot.w", "DisplayWeight": "x"},)" + ok + "]}",
       {"Ok:1"}},
  };
  // The order matters for the first case: the manager still holds the four shipped games then, so
  // an empty result shows that an unreadable document clears the old list.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Log::StartCapture();
    // Drops what earlier cases captured, so the error looked for below has to come from this
    // document.
    engine::Log::ClearCaptured();
    // substr(1) cuts the opening brace and the prefix supplies a new one with the interval in it:
    // {"AdContent": 3} becomes {"ShowInterval": 2, "AdContent": 3}. The flag true sends the
    // document to the pop-up's list; false, used in the last test, sends it to the icon's.
    manager->DealPromotionMessages(R"({"ShowInterval": 2, )" + std::string(c.text).substr(1), true);
    std::vector<std::string> kept;
    for (const auto& i : manager->HighlyPromotionGameInfoList()) kept.push_back(i.gameName + ":" + std::to_string(i.showWeight));
    EXPECT_EQ(kept, c.kept);
    EXPECT_TRUE(engine::Log::CapturedContains("", engine::LogLevel::Error)) << "logged";
    engine::Log::StopCapture();
  }
  // A bad file in the cache at start-up: logged, and the pop-up shows nothing.
  std::ofstream(CacheFile("HighlyPromotionLocalJson.txt")) << "{ not json";
  Restart();
  // Reads the instance directly, because manager still points to the run before the restart.
  EXPECT_TRUE(PromotionGameManager::instance->HighlyPromotionGameInfoList().empty());
  ASSERT_NE(AdHighlyRecommented::Instance, nullptr);
  // A forced show passes over the play count, so the count cannot be what keeps the pop-up hidden
  // here.
  AdHighlyRecommented::Instance->CheckIsShowAdHighlyRecommented(true);
  EXPECT_FALSE(AdHighlyRecommented::Instance->IsShown());
}

TEST_F(PromotionTest, ThePickWalksTheFirstEightWeightsAndShowsNothingWhenTheyAddUpToNothing) {
  // Makes entries that differ in weight alone, since the pick depends on nothing else.
  auto list = [](std::vector<int> weights) {
    std::vector<HighlyPromotionGameInfo> out;
    for (int w : weights) out.push_back({{}, "g", "com.longshot.g", PromotionTextureFrom::Local, "g.png", w});
    return out;
  };
  // The pick is the first entry whose running sum reaches r. Weights 1, 1, 2 give sums 1, 2, 4, so
  // r 2 picks index 1 and both r 3 and r 4 pick index 2. Eight ones reach 8, so r 9 finds nothing
  // and gives -1. A negative weight counts as zero: with -3, 2 the sum is 2 at index 1, which r 1
  // reaches.
  struct Case { std::vector<int> weights; int r, index; } cases[] = {
      {{1, 1, 2}, 2, 1}, {{1, 1, 2}, 1, 0}, {{1, 1, 2}, 3, 2}, {{1, 1, 2}, 4, 2},
      {{0, 0, 0}, 1, -1}, {{1, 1, 1, 1, 1, 1, 1, 1, 5}, 9, -1}, {{-3, 2}, 1, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(AdHighlyRecommented::GetShowIndex(list(c.weights), c.r), c.index) << c.r;
  // The total has to stop at the same entry as the walk. With 13 instead of 8, a draw from 9 to 13
  // would pick nothing.
  EXPECT_EQ(AdHighlyRecommented::TotalWeight(list({1, 1, 1, 1, 1, 1, 1, 1, 5})), 8) << "a ninth entry is not walked";
  EXPECT_EQ(AdHighlyRecommented::TotalWeight(list({0, 0})), 0);
}

TEST_F(PromotionTest, ThePopUpIsDueEveryThirdResultScreenAndAForcedShowKeepsTheCount) {
  AdHighlyRecommented* popup = AdHighlyRecommented::Instance;
  ASSERT_NE(popup, nullptr);
  harness->Advance(1);
  // Puts the pop-up in a known closed state, so the IsShown checks below speak for the calls made
  // here.
  popup->HideAdHighlyRecommented();
  LoadingOnces* once = LoadingOnces::Instance;
  once->alreadyPlayTimes = 2;
  popup->CheckIsShowAdHighlyRecommented(false);
  EXPECT_FALSE(popup->IsShown());
  EXPECT_EQ(once->alreadyPlayTimes, 2);
  popup->forcedR = {4};  // weights 3, 2, 2, 1 of the other games: r 4 is the second
  popup->CheckIsShowAdHighlyRecommented(true);
  ASSERT_TRUE(popup->IsShown());
  EXPECT_EQ(once->alreadyPlayTimes, 2) << "a forced show does not reset the count";
  // The running sums start 3, 5, so r 4 is past the first game and falls on the second.
  EXPECT_EQ(popup->adhrm->gameName, "Bowstring");
  popup->HideAdHighlyRecommented();
  once->alreadyPlayTimes = 3;
  popup->CheckIsShowAdHighlyRecommented(false);
  EXPECT_TRUE(popup->IsShown());
  EXPECT_EQ(once->alreadyPlayTimes, 0);
  // Forgets links opened earlier, so the single one expected below comes from this click.
  os::System::ClearRecords();
  ASSERT_TRUE(Click(popup->_openBtn->gameObject()));
  EXPECT_FALSE(popup->IsShown());
  ASSERT_EQ(os::System::openedUrls().size(), 1u);
  // Takes the package id from the game on show, so the check holds whichever game the pop-up
  // picked.
  EXPECT_EQ(os::System::openedUrls()[0], "market://details?id=" + popup->adhrm->highlyGamePackageId);
}

TEST_F(PromotionTest, TheIconGoesRoundTheOtherGamesAndMoreGamesListsThemInFileOrder) {
  manager->adsIconIndex = 0;  // the lobby's icon has shown one already
  std::vector<std::string> shown;
  // Five calls for four games: the fifth has to wrap round to the first, and the game's own entry
  // has to be passed over.
  for (int i = 0; i < 5; ++i) shown.push_back(manager->GetIconAdsMessageItem()->gameName);
  EXPECT_EQ(shown, (std::vector<std::string>{"Reel Legends", "Bowstring", "Dust Rally", "Summit Dash", "Reel Legends"}));

  UIMainController::instance->HttpPush(UIType::MoreGame);
  harness->Step();
  MoreGamePlane* window = Window<MoreGamePlane>(UIType::MoreGame);
  ASSERT_NE(window, nullptr);
  std::vector<std::string> rows;
  // The list may hold empty slots and inactive rows, so just the rows the player can see are
  // gathered.
  for (const auto& row : window->_moreGameItemList)
    if (row && row->gameObject()->activeSelf()) rows.push_back(row->_gameNameTxt->text());
  EXPECT_EQ(rows, (std::vector<std::string>{"Reel Legends", "Bowstring", "Dust Rally", "Summit Dash"}));
  EXPECT_FALSE(window->_loadingTips->activeSelf());

  // Only the game itself: no icon, and the sparkle is told so.
  bool on = true;
  auto& bus = EventDispatcher::GetInstance().GetEventManagerInstance();
  // on starts as true, so a false at the end can come only from the event.
  Listener<bool> hear(&on, [&on](const bool& v) { on = v; });
  bus.AddEventListener("ON_Promotion_Ads_On", hear);
  manager->DealPromotionMessages(R"({"AdContent": [)" + Entry("Me", "Longshot.png", "com.longshot.sniper") + "]}", false);
  EXPECT_FALSE(manager->GetIconAdsMessageItem());
  EXPECT_FALSE(on);
  // The listener writes to a local variable, so it has to leave the bus before the test returns.
  bus.RemoveEventListener("ON_Promotion_Ads_On", hear);
}
