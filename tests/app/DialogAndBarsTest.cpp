// The confirm dialog, the tab bar and the player bar in the lobby scene.
#include "app/windows/BottomButtonControl.h"
#include "app/windows/CommonSecondLevelMenu.h"
#include "app/events/EventDispatcher.h"
#include "app/windows/TopButtonControl.h"
#include "app/windows/UIMainController.h"
#include "app/windows/UIWindowManager.h"
#include "data/GamePlayData.h"
#include "economy/ShopPlane.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "tests/app/AppFixture.h"

namespace {
// Runs each test in the loaded lobby scene. Two window stacks matter here: Push changes what
// GetCurrentUIType reports, while HttpPush and HttpPop change GetCurrentHTTPUIType, which is
// UnKnown when nothing is open there.
class LobbyTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    auto& texts = GamePlayData::Instance().StringTranslateDic;
    // Made-up texts stand in the translation table before the scene loads, so a test can tell by
    // its number which entry was shown.
    for (int id : {3, 23, 54, 55}) texts[id].strings[GameLanguage::English] = "text " + std::to_string(id);
    ASSERT_TRUE(harness->LoadScene("Lobby"));
    harness->Step();
    // Both pointers are read after the scene has loaded and run a frame, as they come from objects
    // in that scene.
    main = UIMainController::instance;
    bar = BottomButtonControl::Instance;
    ASSERT_NE(main, nullptr);
    ASSERT_NE(bar, nullptr);
  }
  // The window can be fetched right after the push, without a frame in between. It belongs to the
  // window manager, so callers do not delete it.
  CommonSecondLevelMenu* OpenDialog() {
    main->HttpPush(UIType::CommonSecondLevelMenu);
    return UIWindowManager::GetInstance().GetWindow(UIType::CommonSecondLevelMenu)->GetComponent<CommonSecondLevelMenu>();
  }
  static float X(engine::Component* c) {
    return static_cast<engine::ui::RectTransform*>(c->transform())->anchoredPosition().x;
  }
  static std::string Caption(CommonSecondLevelMenu* d) {
    return d->_sureBtn->GetComponentInChildren<engine::ui::Text>(true)->text();
  }
  UIMainController* main = nullptr;
  BottomButtonControl* bar = nullptr;
};
}  // namespace

TEST_F(LobbyTest, ALoneConfirmButtonIsCentredAndAPairIsSpread) {
  CommonSecondLevelMenu* d = OpenDialog();
  // The fourth argument asks for a lone confirm button. It is true here, then false below, on the
  // same dialog, so the second call also proves that the hidden button and the moved one are put
  // back.
  d->Init(nullptr, "Title", "Message", true, "Sure");
  EXPECT_FALSE(d->_quitBtn->gameObject()->activeSelf());
  EXPECT_EQ(X(d->_sureBtn), 0.f);
  EXPECT_EQ(Caption(d), "text 23") << "\"Sure\" becomes text 23";
  d->Init(nullptr, "Title", "Message", false, "Buy");
  EXPECT_TRUE(d->_quitBtn->gameObject()->activeSelf());
  EXPECT_EQ(X(d->_sureBtn), 176.f);
  EXPECT_EQ(Caption(d), "Buy");
  EXPECT_EQ(d->_txt_Title->text(), "Title");
  EXPECT_EQ(d->_txt_Content->text(), "Message");
}

TEST_F(LobbyTest, ConfirmClosesTheDialogBeforeItsActionRuns) {
  CommonSecondLevelMenu* d = OpenDialog();
  // Starts at a value the check below does not accept, so the test also fails if the action never
  // runs.
  UIType topWhenRun = UIType::GameLobby;
  d->Init([&] {
    topWhenRun = main->GetCurrentHTTPUIType();
    main->HttpPush(UIType::SelfInfo);
  }, "T", "M", true, "Sure");
  d->_sureBtn->onClick().Invoke();
  // UnKnown means the dialog had already left its stack. Were it closed after the action, the
  // close could take away the window the action had just opened.
  EXPECT_EQ(topWhenRun, UIType::UnKnown);
  EXPECT_EQ(main->GetCurrentHTTPUIType(), UIType::SelfInfo) << "a window opened by the action stays open";
}

TEST_F(LobbyTest, CancelOfTheFiveArgumentFormOnlyCloses) {
  CommonSecondLevelMenu* d = OpenDialog();
  int confirmed = 0;
  d->Init([&] { ++confirmed; }, "T", "M", false, "Sure");
  d->_quitBtn->onClick().Invoke();
  // This form takes one callback, and it belongs to the confirm button alone.
  EXPECT_EQ(confirmed, 0);
  EXPECT_EQ(main->GetCurrentHTTPUIType(), UIType::UnKnown);
}

TEST_F(LobbyTest, TabsShareTheReferenceWidth) {
  // The width of 150 is a fifth of the 750 set as screen width in AppTest::SetUp.
  bar->SetBtnPosition();
  float x = 0;
  // The expected x grows by 150 per step, 0, 150, 300 and so on, so the check relies on the map
  // giving its tabs from left to right.
  for (auto& [index, button] : bar->_index2ButtonDic) {
    auto* rt = static_cast<engine::ui::RectTransform*>(button->transform());
    EXPECT_FLOAT_EQ(rt->rect().width, 150.f) << "tab " << index;
    EXPECT_FLOAT_EQ(rt->anchoredPosition().x, x) << "tab " << index;
    x += 150;
  }
}

TEST_F(LobbyTest, SelectingTheSelectedTabOrAnUnrelatedWindowRedrawsNothing) {
  // The lobby's own tab, 3, is selected at this point. The count is compared with this value
  // because loading the scene may already have drawn the bar.
  int redraws = bar->redrawCount();
  bar->SetCurrentButtonIndex(3);
  bar->CurrentUIType(UIType::Settlement);
  EXPECT_EQ(bar->redrawCount(), redraws);
  bar->CurrentUIType(UIType::ShopPlane);
  EXPECT_EQ(bar->CurrentButtonIndex(), 5);
  // The earlier index is still 3, so neither of the two ignored calls above touched it.
  EXPECT_EQ(bar->_oldButtonIndex, 3);
}

TEST_F(LobbyTest, BackFromTheShopReturnsToTheLobbyAndSaysOfflineOnlyWhenOffline) {
  int offline = 0;
  EventDispatcher::GetInstance().GetEventManagerInstance().AddEventListener("On_Player_Offline",
                                                                           Listener<>(this, [&] { ++offline; }));
  bar->_button_Shop->onClick().Invoke();
  EXPECT_EQ(main->GetCurrentUIType(), UIType::ShopPlane);
  auto* shop = UIWindowManager::GetInstance().GetWindow(UIType::ShopPlane)->GetComponent<ShopPlane>();
  ASSERT_NE(shop, nullptr);
  ASSERT_TRUE(shop->_parentTrans);
  EXPECT_EQ(shop->_parentTrans->anchoredPosition().y, ShopPlane::kCoinY) << "the shop opens on the coins";
  EXPECT_TRUE(bar->_button_back->gameObject()->activeSelf()) << "the back button shows over the shop";
  // Set after the shop has opened, because it is the press on the back button that has to look at
  // the flag.
  GamePlayData::Instance().SetIsOffline(false);
  bar->_button_back->onClick().Invoke();
  EXPECT_EQ(main->GetCurrentUIType(), UIType::GameLobby);
  // The lobby window marks its own tab again when it is back on top.
  EXPECT_EQ(bar->CurrentButtonIndex(), 3);
  EXPECT_EQ(offline, 0);
  // Back to a window that is no tab's: no tab is drawn selected.
  main->Push(UIType::SingeGameLevel);
  bar->_button_Shop->onClick().Invoke();
  bar->_button_back->onClick().Invoke();
  EXPECT_EQ(main->GetCurrentUIType(), UIType::SingeGameLevel);
  EXPECT_EQ(bar->CurrentButtonIndex(), 1) << "no tab is drawn selected";
  // This second press leaves the level window, so the last part starts from the lobby again.
  bar->_button_back->onClick().Invoke();

  bar->_button_Shop->onClick().Invoke();
  GamePlayData::Instance().SetIsOffline(true);
  bar->_button_back->onClick().Invoke();
  EXPECT_EQ(offline, 1);
}

TEST_F(LobbyTest, TheGiftTabOpensTheFriendsListOnlyOnlineAndHighEnough) {
  struct Case {
    int level;
    bool offline;
    const char* message;  // nullptr: the friends list opens
  };
  // Fills entries for levels 1 to 10 before the cases choose levels 1 and 6.
  for (int i = 1; i <= 10; ++i) GamePlayData::Instance().level2LevelInfo[i] = {};
  // Level 1 online is refused with text 54 and level 6 offline with text 55; only level 6 online
  // opens the list. The cases do not pin down where between 1 and 6 the limit lies.
  for (Case c : {Case{1, false, "text 54"}, Case{6, true, "text 55"}, Case{6, false, nullptr}}) {
    GamePlayData::Instance().SetCurrentSingleLevel(c.level);
    GamePlayData::Instance().SetIsOffline(c.offline);
    bar->_button_Gift->onClick().Invoke();
    if (c.message) {
      ASSERT_EQ(main->GetCurrentHTTPUIType(), UIType::CommonSecondLevelMenu) << "level " << c.level;
      auto* d = UIWindowManager::GetInstance().GetWindow(UIType::CommonSecondLevelMenu)->GetComponent<CommonSecondLevelMenu>();
      EXPECT_EQ(d->_txt_Content->text(), c.message);
      EXPECT_FALSE(d->_quitBtn->gameObject()->activeSelf());
      // Closes the message, so the next case does not find this dialog still on top.
      main->HttpPop();
    } else {
      EXPECT_EQ(main->GetCurrentUIType(), UIType::EmailPlane);
      EXPECT_EQ(bar->CurrentButtonIndex(), 2);
    }
  }
}

// Twelve characters are the longest name left whole; a thirteenth turns the end into "...". The
// Chinese name has 13 characters but 39 bytes in UTF-8, so a cut by bytes would fail here.
TEST(TopBarTest, LongNamesAreCutAtTwelveCharacters) {
  EXPECT_EQ(TopButtonControl::NameLengthCheck("ABCDEFGHIJKLM"), "ABCDEFGHIJKL...");
  EXPECT_EQ(TopButtonControl::NameLengthCheck("ABCDEFGHIJKL"), "ABCDEFGHIJKL");
  EXPECT_EQ(TopButtonControl::NameLengthCheck("狙击手狙击手狙击手狙击手狙"), "狙击手狙击手狙击手狙击手...");
}

TEST_F(LobbyTest, AProfileUpdateOfAnotherUserLeavesTheBarAlone) {
  auto* top = engine::GameObject::Find("TopBar")->GetComponent<TopButtonControl>();
  std::string shown = top->_playerNameTxt->text();
  // This id differs from the device's, and the device id is what marks a profile as the player's
  // own in this test.
  Profile other{"someone-else", "Stranger", "", "US"};
  EventDispatcher::GetInstance().GetEventManagerInstance().TriggerEvent("ON_USER_PROFILE_UPDATED", other);
  EXPECT_EQ(top->_playerNameTxt->text(), shown);
  Profile own{engine::Application::deviceUniqueIdentifier(), "A very long new name", "", "US"};
  EventDispatcher::GetInstance().GetEventManagerInstance().TriggerEvent("ON_USER_PROFILE_UPDATED", own);
  // The cut falls after "A very long ", which is twelve characters with its last space, so that
  // space stays before the dots.
  EXPECT_EQ(top->_playerNameTxt->text(), "A very long ...");
}
