/*
 * Shows the result of a finished game, either a single-player level or a duel, and pays for it.
 * One of the two Init calls picks the side, and from there each step starts the next from a
 * tween's end or a delayed call, until the buttons that lead back to the lobby appear. A duel is
 * settled before its animation begins, whereas a won level is paid when its buttons appear.
 * Delayed steps test a reference to the window first, because it may close in between. The video
 * and challenge buttons work on the result that Init stored.
 */
#include "round/Settlement.h"

#include "app/events/EventDispatcher.h"
#include "app/events/EventStringEnum.h"
#include "app/events/EventTriggerListener.h"
#include "app/sound/AudioManager.h"
#include "app/startup/LoadScenesManager.h"
#include "app/startup/LoadingOnces.h"
#include "app/utility/AppText.h"
#include "app/utility/GameUtility.h"
#include "app/utility/ResourceManager.h"
#include "app/windows/CommonSecondLevelMenu.h"
#include "app/windows/UIGameController.h"
#include "app/windows/UIWindowManager.h"
#include "data/ArchiveData.h"
#include "data/GameConfig.h"
#include "data/GamePlayData.h"
#include "economy/AdIronSourcesManager.h"
#include "economy/PurchaseManage.h"
#include "economy/RecieveReward.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/tween/Tweens.h"
#include "app/widgets/GoldCoinHeap.h"
#include "match/MatchPlayerInfo.h"
#include "match/NetworkMatchPlayerInfo.h"
#include "match/RoundBasePlayerData.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/RawImage.h"
#include "round/GameManager.h"
#include "round/NetWorkSniperTop.h"
#include "round/RoundItemScore.h"
#include "social/PersonaLoomManager.h"
#include "match/MatchManager.h"
#include "match/TwiceChallengePlane.h"
#include "platform/engine/Application.h"
#include "platform/share/ShareSheet.h"

engine::Ref<Settlement> Settlement::Instance;

namespace {
// Initialising this constant is what registers the hook, so the value itself is never read. The
// hook drops the static reference when the engine is reset, so that it does not carry over.
[[maybe_unused]] const bool kReset = engine::Engine::AddResetHook([] { Settlement::Instance.reset(); });

EventManager& Bus() { return EventDispatcher::GetInstance().GetEventManagerInstance(); }

engine::GameObject* Child(engine::GameObject* root, const char* name) {
  engine::Transform* t = GameUtility::FindDeepChild(root, name);
  return t ? t->gameObject() : nullptr;
}

template <class T>
T* Find(engine::GameObject* root, const char* name) {
  return GameUtility::FindDeepChild<T>(root, name);
}

void SetShown(engine::GameObject* go, bool on) {
  if (go) go->SetActive(on);
}
// The branch is chosen at compile time: a GameObject is switched itself, while a component is
// switched through the object that owns it. An empty reference is skipped, so callers need no test
// for parts a layout lacks.
template <class T>
void SetShown(const engine::Ref<T>& c, bool on) {
  if constexpr (std::is_same_v<T, engine::GameObject>) {
    if (c) c->SetActive(on);
  } else {
    if (c) c->gameObject()->SetActive(on);
  }
}

void PlaySound(SoundType type) {
  if (AudioManager::instance) AudioManager::instance->PlayEffect(type);
}

bool SignedIn() {
  PersonaLoomManager* profile = PersonaLoomManager::Instance();
  return profile && profile->IsUserLogined();
}

// An absent object or tween counts as 0 seconds, so a chain timed by this length goes straight on
// instead of stalling.
float Seconds(const engine::Ref<engine::GameObject>& go) {
  auto* a = go ? go->GetComponent<tween::TweenAnimation>() : nullptr;
  return a ? a->duration : 0.f;
}

void Restart(const engine::Ref<engine::GameObject>& go) {
  if (auto* a = go ? go->GetComponent<tween::TweenAnimation>() : nullptr) a->Restart();
}

/// Runs `action` after `seconds` through the shared delay object, if the window still lives.
void Later(engine::Ref<Settlement> self, float seconds, std::function<void()> action) {
  // Because the guard tests the window when the delay ends, the action may use it without a test
  // of its own; a tween callback started inside the action must test again. The caller has to pass
  // a window that exists, since the fallback below calls Invoke on it.
  auto guarded = [self, action = std::move(action)] {
    if (self) action();
  };
  if (GameUtility::ist)
    GameUtility::ist->DelayTime(seconds, guarded);
  else
    self->Invoke("Later", seconds, guarded);
}
}  // namespace

// ===================== creation =====================

void Settlement::Awake() {
  // The newest window takes the shared reference. The widgets below are looked up by name under
  // the window, and the steps that use them later test for null, so the names must match the
  // layout.
  Instance = this;
  engine::GameObject* go = gameObject();
  _singleSettlement = Child(go, "SingleSettlement");
  _networkSettlement = Child(go, "NetworkSettlement");
  _txtWin = Find<engine::ui::Text>(go, "Text_Win");
  _txtLose = Find<engine::ui::Text>(go, "Text_Lose");
  _txtChallengeTitle = Find<engine::ui::Text>(go, "Text_ChallengeTitle");
  _txtScore = Find<engine::ui::Text>(go, "Text_Score");
  _txtTime = Find<engine::ui::Text>(go, "Text_Time");
  _winMedal = Find<engine::ui::Image>(go, "Image_WinMedal");
  _winMedalShining = Child(go, "WinMedalShining");
  _medalBling = Find<engine::ui::Image>(go, "Image_MedalBling");
  _loseMedal = Child(go, "Image_LoseMedal");
  _redHeart = Child(go, "Image_RedHeart");
  _loseEnergy = Child(go, "Text_LoseEnergy");
  _txtGold = Find<engine::ui::Text>(go, "Text_ScoreGoldMedal");
  _txtSilver = Find<engine::ui::Text>(go, "Text_ScoreSilverMedal");
  _txtBronze = Find<engine::ui::Text>(go, "Text_ScoreBronzeMedal");
  _singleBottomPlane = Child(go, "SingleBottomPlane");
  _singleBg = Find<engine::ui::Image>(go, "Image_SingleBG");
  _singleTable = Child(go, "SingleImage_Table");
  _txtCoinReward = Find<engine::ui::Text>(go, "Text_SingleCoinReward");
  _returnBtn = Find<engine::ui::Button>(go, "Button_Return");
  _nextBtn = Find<engine::ui::Button>(go, "Button_Next");
  _returnChallengeBtn = Find<engine::ui::Button>(go, "Button_ReturnChallenge");
  _txtNext = Child(go, "Text_Next");
  _txtContinue = Child(go, "Text_Continue");
  _challengeBtn = Find<engine::ui::Button>(go, "Button_Challenge");
  _challengeTip = Child(go, "TurtoiesChallenge");
  _doubleRewardBtn = Find<engine::ui::Button>(go, "Button_DoubleRewardSingle");
  _noAdsSingleBtn = Find<engine::ui::Button>(go, "Button_NoAdsSingle");
  _noAdsBtn = Child(go, "Button_NoAds");

  // These parts start hidden, and the result steps reveal the ones that apply.
  SetShown(_txtCoinReward, false);
  SetShown(_medalBling, false);
  SetShown(_winMedalShining, false);
  SetShown(_returnBtn, false);
  SetShown(_nextBtn, false);
  SetShown(_challengeBtn, false);
  SetShown(_doubleRewardBtn, false);
  SetShown(_noAdsSingleBtn, false);
  SetShown(_noAdsBtn, false);

  EventTriggerListener::OnClickAddListener(_returnBtn.get(), [this] { OnClickReturnBtn(); });
  EventTriggerListener::OnClickAddListener(_nextBtn.get(), [this] { OnClickNextBtn(); });
  EventTriggerListener::OnClickAddListener(_returnChallengeBtn.get(), [this] { OnClickReturnChallengeBtn(); });
  EventTriggerListener::OnClickAddListener(_noAdsSingleBtn.get(), [this] { OnClickNoAdsBtn(); });
  // _noAdsBtn is kept as a GameObject, unlike the other buttons, so its Button has to be fetched,
  // and only when the object was found.
  if (_noAdsBtn)
    EventTriggerListener::OnClickAddListener(_noAdsBtn->GetComponent<engine::ui::Button>(), [this] { OnClickNoAdsBtn(); });
  EventTriggerListener::OnClickAddListener(_doubleRewardBtn.get(), [this] { OnClickWatchVideoBtn(); });
  EventTriggerListener::OnClickAddListener(_challengeBtn.get(), [this] { OnClickChallengeBtn(); });

  // The duel's side.
  _judgeSettlement = Child(go, "JudgeSettlement");
  _realSettlement = Child(go, "RealSettlement");
  _roundItemParent = Child(go, "RoundItenParent");
  _selfCupImg = Find<engine::ui::Image>(go, "Image_SelfCup");
  _networkCupImg = Find<engine::ui::Image>(go, "Image_NetworkCup");
  _txtJudgeTitle = Find<engine::ui::Text>(go, "Text_JudgeTitle");
  _goldCoinHeap = Find<GoldCoinHeap>(go, "GoldCoinHeap");
  _selfPlayerCoin = Child(go, "SelfPlayerCoin");
  _networkPlayerCoin = Child(go, "NetworkPlayerCoin");
  _txtSelfPlayerCostNum = Find<engine::ui::Text>(go, "Text_SelfPlayerCostNum");
  _txtNetworkPlayerCostNum = Find<engine::ui::Text>(go, "Text_NetworkPlayerCostNum");
  _txtRewardNumGray = Find<engine::ui::Text>(go, "Text_RewardNumGray");
  _txtRewardNumWhite = Find<engine::ui::Text>(go, "Text_RewardNumWhite");
  _selfHead = Find<engine::ui::RawImage>(go, "RawImage_SelfPlayerHead");
  _txtSelfName = Find<engine::ui::Text>(go, "Text_SelfPlayerName");
  _selfCountry = Find<engine::ui::Image>(go, "Image_SelfPlayerCountry");
  _networkHead = Find<engine::ui::RawImage>(go, "RawImage_NetworkPlayeHead");
  _txtNetworkName = Find<engine::ui::Text>(go, "Text_NetworkPlayeName");
  _networkCountry = Find<engine::ui::Image>(go, "Image_NetworkPlayerCountry");
  _matchBg = Find<engine::ui::Image>(go, "Image_Matchbg");
  _matchTablePlane = Child(go, "MatchTablePlane");
  _networkLeaveBtn = Find<engine::ui::Button>(go, "Button_NetworkLeave");
  _replayAgainBtn = Find<engine::ui::Button>(go, "Button_ReplayAgainBtn");
  _doubleRewardBtnNet = Find<engine::ui::Button>(go, "Button_DoubleReward");
  // The order of the children is the order of the rounds: the first row shows round 1. A child
  // without a RoundItemScore is hidden but takes no place in the list, whose size also limits how
  // many rounds are judged.
  if (_roundItemParent)
    for (engine::Transform* row : _roundItemParent->transform()->children()) {
      row->gameObject()->SetActive(false);
      if (auto* item = row->gameObject()->GetComponent<RoundItemScore>()) _listRoundItemScore.push_back(item);
    }
  if (_txtJudgeTitle) _txtJudgeTitle->SetText("");
  SetShown(_networkLeaveBtn, false);
  SetShown(_replayAgainBtn, false);
  SetShown(_doubleRewardBtnNet, false);
  // The duel's video button is left out here, as DealWinAnimation adds its listener just before
  // showing it.
  EventTriggerListener::OnClickAddListener(_networkLeaveBtn.get(), [this] { OnClickNetworkLeaveBtn(); });
  EventTriggerListener::OnClickAddListener(_replayAgainBtn.get(), [this] { OnClickReplayAgainBtn(); });

  GamePlayData::Instance().InGamePlayTimes += 1;
  _noAdsProductId = PurchaseManage::NoAdsProductId;
}

// The purchase listeners and the banner belong to the time the window is enabled, so whatever is
// added here has to be taken back in OnDisable.
void Settlement::OnEnable() {
  if (LoadingOnces* once = LoadingOnces::Instance) {
    once->alreadyPlayTimes += 1;
    once->isShowAdsFromSettlement = true;
  }
  Bus().AddEventListener(EventStringEnum::OnGooglePlayPurchaseSuccessed, this, &Settlement::OnPurchaseSuccessed);
  Bus().AddEventListener(EventStringEnum::OnGooglePlayPurchaseFailed, this, &Settlement::OnPurchaseFailed);
  if (AdIronSourcesManager::instance) AdIronSourcesManager::instance->ShowBanner();
}

void Settlement::OnDisable() {
  Bus().RemoveEventListener(EventStringEnum::OnGooglePlayPurchaseSuccessed, this, &Settlement::OnPurchaseSuccessed);
  Bus().RemoveEventListener(EventStringEnum::OnGooglePlayPurchaseFailed, this, &Settlement::OnPurchaseFailed);
  if (AdIronSourcesManager::instance) AdIronSourcesManager::instance->HideBanner();
}

void Settlement::OnDestroy() {
  GamePlayData::Instance().ResetChallengeData();
  // A newer window may already have put itself in Instance, and then the one going away must not
  // clear it.
  if (Instance == this) Instance.reset();
}


// ===================== the duel's result =====================

SettlementMode Settlement::JudgeRound(int roundIndex, int self, int network) {
  // The index counts from 0, so 0 to 2 are score rounds, where more points win, and 3 upward is
  // the tie-break. At index 0, 9 against 7 is a win; at index 3 the same numbers are a loss, since
  // 7 is nearer.
  if (roundIndex < 3) return self == network ? SettlementMode::Draw : self > network ? SettlementMode::Win : SettlementMode::Lose;
  // The tie-break holds distances: no shot loses, the nearer shot wins.
  if (self < 0) return SettlementMode::Lose;
  // Reached only with a valid distance of the player's own. When both are negative the line above
  // has already answered Lose, so two misses are never a Draw.
  if (network < 0) return SettlementMode::Win;
  return self == network ? SettlementMode::Draw : self < network ? SettlementMode::Win : SettlementMode::Lose;
}

// A draw gives a cup to both sides, and the player needs strictly more cups to win. Rounds of 9:7,
// 8:8 and 6:10 give two cups each and therefore return false. Either output pointer may be null,
// as when Init wants only the outcome.
bool Settlement::JudgeDuel(const std::map<int, std::vector<int>>& table, int rows, int* selfCups, int* networkCups) {
  int mine = 0, theirs = 0;
  for (int i = 0; i < int(table.size()) && i < rows; ++i) {
    // The rounds are keyed from 1 while i counts from 0. Stopping at the row limit and at the
    // first missing or short entry matches DealJudgeSettlement, so the settled outcome and the
    // cups shown are counted from the same rounds.
    auto it = table.find(i + 1);
    if (it == table.end() || it->second.size() < 2) break;
    SettlementMode mode = JudgeRound(i, it->second[0], it->second[1]);
    if (mode != SettlementMode::Lose) ++mine;
    if (mode != SettlementMode::Win) ++theirs;
  }
  if (selfCups) *selfCups = mine;
  if (networkCups) *networkCups = theirs;
  return mine > theirs;
}

// Groups the digits in threes: in 1234567 a comma goes in where 6 and then 3 digits remain, giving
// 1,234,567. Zero becomes an empty text, which makes the pot's number vanish once it has run out.
std::string Settlement::FormatCoins(int value) {
  if (value == 0) return "";
  // The value is widened before it is negated, because the lowest int has no positive counterpart
  // of the same width. Keeping the sign out of the digits prevents a comma right after it, as
  // -100000 would otherwise get.
  std::string digits = std::to_string(value < 0 ? -int64_t(value) : int64_t(value)), out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return value < 0 ? "-" + out : out;
}

// Starts the duel's side. isWin is only stored in isNetworkWin; the outcome that is paid and shown
// is worked out from the rounds, or follows from the opponent having left.
void Settlement::Init(bool isWin, bool isNetworkPlayerLeavedGame) {
  GamePlayData& data = GamePlayData::Instance();
  isDuel = true;
  isNetworkWin = isWin;
  isNetworkPlayerLeaved = isNetworkPlayerLeavedGame;
  // The pot is twice the level's cost, so a cost of 500 gives 1000.
  _netTotalRewardNum = 2 * data.netCurrentLevelCostNum();
  _roundScoreDict = data.roundScoreDict;
  SetShown(_singleSettlement, false);
  SetShown(_networkSettlement, true);
  SetShown(_judgeSettlement, true);
  SetShown(_realSettlement, false);
  if (_txtSelfPlayerCostNum) _txtSelfPlayerCostNum->SetText("0");
  if (_txtNetworkPlayerCostNum) _txtNetworkPlayerCostNum->SetText("0");
  if (_txtJudgeTitle) _txtJudgeTitle->SetText("");
  _roundNum = 0;
  selfCupNum = netWorkCupNum = 0;
  _matchSceneIndex = data.currentClassicLevelInfo.index;
  if (_matchBg) _matchBg->SetSprite(ResourceManager::GetInstance().GetMatchBGSprite(_matchSceneIndex));

  // The pot, the match count and the pool record are settled now, once: the judging below only
  // shows the outcome, so leaving the window, the app going away or any tap during it can neither
  // lose the pot nor pay it twice.
  _isSelfWin = isNetworkPlayerLeaved || JudgeDuel(_roundScoreDict, int(_listRoundItemScore.size()));
  SettleDuel();

  if (isNetworkPlayerLeaved) {
    // Nothing to judge: the opponent gave the match up.
    _isDoJudgeResultAnimation = true;
    // With the result animation marked as done, the win or lose title is passed over and the
    // window goes straight to the pot.
    DealWinAnimation();
    return;
  }
  // Passing false keeps _roundNum at 0, so that the first round is judged and not stepped over.
  Invoke("JudgeFirstRound", 0.3f, [this] { DealJudgeSettlement(false); });
}

void Settlement::SettleDuel() {
  // The flag goes up before anything is paid, so a second call does nothing. A lost duel is
  // reported as well, with false and 0, and its rounds still go to the pool.
  if (isDuelSettled) return;
  isDuelSettled = true;
  GamePlayData& data = GamePlayData::Instance();
  data.BattleAddReward(_isSelfWin);
  data.AddNetWorkPlayTime(_isSelfWin ? 1 : 0);
  CommitToPool();
}

void Settlement::CommitToPool() {
  GamePlayData& data = GamePlayData::Instance();
  auto enemy = data.GetNetworkMatchEnemyPlayerInfo();
  // Only an opponent drawn from the pool (or one made up while the pool is short) asks for it.
  if (!enemy || !enemy->commitAfterPlay || !data.matchSelfPlayerInfo) return;
  auto record = std::make_shared<RoundBasePlayerData>();
  // Both stay empty when there is no profile manager; the record is still sent with the scores and
  // the cost.
  std::string name, avatar;
  if (PersonaLoomManager* profile = PersonaLoomManager::Instance()) {
    name = profile->PROFILE_CONTROLLER().CURRENT_USER_DATA().DisplayName;
    avatar = profile->PROFILE_CONTROLLER().CURRENT_USER_DATA().AvatarUrl;
  }
  record->SetValue(name, avatar, data.matchSelfPlayerInfo->scores, data.netCurrentLevelCostNum());
  // The cost is part of the pool's name, so the rounds are filed with others played for the same
  // amount.
  const std::string pool = std::string(GamePlayData::onlineMatchNamePrefix) + std::to_string(data.netCurrentLevelCostNum());
  // The entry played against goes and the player's rounds take its place; a failure is let be.
  if (MatchManager::Instance)
    MatchManager::Instance->CommitRandomAsyncRoundBaseMatchScore(pool, enemy->playerDataKey, record, [](bool) {});
}

// Judges one round and starts its cup animation, whose end calls back here with true for the next
// one. _roundNum counts from 0 and the table's keys from 1. When either the table or the rows run
// out, the result title follows.
void Settlement::DealJudgeSettlement(bool isAddRoundNum) {
  if (isAddRoundNum) ++_roundNum;
  if (_roundNum >= int(_roundScoreDict.size()) || _roundNum >= int(_listRoundItemScore.size())) {
    DealJudgeResultAnimation();
    return;
  }
  auto it = _roundScoreDict.find(_roundNum + 1);
  // A gap in the table ends the judging early but still leads to the result, so the window does
  // not get stuck on this step.
  if (it == _roundScoreDict.end() || it->second.size() < 2) {
    DealJudgeResultAnimation();
    engine::Log::Error("DealJudgeSettlement         something maybe has problem ");
    return;
  }
  const int s = it->second[0], n = it->second[1];
  SettlementMode mode = JudgeRound(_roundNum, s, n);
  switch (mode) {
    case SettlementMode::Win:
      ++selfCupNum;
      SettlemntCupAnimation(_selfCupImg.get(), selfCupNum, s, n, _roundNum, mode, false, false);
      break;
    case SettlementMode::Lose:
      ++netWorkCupNum;
      SettlemntCupAnimation(_networkCupImg.get(), netWorkCupNum, s, n, _roundNum, mode, false, false);
      break;
    // A draw raises both counts and runs two animations side by side, of which only the player's
    // is marked to lead.
    case SettlementMode::Draw:
      ++selfCupNum;
      ++netWorkCupNum;
      SettlemntCupAnimation(_selfCupImg.get(), selfCupNum, s, n, _roundNum, mode, true, true);
      SettlemntCupAnimation(_networkCupImg.get(), netWorkCupNum, s, n, _roundNum, mode, true, false);
      break;
  }
}

void Settlement::SettlemntCupAnimation(engine::ui::Image* targetDoScale, int cupNum, int selfScore, int networkScore,
                                       int roundNum, SettlementMode mode, bool isDraw, bool isFromSelfWhileDraw) {
  // Of a draw's two animations only the leading one fills the row and asks for the next round. If
  // both did, _roundNum would rise by two and a round would be left out.
  const bool leads = !isDraw || isFromSelfWhileDraw;
  if (leads && roundNum < int(_listRoundItemScore.size()))
    if (RoundItemScore* row = _listRoundItemScore[std::size_t(roundNum)].get()) {
      row->gameObject()->SetActive(true);
      row->Init(selfScore, networkScore, mode, roundNum);
    }
  engine::Ref<Settlement> self(this);
  auto next = [self, leads] {
    if (self && leads) self->Invoke("JudgeNextRound", 0.6f, [self] { if (self) self->DealJudgeSettlement(true); });
  };
  engine::Transform* parent = targetDoScale ? targetDoScale->transform()->parent() : nullptr;
  // With nothing to scale the chain must still go on, or the result would never be reached.
  if (!parent) {
    next();
    return;
  }
  engine::Ref<engine::ui::Image> cup(targetDoScale);
  engine::Ref<engine::Transform> holder(parent);
  // Each stage tests its references anew, as the window or the cup may have gone while a tween or
  // delay ran. The chain then simply ends, which costs the player nothing because Init has already
  // settled the duel.
  tween::Scale(parent, 1.4f, 0.1f).SetEase(tween::Ease::Linear).OnComplete([self, cup, holder, cupNum, next] {
    if (!self || !cup || !holder) return;
    // The star is the holder's second child, and a holder with fewer children goes without it.
    engine::GameObject* star = holder->childCount() > 1 ? holder->GetChild(1)->gameObject() : nullptr;
    SetShown(star, true);
    self->Invoke("CupCount", 0.1f, [self, cup, holder, cupNum, next] {
      if (!self || !cup || !holder) return;
      // The new number appears at double size and shrinks into place, so the sprite changes at the
      // largest moment of the movement.
      cup->transform()->SetLocalScale({2, 2, 2});
      cup->SetSprite(ResourceManager::GetInstance().GetSettlementRoundNumSprite(cupNum));
      tween::Scale(cup->transform(), 1.f, 0.3f).SetEase(tween::Ease::Linear).OnComplete([self, holder, next] {
        if (!self || !holder) return;
        SetShown(holder->childCount() > 1 ? holder->GetChild(1)->gameObject() : nullptr, false);
        tween::Scale(holder.get(), 1.f, 0.3f).SetEase(tween::Ease::Linear).OnComplete(next);
      });
    });
  });
}

void Settlement::DealJudgeResultAnimation() {
  // Both exits of DealJudgeSettlement lead here, and the flag lets the title and what follows it
  // run once.
  if (_isDoJudgeResultAnimation) return;
  _isDoJudgeResultAnimation = true;
  // The counted cups give the same outcome as the one settled at the start.
  if ((selfCupNum > netWorkCupNum) != _isSelfWin)
    engine::Log::Error("the judged cups and the settled outcome differ");
  engine::Ref<Settlement> self(this);
  const bool won = _isSelfWin;
  // The sound and the move on to the pot are the same with or without a title; the title only puts
  // its 0.15 second tween in front of them.
  auto after = [self, won] {
    if (!self) return;
    PlaySound(won ? SoundType::SoundResult_Win_Human : SoundType::SoundResult_Lose_Human);
    self->Invoke("PotStep", 1.8f, [self] { if (self) self->DealWinAnimation(); });
  };
  if (!_txtJudgeTitle) {
    after();
    return;
  }
  _txtJudgeTitle->SetText(AppText(won ? 32 : 33));
  _txtJudgeTitle->transform()->SetLocalScale({8, 8, 8});
  tween::Scale(_txtJudgeTitle->transform(), 1.f, 0.15f).SetEase(tween::Ease::Linear).OnComplete(after);
}

void Settlement::DealWinAnimation() {
  // Reached directly from Init when the opponent left, otherwise 1.8 seconds after the result
  // title; the flag keeps the pot from being played twice. Nothing is paid here, since SettleDuel
  // has done that, and the running numbers only illustrate it.
  if (_isDoWinAnimation) return;
  _isDoWinAnimation = true;
  GamePlayData& data = GamePlayData::Instance();
  SetShown(_judgeSettlement, false);
  SetShown(_realSettlement, true);
  // Update counts up in this text, so it has to be chosen before the pot starts to flow.
  _winnerTxt = _isSelfWin ? _txtSelfPlayerCostNum : _txtNetworkPlayerCostNum;

  if (const auto& me = data.matchSelfPlayerInfo) {
    NetWorkSniperTop::ShowSprite(_selfHead.get(), me->headSprite.get());
    if (_txtSelfName) _txtSelfName->SetText(me->playerName);
    if (_selfCountry) _selfCountry->SetSprite(ResourceManager::GetInstance().GetPlayerCountryImg(me->countryCode));
  }
  if (auto enemy = data.GetNetworkMatchEnemyPlayerInfo()) {
    NetWorkSniperTop::ShowSprite(_networkHead.get(), enemy->headSprite.get());
    if (_networkCountry) _networkCountry->SetSprite(ResourceManager::GetInstance().GetPlayerCountryImg(enemy->countryCode));
    if (_txtNetworkName && enemy->playerData) _txtNetworkName->SetText(enemy->playerData->DisplayName);
  }
  if (_txtRewardNumGray) _txtRewardNumGray->SetText(std::to_string(_netTotalRewardNum));
  SetShown(_selfPlayerCoin, _isSelfWin);
  SetShown(_networkPlayerCoin, !_isSelfWin);

  engine::Ref<Settlement> self(this);
  Invoke("PotFlows", 0.5f, [self] {
    if (!self) return;
    PlaySound(SoundType::Sound_Coin);
    if (self->_txtRewardNumWhite) {
      SetShown(self->_txtRewardNumWhite, true);
      auto* white = dynamic_cast<engine::ui::RectTransform*>(self->_txtRewardNumWhite->transform());
      auto* grey = self->_txtRewardNumGray ? dynamic_cast<engine::ui::RectTransform*>(self->_txtRewardNumGray->transform()) : nullptr;
      if (white && grey) {
        // The white number takes the size and place of the grey one. While the white one runs
        // down, the grey one keeps showing the full pot.
        white->SetSizeDelta(grey->sizeDelta());
        white->SetAnchoredPosition(grey->anchoredPosition());
      }
    }
    // From here Update moves the pot: one value falls from the total to 0 and the other rises from
    // 0 to the total. num and num2 hold the speeds SmoothDamp keeps between frames, and they start
    // at 0 so that both counts begin at rest.
    self->_totalCoinChangeNum = float(self->_netTotalRewardNum);
    self->_playerChangeCoinNum = 0;
    self->num = self->num2 = 0;
    self->_isStartCoinNumChanged = true;
    if (self->_goldCoinHeap) {
      SetShown(self->_goldCoinHeap->gameObject(), true);
      self->_goldCoinHeap->OutCoinHeap();
    }
    // Two timers run from this same moment. The table starts to rise after 1.4 seconds and arrives
    // at 1.7, bringing the video button; the leave buttons come at 2.0, when the coin heap is put
    // away.
    self->Invoke("TableUp", 1.4f, [self] {
      if (!self || !self->_matchTablePlane) return;
      engine::Transform* table = self->_matchTablePlane->transform();
      tween::LocalMoveY(table, table->localPosition().y + 100.f, 0.3f).SetEase(tween::Ease::Linear).OnComplete([self] {
        if (!self) return;
        if (self->_doubleRewardBtnNet) {
          EventTriggerListener::OnClickAddListener(self->_doubleRewardBtnNet.get(), [s = self.get()] { s->OnClickWatchVideoBtn(); });
          SetShown(self->_doubleRewardBtnNet, true);
        }
        SetShown(self->_noAdsBtn, !GamePlayData::Instance().IsNoAds());
      });
    });
    self->Invoke("LeaveButtons", 2.0f, [self] {
      if (!self) return;
      if (self->_goldCoinHeap) SetShown(self->_goldCoinHeap->gameObject(), false);
      self->ShowDuelButtons();
    });
  });
}

void Settlement::ShowDuelButtons() {
  SetShown(_networkLeaveBtn, true);
  SetShown(_replayAgainBtn, true);
  // The rating prompt comes last, so the buttons are already in place when it opens.
  CheckIsShowRatePlane();
}

void Settlement::Update() {
  if (!_isStartCoinNumChanged) return;
  const float dt = engine::Time::deltaTime();
  // Both values use the same smoothing time and start at rest, so they mirror each other: what
  // leaves the pot arrives at the winner.
  _totalCoinChangeNum = engine::mathf::SmoothDamp(_totalCoinChangeNum, 0.f, num, 0.2f, dt);
  _playerChangeCoinNum = engine::mathf::SmoothDamp(_playerChangeCoinNum, float(_netTotalRewardNum), num2, 0.2f, dt);
  // SmoothDamp slows down as it nears its goal, so the last 15 coins are cut short. Both values
  // jump to their exact ends, and the texts below are still written once more with them: nothing
  // for the pot, the full total for the winner.
  if (_totalCoinChangeNum <= 15.f) {
    _isStartCoinNumChanged = false;
    _totalCoinChangeNum = 0;
    _playerChangeCoinNum = float(_netTotalRewardNum);
  }
  if (_txtRewardNumWhite) _txtRewardNumWhite->SetText(FormatCoins(int(_totalCoinChangeNum)));
  if (_winnerTxt) _winnerTxt->SetText(FormatCoins(int(_playerChangeCoinNum)));
}

void Settlement::OnClickNetworkLeaveBtn() { Leave(); }

void Settlement::OnClickReplayAgainBtn() {
  GamePlayData& data = GamePlayData::Instance();
  // The flags live in the GamePlayData singleton and so outlast this window; they are set before
  // Leave starts the change of scene.
  data.networkToNext = true;
  data.isBackFromChallenge = false;
  Leave();
}

// ===================== the single-player result =====================

void Settlement::Init(const LocalSettlementInfo& info) {
  // Starts the single-player side. What the later steps reveal is hidden first, then the record,
  // the texts and a challenge's score are dealt with, and last the panels slide in. The coins are
  // not paid here but in ShowButtons.
  GamePlayData& data = GamePlayData::Instance();
  SetShown(_singleSettlement, true);
  SetShown(_networkSettlement, false);
  // The parent of the titles is hidden along with them, and TitleAnimation brings it back.
  if (_txtWin && _txtWin->transform()->parent()) SetShown(_txtWin->transform()->parent()->gameObject(), false);
  SetShown(_txtWin, false);
  SetShown(_txtLose, false);
  SetShown(_txtChallengeTitle, false);
  SetShown(_txtNext, false);
  SetShown(_txtContinue, false);
  SetShown(_loseMedal, false);
  SetShown(_winMedal, false);

  // The window needs a copy of its own because GetWinMedalName writes the medal's type into it, so
  // this has to come before that call.
  _localSettlementInfo = std::make_unique<LocalSettlementInfo>(info);
  const int level = info.localGameLevelInfo.levelIndex;
  // Taken before anything below can raise the current level.
  isReplay = level < data.CurrentSingleLevel();

  if (info.isWin) {
    // The call also sets recordType in the stored copy, which is why the star state below is
    // updated from _localSettlementInfo; info still holds the value from before.
    std::string medal = GetWinMedalName();
    if (_winMedal) _winMedal->SetSprite(ResourceManager::GetInstance().GetWinMdealSprite(medal));
    data.UpdateSingleLevelStarState(level, _localSettlementInfo->localGameLevelInfo.recordType);
  }
  if (_singleTable)
    if (auto* rt = dynamic_cast<engine::ui::RectTransform*>(_singleTable->transform()))
      rt->SetSizeWithCurrentAnchors(engine::ui::RectTransform::Axis::Horizontal, GameConfig::realScreenWidth());
  if (_singleBg) _singleBg->SetSprite(ResourceManager::GetInstance().GetSingleBg(info.isWin));
  if (_txtScore) _txtScore->SetText(std::to_string(info.getScore));
  GameManager* gm = GameManager::Instance.get();
  if (_txtTime && gm) _txtTime->SetText(gm->gameTime);
  if (data.IsInChallenge(level)) data.CommitChallengeScoreAfterPlay(info.getScore, gm ? gm->spendTime : 0.0, level);
  const auto& scores = info.localGameLevelInfo.eachStarTargetScore;
  // The targets are ordered from bronze at 0 to gold at 2, an order GetWinMedalName relies on too.
  if (_txtGold) _txtGold->SetText(std::to_string(scores[2]));
  if (_txtSilver) _txtSilver->SetText(std::to_string(scores[1]));
  if (_txtBronze) _txtBronze->SetText(std::to_string(scores[0]));

  engine::Ref<Settlement> self(this);
  if (engine::GameObject* bar = _singleBottomPlane.get()) {
    float height = 0;
    if (auto* rt = dynamic_cast<engine::ui::RectTransform*>(bar->transform())) height = rt->rect().height;
    // The bar is first put far down, then slides up to minus its own height, which was measured
    // above for the delayed step.
    bar->transform()->SetLocalPosition({0, -1000, 0});
    Later(self, 0.01f, [self, height] {
      if (self->_singleBottomPlane)
        tween::LocalMoveY(self->_singleBottomPlane->transform(), -height, 0.25f).SetEase(tween::Ease::Linear);
    });
  }
  engine::Transform* panel = _txtScore ? _txtScore->transform()->parent() : nullptr;
  bool won = info.isWin;
  // With no score panel to slide in, the medal step starts at once, so the buttons are still
  // reached.
  if (!panel) {
    ShowMedal(won);
    return;
  }
  // The resting height comes from the layout and must be read before the panel is moved up to 820,
  // since it is where the tween has to end.
  float restY = panel->localPosition().y;
  panel->SetLocalPosition({0, 820, 0});
  tween::LocalMoveY(panel, restY, 0.25f).SetEase(tween::Ease::Linear).OnComplete([self, won] {
    if (self) self->ShowMedal(won);
  });
}

void Settlement::ShowMedal(bool won) {
  engine::Ref<Settlement> self(this);
  // Both branches end in TitleAnimation, which leads on to the buttons. A win shows the medal and
  // its shine; a loss plays the heart and then the lost energy. If the medal is absent, its branch
  // goes straight to the title.
  if (won) {
    Later(self, 0.1f, [self] {
      SetShown(self->_winMedal, true);
      PlaySound(SoundType::Sound_Win);
      if (!self->_winMedal) {
        self->TitleAnimation(true);
        return;
      }
      engine::Transform* medal = self->_winMedal->transform();
      medal->SetLocalScale({4, 4, 4});
      tween::Scale(medal, 1.f, 0.15f).SetEase(tween::Ease::OutBack).OnComplete([self] {
        if (!self) return;
        SetShown(self->_winMedalShining, true);
        SetShown(self->_medalBling, true);
        // The blinking runs beside the chain and not as a link in it: it goes on until the window
        // or the glow is gone, while the title follows after 0.2 seconds.
        self->StartRoutine("MedalBlink", MedalBlink(self));
        Later(self, 0.2f, [self] { self->TitleAnimation(true); });
      });
    });
    return;
  }
  if (!_loseMedal) {
    TitleAnimation(false);
    return;
  }
  _loseMedal->SetActive(true);
  _loseMedal->transform()->SetLocalScale({0, 0, 0});
  PlaySound(SoundType::Sound_Lose);
  tween::Scale(_loseMedal->transform(), 1.f, 0.15f).SetEase(tween::Ease::OutBack).OnComplete([self] {
    if (!self) return;
    Restart(self->_redHeart);
    float heart = Seconds(self->_redHeart);
    // The lost energy starts when two thirds of the heart's tween have run, so the two overlap: a
    // heart of 0.9 seconds gives a delay of 0.6. The title then waits for the whole length of the
    // second tween.
    Later(self, heart * 2.f / 3.f, [self] {
      Restart(self->_loseEnergy);
      Later(self, Seconds(self->_loseEnergy), [self] { self->TitleAnimation(false); });
    });
  });
}

engine::Routine Settlement::MedalBlink(engine::Ref<Settlement> self) {
  // Each pass rests for 0.3 seconds and fades for 0.5, so going out and coming back takes 1.6
  // seconds.
  while (self && self->_medalBling) {
    co_await engine::Wait(0.3f);
    if (!self || !self->_medalBling) co_return;
    engine::ui::Image* glow = self->_medalBling.get();
    // An alpha below 0.1 counts as faded out and goes back to 1, and anything else fades to 0. The
    // margin allows for a fade that stopped just short of 0.
    float to = glow->color().a < 0.1f ? 1.f : 0.f;
    tween::Fade({[glow] { return glow->color(); }, [glow](const engine::Color& c) { glow->SetColor(c); }, glow}, to, 0.5f)
        .SetEase(tween::Ease::Linear);
    co_await engine::Wait(0.5f);
  }
}

void Settlement::TitleAnimation(bool won) {
  if (!_localSettlementInfo) return;
  int level = _localSettlementInfo->localGameLevelInfo.levelIndex;
  // A level played as a challenge shows the challenge title whether it was won or lost.
  engine::Ref<engine::ui::Text> title =
      GamePlayData::Instance().IsInChallenge(level) ? _txtChallengeTitle : (won ? _txtWin : _txtLose);
  if (_txtWin && _txtWin->transform()->parent()) SetShown(_txtWin->transform()->parent()->gameObject(), true);
  engine::Ref<Settlement> self(this);
  // Without a title the buttons come at once; otherwise they wait for its 0.2 second tween. The
  // rating prompt follows them either way.
  if (!title) {
    ShowButtons(won);
    CheckIsShowRatePlane();
    return;
  }
  SetShown(title, true);
  title->transform()->SetLocalScale({4, 4, 4});
  tween::Scale(title->transform(), 1.f, 0.2f).SetEase(tween::Ease::Linear).OnComplete([self, won] {
    if (!self) return;
    self->ShowButtons(won);
    self->CheckIsShowRatePlane();
  });
}

void Settlement::ShowButtons(bool won) {
  // Ends the single-player chain. On a win each call pays the coins, so it must run just once for
  // a result. A signed-in player in a challenge gets the way back to the challenge in place of the
  // return, next and challenge buttons.
  GamePlayData& data = GamePlayData::Instance();
  int level = _localSettlementInfo ? _localSettlementInfo->localGameLevelInfo.levelIndex : 0;
  bool inChallenge = data.IsInChallenge(level);
  if (SignedIn() && inChallenge) {
    SetShown(_returnChallengeBtn, true);
  } else {
    SetShown(_returnBtn, true);
    SetShown(_nextBtn, true);
    SetShown(_txtNext, won);
    SetShown(_txtContinue, !won);
    SetShown(_challengeBtn, true);
    // The challenge button is shown even when no challenge can be made, but in grey, and a tap on
    // it then explains why. A null material gives it back its normal look.
    canChallenge = SignedIn() && !inChallenge;
    if (_challengeBtn)
      if (auto* g = _challengeBtn->GetComponent<engine::ui::Graphic>())
        g->SetMaterial(canChallenge && data.canLoginFirebase() ? nullptr : ResourceManager::GetInstance().GetGrayMaterial());
    // The tip keeps appearing until OnClickChallengeBtn notes in the archive that it has been
    // followed.
    SetShown(_challengeTip, ArchiveData::GetInstance().GetFirstChallengeBtnTip() == 0 && canChallenge);
  }
  SetShown(_txtCoinReward, won);
  if (won) {
    int coins = GetRewardNum(GetWinMedalName());
    if (_txtCoinReward) _txtCoinReward->SetText(std::to_string(coins));
    data.AddCoinNum(coins);
  }
  // A lost game pays nothing, so there is nothing for a video to double.
  SetShown(_doubleRewardBtn, won);
  SetShown(_noAdsSingleBtn, !data.IsNoAds());
}

std::string Settlement::GetWinMedalName() {
  // Names the medal and also stores its type in the level's copy. Only the two upper targets are
  // compared, so any score below silver is bronze. With targets of 60, 80 and 95, a score of 79
  // gives bronze, 80 silver and 95 gold.
  if (!_localSettlementInfo) return "BronzeMedal";
  LocalGameLevelInfo& level = _localSettlementInfo->localGameLevelInfo;
  int s = _localSettlementInfo->getScore;
  if (s < level.eachStarTargetScore[1]) {
    level.recordType = SingleLevelRecordType::Bronze;
    return "BronzeMedal";
  }
  if (s < level.eachStarTargetScore[2]) {
    level.recordType = SingleLevelRecordType::Silver;
    return "SilverMedal";
  }
  level.recordType = SingleLevelRecordType::Gold;
  return "GoldMedal";
}

int Settlement::GetRewardNum(const std::string& medel) const {
  // Any name other than silver or gold pays the bronze amount. A replayed level pays a tenth, so
  // gold is worth 3000 the first time and 300 on a replay.
  int coins = medel == "SilverMedal" ? 2000 : medel == "GoldMedal" ? 3000 : 1000;
  return isReplay ? coins / 10 : coins;
}

// ===================== video, ad removal, rating =====================

void Settlement::OnClickWatchVideoBtn() {
  // Serves the video buttons of both sides, which ShowRewardVideoResult tells apart by isDuel. The
  // answer comes through a callback, so the window is tested again when it arrives.
  AdIronSourcesManager* ads = AdIronSourcesManager::instance;
  if (!ads) return;
  engine::Ref<Settlement> self(this);
  ads->ShowRewardVedio([self](bool ok) {
    if (self) self->ShowRewardVideoResult(ok ? AdsState::Finished : AdsState::Failed);
  });
}

void Settlement::ShowRewardVideoResult(AdsState state) {
  if (!UIGameController::instance) return;
  if (state == AdsState::Finished && isDuel) {
    // A duel has no medal to double: its video pays the fixed video reward.
    GamePlayData& data = GamePlayData::Instance();
    const int coins = data.GetWatchAdsRewardNum();
    data.AddWatchAdsReward();
    // The window is pushed first and then looked up to be filled in. The cast yields null if the
    // lookup finds nothing or another kind of window, and the filling is then left out.
    UIGameController::instance->Push(UIType::RecieveRewardPlane);
    if (auto* reward = dynamic_cast<RecieveReward*>(UIWindowManager::GetInstance().GetWindow(UIType::RecieveRewardPlane)))
      reward->Init(coins, ShopBeSoldType::Coin, nullptr, true);
    return;
  }
  if (state == AdsState::Finished) {
    // ShowButtons has already paid the medal's coins, so only the same amount is added once more
    // while the texts show the sum: a first gold adds 3000 and displays 6000.
    int coins = GetRewardNum(GetWinMedalName());
    GamePlayData::Instance().AddCoinNum(coins);
    if (_txtCoinReward) _txtCoinReward->SetText(std::to_string(2 * coins));
    UIGameController::instance->Push(UIType::RecieveRewardPlane);
    if (auto* reward = dynamic_cast<RecieveReward*>(UIWindowManager::GetInstance().GetWindow(UIType::RecieveRewardPlane)))
      reward->Init(2 * coins, ShopBeSoldType::Coin, nullptr, true);
    return;
  }
  // Every state other than Finished ends here, with a notice and no coins.
  UIGameController::instance->Push(UIType::CommonSecondLevelMenu);
  if (auto* dialog =
          dynamic_cast<CommonSecondLevelMenu*>(UIWindowManager::GetInstance().GetWindow(UIType::CommonSecondLevelMenu)))
    dialog->Init([] {}, AppText(3), AppText(4), true, "Sure");
}

void Settlement::OnClickNoAdsBtn() {
  if (PurchaseManage::instance) PurchaseManage::instance->BuyProduct(_noAdsProductId);
}

void Settlement::OnPurchaseSuccessed(const std::string& id) {
  // The event carries the id of the product bought, and a purchase of something else must not turn
  // the ads off.
  if (id != _noAdsProductId) return;
  engine::Log::Error("OnMoneyPurchasedSuccess     " + id);
  SetShown(_noAdsBtn, false);
  SetShown(_noAdsSingleBtn, false);
  GamePlayData::Instance().NoAdsInGame();
}

// Starting the purchase changed nothing in this window, so there is nothing to undo; the button
// stays and can be tapped again.
void Settlement::OnPurchaseFailed(const std::string&) {}

void Settlement::CheckIsShowRatePlane() {
  GamePlayData& data = GamePlayData::Instance();
  // An offline result window does not use up a prompt.
  if (data.IsOffline() || !data.IsCanRatePlane()) return;
  if (UIGameController::instance) UIGameController::instance->Push(UIType::RatePlane);
  if (data.gameMode == GameMode::Single) SetShown(_winMedalShining, false);
}

// ===================== leaving =====================

void Settlement::Leave() {
  // The exit buttons of both sides come through here after setting their own flags, so what every
  // exit needs belongs in this place.
  GamePlayData::Instance().IsSettlementLeaveShowAds = true;
  LoadScenesManager::Instance().LoadScene("Lobby");
}

void Settlement::OnClickNextBtn() {
  GamePlayData& data = GamePlayData::Instance();
  // Only a won level leads on to the next one; after a loss the same button leaves the
  // single-player mode, as the return button does.
  if (_localSettlementInfo && _localSettlementInfo->isWin)
    data.isGoNextLevel = true;
  else
    data.isSingleModeLeave = true;
  Leave();
}

void Settlement::OnClickReturnBtn() {
  GamePlayData& data = GamePlayData::Instance();
  data.isSingleModeLeave = true;
  data.isBackFromChallenge = false;
  Leave();
}

void Settlement::OnClickReturnChallengeBtn() {
  GamePlayData& data = GamePlayData::Instance();
  // Both flags are written, to the opposite of what OnClickReturnBtn sets, so no value from an
  // earlier result is left standing.
  data.isSingleModeLeave = false;
  data.isBackFromChallenge = true;
  Leave();
}

// ===================== challenge creation =====================

int Settlement::GetLevelChallengeBet() const {
  int level = _localSettlementInfo ? _localSettlementInfo->localGameLevelInfo.levelIndex : 0;
  // Level 12 costs 12 * 100 + 500 = 1700 coins. Without a stored result the level counts as 0 and
  // the bet is 500.
  return level * 100 + 500;
}

double Settlement::ChallengeScore(int points, double seconds) {
  // A faster game ranks higher among equal points: the time goes into the fraction.
  double score = points;
  // 95 points in 40 seconds give 95.96 and in 50 seconds 95.95, so the faster game is ahead, while
  // 96 points still beat both. With no points, or from 1000 seconds on, the score stays whole.
  if (points > 0 && seconds < 1000) score += (1000000.0 - seconds * 1000.0) / 1000000.0;
  // A millisecond is worth 0.000001, so six decimals keep whole milliseconds and drop the noise of
  // floating-point arithmetic.
  return std::round(score * 1000000.0) / 1000000.0;
}

void Settlement::OnClickChallengeBtn() {
  // One result pays one bet: taps while a creation is on its way do nothing.
  if (_isCreatingChallenge || !_localSettlementInfo || !UIGameController::instance) return;
  GamePlayData& data = GamePlayData::Instance();
  // The checks go from the account to the coins to the player's consent. Nothing is charged on the
  // way; that happens only when the confirm window calls CreateChallenge.
  if (!SignedIn() || !data.canLoginFirebase()) {
    CommonSecondLevelMenu::Show(AppText(3), AppText(data.canLoginFirebase() ? 55 : 54), true, [] {});
    return;
  }
  const int bet = GetLevelChallengeBet();
  // A balance of exactly the bet is enough.
  if (data.GetCurrentCoinNum() < bet) {
    CommonSecondLevelMenu::Show(AppText(44), AppText(46), true, [] {});
    return;
  }
  // The tip counts as followed from here on, even if the player then declines in the confirm
  // window.
  SetShown(_challengeTip, false);
  ArchiveData::GetInstance().SetFirstChallengeBtnTip(1);
  const int level = _localSettlementInfo->localGameLevelInfo.levelIndex;
  const int points = _localSettlementInfo->getScore;
  const std::string name = std::string(GamePlayData::matchNamePrefix) + std::to_string(level);
  UIGameController::instance->Push(UIType::ChallengeTwicePlane);
  auto* confirm = dynamic_cast<TwiceChallengePlane*>(UIWindowManager::GetInstance().GetWindow(UIType::ChallengeTwicePlane));
  if (!confirm) return;
  engine::Ref<Settlement> self(this);
  // The callback carries its own copies of the bet, the name and the points, so what was confirmed
  // is what gets created.
  confirm->Init([self, bet, name, points] { if (self) self->CreateChallenge(bet, name, points); },
                AppText(61) + std::to_string(bet) + AppText(62), name, std::to_string(bet), std::to_string(points));
}

void Settlement::CreateChallenge(int bet, const std::string& name, int points) {
  // The flag is tested again because it may have changed since the tap that opened the confirm
  // window, and a second confirmation must not take a second bet.
  if (_isCreatingChallenge || !MatchManager::Instance) return;
  // The bet is taken before the request goes out, so the coins cannot be spent elsewhere while the
  // answer is awaited; the callback gives them back if the creation fails.
  GamePlayData::Instance().AddCoinNum(-bet);
  _isCreatingChallenge = true;
  GameManager* gm = GameManager::Instance.get();
  double score = ChallengeScore(points, gm ? gm->spendTime : 0.0);
  engine::Ref<Settlement> self(this);
  MatchManager::Instance->CreateChallengeMatch(
      name, bet, GamePlayData::challengeDurationInMins, GamePlayData::challengeMaxPlayers, score,
      [self, bet, points](std::shared_ptr<MatchSummary> summary) {
        // The answer may come after the window is gone: the refund never depends on it.
        if (self) {
          self->_isCreatingChallenge = false;
          SetShown(self->_challengeBtn, false);
        }
        // A summary without a match id counts as a failure too: the bet is returned and nothing is
        // shared.
        if (!summary || summary->MatchId.empty()) {
          GamePlayData::Instance().AddCoinNum(bet);
          return;
        }
        // The match id, the points and the device identifier follow the prefix, joined by
        // underscores: match m7 with 95 points ends in m7_95_ and the identifier.
        const std::string link = std::string(GamePlayData::matchUrlPrefix) + summary->MatchId + "_" +
                                 std::to_string(points) + "_" + engine::Application::deviceUniqueIdentifier();
        share::ShareSheet()
            .SetText(AppText(75) + std::to_string(points) + AppText(76) + link)
            .AddTarget("com.facebook.katana")
            .AddTarget("com.twitter.android")
            .AddTarget("com.tencent.mobileqq")
            .SetCallback([](share::ShareResult result, const std::string& app) {
              // The outcome of sharing is only logged; the match and the bet stand whether or not
              // the link was sent.
              engine::Log::Info(std::string("Share result: ") + share::ToString(result) + ", selected app: " + app);
            })
            .Share();
      });
}

ENGINE_REGISTER_COMPONENT(Settlement, [](auto& t) { t.template Base<UIBaseWindow>(); });
