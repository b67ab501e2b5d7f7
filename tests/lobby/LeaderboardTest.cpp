// The leaderboards on the embedded cloud: this device and other players' devices writing their
// values into one board, pages read best first, live changes, values other devices got wrong,
// and the window's podium, rows and own row.
#include <limits>
#include <string>
#include <vector>

#include "app/windows/UIMainController.h"
#include "data/GamePlayData.h"
#include "lobby/LeaderBoard.h"
#include "lobby/LeaderBoardItem.h"
#include "lobby/LeaderboardManager.h"
#include "platform/cloud/Database.h"
#include "platform/cloud/DatabaseReference.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/ui/Text.h"
#include "social/PersonaLoomManager.h"
#include "tests/data/EventCounter.h"
#include "tests/lobby/LeaderboardFixture.h"

namespace {
std::vector<int> Scores(const std::vector<PlayerScore>& page) {
  std::vector<int> out;
  for (const PlayerScore& p : page) out.push_back(p.Score);
  return out;
}
}  // namespace

// Commit is a maximum on both boards: 12 over 15 keeps 15, 20 raises both.
TEST_F(LeaderboardTest, ACommitOnlyEverRaisesBothBoards) {
  ASSERT_TRUE(SignedIn());
  const std::string me = engine::Application::deviceUniqueIdentifier();
  struct Row {
    int commit, expected;
  } rows[] = {{15, 15}, {12, 15}, {20, 20}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.commit);
    int answers = 0;
    bool ok = false;
    Board()->CommitPlayerScore("total_level", r.commit, true, [&](bool b) { ++answers, ok = b; });
    ASSERT_TRUE(StepUntil([&] { return answers > 0; }));
    EXPECT_TRUE(ok);
    EXPECT_EQ(Value("GLOBAL/" + me), r.expected);
    EXPECT_EQ(Value(engine::Application::region() + "/" + me), r.expected);
  }
}

// Page 1 is the best 20 descending; page 2 the best 20 strictly below the lowest of page 1
// (ties with it beyond page 1 are not fetched); an empty board answers an empty page.
TEST_F(LeaderboardTest, PagesComeBestFirstAndTheSecondStartsBelowTheFirst) {
  ASSERT_TRUE(SignedIn());
  EXPECT_EQ(Page(false, 0, 20), std::vector<int>{}) << "an empty board";
  EXPECT_EQ(Board()->LeaderboardQueries.count("total_levelGLOBAL"), 1u);
  Board()->LeaderboardCache.clear();
  Board()->RemoveAllLeaderboardListner();
  for (int i = 1; i <= 45; ++i) Write("GLOBAL/rival" + std::to_string(i), i == 25 ? 26 : i);
  std::vector<int> first = Page(false, 0, 20), want;
  for (int s = 45; s >= 27; --s) want.push_back(s);
  want.push_back(26);
  EXPECT_EQ(first, want);
  // The read takes the best 20 strictly below 26; the other player on 26 arrives through the
  // live listener, which starts at the lowest cached score.
  std::vector<int> second = Page(false, 20, 20), below{26};
  for (int s = 24; s > 5; --s) below.push_back(s);
  EXPECT_EQ(second, below);
  EXPECT_EQ(Board()->LeaderboardCache.at("total_levelGLOBAL").players.size(), 41u);
  EXPECT_EQ(Board()->GetCachedLastScoreOfLeaderboard("total_levelGLOBAL"), 5);
}

// A player moving up raises one event per change; removal too; a text or a 2^40 value written by
// some device is skipped and logged, never wrapped into a score.
TEST_F(LeaderboardTest, LiveChangesRaiseOneEventEachAndBadValuesAreSkipped) {
  ASSERT_TRUE(SignedIn());
  for (int i = 1; i <= 5; ++i) Write("GLOBAL/rival" + std::to_string(i), 10 * i);
  WriteJson("GLOBAL/texter", "\"lots\"");
  WriteJson("GLOBAL/huge", std::to_string(int64_t(1) << 40));
  engine::Log::StartCapture();
  EXPECT_EQ(Page(false, 0, 20), (std::vector<int>{50, 40, 30, 20, 10}));
  Settle();
  EXPECT_EQ(Scores(Board()->GetCachedLeaderboard("total_levelGLOBAL", 0, 20)), (std::vector<int>{50, 40, 30, 20, 10}));
  EXPECT_TRUE(engine::Log::CapturedContains("texter skipped", engine::LogLevel::Warning));
  EXPECT_TRUE(engine::Log::CapturedContains("huge skipped", engine::LogLevel::Warning));
  engine::Log::StopCapture();
  EventCounter events;
  events.Listen("ON_LEADERBOARD_UPDATED");
  Write("GLOBAL/rival1", 60);
  Settle();
  EXPECT_EQ(events.count("ON_LEADERBOARD_UPDATED"), 1);
  Write("GLOBAL/rival1", 70);
  Settle();
  EXPECT_EQ(events.count("ON_LEADERBOARD_UPDATED"), 2);
  WriteJson("GLOBAL/rival2", "\"oops\"");
  Settle();
  EXPECT_EQ(Scores(Board()->GetCachedLeaderboard("total_levelGLOBAL", 0, 20)), (std::vector<int>{70, 50, 40, 30, 20}))
      << "a bad change keeps the last good value";
  Write("GLOBAL/newcomer", 45);
  Settle();
  EXPECT_EQ(Scores(Board()->GetCachedLeaderboard("total_levelGLOBAL", 0, 3)), (std::vector<int>{70, 50, 45}));
}

// The window: the two rivals and this player (level 12 + 3 wins, uploaded at sign-in) fill the
// podium and no rows; 20 make 17 rows once, reused by the other
// tab; the own row shows level + duel wins; names stay plain text.
TEST_F(LeaderboardTest, TheWindowFillsThePodiumAndReusesItsRows) {
  GamePlayData::Instance().SetNetworkWinNum(3);
  ASSERT_TRUE(SignedIn());
  Write("GLOBAL/alpha", 90);
  Write("GLOBAL/bravo", 80);
  WriteProfile("alpha", "<color=red>Alpha</color>", "DE");
  LeaderBoard* board = OpenBoard();
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(board->_rankItemCountTxt->text(), std::to_string(12 + 3)) << "level 12 and 3 duel wins";
  ASSERT_TRUE(StepUntil([&] { return !board->_downLoadLeaderBoardTips->activeSelf(); }));
  Settle();
  ASSERT_EQ(board->_topLeaderItemList.size(), 3u);
  EXPECT_EQ(board->_topLeaderItemList[0]->_rankItemCountTxt->text(), "90");
  EXPECT_EQ(board->_topLeaderItemList[0]->_playerNameTxt->text(), "<color=red>Alpha</color>");
  EXPECT_FALSE(board->_topLeaderItemList[0]->_playerNameTxt->supportRichText());
  EXPECT_EQ(board->_topLeaderItemList[1]->_rankItemCountTxt->text(), "80");
  EXPECT_EQ(board->_topLeaderItemList[2]->_rankItemCountTxt->text(), "15");
  EXPECT_TRUE(board->_allLeaderBoardItemList.empty());

  for (int i = 0; i < 17; ++i) Write("GLOBAL/p" + std::to_string(i), 20 + i);
  for (int i = 0; i < 20; ++i) Write(engine::Application::region() + "/c" + std::to_string(i), 5 + i);
  Board()->LeaderboardCache.clear();
  board->OnChooseGlobalLeaderBoard();
  ASSERT_TRUE(StepUntil([&] { return !board->_downLoadLeaderBoardTips->activeSelf(); }));
  EXPECT_EQ(board->_allLeaderBoardItemList.size(), 17u);
  EXPECT_EQ(board->_allLeaderBoardItemList[0]->_rankNumTxt->text(), "4");
  EXPECT_TRUE(board->_allLeaderBoardItemList[0]->_rankNumTxt->gameObject()->activeSelf());
  board->OnChooseSelfCountryLeaderBoard();
  ASSERT_TRUE(StepUntil([&] { return !board->_downLoadLeaderBoardTips->activeSelf(); }));
  EXPECT_EQ(board->_allLeaderBoardItemList.size(), 17u) << "reused";
  EXPECT_EQ(board->_topLeaderItemList[0]->_rankItemCountTxt->text(), "24");
  UIMainController::instance->Pop();
  EXPECT_TRUE(Board()->LeaderboardQueries.empty()) << "leaving removes every board listener";
}
