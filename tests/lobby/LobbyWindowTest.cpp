// The lobby window: the online locks and their dialogs, the pop-up it schedules, the progress
// text, the video that pays coins, the gift button's animation and the sun's fade cycle.
#include "app/windows/CommonSecondLevelMenu.h"
#include "app/windows/UIMainController.h"
#include "data/ArchiveData.h"
#include "data/GamePlayData.h"
#include "economy/RecieveReward.h"
#include "lobby/GameLobby.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "tests/lobby/LobbyFixture.h"

namespace {
bool Shown(const engine::Ref<engine::GameObject>& go) { return go && go->activeSelf(); }
template <class T>
bool Shown(const engine::Ref<T>& c) {
  return c && c->gameObject()->activeSelf();
}
}  // namespace

// Level 5 online, 6 offline, 3 offline and 1 online: what is locked, which buttons show, and what
// a locked tap says; the duel button opens at any level.
TEST_F(LobbyTest, OnlineFeaturesLockByLevelAndConnection) {
  struct Row {
    int level;
    bool offline;
    bool locked, reconnect;
    int lockText;
  } rows[] = {{5, false, true, false, 54}, {6, true, true, true, 55}, {3, true, true, false, 54}, {1, false, true, false, 54},
              {8, false, false, false, 0}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.level);
    TearDown();
    SetUp();
    SetProgress(r.level);
    ASSERT_TRUE(StartInLobby());
    // Offline means no network, so that the lobby's own sign-in at level 6 cannot bring it online.
    if (r.offline)
      engine::Application::SetReachabilityOverride(engine::NetworkReachability::NotReachable);
    GamePlayData::Instance().SetIsOffline(r.offline);
    UIMainController::instance->Pop();  // the lobby shown again with this connection
    GameLobby* lobby = GameLobby::Instance();
    ASSERT_NE(lobby, nullptr);
    auto* rank = lobby->_rankBtn->GetComponent<engine::ui::Image>();
    EXPECT_EQ(rank->material() != nullptr, r.locked) << "grey rank image";
    EXPECT_EQ(Shown(lobby->_lockleagueMask), r.locked);
    EXPECT_EQ(Shown(lobby->_wifiLoginBtn), r.reconnect);
    EXPECT_EQ(Shown(lobby->_facebookLoginBtn), !r.offline && r.level >= 6);
    if (r.locked) {
      ASSERT_TRUE(Click(lobby->_rankBtn->gameObject()));
      EXPECT_EQ(DialogText(), AppTextOf(r.lockText));
      UIMainController::instance->HttpPop();
      ASSERT_TRUE(Click(lobby->_leagueModeBtn->gameObject()));
      EXPECT_EQ(DialogText(), AppTextOf(r.lockText));
      EXPECT_EQ(MainTop(), UIType::GameLobby);
      UIMainController::instance->HttpPop();
    }
    if (!r.offline) {
      ASSERT_TRUE(Click(lobby->_networkFightBtn->gameObject()));
      EXPECT_EQ(MainTop(), UIType::ClassicLevelChoose) << "the duels open at any level";
    }
  }
}
