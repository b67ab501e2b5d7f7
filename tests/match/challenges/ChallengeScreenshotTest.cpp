// The challenge windows as a player sees them, drawn by the desktop renderer under Xvfb; the
// pictures are kept in the build folder's test-output/ for people to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "match/AcceptChallenge.h"
#include "match/DeeplinkManager.h"
#include "match/GlobalChallengeMatchDetailsPlane.h"
#include "match/GlobalChallengeMatchItem.h"
#include "match/GlobalChallengeMatchPlane.h"
#include "platform/engine/Engine.h"
#include "platform/engine/backend/sdl_gl/SdlGlBackend.h"
#include "tests/match/challenges/ChallengeFixture.h"
#include "tests/render/XvfbDisplay.h"

namespace {

// One display for the whole suite, made on first use. The suite's set-up starts it and its
// tear-down stops it, so it outlasts the window of each test.
rendertest::XvfbDisplay& Display() {
  static rendertest::XvfbDisplay d;
  return d;
}

class ChallengeScreenshotTest : public ChallengeTest {
 protected:
  static void SetUpTestSuite() {
    std::string error;
    ASSERT_TRUE(Display().Start(error)) << error;
  }
  static void TearDownTestSuite() { Display().Stop(); }
  // The window is created after the base set-up, once the engine is ready to take a backend, and
  // before the test starts the game, so that the game is drawn into it from its first frame.
  void SetUp() override {
    ChallengeTest::SetUp();
    engine::SdlGlBackend::Options o;
    o.width = 450;
    o.height = 800;
    o.audio = false;
    std::string error;
    auto window = engine::SdlGlBackend::Create(o, error);
    ASSERT_TRUE(window) << error;
    // The raw pointer is taken before the move, because the engine owns the window afterwards and
    // Shot still needs to reach it.
    window_ = window.get();
    engine::Engine::Get().SetBackend(std::move(window));
  }
  void TearDown() override {
    // Takes the window away from the engine before the rest is torn down; window_ must not be used
    // after this.
    engine::Engine::Get().SetBackend(nullptr);
    ChallengeTest::TearDown();
  }
  void Shot(const std::string& name) {
    std::filesystem::create_directories(LONGSHOT_BINARY_DIR "/test-output");
    EXPECT_TRUE(window_->Screenshot(LONGSHOT_BINARY_DIR "/test-output/" + name));
  }
  /// Three open global challenges with marksmen on their podiums.
  void SeedChallenges() {
    const char* names[] = {"Hawkeye", "Mira", "Deadeye Dan", "Kestrel", "Jun", "Otto"};
    // The ids are 32 hex digits plus the terminating zero, which fills the 33 chars. They run from
    // 11 to 16, so the first ends in "0b" and the last in "10".
    for (int i = 0; i < 6; ++i) {
      char id[33];
      std::snprintf(id, sizeof id, "%032x", i + 11);
      auto t = Ref("Users/" + std::string(id) + "/Profile")
                   .SetRawJsonValueAsync(Profile{id, names[i], GamePlayData::Instance().GetAvatarUrl(3 + 4 * i), "US"}.ToJson());
      StepUntil([t] { return t->isDone(); });
      ids.push_back(id);
    }
    const struct {
      const char *id, *deadline;
      int level, bet, players;
    } matches[] = {{"20260304180000-global-1", "2026/03/04 18:00:00", 7, 1000, 3},
                   {"20260305090000-global-2", "2026/03/05 09:00:00", 12, 2500, 2},
                   {"20260304123000-global-3", "2026/03/04 12:30:00", 3, 500, 0}};
    for (const auto& m : matches) {
      cloud::Variant::Map entries;
      // Picks every second player, starting at 1 for an odd level and 0 for an even one. Level 7
      // with three players takes indices 1, 3 and 5, level 12 with two takes 0 and 2, so the six
      // ids suffice. The scores fall by 23 a place: 180.9731, 157.9731, 134.9731.
      for (int p = 0; p < m.players; ++p) entries[ids[std::size_t(p * 2 + (m.level % 2))]] = Entry(180.0 - 23.0 * p + 0.9731, m.bet);
      SeedMatch(m.id, "level-" + std::to_string(m.level), m.bet, m.deadline, entries);
      // The match is written before its entry in the open list, so a listed challenge can be
      // looked up at once.
      Write(std::string("GlobalChallengeList/") + m.id, m.deadline);
    }
  }
  std::vector<std::string> ids;
  // Not owned; valid between SetUp and TearDown.
  engine::SdlGlBackend* window_ = nullptr;
};

TEST_F(ChallengeScreenshotTest, TheGlobalChallengesTheirDetailsAndAnInvitation) {
  ASSERT_TRUE(SignedInLobby());
  SeedChallenges();  // once the tables, and with them the avatar addresses, are read
  while (DialogTop() != UIType::UnKnown) UIMainController::instance->HttpPop();
  // Enough for the dearest bet of 2500.
  SetCoins(3000);
  UIMainController::instance->Push(UIType::GlobalChallengeMatchPlane);
  ASSERT_TRUE(StepUntil([] { return GlobalChallengeMatchPlane::instance && !GlobalChallengeMatchPlane::instance->loadingImage->activeSelf(); }));
  harness->Advance(1.5);
  Shot("global-challenges.png");
  int cells = 0;
  // The list may hold empty or inactive cells, so only the active ones count.
  for (auto& c : GlobalChallengeMatchPlane::instance->globalChallengeMatchItemList) cells += c && c->gameObject()->activeSelf();
  EXPECT_EQ(cells, 3);

  // The ids sort by their stamps, 12:30, then 18:00, then 09:00 the next day, which puts the
  // challenge with three players at index 1.
  GlobalChallengeMatchItem* busiest = GlobalChallengeMatchPlane::instance->globalChallengeMatchItemList[1].get();
  busiest->OnDetailBtnClicked();
  harness->Advance(1.0);
  Shot("global-challenge-details.png");

  // One pop for the details and one for the list, so the invitation appears over the lobby.
  UIMainController::instance->Pop();
  UIMainController::instance->Pop();
  auto t = Ref("Users/" + std::string(kPeer) + "/Profile")
               .SetRawJsonValueAsync(Profile{kPeer, "Deadeye", GamePlayData::Instance().GetAvatarUrl(9), "US"}.ToJson());
  ASSERT_TRUE(StepUntil([t] { return t->isDone(); }));
  SeedMatch(PeerMatch(), "level-9", 1400, "2026/03/05 12:00:00", {{kPeer, Entry(131.955, 1400)}});
  DeeplinkManager::Instance->OnDeepLinkActivated("longshot://challenge?id=" + PeerMatch() + "&from=" + kPeer);
  ASSERT_TRUE(StepUntil([this] { return DialogTop() == UIType::AcceptChallenge; }));
  harness->Advance(1.0);
  Shot("accept-challenge.png");
}

}  // namespace
