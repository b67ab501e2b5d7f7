/*
 * Runs the window in which the player waits for an opponent in a duel for coins. _phase goes from
 * Searching, through Requesting while MatchManager is asked, to Found, or to Closed when the
 * player leaves or the stake can't be paid. Requests carry the number in _search, and raising that
 * number makes an answer still on its way worthless. Once an opponent is seated, a chain of timed
 * calls shows the coins, counts the pot up in Update and loads the duel's scene. The slide-in of
 * the panels runs beside this, driven by the window callbacks, and has no say in the search.
 */
#include "match/AutoMatch.h"

#include "app/sound/AudioManager.h"
#include "app/startup/LoadScenesManager.h"
#include "app/utility/GameUtility.h"
#include "app/utility/ResourceManager.h"
#include "app/widgets/GoldCoinHeap.h"
#include "app/windows/UIMainController.h"
#include "data/GamePlayData.h"
#include "match/DuelStart.h"
#include "match/HeadRunQuick.h"
#include "match/MatchManager.h"
#include "match/MatchPlayerInfo.h"
#include "match/NetworkMatchPlayerInfo.h"
#include "match/RoundBasePlayerData.h"
#include "app/events/EventTriggerListener.h"
#include "platform/engine/Format.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RawImage.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/render/Sprite.h"
#include "platform/engine/render/Texture2D.h"
#include "platform/tween/ComponentTweens.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/tween/Tweens.h"

// Set by Awake and emptied by OnDestroy.
engine::Ref<AutoMatch> AutoMatch::instance;

namespace {

// Searches the whole tree under root by name, so the names in Awake must match those in the scene.
// What isn't found stays null, which is why later uses test for it.
template <class T>
T* Find(engine::GameObject* root, const char* name) {
  return GameUtility::FindDeepChild<T>(root, name);
}
// Null for a missing component and also for one whose transform is not a RectTransform.
engine::ui::RectTransform* RectOf(engine::Component* c) {
  return c ? dynamic_cast<engine::ui::RectTransform*>(c->transform()) : nullptr;
}
engine::ui::RectTransform* RectNamed(engine::GameObject* root, const char* name) {
  return dynamic_cast<engine::ui::RectTransform*>(GameUtility::FindDeepChild(root, name));
}
// The SetActive and SetText helpers skip missing objects, so a layout without one of the parts
// still works.
void SetActive(const engine::Ref<engine::GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}
void SetActive(engine::Component* c, bool on) {
  if (c) c->gameObject()->SetActive(on);
}
void SetText(const engine::Ref<engine::ui::Text>& t, const std::string& s) {
  if (t) t->SetText(s);
}
AudioManager* Audio() { return AudioManager::instance; }

}  // namespace

// Groups the digits by thousands: 12500 becomes 12,500.
std::string AutoMatch::CoinText(int coins) {
  return engine::format::Format("{0:###,###}", coins);
}

void AutoMatch::Awake() {
  instance = this;
  engine::GameObject* go = gameObject();
  _imgTitle = Find<engine::ui::Image>(go, "Image_Title");
  _bgImg = Find<engine::ui::Image>(go, "Image_BG");
  _leaveRoomBtn = Find<engine::ui::Button>(go, "Button_LeaveRoom");
  _matchPlayerAnimation = Find<tween::TweenAnimation>(go, "MatchPlayerPlane");
  _matchTableAnimation = Find<tween::TweenAnimation>(go, "MatchTablePlane");
  _totalReardNumTxt_Gray = Find<engine::ui::Text>(go, "Text_RewardNumGray");
  _totalRewardNumTxt_White = Find<engine::ui::Text>(go, "Text_RewardNumWhite");
  _goldCoinHeap = Find<GoldCoinHeap>(go, "GoldCoinHeap");
  _headRunQuick = Find<HeadRunQuick>(go, "HeadRunImageList");
  _selfHeadRawImg = Find<engine::ui::RawImage>(go, "RawImage_SelfPlayerHead");
  _selfPlayerName = Find<engine::ui::Text>(go, "Text_SelfPlayerName");
  _selfPlayerCourntryImg = Find<engine::ui::Image>(go, "Image_SelfPlayerCountry");
  _selfCostAssetNumTxt = Find<engine::ui::Text>(go, "Text_SelfPlayerCostNum");
  _networkHeadRawImg = Find<engine::ui::RawImage>(go, "RawImage_NetworkPlayeHead");
  _networkPlayerName = Find<engine::ui::Text>(go, "Text_NetworkPlayeName");
  _networkPlayerCourntryImg = Find<engine::ui::Image>(go, "Image_NetworkPlayerCountry");
  _networkCostAssetNumTxt = Find<engine::ui::Text>(go, "Text_NetworkPlayerCostNum");
  // Player names are typed by players: shown as they are, never as markup.
  for (auto* t : {_selfPlayerName.get(), _networkPlayerName.get()})
    if (t) t->SetSupportRichText(false);
  if (auto* t = GameUtility::FindDeepChild(go, "SelfPlayerCoin")) _selfCoinParticle = t->gameObject();
  if (auto* t = GameUtility::FindDeepChild(go, "NetworkPlayerCoin")) _netWorkParticle = t->gameObject();
  _selfInfoRectTransform = RectNamed(go, "SelfInfoShow");
  _networkInfoRectTransform = RectNamed(go, "FriendInfoShow");
  _vsImgRectTransform = RectNamed(go, "Image_VS");
  _topTitleRectTransform = RectOf(_imgTitle.get());
  _deskRectTransform = RectOf(_matchTableAnimation.get());
  if (_leaveRoomBtn)
    EventTriggerListener::OnClickAddListener(_leaveRoomBtn.get(), [this] { OnClickLeaveRoomBtn(); }, true);

  // Drawn once per Awake, so a window that is enabled again waits the same 3 to 5 seconds.
  _matchWaitTime = engine::Random::Range(3.f, 5.f);
  auto rest = [](engine::ui::RectTransform* r) { return r ? r->anchoredPosition() : engine::Vector2{}; };
  // Must be read before StartAnimation first pushes the panels off the screen: these are the
  // places they slide back to.
  _oldTopTitlePosition = rest(_topTitleRectTransform.get());
  _oldDeskPosition = rest(_deskRectTransform.get());
  _oldSelfHeadTexturePosition = rest(_selfInfoRectTransform.get());
  _oldNetworkTexturePosition = rest(_networkInfoRectTransform.get());
}

void AutoMatch::OnDestroy() {
  KillAnimation();
  // Cleared only if it still points here, so a newer window that has taken the place keeps it.
  if (instance == this) instance.reset();
}

void AutoMatch::OnEnable() {
  GamePlayData& data = GamePlayData::Instance();
  ResourceManager& res = ResourceManager::GetInstance();
  // The player, level and stake are read anew on each opening; the sprites and texts below depend
  // on them.
  _selfPlayerInfo = data.GetSelfPlayerInfo();
  sceneIndex = data.currentClassicLevelInfo.index;
  _currentLevelCostNum = data.netCurrentLevelCostNum();
  if (_imgTitle) _imgTitle->SetSprite(res.GetMatchTitleSprite(sceneIndex));
  if (_bgImg) _bgImg->SetSprite(res.GetMatchBGSprite(sceneIndex));

  if (_headRunQuick) {
    _headRunQuick->gameObject()->SetActive(true);
    _headRunQuick->StartRun();
  }
  // From here on, clears what an earlier duel left behind: coins, the opponent's flag and picture,
  // the heap, and the Leave button that was hidden when an opponent was found.
  SetActive(_selfCoinParticle, false);
  SetActive(_netWorkParticle, false);
  SetActive(_networkPlayerCourntryImg.get(), false);
  SetActive(_leaveRoomBtn.get(), true);
  if (_networkHeadRawImg) _networkHeadRawImg->SetTexture(nullptr);
  SetActive(_goldCoinHeap.get(), false);

  std::shared_ptr<MatchPlayerInfo> self = duel::TakeSelfSeat();
  SetText(_selfPlayerName, self->playerName);
  if (GameUtility::ist) GameUtility::ist->CheckAndUpdateAvatar(_selfPlayerInfo.AvatarUrl, _selfHeadRawImg.get());
  if (_selfPlayerCourntryImg) _selfPlayerCourntryImg->SetSprite(res.GetPlayerCountryImg(self->countryCode));

  SetStakeTexts(_currentLevelCostNum);
  SetText(_networkPlayerName, "");
  // The pot is both stakes together: with a stake of 100 it reads 200. The grey label shows it
  // during the search, and the white one stays empty until the count begins.
  SetText(_totalReardNumTxt_Gray, CoinText(2 * _currentLevelCostNum));
  SetText(_totalRewardNumTxt_White, "");
  SetActive(_totalReardNumTxt_Gray.get(), true);
  // Without this, a count left unfinished by the last showing would go on in Update and overwrite
  // the texts just set.
  _isStartCoinNumChanged = false;

  if (AudioManager* audio = Audio()) {
    // Loops until ShowNetworkPlayerInfo or OnDisable stops it.
    audio->PlayLoopEffect(SoundType::Sound_Search);
    audio->StopPlayGamingMusic();
  }
  _phase = Phase::Searching;
  ++_search;
  // Removes a timer left from an earlier showing, so that one is pending, not two.
  CancelInvoke("LeaveRoomToFight");
  Invoke("LeaveRoomToFight", _matchWaitTime, &AutoMatch::LeaveRoomToFight);
}

void AutoMatch::OnDisable() {
  // Whatever was asked for is no longer wanted: a late answer finds another search number.
  ++_search;
  _phase = Phase::Closed;
  // A search that has not yet asked for an opponent ends here, as its timer is what would have
  // asked.
  CancelInvoke("LeaveRoomToFight");
  if (_headRunQuick) _headRunQuick->StopRun();
  if (AudioManager* audio = Audio()) audio->StopLoopEffect();
}

// This and OnWindowEnter both start the slide-in. If both are called, the second simply begins it
// again, since StartAnimation first stops what is running.
void AutoMatch::OnWindowEnable() {
  engine::Log::Info("Match Aniamtion");
  StartAnimation();
}

void AutoMatch::OnWindowEnter() { StartAnimation(); }

void AutoMatch::OnWindowExit() { KillAnimation(); }

void AutoMatch::StartAnimation() {
  KillAnimation();
  if (_vsImgRectTransform) {
    // Five times its size and hidden until the title has landed.
    _vsImgRectTransform->SetLocalScale({5, 5, 5});
    _vsImgRectTransform->gameObject()->SetActive(false);
  }
  // The start is worked out from the saved rest position, not from where the panel is now, so a
  // restart halfway does not push it further out.
  auto from = [](engine::ui::RectTransform* r, engine::Vector2 rest, engine::Vector2 offset) {
    if (r) r->SetAnchoredPosition(rest + offset);
  };
  // The title starts 500 above its place, the desk 800 below, the player's side 500 to the left
  // and the opponent's 500 to the right.
  from(_topTitleRectTransform.get(), _oldTopTitlePosition, {0, 500});
  from(_deskRectTransform.get(), _oldDeskPosition, {0, -800});
  from(_selfInfoRectTransform.get(), _oldSelfHeadTexturePosition, {-500, 0});
  from(_networkInfoRectTransform.get(), _oldNetworkTexturePosition, {500, 0});
  engine::Ref<AutoMatch> self(this);
  if (_topTitleRectTransform)
    _topTitleTweener = tween::AnchorPosY(_topTitleRectTransform.get(), _oldTopTitlePosition.y, _startAnimationTime)
                           .SetEase(tween::Ease::Linear)
                           .OnComplete([self] {
                             // Runs when the title arrives: the VS image appears and shrinks from
                             // 5 to 1 in a tenth of a second, like a stamp. The window may be gone
                             // by then, hence the test.
                             if (!self || !self->_vsImgRectTransform) return;
                             self->_vsImgRectTransform->gameObject()->SetActive(true);
                             self->_vsScaleTweener =
                                 tween::Scale(self->_vsImgRectTransform.get(), 1.f, 0.1f).SetEase(tween::Ease::Linear);
                           });
  if (_deskRectTransform)
    _downDeskTweener =
        tween::AnchorPosY(_deskRectTransform.get(), _oldDeskPosition.y, _startAnimationTime).SetEase(tween::Ease::Linear);
  if (_selfInfoRectTransform)
    _selfHeadTextureTweener = tween::AnchorPosX(_selfInfoRectTransform.get(), _oldSelfHeadTexturePosition.x, _startAnimationTime)
                                  .SetEase(tween::Ease::InOutBack);
  if (_networkInfoRectTransform)
    _networkTextureTweener = tween::AnchorPosX(_networkInfoRectTransform.get(), _oldNetworkTexturePosition.x, _startAnimationTime)
                                 .SetEase(tween::Ease::InOutBack);
}

// The VS tween is on the list too, although it starts later than the others. On the first showing
// StartAnimation calls this before any of the tweens has been made.
void AutoMatch::KillAnimation() {
  for (tween::Tweener* t : {&_topTitleTweener, &_downDeskTweener, &_selfHeadTextureTweener, &_networkTextureTweener,
                            &_vsScaleTweener})
    t->Kill();
}

// Asks for an opponent once the waiting time is over; the player does not leave the room here.
void AutoMatch::LeaveRoomToFight() {
  CancelInvoke("LeaveRoomToFight");
  // Lets one request through per search, and none after the window was closed.
  if (_phase != Phase::Searching) return;
  // The phase and the number must be set before the request: without a MatchManager the answer is
  // given inside this very call, and OnOpponentAnswer takes it only in Requesting with the current
  // number.
  _phase = Phase::Requesting;
  unsigned search = ++_search;
  // The stake is part of the pool's name, so a search for 100 coins looks in a different pool from
  // one for 500.
  const std::string pool = std::string(GamePlayData::onlineMatchNamePrefix) + std::to_string(_currentLevelCostNum);
  engine::Ref<AutoMatch> self(this);
  // Carries the number by value, as it was when the question was put; _search itself may have
  // moved on when the answer comes.
  auto answer = [self, search](std::string key, std::shared_ptr<RoundBasePlayerData> data, bool commit) {
    if (self) self->OnOpponentAnswer(search, std::move(key), std::move(data), commit);
  };
  if (MatchManager::Instance) MatchManager::Instance->StartRandomAsyncRoundBaseMatch(pool, 3, answer);
  else answer({}, nullptr, false);
}

void AutoMatch::OnOpponentAnswer(unsigned search, std::string dataKey, std::shared_ptr<RoundBasePlayerData> data,
                                 bool commitData) {
  // The player left (or searched again) while the pool was read: no bet, no scene.
  if (search != _search || _phase != Phase::Requesting || !gameObject()->activeInHierarchy()) {
    engine::Log::Info("matchmaking answer dropped: the search it answers is over");
    return;
  }
  // An empty pool still gives a duel: when no stored player came back, one is made up, so the
  // search does not end without an opponent.
  ShowNetworkPlayerInfo(duel::MakeComputerOpponent(data ? std::move(data) : duel::MakeUpPlayer(), std::move(dataKey),
                                                   commitData));
}

// The step from searching to playing: ends the search sounds and the running heads, seats the
// opponent, then starts the timed calls that lead to the scene.
void AutoMatch::ShowNetworkPlayerInfo(std::shared_ptr<NetworkMatchPlayerInfo> info) {
  ResourceManager& res = ResourceManager::GetInstance();
  if (AudioManager* audio = Audio()) {
    audio->StopLoopEffect();
    audio->PlayEffect(SoundType::Sound_SearchDown);
  }
  _isAiPlayer = info->isAI;
  CancelInvoke("LeaveRoomToFight");
  if (_headRunQuick) _headRunQuick->StopRun();

  // The coins may have changed since the carousel looked: checked once more right before the stake.
  if (!duel::SeatOpponent(info)) {
    engine::Log::Warning("duel called off: the coins no longer cover the stake");
    _phase = Phase::Closed;
    if (UIMainController::instance) UIMainController::instance->HttpPop();
    return;
  }
  // From this point OnClickLeaveRoomBtn refuses to leave, because the opponent is seated.
  _phase = Phase::Found;
  SetText(_networkPlayerName, info->playerData ? info->playerData->DisplayName : std::string());
  SetActive(_networkPlayerCourntryImg.get(), true);
  if (_networkPlayerCourntryImg) _networkPlayerCourntryImg->SetSprite(res.GetPlayerCountryImg(info->countryCode));

  const std::string url = info->playerData ? info->playerData->AvatarUrl : std::string();
  engine::Ref<AutoMatch> self(this);
  // An opponent without a picture address gets the placeholder after a random 0.3 to 1.5 s, so the
  // head does not appear the moment the name does.
  if (url.empty()) {
    Invoke("ShowPlaceholderHead", engine::Random::Range(0.3f, 1.5f), [self, info] {
      if (self && self->_networkHeadRawImg && info->headSprite)
        self->_networkHeadRawImg->SetTexture(info->headSprite->texture());
    });
  } else if (GameUtility::ist) {
    GameUtility::ist->CheckAndUpdateAvatar(url, _networkHeadRawImg.get());
  }
  SetActive(_leaveRoomBtn.get(), false);

  if (_matchPlayerAnimation) _matchPlayerAnimation->Restart();
  if (_matchTableAnimation) _matchTableAnimation->Restart();
  // The coins wait until the player cards have finished moving; without that animation the delay
  // is zero.
  float cards = _matchPlayerAnimation ? _matchPlayerAnimation->duration : 0.f;
  Invoke("ShowCoins", cards, [self] {
    if (!self) return;
    SetActive(self->_selfCoinParticle, true);
    SetActive(self->_netWorkParticle, true);
  });
  // The count-up does not wait for the cards: it starts 0.2 s from now, whatever their duration
  // is.
  Invoke("StartPotCountUp", 0.2f, &AutoMatch::StartPotCountUp);
}

void AutoMatch::StartPotCountUp() {
  // The white label takes over the grey one's size and place, so the pot seems to change colour
  // where it stands.
  if (_totalRewardNumTxt_White && _totalReardNumTxt_Gray) {
    auto* white = RectOf(_totalRewardNumTxt_White.get());
    auto* grey = RectOf(_totalReardNumTxt_Gray.get());
    if (white && grey) {
      white->SetSizeDelta(grey->sizeDelta());
      white->SetAnchoredPosition(grey->anchoredPosition());
    }
  }
  SetActive(_totalReardNumTxt_Gray.get(), false);
  // The two stakes fall from the full amount while the pot rises from 0. num and num2 hold the
  // speeds SmoothDamp keeps between frames and have to start at rest.
  _playerChangeCoinNum = float(_currentLevelCostNum);
  _totalCoinChangeNum = 0;
  num = num2 = 0;
  _isStartCoinNumChanged = true;
  if (_goldCoinHeap) {
    _goldCoinHeap->gameObject()->SetActive(true);
    _goldCoinHeap->InCoinHeap();
  }
  if (AudioManager* audio = Audio()) audio->PlayEffect(SoundType::Sound_Coin);
  // The name is copied now, because the load comes about 4 s later: 2 s on this window, then 2 s
  // on the helper.
  const std::string scene = GamePlayData::Instance().currentClassicLevelInfo.sceneName;
  engine::Ref<AutoMatch> self(this);
  Invoke("LoadLevel", 2.f, [self, scene] {
    // If the window is destroyed during the first 2 s, the scene is not loaded.
    if (!self) return;
    SetActive(self->_leaveRoomBtn.get(), false);
    // On the shared helper object, so the load happens even as this window goes with the lobby.
    if (GameUtility::ist) GameUtility::ist->DelayTime(2.f, [scene] { LoadScenesManager::Instance().LoadScene(scene); });
    else LoadScenesManager::Instance().LoadScene(scene);
  });
}

// Both sides stake the same amount, so one number serves both labels.
void AutoMatch::SetStakeTexts(int stake) {
  SetText(_selfCostAssetNumTxt, CoinText(stake));
  SetText(_networkCostAssetNumTxt, CoinText(stake));
}

void AutoMatch::Update() {
  if (!_isStartCoinNumChanged) return;
  float dt = engine::Time::deltaTime();
  float pot = float(2 * _currentLevelCostNum);
  // Each call covers part of the remaining distance, quickly at first and then ever more slowly;
  // passing dt keeps the pace independent of the frame rate.
  _totalCoinChangeNum = engine::mathf::SmoothDamp(_totalCoinChangeNum, pot, num, 0.2f, dt);
  _playerChangeCoinNum = engine::mathf::SmoothDamp(_playerChangeCoinNum, 0.f, num2, 0.2f, dt);
  // The approach slows down near its goal, so the last 10 coins are skipped: a pot of 200 jumps to
  // its exact value from 190. With a stake of 5 or less the limit is zero or below, and the count
  // ends in its first frame.
  if (_totalCoinChangeNum >= pot - 10) {
    _isStartCoinNumChanged = false;
    _totalCoinChangeNum = pot;
    SetText(_totalRewardNumTxt_White, CoinText(2 * _currentLevelCostNum));
    SetText(_selfCostAssetNumTxt, "0");
    SetText(_networkCostAssetNumTxt, "0");
    return;
  }
  // Fractions are cut off, so 149.8 shows as 149.
  SetText(_totalRewardNumTxt_White, CoinText(int(_totalCoinChangeNum)));
  SetStakeTexts(int(_playerChangeCoinNum));
}

void AutoMatch::OnClickLeaveRoomBtn() {
  // Too late to leave once an opponent is seated: the scene load is already on its way.
  if (_phase == Phase::Found) return;
  UIMainController* main = UIMainController::instance;
  if (main) main->HttpPush(UIType::GlobalLoadingTips);
  CancelInvoke("LeaveRoomToFight");
  // A request may be out already, and cancelling the timer does not reach it; the new number makes
  // OnOpponentAnswer drop its reply.
  ++_search;
  _phase = Phase::Closed;
  // Gives up the seat taken in OnEnable, before the windows are popped.
  GamePlayData::Instance().ClearMatchPlayerInfo();
  if (main) {
    // Two pops for two windows: the first takes away the loading tips pushed above, the second
    // this window.
    main->HttpPop();
    main->HttpPop();
  }
}

ENGINE_REGISTER_COMPONENT(AutoMatch, [](auto& t) { t.template Base<UIBaseWindow>(); });
