// The windows a player opens from the lobby's bars: settings and language, the quit dialog, the
// offline panel, the own profile card and the rating window.
#include "app/events/EventDispatcher.h"
#include "app/sound/AudioManager.h"
#include "app/windows/UIGameController.h"
#include "app/windows/UIMainController.h"
#include "data/ArchiveData.h"
#include "data/GamePlayData.h"
#include "lobby/LeaveGame.h"
#include "lobby/Offline.h"
#include "lobby/RateButton.h"
#include "lobby/RateManager.h"
#include "lobby/RatePlane.h"
#include "lobby/SelfInfo.h"
#include "lobby/Set.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/os/System.h"
#include "social/Profile.h"
#include "tests/data/EventCounter.h"
#include "tests/lobby/LobbyFixture.h"

namespace {
// A child that is absent, or that is not a RectTransform, gives -1. The tests expect only 67 (on)
// or 0 (off), so a missing knob fails a comparison instead of crashing. The button itself must not
// be null.
float KnobX(engine::ui::Button* b) {
  auto* knob = dynamic_cast<engine::ui::RectTransform*>(b->transform()->Find("Image_IsOn"));
  return knob ? knob->anchoredPosition().x : -1.f;
}
// The path is relative to `root`. A missing node and a node without a Text component both come
// back as "<missing path>", so a failed comparison prints which path was wrong.
std::string TextOf(engine::GameObject* root, const std::string& path) {
  auto* t = root->transform()->Find(path);
  auto* text = t ? t->gameObject()->GetComponent<engine::ui::Text>() : nullptr;
  return text ? text->text() : "<missing " + path + ">";
}
// Press and release go in separate steps, so each is handled in its own frame. The release leaves
// the key up again, which lets one test press Escape several times.
void PressEscape(engine::testing::Harness& h) {
  engine::Input::Push({engine::InputEvent::Kind::KeyDown, 0, {0, 0}, engine::KeyCode::Escape, ""});
  h.Step();
  engine::Input::Push({engine::InputEvent::Kind::KeyUp, 0, {0, 0}, engine::KeyCode::Escape, ""});
  h.Step();
}
}  // namespace

// Every switch flips its own key only, moves its knob and raises one volume event; the lobby then
// silences music and effects whenever the master switch is off.
TEST_F(LobbyTest, EachSwitchFlipsOneKeyAndTheMasterSilencesBoth) {
  ASSERT_TRUE(StartInLobby());
  UIMainController::instance->HttpPush(UIType::Set);
  Set* set = Window<Set>(UIType::Set);
  ASSERT_NE(set, nullptr);
  EventCounter events;
  events.Listen("On_Sound_Vloume_Changed");
  // Runs parallel to `buttons`: the same index pairs a stored key with its switch. The pairing
  // can't be read from the names, as _gameSoundBtn goes with "lobbyMusic".
  const char* keys[] = {"musicAndParticle", "IsMusicOn", "lobbyMusic"};
  engine::ui::Button* buttons[] = {set->_musicAndParticleBtn.get(), set->_gameMusicBtn.get(), set->_gameSoundBtn.get()};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(keys[i]);
    ASSERT_NE(buttons[i], nullptr);
    EXPECT_EQ(KnobX(buttons[i]), 67.f) << "on by default";
    ASSERT_TRUE(Click(buttons[i]->gameObject()));
    // The fallback of 1 makes a key that was never written count as on. With i = 1 the three keys
    // must read 1, 0, 1, which shows that the click left its neighbours alone.
    for (int k = 0; k < 3; ++k) EXPECT_EQ(engine::Prefs::GetInt(keys[k], 1), k == i ? 0 : 1) << keys[k];
    EXPECT_EQ(KnobX(buttons[i]), 0.f);
    EXPECT_EQ(events.count("On_Sound_Vloume_Changed"), 1);
    ASSERT_TRUE(Click(buttons[i]->gameObject()));
    // Here the fallback is 0, so only a stored 1 passes; a key that had merely been deleted would
    // fail.
    EXPECT_EQ(engine::Prefs::GetInt(keys[i], 0), 1);
    // Drops what the second click added, because the next pass expects a count of exactly 1.
    events.Clear();
  }
  // The loop left all three switches on, so turning off this one alone must account for both
  // volumes going silent.
  ASSERT_TRUE(Click(set->_musicAndParticleBtn->gameObject()));
  ASSERT_NE(AudioManager::instance, nullptr);
  EXPECT_FALSE(AudioManager::instance->isMusicVolumeOn());
  EXPECT_FALSE(AudioManager::instance->isSoundVolumeOn());
  ASSERT_TRUE(Click(set->_musicAndParticleBtn->gameObject()));
  EXPECT_TRUE(AudioManager::instance->isMusicVolumeOn());
  EXPECT_TRUE(AudioManager::instance->isSoundVolumeOn());
  // Shown again, the knobs read the stored keys.
  engine::Prefs::SetInt("IsMusicOn", 0);
  // The key was written without a click, so the window has to be shown anew to pick it up. `set`
  // is used again afterwards, which relies on the same window object being reused.
  UIMainController::instance->HttpPop();
  UIMainController::instance->HttpPush(UIType::Set);
  EXPECT_EQ(KnobX(set->_gameMusicBtn.get()), 0.f);
  EXPECT_EQ(KnobX(set->_musicAndParticleBtn.get()), 67.f);
}

// The language panel re-texts the open dialog; the Facebook login and the name reset need level 6.
TEST_F(LobbyTest, TheLanguagePanelReTextsTheOpenSettings) {
  // Level 5 is the last one below the gate, so a check that is off by one would show the login
  // button.
  SetProgress(5);
  ASSERT_TRUE(StartInLobby());
  UIMainController::instance->HttpPush(UIType::Set);
  Set* set = Window<Set>(UIType::Set);
  ASSERT_NE(set, nullptr);
  engine::GameObject* root = set->gameObject();
  EXPECT_EQ(TextOf(root, "Content/Text_Title"), "Settings");
  EXPECT_FALSE(set->_facebookLoginBtn->gameObject()->activeSelf()) << "level 5";
  const std::string name = GamePlayData::Instance().GetDisplayName();
  ASSERT_TRUE(Click(set->_deleteFacebookDataBtn->gameObject()));
  EXPECT_EQ(GamePlayData::Instance().GetDisplayName(), name) << "the reset needs level 6 and Facebook";

  // The dialog starts in English, so English comes last: each row is then a real change of
  // language, and the loop ends on the language it began with.
  struct Row {
    const char* button;
    const char* title;
    int language;
  } rows[] = {{"Button_Chinese", "设置", 2}, {"Button_Arabic", "الإعدادات", 3}, {"Button_English", "Settings", 1}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.button);
    ASSERT_TRUE(Click(set->_languageBtn->gameObject()));
    ASSERT_TRUE(set->_languagePlane->activeSelf());
    ASSERT_TRUE(Click(r.button));
    EXPECT_EQ(int(GamePlayData::Instance().gameLanguage), r.language);
    // Read while the language panel is still open: the title behind it has to change at once, not
    // when the panel closes.
    EXPECT_EQ(TextOf(root, "Content/Text_Title"), r.title);
    ASSERT_TRUE(Click("Button_LanguageClose"));
    EXPECT_FALSE(set->_languagePlane->activeSelf());
  }
  ASSERT_TRUE(Click(set->_closeBtn->gameObject()));
  EXPECT_EQ(DialogTop(), UIType::UnKnown);
}

// Escape opens the quit dialog; cancel closes only it; quitting asks the loop to end, and the
// last save keeps a switch changed just before.
TEST_F(LobbyTest, EscapeAsksBeforeQuittingAndQuittingKeepsTheSettings) {
  ASSERT_TRUE(StartInLobby());
  PressEscape(*harness);
  ASSERT_EQ(DialogTop(), UIType::LeaveGame);
  // Despite its name, Button_Quit is the cancel button; Button_Sure, clicked further down, is the
  // one that asks for the end.
  ASSERT_TRUE(Click("Button_Quit"));
  EXPECT_EQ(DialogTop(), UIType::UnKnown);
  EXPECT_EQ(MainTop(), UIType::GameLobby);
  EXPECT_FALSE(engine::Application::quitRequested());

  PressEscape(*harness);
  ASSERT_TRUE(Click(Window<LeaveGame>(UIType::LeaveGame)->_moreGameBtn->gameObject()));
  EXPECT_EQ(DialogTop(), UIType::MoreGame) << "the quit dialog closed, the more-games window open";
  // Clears the more-games window so that the next Escape again meets a lobby without dialogs and
  // opens the quit dialog.
  UIMainController::instance->HttpPop();

  ArchiveData::GetInstance().SetMusicIsOn(false);
  PressEscape(*harness);
  ASSERT_EQ(DialogTop(), UIType::LeaveGame);
  ASSERT_TRUE(Click("Button_Sure"));
  EXPECT_TRUE(engine::Application::quitRequested());
  // The click only records a request. Ending the engine by hand runs the last save, and the reload
  // that follows replaces the values in memory, so the check reads what was really stored. Its
  // fallback of 1 makes a lost write fail.
  engine::Engine::Get().Quit();
  engine::Prefs::Reload();
  EXPECT_EQ(engine::Prefs::GetInt("IsMusicOn", 1), 0);
  // The request is static state and would otherwise still be set for the tests that run after this
  // one.
  engine::Application::ClearQuitRequest();
}

// The same progress of 7 reads "7/60" here but "7/60( 12% )" on the profile card. Opening the
// panel raises the offline event once, and the single mode button both closes the panel and
// changes the main window.
TEST_F(LobbyTest, TheOfflinePanelShowsProgressWithoutBracketsAndLeadsToTheMap) {
  SetProgress(7);
  ASSERT_TRUE(StartInLobby());
  EventCounter events;
  // Listening has to start before the push, since the event is raised as the panel opens.
  events.Listen("On_Player_Offline");
  UIMainController::instance->HttpPush(UIType::Offline);
  Offline* panel = Window<Offline>(UIType::Offline);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->_singleLocalProgress->text(), "7/60");
  EXPECT_EQ(events.count("On_Player_Offline"), 1);
  ASSERT_TRUE(Click(panel->_singleModeGameBtn->gameObject()));
  EXPECT_EQ(MainTop(), UIType::SingeGameLevel);
  EXPECT_EQ(DialogTop(), UIType::UnKnown);
}

// The card's texts, and a profile event of another player that leaves it alone.
TEST_F(LobbyTest, TheProfileCardFormatsRecordsCoinsAndTheDeviceId) {
  SetProgress(7);
  ASSERT_TRUE(StartInLobby());
  GamePlayData& d = GamePlayData::Instance();
  // The first row covers the zeros: no coins give an empty text, and no plays give 0% without a
  // division by zero. The others cover grouping of thousands and the share of wins, 12 of 20 being
  // 60%.
  struct Row {
    int coins, wins, plays;
    const char *coinText, *duelText;
  } rows[] = {{0, 0, 0, "", "0/0( 0% )"}, {12345, 12, 20, "12,345", "12/20( 60% )"}, {999, 1, 3, "999", "1/3( 33% )"}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.coinText);
    // The numbers are set before the push because the card fills its texts when shown; the pop at
    // the end of the pass lets the next row fill it again.
    d.SetCurrentCoinNum(r.coins);
    d.SetNetworkWinNum(r.wins);
    d.SetNetworkPlayNum(r.plays);
    UIMainController::instance->HttpPush(UIType::SelfInfo);
    SelfInfo* card = Window<SelfInfo>(UIType::SelfInfo);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->_coinNumTxt->text(), r.coinText);
    EXPECT_EQ(card->_networkPlayTimesTxt->text(), r.duelText);
    // 7 of 60 is 11.67%, so this percentage is rounded, not cut off.
    EXPECT_EQ(card->_singleLevelPlayTimes->text(), "7/60( 12% )");
    EXPECT_EQ(card->_idText->text(), "ID\xEF\xBC\x9A" + engine::Application::deviceUniqueIdentifier());
    UIMainController::instance->HttpPop();
  }
  UIMainController::instance->HttpPush(UIType::SelfInfo);
  SelfInfo* card = Window<SelfInfo>(UIType::SelfInfo);
  const std::string shown = card->_playerNameTxt->text();
  // The first event carries a foreign id and must change nothing. The second carries the device's
  // own id and must change the name, which proves that the card was listening and had ignored the
  // first.
  EventDispatcher::GetInstance().GetEventManagerInstance().TriggerEvent(
      "ON_USER_PROFILE_UPDATED", Profile{"someone-else", "<b>Intruder</b>", "", "FR"});
  EXPECT_EQ(card->_playerNameTxt->text(), shown);
  EventDispatcher::GetInstance().GetEventManagerInstance().TriggerEvent(
      "ON_USER_PROFILE_UPDATED", Profile{engine::Application::deviceUniqueIdentifier(), "<b>Me</b>", "", "FR"});
  EXPECT_EQ(card->_playerNameTxt->text(), "<b>Me</b>");
  EXPECT_FALSE(card->_playerNameTxt->supportRichText()) << "a name is shown as typed";
  // Offline at level 7 the avatar button explains why; the name button opens the editor anyway.
  engine::Application::SetReachabilityOverride(engine::NetworkReachability::NotReachable);
  // Set together with the reachability override, so the game's own flag and the platform's answer
  // agree.
  d.SetIsOffline(true);
  ASSERT_TRUE(Click(card->_changeHeadIconBtn->gameObject()));
  EXPECT_EQ(DialogText(), AppTextOf(55));
  // The message lies over the card and has to go before the name button is clicked.
  UIMainController::instance->HttpPop();
  ASSERT_TRUE(Click(card->_changeDisplayNameBtn->gameObject()));
  EXPECT_EQ(DialogTop(), UIType::ChangeHeadIcon);
}

// Four stars or more lead to the store page of the game and count as rated; fewer only count; the
// mail button writes to the configured support address whatever the stars and leaves the flag.
TEST_F(LobbyTest, StarsDecideBetweenTheStorePageAndTheFlagOnly) {
  ASSERT_TRUE(StartInLobby());
  struct Row {
    int stars;
    bool store, rated;
  } rows[] = {{5, true, true}, {4, true, true}, {3, false, true}, {0, false, false}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.stars);
    // A flag or an address left by an earlier row would spoil the later ones, above all the row
    // with no stars, which expects neither.
    engine::Prefs::DeleteKey("IsRateUsInThisGameLocal");
    os::System::ClearRecords();
    RatePlane* plane = Window<RatePlane>(UIType::RatePlane);
    ASSERT_NE(plane, nullptr);
    // Hiding and showing the plane puts its stars back to none lit; the row with 0 stars depends
    // on that, coming right after one that lit three.
    plane->gameObject()->SetActive(false);
    plane->gameObject()->SetActive(true);
    plane->isChangeStar = plane->isToAppStore = false;
    // 0 stands for a player who never touched the stars, so no update is sent; rating then opens
    // nothing and does not count as rated.
    if (r.stars) plane->UpdateStarNumState(r.stars);
    for (std::size_t i = 0; i < plane->_starList.size(); ++i)
      EXPECT_EQ(plane->_starList[i]->gameObject()->activeSelf(), int(i) < r.stars);
    plane->OnClickRateBtn();
    const auto urls = os::System::openedUrls();
    EXPECT_EQ(urls, r.store ? std::vector<std::string>{"market://details?id=" + engine::Application::identifier()}
                            : std::vector<std::string>{});
    EXPECT_EQ(engine::Prefs::GetInt("IsRateUsInThisGameLocal", 0), r.rated ? 1 : 0);
  }
  engine::Prefs::DeleteKey("IsRateUsInThisGameLocal");
  os::System::ClearRecords();
  RateManager::GetInstance().SendEmail("Sight is off by one click");
  ASSERT_EQ(os::System::openedUrls().size(), 1u);
  const std::string mail = os::System::openedUrls()[0];
  // rfind with position 0 can match only at the start, so this is a prefix test. The address is
  // escaped like the rest of the link.
  EXPECT_EQ(mail.rfind("mailto:" + RateManager::MyEscapeURL(RateManager::SupportAddress()) + "?subject=My%20Subject", 0), 0u)
      << mail;
  EXPECT_NE(mail.find("&body=Sight%20is%20off%20by%20one%20click"), std::string::npos) << mail;
  // Spaces must become %20, because a plus sign in a mailto link is read as a plus and would show
  // up in the mail.
  EXPECT_EQ(mail.find('+'), std::string::npos);
  EXPECT_EQ(engine::Prefs::GetInt("IsRateUsInThisGameLocal", 0), 0);
}
