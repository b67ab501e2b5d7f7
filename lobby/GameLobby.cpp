/*
 * Drives the lobby home screen: buttons, locks, badges, pop-ups and two looping animations. Awake
 * finds the widgets by name and wires the clicks; OnEnable then redraws everything from
 * GamePlayData and ArchiveData and subscribes to the event bus, and OnDisable drops those
 * subscriptions. Clicks either push a window on the main controller or show a notice when a
 * condition fails. Work that comes later, such as delayed pop-ups, ad results and tweens, tests
 * again that its targets still exist before it acts. The gift box, sunlight and map loading each
 * run as a chain in which one step schedules the next.
 */
#include "lobby/GameLobby.h"

#include <string>

#include "app/events/EventDispatcher.h"
#include "app/events/EventTriggerListener.h"
#include "app/sound/AudioManager.h"
#include "app/sound/MusicType.h"
#include "app/startup/LoadScenesManager.h"
#include "economy/AdHighlyRecommented.h"
#include "economy/PromotionGameManager.h"
#include "app/startup/LoadingOnces.h"
#include "app/utility/GameUtility.h"
#include "app/utility/ResourceManager.h"
#include "app/windows/BottomButtonControl.h"
#include "app/windows/UIMainController.h"
#include "app/windows/UIWindowManager.h"
#include "data/ArchiveData.h"
#include "data/GamePlayData.h"
#include "economy/AdIronSourcesManager.h"
#include "economy/RecieveReward.h"
#include "economy/SignInManager.h"
#include "lobby/LeaderBoard.h"
#include "lobby/LobbyNotice.h"
#include "lobby/SingleGameLevel.h"
#include "match/MatchTopPlayersUpdate.h"
#include "platform/engine/Application.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/render/Animator.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/tween/ComponentTweens.h"
#include "platform/tween/TweenAnimation.h"
#include "social/PersonaLoomManager.h"
#include "social/PersonaLoomSolution.h"
#include "social/ProfileFacebookController.h"

ENGINE_REGISTER_COMPONENT(GameLobby, [](auto& t) { t.template Base<UIBaseWindow>(); });

engine::Ref<GameLobby> GameLobby::instance;

namespace {
EventManager& Bus() { return EventDispatcher::GetInstance().GetEventManagerInstance(); }

UIMainController* Main() { return UIMainController::instance; }

// Gives null when the profile manager does not exist yet, so callers test the result and treat
// null as not logged in.
ProfileFacebookController* Facebook() {
  PersonaLoomManager* profile = PersonaLoomManager::Instance();
  return profile ? profile->FacebookController.get() : nullptr;
}

// An empty reference results when no such child exists; the code that uses the widgets tests for
// this, so a template may leave one out.
template <class T>
engine::Ref<T> Child(engine::GameObject* root, const char* name) {
  return engine::Ref<T>(GameUtility::FindDeepChild<T>(root, name));
}

engine::GameObject* ChildObject(engine::GameObject* root, const char* name) {
  engine::Transform* t = GameUtility::FindDeepChild(root, name);
  return t ? t->gameObject() : nullptr;
}

// Both overloads skip an empty reference, which lets callers switch optional widgets without a
// test of their own.
void SetActive(const engine::Ref<engine::GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}
template <class T>
void SetActive(const engine::Ref<T>& c, bool on) {
  if (c) c->gameObject()->SetActive(on);
}
}  // namespace

// The strings must match the object names in the window's template. This has to run before
// OnEnable, which works on the references found here.
void GameLobby::Awake() {
  instance = this;
  engine::GameObject* go = gameObject();
  _singleModeGameBtn = Child<engine::ui::Button>(go, "Button_SingleFightMode");
  _singleLocalProgress = Child<engine::ui::Text>(go, "Text_Progress");
  _rankBtn = Child<engine::ui::Button>(go, "Button_Rank");
  _networkFightBtn = Child<engine::ui::Button>(go, "Button_SingleNetMode");
  _luckDrawBtn1 = Child<engine::ui::Button>(go, "Button_LuckDraw");
  _luckDrawBtn2 = Child<engine::ui::Button>(go, "Button_LuckDraw2");
  _freeCoinBtn = Child<engine::ui::Button>(go, "Button_FreeCoin");
  _sunLightImage = Child<engine::ui::Image>(go, "Image_SunLight");
  _giftBoxBtn = Child<engine::ui::Button>(go, "Button_GiftBox");
  _leagueModeBtn = Child<engine::ui::Button>(go, "Button_LeagueMode");
  // Searched below the league button and not from the window's root, so an object of the same name
  // elsewhere in the lobby is not picked up.
  if (_leagueModeBtn) _matchBadges = ChildObject(_leagueModeBtn->gameObject(), "Image_Tips");
  _lockleagueMask = ChildObject(go, "LockMask");
  _wifiLoginBtn = Child<engine::ui::Button>(go, "Button_WiFiLogin");
  _facebookLoginBtn = Child<engine::ui::Button>(go, "Button_FaceBookLogin");
  TurtoiesCLickLevelMode = ChildObject(go, "TurtoiesCLickLevelMode");
  // Binds a member function to a button, so that each line below pairs one widget with one
  // handler.
  auto wire = [this](const engine::Ref<engine::ui::Button>& b, void (GameLobby::*fn)()) {
    EventTriggerListener::OnClickAddListener(b.get(), [this, fn] { (this->*fn)(); }, true);
  };
  wire(_singleModeGameBtn, &GameLobby::OnClickSingleBtn);
  wire(_rankBtn, &GameLobby::OnClickRankBtn);
  wire(_networkFightBtn, &GameLobby::OnClickSingleNetFight);
  wire(_wifiLoginBtn, &GameLobby::OnClickLoginBtn);
  wire(_luckDrawBtn1, &GameLobby::OnClickLuckBtn1);
  wire(_luckDrawBtn2, &GameLobby::OnClickLuckBtn2);
  wire(_giftBoxBtn, &GameLobby::OnClikcBigtBox);
  wire(_freeCoinBtn, &GameLobby::OnClickFreeCoinBtn);
  wire(_leagueModeBtn, &GameLobby::OnClickLeagueModeBtn);
  wire(_facebookLoginBtn, &GameLobby::OnClickFaceBookLogin);
}

// The sun's tween is stopped first, as its completion callback would otherwise start the next
// fade. The static reference is cleared only if it still points here: a newer lobby may already
// have taken the slot.
void GameLobby::OnDestroy() {
  sunFade_.Kill();
  if (instance == this) instance.reset();
}

// Runs on every showing, so each step must bear repeating. Each listener added here has its match
// in OnDisable; a new one needs both, or it would be left registered while the lobby is hidden.
void GameLobby::OnEnable() {
  GamePlayData& d = GamePlayData::Instance();
  ChoosePopUp();
  CheckLoginFirebase();
  CheckTurtoies();
  if (_singleLocalProgress)
    _singleLocalProgress->SetText("(" + std::to_string(d.CurrentSingleLevel()) + "/" +
                                  std::to_string(d.level2LevelInfo.size()) + ")");
  SoundVolumeChanged();
  Bus().AddEventListener("Buy_Gift_Box", this, &GameLobby::GiftBoxState);
  Bus().AddEventListener("On_Sound_Vloume_Changed", this, &GameLobby::SoundVolumeChanged);
  Bus().AddEventListener("On_Player_Offline", this, &GameLobby::OnPlayerOffLine);
  Bus().AddEventListener("On_HighlyRecommentedData_DownLoad", this, &GameLobby::ShowHighRecommentedOnEnable);
  // Called directly as well as by the event, because a purchase made while the lobby was hidden
  // raised no call here.
  GiftBoxState();
  // The colour is stored before the fade starts, since the fade overwrites the image's alpha and
  // computes its starting value from the stored one.
  if (_sunLightImage && _sunLightImage->gameObject()->activeSelf()) {
    _sunLightOldColor = _sunLightImage->color();
    ChangeSunLightImgAlpha();
  }
  Bus().AddEventListener("ON_MATCH_TOP_PLAYERS_UPDATED", this, &GameLobby::OnMatchBadgesUpdated);
  ApplyLocks();
  // Taken from the stored unread count, as an update that came while the lobby was hidden found no
  // listener here.
  SetActive(_matchBadges, ArchiveData::GetInstance().GetUnreadMatchUpdate() > 0);
  ProfileFacebookController* facebook = Facebook();
  // Offered only online, from level 6 on and without a current login. A missing controller counts
  // as not logged in, so the button can show before the profile manager is up.
  SetActive(_facebookLoginBtn,
            !d.IsOffline() && d.CurrentSingleLevel() >= 6 && !(facebook && facebook->IsUserLoggined()));
  // Continues at the part where the last showing stopped. The pending call is cancelled first, or
  // leaving and coming back quickly would run two chains side by side.
  if (mapPrefetchPart_ >= 0) {
    CancelInvoke("PrefetchMap");
    Invoke("PrefetchMap", 0.5f, [this] { PrefetchMap(); });
  }
}

void GameLobby::OnDisable() {
  Bus().RemoveEventListener("Buy_Gift_Box", this, &GameLobby::GiftBoxState);
  Bus().RemoveEventListener("On_Sound_Vloume_Changed", this, &GameLobby::SoundVolumeChanged);
  Bus().RemoveEventListener("On_Player_Offline", this, &GameLobby::OnPlayerOffLine);
  Bus().RemoveEventListener("On_HighlyRecommentedData_DownLoad", this, &GameLobby::ShowHighRecommentedOnEnable);
  Bus().RemoveEventListener("ON_MATCH_TOP_PLAYERS_UPDATED", this, &GameLobby::OnMatchBadgesUpdated);
}

// At most one pop-up; the two timed ones test their conditions again when they are due, since the
// player may have moved on meanwhile.
void GameLobby::ChoosePopUp() {
  GamePlayData& d = GamePlayData::Instance();
  // The order sets the priority: a missing sign-in for today hides the gift box, and either one
  // hides the promotion. The 1.5 s callbacks capture nothing and look everything up afresh, so
  // they stay valid if this window is gone by then.
  if (!SignInManager::GetInstance().IsSignInToday()) {
    if (GameUtility::ist)
      GameUtility::ist->DelayTime(1.5f, [] {
        UIMainController* main = Main();
        if (main && main->GetCurrentUIType() == UIType::GameLobby && !SignInManager::GetInstance().IsSignInToday() &&
            main->GetCurrentHTTPUIType() == UIType::UnKnown)
          main->HttpPush(UIType::SignIn);
      });
  } else if (d.IsCanShowGiftBoxToday()) {
    if (GameUtility::ist)
      GameUtility::ist->DelayTime(1.5f, [] {
        UIMainController* main = Main();
        if (main && main->GetCurrentUIType() == UIType::GameLobby && !GamePlayData::Instance().IsBuyGiftBox() &&
            main->GetCurrentHTTPUIType() == UIType::UnKnown)
          main->HttpPush(UIType::GiftBox);
      });
  } else if (LoadingOnces::Instance &&
             (LoadingOnces::Instance->isFirstAppShowHighRecommented || LoadingOnces::Instance->isShowAdsFromSettlement)) {
    ShowAdHighlyPromotion();
  }
}

// The promotion pop-up after a round (when its interval is due) and, once a run, forced on the
// first showing of the lobby.
void GameLobby::ShowAdHighlyPromotion() {
  LoadingOnces* once = LoadingOnces::Instance;
  if (!once) return;
  const bool fromSettlement = once->isShowAdsFromSettlement;
  // Cleared at once so that one finished round counts for one showing only.
  if (fromSettlement) once->isShowAdsFromSettlement = false;
  AdHighlyRecommented* popup = AdHighlyRecommented::Instance;
  if (once->isFirstAppShowHighRecommented) ShowHighRecommentedOnEnable();
  else if (popup) popup->CheckIsShowAdHighlyRecommented(false);
  // After a round the forced pop-up is left out and a flag still set stays for a later showing.
  if (!fromSettlement && once->isFirstAppShowHighRecommented && popup) {
    popup->CheckIsShowAdHighlyRecommented(true);
    once->isFirstAppShowHighRecommented = false;
  }
}

// Also the listener for the promotion download, so it can run at any time while the lobby is
// enabled. It does nothing once the flag is used up, while the list is empty or while the
// AutoMatch window is current; in these last two cases the flag is kept for another try.
void GameLobby::ShowHighRecommentedOnEnable() {
  LoadingOnces* once = LoadingOnces::Instance;
  PromotionGameManager* promotion = PromotionGameManager::instance;
  if (!once || !once->isFirstAppShowHighRecommented || !promotion || promotion->HighlyPromotionGameInfoList().empty())
    return;
  if (Main() && Main()->GetCurrentHTTPUIType() == UIType::AutoMatch) return;
  // Cleared before the delayed call, so a second event within that short delay cannot schedule the
  // pop-up twice.
  once->isFirstAppShowHighRecommented = false;
  Invoke("ForceHighRecommented", 0.01f, [] {
    if (AdHighlyRecommented* popup = AdHighlyRecommented::Instance) popup->CheckIsShowAdHighlyRecommented(true);
  });
}

// Both logins wait for level 6. The online flag is set before CheckLogin, so later showings skip
// the check while it stays set. The Facebook prompt likewise marks its tip as used before it opens
// the window.
void GameLobby::CheckLoginFirebase() {
  GamePlayData& d = GamePlayData::Instance();
  if (d.CurrentSingleLevel() < 6) return;
  PersonaLoomManager* profile = PersonaLoomManager::Instance();
  LoadingOnces* once = LoadingOnces::Instance;
  if (once && !once->GetPlayerDeservedOnline() && profile && profile->IsFirebaseInited()) {
    once->SetPlayerDeservedOnline(1);
    if (PersonaLoomSolution* solution = PersonaLoomSolution::Instance()) solution->CheckLogin();
  }
  ProfileFacebookController* facebook = Facebook();
  ArchiveData& archive = ArchiveData::GetInstance();
  if (facebook && facebook->IsFacebookInited() && !facebook->IsUserLoggined() && archive.GetFaceBookLoginTip()) {
    archive.SetFaceBookLoginTip();
    if (Main()) Main()->HttpPush(UIType::FaceBookLogin);
  }
}

// The hint is visible while the stored tip value is 0.
void GameLobby::CheckTurtoies() {
  SetActive(TurtoiesCLickLevelMode, ArchiveData::GetInstance().GetFirstLevelClickBtnTip() == 0);
}

// Both conditions must hold to unlock: level 5 with a connection is locked, level 6 offline is
// locked, level 6 online is open.
bool GameLobby::OnlineLocked() const {
  GamePlayData& d = GamePlayData::Instance();
  return d.IsOffline() || d.CurrentSingleLevel() <= 5;
}

void GameLobby::ApplyLocks() {
  OnPlayerOffLine();
  GamePlayData& d = GamePlayData::Instance();
  // Shown only when the connection is the sole obstacle; up to level 5 a reconnect would leave the
  // features locked anyway.
  SetActive(_wifiLoginBtn, d.IsOffline() && d.CurrentSingleLevel() > 5);
}

// Only the grey look and the lock cover follow; the other buttons keep what the last enable set.
void GameLobby::OnPlayerOffLine() {
  const bool locked = OnlineLocked();
  // Passing null takes the grey material off again, so the same line serves both directions.
  if (_rankBtn)
    if (auto* image = _rankBtn->GetComponent<engine::ui::Image>())
      image->SetMaterial(locked ? ResourceManager::GetInstance().GetGrayMaterial() : nullptr);
  SetActive(_lockleagueMask, locked);
}

// The level is tested first, so a player at level 3 who is also offline gets notice 54; notice 55
// is left for those past level 5.
void GameLobby::ShowLockDialog() { ShowLobbyNotice(GamePlayData::Instance().CurrentSingleLevel() <= 5 ? 54 : 55, true); }

void GameLobby::OnClickSingleBtn() {
  if (Main()) Main()->Push(UIType::SingeGameLevel);
}

void GameLobby::OnClickRankBtn() {
  if (OnlineLocked()) {
    ShowLockDialog();
    return;
  }
  if (!Main()) return;
  // The push comes before the lookup, and the board must be told to load: its own OnEnable sends
  // no request, so without the second step the list would stay unfilled.
  Main()->Push(UIType::LeaderBoard);
  if (UIBaseWindow* w = UIWindowManager::GetInstance().GetWindow(UIType::LeaderBoard))
    if (auto* board = w->GetComponent<LeaderBoard>()) board->OnEnableShowGlobalLeaderBoard();
}

// Has no level condition, unlike the rank and league buttons, and asks the platform for the
// network state instead of the stored offline flag. Old opponent data is cleared before the level
// choice opens.
void GameLobby::OnClickSingleNetFight() {
  if (engine::Application::internetReachability() == engine::NetworkReachability::NotReachable) {
    ShowLobbyNotice(55, true);
    return;
  }
  GamePlayData::Instance().ClearMatchPlayerInfo();
  if (Main()) Main()->Push(UIType::ClassicLevelChoose);
}

// Reconnecting means going through the Splash scene again. The flag is set before the load so that
// it is already in place when the scene starts.
void GameLobby::OnClickLoginBtn() {
  ShowLobbyNotice(38, false, [] {
    GamePlayData::Instance().IsRecollectInternet = true;
    LoadScenesManager::Instance().LoadScene("Splash");
  });
}

void GameLobby::OnClickLuckBtn1() {
  if (Main()) Main()->HttpPush(UIType::SignIn);
}

void GameLobby::OnClickLuckBtn2() {
  if (Main()) Main()->HttpPush(UIType::LuckDraw);
}

void GameLobby::OnClikcBigtBox() {
  if (Main()) Main()->HttpPush(UIType::GiftBox);
}

void GameLobby::OnClickFreeCoinBtn() { OnClickVideoBtn(); }

void GameLobby::OnClickVideoBtn() {
  if (!AdIronSourcesManager::instance) {
    ShowLobbyNotice(4, true);
    return;
  }
  // The ad outlives the click by many seconds, so the callback holds a reference it can test and
  // stops if the lobby is gone by then.
  engine::Ref<GameLobby> self(this);
  AdIronSourcesManager::instance->ShowRewardVedio([self](bool finished) {
    if (!self) return;
    if (!finished) {
      ShowLobbyNotice(4, true);
      return;
    }
    GamePlayData& d = GamePlayData::Instance();
    const int reward = d.watchAdsRewardNum;
    // The coins are credited before the window opens, so a missing controller or reward window
    // costs the player only the display, not the coins.
    d.AddCoinNum(reward);
    UIMainController* main = Main();
    if (!main) return;
    main->HttpPush(UIType::RecieveRewardPlane);
    if (UIBaseWindow* w = UIWindowManager::GetInstance().GetWindow(UIType::RecieveRewardPlane))
      if (auto* popup = w->GetComponent<RecieveReward>()) popup->Init(reward, ShopBeSoldType::Coin, nullptr, true);
  });
}

void GameLobby::OnClickLeagueModeBtn() {
  if (OnlineLocked()) {
    ShowLockDialog();
    return;
  }
  // The stored count goes to 0 together with the badge; hiding the badge alone would let the next
  // OnEnable bring it back.
  SetActive(_matchBadges, false);
  ArchiveData::GetInstance().SetUnreadMatchUpdate(0);
  if (Main()) Main()->Push(UIType::GlobalChallengeMatchPlane);
}

// The button goes away only after a successful login, and only if the lobby still exists then.
void GameLobby::OnClickFaceBookLogin() {
  engine::Ref<GameLobby> self(this);
  StartFaceBookLogin([self] {
    if (self) SetActive(self->_facebookLoginBtn, false);
  });
}

// The tests run from the cheapest outcome to the real login. The stored-success case opens its
// window even without a controller; the direct login needs one that is initialised and otherwise
// ends silently. The callback may be empty, and it is not called when the login fails or the
// window is opened instead.
void GameLobby::StartFaceBookLogin(std::function<void()> onLoggedIn) {
  ProfileFacebookController* facebook = Facebook();
  if (facebook && facebook->IsUserLoggined()) return;
  if (ArchiveData::GetInstance().GetFaceBookLoginSuccess()) {
    if (Main()) Main()->HttpPush(UIType::FaceBookLogin);
    return;
  }
  if (!facebook || !facebook->IsFacebookInited()) return;
  facebook->LogIn([onLoggedIn = std::move(onLoggedIn)](bool loggedIn) {
    if (loggedIn && onLoggedIn) onLoggedIn();
  });
}

// Lights the badge for any update without reading the count, which OnEnable uses on the next
// showing.
void GameLobby::OnMatchBadgesUpdated(MatchTopPlayersUpdate) { SetActive(_matchBadges, true); }

// The master setting overrules the other two: with master off and music on, both channels are set
// off; with master on, each follows its own setting. Runs on each showing and on the volume event.
void GameLobby::SoundVolumeChanged() {
  ArchiveData& archive = ArchiveData::GetInstance();
  const bool master = archive.GetMusicAndParticle();
  if (!AudioManager::instance) return;
  AudioManager::instance->SetIsMusicVolumeOn(master && archive.GetMusicIsOn());
  AudioManager::instance->SetIsSoundVolumeOn(master && archive.GetSoundMusic());
}

// Reached from OnEnable and from the purchase event, so the pending animation is cancelled first;
// otherwise each call would add another chain. Once the box is bought the button is hidden and
// nothing new is scheduled.
void GameLobby::GiftBoxState() {
  CancelInvoke("DoGiftBoxAnimation");
  const bool offered = !GamePlayData::Instance().IsBuyGiftBox();
  SetActive(_giftBoxBtn, offered);
  if (offered) Invoke("DoGiftBoxAnimation", 2.f, [this] { DoGiftBoxAnimation(); });
}

// Plays first 2 s after GiftBoxState, then every 4 s, as each run schedules the next. The chain
// ends by itself when the button is found inactive.
void GameLobby::DoGiftBoxAnimation() {
  if (!_giftBoxBtn) return;
  if (auto* animator = _giftBoxBtn->GetComponentInChildren<engine::Animator>(true))
    animator->Play("LockBtnAnimation", 0, 0.f);
  if (_giftBoxBtn->gameObject()->activeSelf()) Invoke("DoGiftBoxAnimation", 4.f, [this] { DoGiftBoxAnimation(); });
}

// One cycle lasts the sun's own turning time D: in over (D - 0.5) / 2, a 0.5 s hold, out again.
void GameLobby::ChangeSunLightImgAlpha() {
  if (!_sunLightImage) return;
  float turn = 0;
  if (auto* spin = _sunLightImage->GetComponent<tween::TweenAnimation>()) turn = spin->duration;
  // With D = 4.5 each fade takes 2 s, and 2 + 0.5 + 2 gives 4.5 again. Without a turning tween, or
  // with D below 0.5, the fades take no time and only the hold is left; the lower bound keeps the
  // duration from going negative.
  const float half = std::max(0.f, turn - 0.5f) / 2;
  engine::Color c = _sunLightOldColor;
  // From a stored alpha of 1 this starts the image fully transparent, ready for the fade up to 1.
  c.a -= 1;
  _sunLightImage->SetColor(c);
  sunFade_.Kill();
  // Each stage of the cycle tests this reference, since the window may be destroyed during a fade
  // or the hold. The last stage calls the method again, which makes the loop.
  engine::Ref<GameLobby> self(this);
  sunFade_ = tween::Fade(_sunLightImage.get(), 1.f, half).SetEase(tween::Ease::Linear).OnComplete([self, half] {
    if (!self) return;
    self->Invoke("SunLightFadeOut", 0.5f, [self, half] {
      if (!self || !self->_sunLightImage) return;
      self->sunFade_ = tween::Fade(self->_sunLightImage.get(), 0.f, half).SetEase(tween::Ease::Linear).OnComplete([self] {
        if (self) self->ChangeSunLightImgAlpha();
      });
    });
  });
}

// Does the same as OnWindowEnter except for the report to the bottom bar. Both may run for one
// showing, which is harmless because the track is not restarted.
void GameLobby::OnWindowEnable() {
  UIBaseWindow::OnWindowEnable();
  Bus().TriggerEvent("Is_Show_Bottom_Back_Btn", false);
  PlayLobbyMusic();
}

void GameLobby::OnWindowEnter() {
  UIBaseWindow::OnWindowEnter();
  Bus().TriggerEvent("Is_Show_Bottom_Back_Btn", false);
  PlayLobbyMusic();
  if (BottomButtonControl::Instance) BottomButtonControl::Instance->CurrentUIType(UIType::GameLobby);
}

// The map is the lobby's most used way on and the heaviest window to read from disk: while the
// player looks at the lobby, its parts load one per frame, so the first tap opens it at once.
void GameLobby::PrefetchMap() {
  if (mapPrefetchPart_ < 0) return;
  if (!SingleGameLevel::PrefetchPart(mapPrefetchPart_)) {
    mapPrefetchPart_ = -1;
    return;
  }
  ++mapPrefetchPart_;
  Invoke("PrefetchMap", 0.1f, [this] { PrefetchMap(); });
}

// Already playing: left alone, so coming back to the lobby does not restart the track.
void GameLobby::PlayLobbyMusic() {
  if (AudioManager::instance) AudioManager::instance->PlayBackGroundMusic(MusicType::Music_LOBBY, true);
}
