// The duel's result window: the rounds judged one by one (rows, cups, title), the pot paid to the
// winner once however the judging is cut short, the match counted, the pot counted over to the
// winner, the ways out, and what a video pays after a duel.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/utility/AppText.h"
#include "app/windows/UIGameController.h"
#include "app/windows/UIMainController.h"
#include "app/windows/UIWindowManager.h"
#include "data/GamePlayData.h"
#include "economy/AdsState.h"
#include "economy/RecieveReward.h"
#include "match/MatchPlayerInfo.h"
#include "match/RoundBasePlayerData.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/Time.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Transform.h"
#include "platform/engine/render/Sprite.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/TestPointer.h"
#include "platform/engine/ui/Text.h"
#include "platform/cloud/DataSnapshot.h"
#include "platform/cloud/Database.h"
#include "platform/cloud/DatabaseReference.h"
#include "platform/engine/Application.h"
#include "round/GameManager.h"
#include "social/PersonaLoomManager.h"
#include "social/Profile.h"
#include "round/RoundItemScore.h"
#include "round/Settlement.h"
#include "tests/round/driver/RoundFixture.h"

namespace roundtest {
namespace {

using Table = std::map<int, std::vector<int>>;

// The table maps a round to {player, opponent}. Rows 1 to 3 hold points, where a win brings one
// cup and a draw brings one to each side; row 4 holds distances, where the smaller wins. Draw,
// win, draw runs 1-1, 2-1, 3-2. A negative distance is a shot not made and is looked at for the
// player first, so -1 against -1 is a loss.
TEST(DuelJudgingTest, RoundsGoByPointsAndTheTieBreakByTheNearerShot) {
  struct Case {
    const char* what;
    Table table;
    int selfCups, networkCups;
    bool won;
  };
  // Equal cups are not a win: the fully drawn table ends 4-4 and false. In the last case round 2
  // is absent, so the judging stops at 0-1 and the two 10-6 rows after the gap do not count.
  const Case cases[] = {
      {"two won rounds", {{1, {10, 6}}, {2, {9, 8}}}, 2, 0, true},
      {"draw, win, draw", {{1, {8, 8}}, {2, {9, 7}}, {3, {6, 6}}}, 3, 2, true},
      {"three draws and the nearer tie-break shot", {{1, {8, 8}}, {2, {9, 9}}, {3, {7, 7}}, {4, {123456, 500000}}}, 4, 3, true},
      {"three draws and the farther tie-break shot", {{1, {8, 8}}, {2, {9, 9}}, {3, {7, 7}}, {4, {500000, 123456}}}, 3, 4, false},
      {"everything drawn is a loss", {{1, {8, 8}}, {2, {9, 9}}, {3, {7, 7}}, {4, {200000, 200000}}}, 4, 4, false},
      {"no tie-break shot loses whatever the other did", {{1, {8, 8}}, {2, {9, 9}}, {3, {7, 7}}, {4, {-1, 990000}}}, 3, 4, false},
      {"neither shot: the player's is checked first", {{1, {8, 8}}, {2, {9, 9}}, {3, {7, 7}}, {4, {-1, -1}}}, 3, 4, false},
      {"only the opponent did not shoot", {{1, {8, 8}}, {2, {9, 9}}, {3, {7, 7}}, {4, {990000, -1}}}, 4, 3, true},
      {"a gap ends the judging on the cups so far", {{1, {6, 10}}, {3, {10, 6}}, {4, {10, 6}}}, 0, 1, false},
  };
  for (const Case& c : cases) {
    // Both start at -1, a count no case expects, so a JudgeDuel that left its out-parameters alone
    // would fail.
    int mine = -1, theirs = -1;
    EXPECT_EQ(Settlement::JudgeDuel(c.table, 4, &mine, &theirs), c.won) << c.what;
    EXPECT_EQ(mine, c.selfCups) << c.what;
    EXPECT_EQ(theirs, c.networkCups) << c.what;
  }
  int mine = 0, theirs = 0;
  // The second argument is the last row to judge. Row 4 would bring the player a fourth cup, as 1
  // is nearer than 2, so a count of 3 shows that it was left out.
  Settlement::JudgeDuel({{1, {8, 8}}, {2, {9, 9}}, {3, {7, 7}}, {4, {1, 2}}}, 3, &mine, &theirs);
  EXPECT_EQ(mine, 3) << "the judging stops at the last row";
}

// ScoreText takes a value and the row's index from 0. Indexes 0 to 2 print points as they are;
// from 3 on the value is divided by 10000 and rounded to two decimals, so 123456 becomes 12.35cm.
// Zero is a real distance, 0.00cm, while a negative one prints -cm.
TEST(DuelJudgingTest, RowsShowPointsThenCentimetresAndCountsGroupDigits) {
  const std::pair<std::pair<int, int>, std::string> rows[] = {
      {{7, 0}, "7"},          {{0, 2}, "0"},          {{123456, 3}, "12.35cm"}, {{-1, 3}, "-cm"},
      {{-2147483647, 3}, "-cm"}, {{0, 3}, "0.00cm"}, {{120000, 4}, "12.00cm"}};
  for (const auto& [in, shown] : rows) EXPECT_EQ(RoundItemScore::ScoreText(in.first, in.second), shown) << in.first;
  // A count of 0 gives empty text, not "0", which is why an emptied pot shows nothing.
  const std::pair<int, std::string> counts[] = {{0, ""}, {5, "5"}, {999, "999"}, {1000, "1,000"}, {12345, "12,345"},
                                               {1000000, "1,000,000"}};
  for (const auto& [n, shown] : counts) EXPECT_EQ(Settlement::FormatCoins(n), shown) << n;
}

// A panel hidden through its parent counts as not shown, and so does a null reference, which lets
// a check run before the object exists.
bool Shown(const engine::Ref<engine::GameObject>& go) { return go && go->activeInHierarchy(); }
// The same test for a component, made on the object that carries it. The component's own enabled
// flag plays no part, so the row's light is checked through enabled() instead.
template <class T>
bool Shown(const engine::Ref<T>& c) {
  return c && c->gameObject()->activeInHierarchy();
}
std::string SpriteOf(const engine::Ref<engine::ui::Image>& img) {
  return img && img->sprite() ? img->sprite()->name() : "<none>";
}

// The helpers go in order: StartDuel leaves a real duel at the player's first turn, EndWith puts a
// finished table in its place and opens the window, and WaitLeaveButtons lets the outcome play
// out. The judged rounds are not shot; a test picks its result by its table.
class DuelResultTest : public RoundTest {
 protected:
  /// Card 1 (a 500 stake) against a computer replaying a recorded player, up to the player's first
  /// turn; the stake is taken then.
  void StartDuel(bool commitAfterPlay = false) {
    ASSERT_TRUE(player->ReachLobby());
    GamePlayData& data = GamePlayData::Instance();
    data.SetCurrentCoinNum(50000);
    // The counters are read before the duel and compared as differences, because some tests play
    // several duels in a row and the counts go on rising.
    plays = data.NetworkPlayNum();
    wins = data.NetworkWinNum();
    engine::Random::InitState(7);
    auto recorded = std::make_shared<RoundBasePlayerData>();
    recorded->SetValue("Sharpshooter", "", {6, 6, 6}, 500);
    // The string is the record's key in the pool. With commitAfterPlay set, the entry under this
    // key is the one that goes when the duel is over.
    ASSERT_TRUE(player->StartDuel(1, recorded, "20240501120000_other", commitAfterPlay));
    ASSERT_TRUE(player->WaitDuelReady());
    bool ended = false;
    ASSERT_TRUE(player->WaitPlayersTurn(ended));
    ASSERT_FALSE(ended);
    ASSERT_EQ(data.GetCurrentCoinNum(), 50000 - 500);
  }
  /// Ends the duel on `table` the way the round controller ends one (its end steps 2 s later open
  /// the result window).
  void EndWith(const Table& table) {
    GamePlayData& data = GamePlayData::Instance();
    // The table is replaced before the state changes, since GameState::End starts the steps that
    // lead to the window judging it.
    data.roundScoreDict = table;
    data.matchSelfPlayerInfo->scores.clear();
    // The player's own score list is rebuilt from the first column: {10, 6} and {9, 8} give 10, 9.
    // Row 4 stays out because it holds a distance, and absent rounds add nothing. A committed
    // record shows this list as its Score.
    for (int r = 1; r <= 3; ++r)
      if (table.count(r)) data.matchSelfPlayerInfo->scores.push_back(table.at(r)[0]);
    player->game()->SetCurrentGameState(GameState::End);
    ASSERT_TRUE(player->StepUntil([] { return Settlement::Instance && Settlement::Instance->isDuel; }, 3,
                                  "the duel's result window"));
  }
  ::testing::AssertionResult WaitLeaveButtons() {
    // The replay button stands for the end of the whole show: once it is visible, the rows, the
    // payment and the pot panel can be checked as final. The 20 s cover up to four rows at about 1
    // s each and the count that follows.
    return player->StepUntil([] { return Settlement::Instance && Shown(Settlement::Instance->_replayAgainBtn); }, 20,
                             "the duel result's leave buttons");
  }
  int plays = 0, wins = 0;
};

TEST_F(DuelResultTest, EachRoundIsJudgedInTurnAndTheWinnerTakesThePotOnce) {
  struct Case {
    const char* what;
    Table table;
    std::vector<std::pair<std::string, std::string>> rows;
    // These are the names of the cup sprites. A tie-break leaves them at 3 and 3, although
    // JudgeDuel counts a fourth cup for its winner.
    std::string selfCup, networkCup;
    bool won;
  };
  const Case cases[] = {
      {"two won rounds", {{1, {10, 6}}, {2, {9, 8}}}, {{"10", "6"}, {"9", "8"}}, "2", "0", true},
      {"three draws, the tie-break won nearer",
       {{1, {8, 8}}, {2, {9, 9}}, {3, {7, 7}}, {4, {123456, 500000}}},
       {{"8", "8"}, {"9", "9"}, {"7", "7"}, {"12.35cm", "50.00cm"}},
       "3",
       "3",
       true},
      {"three draws and no tie-break shot",
       {{1, {8, 8}}, {2, {9, 9}}, {3, {7, 7}}, {4, {-1, 300000}}},
       {{"8", "8"}, {"9", "9"}, {"7", "7"}, {"-cm", "30.00cm"}},
       "3",
       "3",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartDuel();
    GamePlayData& data = GamePlayData::Instance();
    EndWith(c.table);
    Settlement* s = Settlement::Instance.get();
    EXPECT_TRUE(Shown(s->_judgeSettlement));
    EXPECT_FALSE(Shown(s->_realSettlement));
    EXPECT_FALSE(Shown(s->_singleSettlement));
    EXPECT_EQ(SpriteOf(s->_matchBg), "beijing_01");
    // Rows appear one per judging step, in order.
    std::vector<int> shownAt;
    // The hook stands in for the plain frame step, so it has to call Step itself or time would not
    // move. It captures shownAt and s by reference and is cleared after the wait, before they go
    // out of scope.
    player->frame = [&] {
      player->harness().Step();
      int n = 0;
      for (auto& row : s->_listRoundItemScore) n += Shown(row->gameObject()) ? 1 : 0;
      // An entry is added when the number of visible rows rises, stamped in tenths of a second.
      // Two rows appearing in one frame would add a single entry and fail the size check below.
      if (n > int(shownAt.size())) shownAt.push_back(int(engine::Time::time() * 10));
    };
    ASSERT_TRUE(WaitLeaveButtons());
    player->frame = nullptr;
    ASSERT_EQ(shownAt.size(), c.rows.size());
    // One second is ten tenths; 9 leaves room for cutting the times to whole tenths.
    for (std::size_t i = 1; i < shownAt.size(); ++i) EXPECT_GE(shownAt[i] - shownAt[i - 1], 9) << "about 1 s a round";
    for (std::size_t i = 0; i < c.rows.size(); ++i) {
      RoundItemScore* row = s->_listRoundItemScore[i].get();
      EXPECT_EQ(row->_selfScoreTxt->text(), c.rows[i].first) << "row " << i;
      EXPECT_EQ(row->_networkScoreTxt->text(), c.rows[i].second) << "row " << i;
      EXPECT_FALSE(row->_lightImg->enabled()) << "the light blinks, then goes off";
      EXPECT_NEAR(row->transform()->localScale().x, row->_selfScaleX, 1e-4f);
    }
    for (std::size_t i = c.rows.size(); i < s->_listRoundItemScore.size(); ++i)
      EXPECT_FALSE(Shown(s->_listRoundItemScore[i]->gameObject())) << "row " << i;
    EXPECT_EQ(SpriteOf(s->_selfCupImg), c.selfCup);
    EXPECT_EQ(SpriteOf(s->_networkCupImg), c.networkCup);
    EXPECT_EQ(s->_txtJudgeTitle->text(), AppText(c.won ? 32 : 33));
    // The pot is twice the stake and includes the player's own 500, so a win ends at 50500 and a
    // loss at 49500. The match is counted either way, the win just for the winner.
    EXPECT_EQ(data.GetCurrentCoinNum(), 50000 - 500 + (c.won ? 1000 : 0));
    EXPECT_EQ(data.NetworkPlayNum(), plays + 1);
    EXPECT_EQ(data.NetworkWinNum(), wins + (c.won ? 1 : 0));
    // The pot panel: both faces and names, the coins on the winner's side.
    EXPECT_TRUE(Shown(s->_realSettlement));
    EXPECT_FALSE(Shown(s->_judgeSettlement));
    EXPECT_EQ(s->_txtNetworkName->text(), "Sharpshooter");
    EXPECT_EQ(s->_txtSelfName->text(), data.matchSelfPlayerInfo->playerName);
    EXPECT_EQ(Shown(s->_selfPlayerCoin), c.won);
    EXPECT_EQ(Shown(s->_networkPlayerCoin), !c.won);
    // The panel mixes two formats: the grey pot prints a plain 1000, the winner's side groups the
    // digits, and the loser's side prints 0 where FormatCoins would give empty text.
    EXPECT_EQ(s->_txtRewardNumGray->text(), "1000");
    EXPECT_EQ(s->_txtRewardNumWhite->text(), "") << "the white pot has emptied";
    EXPECT_EQ((c.won ? s->_txtSelfPlayerCostNum : s->_txtNetworkPlayerCostNum)->text(), "1,000");
    EXPECT_EQ((c.won ? s->_txtNetworkPlayerCostNum : s->_txtSelfPlayerCostNum)->text(), "0");
    EXPECT_TRUE(Shown(s->_doubleRewardBtnNet));
    EXPECT_TRUE(Shown(s->_networkLeaveBtn));
    // Taps and time after the outcome pay nothing more.
    player->Wait(5);
    EXPECT_EQ(data.GetCurrentCoinNum(), 50000 - 500 + (c.won ? 1000 : 0));
    ASSERT_TRUE(player->Click("Button_NetworkLeave"));
    // The result is ignored because the button may be gone after the first tap. A second payment
    // or count would show in the checks made in the lobby.
    engine::ui::TestPointer::Click("Button_NetworkLeave");  // a second tap, if it is still there
    ASSERT_TRUE(player->StepUntil([&] { return player->InLobby(); }, 3, "the lobby"));
    EXPECT_EQ(UIMainController::instance->GetCurrentUIType(), UIType::GameLobby);
    EXPECT_EQ(data.GetCurrentCoinNum(), 50000 - 500 + (c.won ? 1000 : 0));
    EXPECT_EQ(data.NetworkPlayNum(), plays + 1);
  }
}

TEST_F(DuelResultTest, ThePotIsPaidOnceHoweverTheJudgingIsCutShort) {
  struct Way {
    const char* what;
    bool leaveTheScene;
  };
  for (Way way : {Way{"the app away for 30 s", false}, Way{"the level scene gone", true}}) {
    SCOPED_TRACE(way.what);
    StartDuel();
    GamePlayData& data = GamePlayData::Instance();
    EndWith({{1, {10, 6}}, {2, {9, 8}}});
    player->Wait(0.5);  // the first round's cup is on its way
    if (way.leaveTheScene) {
      engine::SceneManager::LoadScene("Lobby");
      ASSERT_TRUE(player->StepUntil([&] { return player->InLobby(); }, 3, "the lobby"));
      // This gives a leftover judging step time to act: a second payment would make the balance
      // 51500, and a second count would add a match.
      player->Wait(15);
    } else {
      // The clock jumps while the engine is paused, so on resuming the window meets 30 s gone at
      // once, more than the judging needs. The leave buttons and the counted-over pot must still
      // arrive.
      engine::Engine::Get().SetPaused(true);
      engine::Clock::Advance(30);
      engine::Engine::Get().SetPaused(false);
      ASSERT_TRUE(WaitLeaveButtons());
      EXPECT_EQ(Settlement::Instance->_txtSelfPlayerCostNum->text(), "1,000");
    }
    EXPECT_EQ(data.GetCurrentCoinNum(), 50000 - 500 + 1000);
    EXPECT_EQ(data.NetworkPlayNum(), plays + 1);
    EXPECT_EQ(data.NetworkWinNum(), wins + 1);
    if (!way.leaveTheScene) {
      ASSERT_TRUE(player->Click("Button_NetworkLeave"));
      ASSERT_TRUE(player->StepUntil([&] { return player->InLobby(); }, 3, "the lobby"));
    }
  }
}

TEST_F(DuelResultTest, AnOpponentWhoLeftGivesTheMatchAndThePotWithoutJudging) {
  StartDuel();
  GamePlayData& data = GamePlayData::Instance();
  // The flag is set before the duel ends so that the end steps find it. The table has the player
  // losing 6-10, so the win and the pot can come from nothing but the opponent's leaving.
  player->game()->_isNetworkPlayerLeavedGame = true;
  EndWith({{1, {6, 10}}});
  Settlement* s = Settlement::Instance.get();
  EXPECT_TRUE(Shown(s->_realSettlement)) << "straight to the pot";
  EXPECT_FALSE(Shown(s->_judgeSettlement));
  // The pot is already paid when the window opens. The same sum after the leave buttons shows that
  // counting the coins over is display and adds nothing.
  EXPECT_EQ(data.GetCurrentCoinNum(), 50000 - 500 + 1000);
  EXPECT_EQ(data.NetworkWinNum(), wins + 1);
  ASSERT_TRUE(WaitLeaveButtons());
  for (auto& row : s->_listRoundItemScore) EXPECT_FALSE(Shown(row->gameObject()));
  EXPECT_EQ(s->_txtSelfPlayerCostNum->text(), "1,000");
  EXPECT_EQ(data.GetCurrentCoinNum(), 50000 - 500 + 1000);
}

TEST_F(DuelResultTest, ReplayOpensTheCarouselAndAVideoPaysTheFixedReward) {
  StartDuel();
  GamePlayData& data = GamePlayData::Instance();
  EndWith({{1, {6, 10}}, {2, {7, 9}}});
  ASSERT_TRUE(WaitLeaveButtons());
  const int coins = data.GetCurrentCoinNum();
  ASSERT_EQ(coins, 50000 - 500) << "a lost duel pays nothing";
  // A duel has no medal: a finished video pays the fixed video reward and the pop-up says so.
  ASSERT_TRUE(player->Click("Button_DoubleReward"));
  // The wait is for any change, not for the right sum, so a wrong amount fails on the next line
  // with both numbers instead of as a time-out.
  ASSERT_TRUE(player->StepUntil([&] { return data.GetCurrentCoinNum() != coins; }, 5, "the video's coins"));
  EXPECT_EQ(data.GetCurrentCoinNum(), coins + data.GetWatchAdsRewardNum());
  ASSERT_EQ(UIGameController::instance->GetCurrentUIType(), UIType::RecieveRewardPlane);
  auto* reward = dynamic_cast<RecieveReward*>(UIWindowManager::GetInstance().GetWindow(UIType::RecieveRewardPlane));
  ASSERT_TRUE(reward);
  EXPECT_EQ(reward->_numTxt->text(), std::to_string(data.GetWatchAdsRewardNum()));
  ASSERT_TRUE(player->StepUntil([] {
    engine::GameObject* ok = engine::GameObject::Find("Button_Sure");
    return ok && ok->activeInHierarchy();
  }, 2, "the OK button"));
  ASSERT_TRUE(player->Click("Button_Sure"));
  // The replay button belongs to the result window, so that window has to be the current one again
  // before the click.
  ASSERT_TRUE(player->StepUntil([] { return UIGameController::instance->GetCurrentUIType() == UIType::Settlement; }, 2,
                                "the result window again"));
  ASSERT_TRUE(player->Click("Button_ReplayAgainBtn"));
  ASSERT_TRUE(player->StepUntil([&] { return player->InLobby(); }, 3, "the lobby"));
  EXPECT_EQ(UIMainController::instance->GetCurrentUIType(), UIType::ClassicLevelChoose);
  // Left set, the flag could send a later visit to the lobby to the carousel as well.
  EXPECT_FALSE(data.networkToNext) << "the lobby used the flag up";
  EXPECT_EQ(data.GetCurrentCoinNum(), coins + data.GetWatchAdsRewardNum());
}

TEST_F(DuelResultTest, OnlyADuelThatAsksForItLeavesThePlayersRoundsInThePool) {
  const std::string device = engine::Application::deviceUniqueIdentifier();
  for (bool commit : {false, true}) {
    SCOPED_TRACE(commit ? "commit after play" : "no commit");
    ASSERT_TRUE(player->ReachLobby());
    PersonaLoomManager* persona = PersonaLoomManager::Instance();
    ASSERT_TRUE(persona);
    // The committed record takes its name and picture from this profile, so the login has to come
    // before the duel.
    persona->ReportInit(true);
    persona->ReportLogin(Profile{device, "Ace", "https://a.example/1.png", "US"});
    auto pool = cloud::Database::DefaultInstance()->GetReference("Match_Bet_500");
    // Both records are written anew on each pass, so what the pass before did to the pool does not
    // carry over.
    auto seeded = pool.SetValueAsync(cloud::Variant::FromMap(
        {{"20240501120000_other", cloud::Variant(std::string(R"({"DisplayName":"Sharpshooter","AvatarUrl":"","Score":[6,6,6],"Bet":500})"))},
         {"20240501120001_third", cloud::Variant(std::string(R"({"DisplayName":"Bo","AvatarUrl":"","Score":[2,2,2],"Bet":500})"))}}));
    ASSERT_TRUE(player->StepUntil([&] { return seeded->isDone(); }, 2, "the pool's seed"));
    StartDuel(commit);
    EndWith({{1, {10, 6}}, {2, {9, 8}}});
    ASSERT_TRUE(WaitLeaveButtons());
    auto read = pool.GetValueAsync();
    ASSERT_TRUE(player->StepUntil([&] { return read->isDone(); }, 2, "the pool"));
    std::map<std::string, std::string> entries;
    for (const cloud::DataSnapshot& child : read->result().children()) entries[child.key()] = child.value().stringValue();
    if (!commit) {
      EXPECT_EQ(entries.size(), 2u);
      EXPECT_TRUE(entries.count("20240501120000_other"));
    } else {
      EXPECT_FALSE(entries.count("20240501120000_other")) << "the record played against goes";
      EXPECT_TRUE(entries.count("20240501120001_third"));
      // Still two: the record played against went and the player's own came in.
      ASSERT_EQ(entries.size(), 2u);
      std::string own;
      // This is an ends-with test for keys closing with the device id. The size check comes first
      // so that the subtraction cannot wrap around. If no key matches, own stays empty and the
      // comparison below fails.
      for (auto& [key, value] : entries)
        if (key.size() > device.size() && key.compare(key.size() - device.size(), device.size(), device) == 0) own = value;
      EXPECT_EQ(own, R"({"DisplayName":"Ace","AvatarUrl":"https://a.example/1.png","Score":[10,9],"Bet":500})");
    }
    ASSERT_TRUE(player->Click("Button_NetworkLeave"));
    ASSERT_TRUE(player->StepUntil([&] { return player->InLobby(); }, 3, "the lobby"));
  }
}

}  // namespace
}  // namespace roundtest
