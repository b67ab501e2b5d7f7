// The lobby's main and dialog stacks, the level scene's stack and the window cache.
#include "app/events/EventDispatcher.h"
#include "app/windows/GameUIRoot.h"
#include "app/startup/LoadingOnces.h"
#include "app/windows/UIBaseWindow.h"
#include "app/windows/UIGameController.h"
#include "app/windows/UIMainController.h"
#include "app/windows/UIResourceDefines.h"
#include "app/windows/UIWindowManager.h"
#include "app/windows/UIWindowPanel.h"
#include "data/GamePlayData.h"
#include "platform/ads/AdService.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Transform.h"
#include "tests/app/AppFixture.h"

namespace {
using Hooks = std::vector<std::string>;

// Loads the real lobby scene with recording windows. Window hooks and the offline event go into
// one shared list, so tests can check their order against each other, while the back button events
// are kept apart in backButton.
class LobbyStackTest : public AppTest {
 protected:
  // The recording windows have to be in place before the scene loads, because the lobby opens its
  // first window during the load and the following step. The hook list is cleared after that, so a
  // test sees only what its own calls cause.
  void SetUp() override {
    AppTest::SetUp();
    UseRecordingWindows();
    ASSERT_TRUE(harness->LoadScene("Lobby"));
    harness->Step();
    main = UIMainController::instance;
    ASSERT_NE(main, nullptr);
    RecordingWindow::Hooks().clear();
    EventDispatcher::GetInstance().GetEventManagerInstance().AddEventListener(
        "Is_Show_Bottom_Back_Btn", Listener<bool>(this, [this](const bool& b) { backButton.push_back(b); }));
    // The event name is written into the hook list itself, which lets a test check that it falls
    // between two window hooks.
    EventDispatcher::GetInstance().GetEventManagerInstance().AddEventListener(
        "On_Player_Offline", Listener<>(this, [] { RecordingWindow::Hooks().push_back("On_Player_Offline"); }));
  }
  UIMainController* main = nullptr;
  std::vector<bool> backButton;
};

// Gives the panel object around a window, or null when there is no window. GetWindow builds a
// window that does not exist yet, so calling this can create one. Most tests use the result
// without a null check, since they ask for windows they have pushed.
engine::GameObject* Panel(UIType type) {
  UIBaseWindow* w = UIWindowManager::GetInstance().GetWindow(type);
  return w ? w->uiWindowPanel->gameObject() : nullptr;
}
}  // namespace

TEST_F(LobbyStackTest, TheLobbyStartsOnTheLobbyWindow) {
  EXPECT_EQ(main->windowStack, std::vector<UIType>{UIType::GameLobby});
  EXPECT_EQ(Panel(UIType::GameLobby)->transform()->parent()->gameObject()->name(), "UIRootFront");
}

// With GameLobby, ShopPlane and Package stacked, pushing ShopPlane again removes Package instead
// of adding a fourth entry. ShopPlane gets Enter and not Enable, because it was only covered and
// never disabled.
TEST_F(LobbyStackTest, PushingATypeAlreadyOnTheStackPopsBackToIt) {
  main->Push(UIType::ShopPlane);
  main->Push(UIType::Package);
  RecordingWindow::Hooks().clear();
  main->Push(UIType::ShopPlane);
  EXPECT_EQ(main->windowStack, (std::vector<UIType>{UIType::GameLobby, UIType::ShopPlane}));
  EXPECT_EQ(RecordingWindow::Hooks(), (Hooks{"Package.Disable", "ShopPlane.Enter"}));
  EXPECT_FALSE(Panel(UIType::Package)->activeSelf());
  EXPECT_EQ(Panel(UIType::ShopPlane)->transform()->parent()->gameObject()->name(), "UIRootFront");
}

// The covered window gets Exit but no Disable. Its panel stays active and only moves to the
// "UIRootBack" layer, so what tells a covered window from the top one is its parent, not its
// active state.
TEST_F(LobbyStackTest, ALowerWindowStaysActiveOnTheBackLayer) {
  main->Push(UIType::ShopPlane);
  EXPECT_EQ(RecordingWindow::Hooks(), (Hooks{"GameLobby.Exit", "ShopPlane.Enable"}));
  engine::GameObject* lobby = Panel(UIType::GameLobby);
  EXPECT_TRUE(lobby->activeSelf());
  EXPECT_EQ(lobby->transform()->parent()->gameObject()->name(), "UIRootBack");
  EXPECT_EQ(backButton, std::vector<bool>{true});
}

TEST_F(LobbyStackTest, PoppingTheLastWindowReopensTheLobbyWindow) {
  // Set before the pop, because reopening the lobby window is expected to send On_Player_Offline
  // after Enable and before Enter.
  GamePlayData::Instance().SetIsOffline(true);
  main->Pop();
  EXPECT_EQ(main->windowStack, std::vector<UIType>{UIType::GameLobby});
  EXPECT_EQ(RecordingWindow::Hooks(),
            (Hooks{"GameLobby.Disable", "GameLobby.Enable", "On_Player_Offline", "GameLobby.Enter"}));
  EXPECT_TRUE(backButton.empty()) << "the lobby window raises no back button";
}

// The dialog stack also goes back to an entry it already holds, dropping MoreGame from above it.
// Unlike on the main stack, the uncovered dialog gets no Enter, so MoreGame.Disable is the only
// hook.
TEST_F(LobbyStackTest, ADialogAlreadyOpenIsReturnedToNotReopened) {
  main->HttpPush(UIType::SelfInfo);
  main->HttpPush(UIType::MoreGame);
  RecordingWindow::Hooks().clear();
  main->HttpPush(UIType::SelfInfo);
  EXPECT_EQ(main->httpWindowStack, std::vector<UIType>{UIType::SelfInfo});
  EXPECT_EQ(RecordingWindow::Hooks(), Hooks{"MoreGame.Disable"});
  EXPECT_EQ(main->GetCurrentHTTPUIType(), UIType::SelfInfo);
}

TEST_F(LobbyStackTest, EscapeOpensTheExitDialogUnlessMatchmakingIsOnTop) {
  engine::Input::Push({engine::InputEvent::Kind::KeyDown, 0, {0, 0}, engine::KeyCode::Escape, ""});
  harness->Step();
  EXPECT_EQ(main->GetCurrentHTTPUIType(), UIType::LeaveGame);

  // Removes the LeaveGame dialog, so that AutoMatch is alone on the dialog stack and an added exit
  // dialog would show up as a second entry.
  main->HttpPop();
  main->HttpPush(UIType::AutoMatch);
  // The key is released and a frame is stepped before it goes down again, so the second KeyDown is
  // a new press and not the first one still held.
  engine::Input::Push({engine::InputEvent::Kind::KeyUp, 0, {0, 0}, engine::KeyCode::Escape, ""});
  harness->Step();
  engine::Input::Push({engine::InputEvent::Kind::KeyDown, 0, {0, 0}, engine::KeyCode::Escape, ""});
  harness->Step();
  EXPECT_EQ(main->httpWindowStack, std::vector<UIType>{UIType::AutoMatch});
}

TEST_F(LobbyStackTest, AWindowIsBuiltOncePerSceneInsideItsPanel) {
  UIBaseWindow* a = UIWindowManager::GetInstance().GetWindow(UIType::ShopPlane);
  EXPECT_EQ(a, UIWindowManager::GetInstance().GetWindow(UIType::ShopPlane));
  EXPECT_EQ(a->gameObject()->name(), "ShopPlane");
  EXPECT_EQ(a->uiWindowPanel->gameObject()->name(), "ShopPlanePanel");
  // The id is copied before the scene is loaded again, because the window that a points to does
  // not outlive its scene and must not be read afterwards.
  const auto firstId = a->GetInstanceID();
  ASSERT_TRUE(harness->LoadScene("Lobby"));
  harness->Step();
  UIBaseWindow* b = UIWindowManager::GetInstance().GetWindow(UIType::ShopPlane);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(b->GetInstanceID(), firstId) << "the old scene's window is gone; a new one is built";
  EXPECT_EQ(b->uiWindowPanel->gameObject()->name(), "ShopPlanePanel");
}

TEST_F(LobbyStackTest, AnExitWithoutDeactivationLeavesThePanelActiveAtSecondPlace) {
  main->Push(UIType::ShopPlane);
  // Pushes on the layer directly, so main->windowStack does not learn of Package. The test is
  // about the layer's own Pop(false), which takes the window off but leaves its panel active as
  // the second child, index 1.
  main->uiRootFrontMain->Push(UIType::Package, true);
  main->uiRootFrontMain->Pop(false);
  engine::GameObject* panel = Panel(UIType::Package);
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(panel->transform()->GetSiblingIndex(), 1);
}

// The controller keeps a stack of types and each layer keeps a stack of windows, and the two must
// change together. A type that cannot be built must leave both alone, whichever of Push, HttpPush
// and Replace it comes through.
TEST_F(LobbyStackTest, AWindowThatCannotBeBuiltLeavesTheStacksAsTheyWere) {
  main->Push(UIType::ShopPlane);
  // No resource at all, and a resource without its window component.
  for (UIType broken : {UIType::UnKnown, UIType::RatePlane}) {
    SCOPED_TRACE(UITypeName(broken));
    main->Push(broken);
    main->HttpPush(broken);
    main->Replace(broken);
    EXPECT_EQ(main->windowStack, (std::vector<UIType>{UIType::GameLobby, UIType::ShopPlane}));
    EXPECT_TRUE(main->httpWindowStack.empty());
    ASSERT_EQ(main->uiRootFrontMain->windowStack.size(), 1u);
    EXPECT_EQ(main->uiRootFrontMain->windowStack.back()->uiType(), UIType::ShopPlane) << "still shown on top";
  }
  // A normal pop afterwards shows that the stacks still agree. Had a failed push left an entry
  // behind, this pop would remove that entry instead of ShopPlane. The lobby window also moves
  // from the back layer to the front one, which leaves the back layer empty.
  main->Pop();
  EXPECT_EQ(main->windowStack, std::vector<UIType>{UIType::GameLobby});
  ASSERT_EQ(main->uiRootFrontMain->windowStack.size(), 1u);
  EXPECT_EQ(main->uiRootFrontMain->windowStack.back()->uiType(), UIType::GameLobby) << "the stacks are in step";
  EXPECT_TRUE(main->uiRootBack->windowStack.empty());
}

// The path cannot be worked out from the type's name: EmailPlane lies under "Canvas(FirendsList)"
// and LuckDraw under "LuckDrawPlane". The strings have to match the table letter for letter.
TEST(UIResourceDefinesTest, PathsFollowTheWindowTable) {
  EXPECT_EQ(UIResourceDefines::GetUIPrefabPath(UIType::EmailPlane), "Prefabs/UIWindows/Canvas(FirendsList)");
  EXPECT_EQ(UIResourceDefines::GetUIPrefabPath(UIType::MessagePlane), "Prefabs/UIWindows/Canvas(FriendsMessage)");
  EXPECT_EQ(UIResourceDefines::GetUIPrefabPath(UIType::LuckDraw), "UIInterface/LuckDrawPlane");
  EXPECT_EQ(UIResourceDefines::GetUIPrefabPath(UIType::GameLobby), "UIInterface/GameLobby");
  EXPECT_EQ(UIResourceDefines::GetUIPrefabPath(UIType::UnKnown), "");
}

// Builds a small level screen by hand instead of loading a scene, so these tests need no level
// scene.
class LevelStackTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    UseRecordingWindows();
    // A level scene's screen: the controller over its "UIRootMain" layer.
    auto* root = engine::GameObject::Create("GameUI", "RectTransform");
    auto* layer = engine::GameObject::Create("UIRootMain", "RectTransform");
    layer->transform()->SetParent(root->transform(), false);
    layer->AddComponent<GameUIRoot>();
    // Nothing here assigns controller->UIFrontMain, so the controller has to find the layer
    // itself. The layer and its GameUIRoot are therefore attached before the controller is added.
    controller = root->AddComponent<UIGameController>();
    harness->Step();
    RecordingWindow::Hooks().clear();
  }
  UIGameController* controller = nullptr;
};

// Unlike the lobby, the level controller adds a second Package entry on top of ShopPlane. Popping
// it disables Package and enters ShopPlane, and the lower Package entry stays on the stack.
TEST_F(LevelStackTest, PushesDoNotLookForDuplicatesAndPopsEnterTheNewTop) {
  controller->Push(UIType::Package);
  controller->Push(UIType::ShopPlane);
  controller->Push(UIType::Package);
  EXPECT_EQ(controller->windowStack, (std::vector<UIType>{UIType::Package, UIType::ShopPlane, UIType::Package}));
  RecordingWindow::Hooks().clear();
  controller->Pop();
  EXPECT_EQ(RecordingWindow::Hooks(), (Hooks{"Package.Disable", "ShopPlane.Enter"}));
  EXPECT_EQ(controller->GetCurrentUIType(), UIType::ShopPlane);
}

// Covers a failed Push and a failed Replace. The Replace must not take away the current window
// before it knows that the new one can be built, so Package stays on both stacks.
TEST_F(LevelStackTest, AWindowThatCannotBeBuiltIsNotRecorded) {
  controller->Push(UIType::Package);
  controller->Push(UIType::RatePlane);
  controller->Replace(UIType::UnKnown);
  EXPECT_EQ(controller->windowStack, std::vector<UIType>{UIType::Package});
  EXPECT_EQ(controller->UIFrontMain->windowStack.back()->uiType(), UIType::Package);
}

// The in-round screen lies on the layer but is not recorded in the controller's own stack. At the
// start the layer therefore holds one window while the current type is UnKnown, so the sizes of
// the two stacks are not meant to match.
TEST_F(LevelStackTest, OnlyTheInRoundScreenShowsAtStart) {
  EXPECT_EQ(controller->GetCurrentUIType(), UIType::UnKnown);
  EXPECT_EQ(controller->UIFrontMain->windowStack.size(), 1u);
  EXPECT_TRUE(UIGameController::instance);
}

namespace {
// Leaves loading the scene to each test, because the lobby picks its first windows from the
// GamePlayData flags and these have to be set beforehand.
class LobbyStartTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    UseRecordingWindows();
  }
  // Uses EXPECT, since ASSERT cannot be used in a function that returns a value, so a failed load
  // still returns whatever instance there is. It may be called repeatedly; each call loads the
  // lobby anew, and the pointer is good only until the next load.
  UIMainController* Start() {
    EXPECT_TRUE(harness->LoadScene("Lobby"));
    harness->Step();
    return UIMainController::instance;
  }
};
}  // namespace

// Only the stacks: the card's own filling comes with the level card.
TEST_F(LobbyStartTest, AfterAWonLevelTheMapIsOnTheMainStackAndTheCardOnTheDialogStack) {
  // The flag works once: the lobby acts on it at start and clears it, so a later visit does not
  // open the map again.
  GamePlayData::Instance().isGoNextLevel = true;
  UIMainController* main = Start();
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->windowStack, std::vector<UIType>{UIType::SingeGameLevel});
  EXPECT_EQ(main->httpWindowStack, std::vector<UIType>{UIType::SingleLevelChoose});
  EXPECT_FALSE(GamePlayData::Instance().isGoNextLevel);
}

TEST_F(LobbyStartTest, AfterADuelTheCarouselShows) {
  GamePlayData::Instance().networkToNext = true;
  UIMainController* main = Start();
  EXPECT_EQ(main->GetCurrentUIType(), UIType::ClassicLevelChoose);
  EXPECT_FALSE(GamePlayData::Instance().networkToNext);
}

TEST_F(LobbyStartTest, BackFromAChallengeWithoutItsSummaryStillOpensTheLobbyWindow) {
  // Gives levels 1 to 10 an entry, so that current level 6 has one. The test then sets only the
  // return flag, and the lobby has to fall back to its own window.
  for (int i = 1; i <= 10; ++i) GamePlayData::Instance().level2LevelInfo[i] = {};
  GamePlayData::Instance().SetCurrentSingleLevel(6);
  GamePlayData::Instance().SetIsOffline(false);
  GamePlayData::Instance().isBackFromChallenge = true;
  UIMainController* main = Start();
  EXPECT_EQ(main->GetCurrentUIType(), UIType::GameLobby) << "the main stack never stays empty";
}

// Each case loads the lobby anew by one route and counts the full-screen ads. The result screen
// flag must end up cleared in every case, even when no ad is shown, or it would carry over to the
// next visit.
TEST_F(LobbyStartTest, OneAdFollowsAResultScreenOnEveryRouteUnlessAdsAreOff) {
  enum class Route { Lobby, LevelMap, Carousel, BackFromChallenge };
  struct Case {
    const char* label;
    Route route;
    bool fromResultScreen, noAds;
    UIType window;
    int ads;
  };
  const Case cases[] = {
      {"lobby", Route::Lobby, true, false, UIType::GameLobby, 1},
      {"level map", Route::LevelMap, true, false, UIType::SingeGameLevel, 1},
      {"carousel", Route::Carousel, true, false, UIType::ClassicLevelChoose, 1},
      {"back from a challenge", Route::BackFromChallenge, true, false, UIType::GameLobby, 1},
      {"ads bought off", Route::Lobby, true, true, UIType::GameLobby, 0},
      {"not from a result screen", Route::Carousel, false, false, UIType::ClassicLevelChoose, 0},
  };
  // The start-up object (and its ad service) is there before the lobby, as after a level.
  LoadingOnces::CreateStartupObject();
  int shown = 0;
  // Takes the place of the real ad display. It reports completion at once, so no case waits for an
  // ad to close, and it counts only interstitials.
  ads::AdService::Instance().SetPresenter([&](ads::AdUnit unit, std::function<void(ads::ShowOutcome)> done) {
    if (unit == ads::AdUnit::Interstitial) ++shown;
    done(ads::ShowOutcome::Completed);
  });
  GamePlayData& d = GamePlayData::Instance();
  for (int i = 1; i <= 10; ++i) d.level2LevelInfo[i] = {};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // An earlier case may have used up the loaded ad. Without this wait a count of 0 could just
    // mean that no ad was ready, and the cases that expect 1 could fail for the same reason.
    ASSERT_TRUE(StepUntil([] { return ads::AdService::Instance().IsInterstitialReady(); })) << "no ad loaded";
    shown = 0;
    // All route fields are written in every case, so nothing is left over from the one before. At
    // most one route flag is true, and the plain lobby route has none. Only the challenge route
    // uses level 6 and online play.
    d.SetCurrentSingleLevel(c.route == Route::BackFromChallenge ? 6 : 1);
    d.SetIsOffline(c.route != Route::BackFromChallenge);
    d.isBackFromChallenge = c.route == Route::BackFromChallenge;
    d.isSingleModeLeave = c.route == Route::LevelMap;
    d.networkToNext = c.route == Route::Carousel;
    d.SetIsNoAds(c.noAds);
    d.IsSettlementLeaveShowAds = c.fromResultScreen;
    UIMainController* main = Start();
    // The extra frames give the ad time to appear, and would also let an unwanted second one be
    // counted.
    harness->Step(3);
    EXPECT_EQ(main->GetCurrentUIType(), c.window);
    EXPECT_EQ(shown, c.ads);
    EXPECT_FALSE(d.IsSettlementLeaveShowAds);
  }
}

// No test code calls CreateStartupObject here, so the lobby itself has to create the object. A
// LoadingStep of 0 shows that no loading has been run through it.
TEST_F(LobbyStartTest, StartingTheLobbyDirectlyCreatesTheStartUpObjectWithoutALoader) {
  UIMainController* main = Start();
  ASSERT_NE(main, nullptr);
  ASSERT_NE(LoadingOnces::Instance, nullptr);
  EXPECT_EQ(LoadingOnces::Instance->gameObject()->name(), "LoadingOnces");
  EXPECT_EQ(LoadingOnces::Instance->LoadingStep(), 0);
}
