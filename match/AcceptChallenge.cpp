/*
 * Shows a challenge and carries out the player's answer to it. OnEnable asks for the challenger's
 * profile, and when that arrives Fill writes the texts and decides whether Accept can be pressed.
 * Accepting checks the challenge and the coins, asks MatchManager to join, and takes the stake
 * only once the join has succeeded. The challenge itself lives in GamePlayData and is fetched
 * again in each method, since it may have changed while an answer was awaited.
 */
#include "match/AcceptChallenge.h"

#include "app/events/EventTriggerListener.h"
#include "app/utility/GameUtility.h"
#include "app/utility/ResourceManager.h"
#include "platform/engine/render/Sprite.h"
#include "platform/engine/render/Texture2D.h"
#include "app/windows/UIMainController.h"
#include "data/GamePlayData.h"
#include "match/ChallengeData.h"
#include "match/ChallengeRows.h"
#include "match/MatchManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/RawImage.h"
#include "platform/engine/ui/RichText.h"
#include "platform/engine/ui/Text.h"
#include "platform/tween/Tweens.h"
#include "social/ProfileCacheManager.h"

void AcceptChallenge::Awake() {
  engine::GameObject* go = gameObject();
  _closeBtn = GameUtility::FindDeepChild<engine::ui::Button>(go, "Button_Close");
  _acceptBtn = GameUtility::FindDeepChild<engine::ui::Button>(go, "Button_Accept");
  _wholeImg = GameUtility::FindDeepChild(go, "Image_BG");
  if (engine::Transform* content = GameUtility::FindDeepChild(go, "Content")) {
    _challengerAvatar = GameUtility::FindDeepChild<engine::ui::RawImage>(content->gameObject(), "ChallengerAvatar");
    _challengerDisplayName = GameUtility::FindDeepChild<engine::ui::Text>(content->gameObject(), "ChallengerDisplayName");
    _challengeText = GameUtility::FindDeepChild<engine::ui::Text>(content->gameObject(), "ChallengeText");
  }
  // Another player's name is shown as it is, never read as markup.
  if (_challengerDisplayName) _challengerDisplayName->SetSupportRichText(false);
  GamePlayData& data = GamePlayData::Instance();
  // Texts and language are taken once, here; a language chosen later does not reach this window's
  // sentences.
  _stringTranslateDic = data.StringTranslateDic;
  _gameLanguage = data.gameLanguage;
  EventTriggerListener::OnClickAddListener(_closeBtn.get(), [this] { OnClickCloseBtn(); }, true);
  EventTriggerListener::OnClickAddListener(_acceptBtn.get(), [this] { OnClickAcceptBtn(); }, true);
}

void AcceptChallenge::OnEnable() {
  if (_wholeImg) {
    // Hidden at zero scale first, then grown to 0.7 in half a second; OutBack overshoots a little
    // before it settles.
    _wholeImg->SetLocalScale({0, 0, 0});
    RefreshView();
    tween::Scale(_wholeImg.get(), 0.7f, 0.5f).SetEase(tween::Ease::OutBack);
  } else {
    RefreshView();
  }
}

// Gives an empty string for an unknown id or a language without a text, so a missing translation
// leaves a gap in the sentence instead of failing.
std::string AcceptChallenge::Text(int id) const {
  auto it = _stringTranslateDic.find(id);
  if (it == _stringTranslateDic.end()) return "";
  auto s = it->second.strings.find(_gameLanguage);
  return s == it->second.strings.end() ? "" : s->second;
}

void AcceptChallenge::RefreshView() {
  std::shared_ptr<ChallengeData> challenge = GamePlayData::Instance().GetChallengeData();
  // With no profile cache or no challenger id there is nobody to ask, and the window stays as it
  // was.
  if (!ProfileCacheManager::Instance || challenge->challenger.empty()) return;
  engine::Ref<AcceptChallenge> self(this);
  // The profile may arrive after the window is destroyed, so the Ref is tested first; a null
  // profile leaves the window unfilled.
  ProfileCacheManager::Instance->GetUserProfile(challenge->challenger, [self](const Profile* profile) {
    if (self && profile) self->Fill(*profile);
  });
}

void AcceptChallenge::Fill(const Profile& challenger) {
  std::shared_ptr<ChallengeData> challenge = GamePlayData::Instance().GetChallengeData();
  const MatchSummary* summary = challenge->matchSummaryData.get();
  if (_challengerDisplayName) _challengerDisplayName->SetText(challenger.DisplayName);
  // The placeholder goes in before the avatar is requested. The other way round it could cover a
  // picture that was set at once.
  if (engine::Sprite* head = ResourceManager::GetInstance().GetUnheadTexture(); head && _challengerAvatar)
    _challengerAvatar->SetTexture(head->texture());
  if (GameUtility::ist && _challengerAvatar) GameUtility::ist->CheckAndUpdateAvatar(challenger.AvatarUrl, _challengerAvatar.get());
  // Without the match summary the name and picture are still shown, but the button and the
  // sentence stay untouched.
  if (!summary) return;
  bool playable = false;
  std::string sentence;
  // A finished match is tested first, so it is reported as finished even when its level could not
  // be played either. Of the three outcomes only the playable one enables Accept.
  if (MatchManager::IsMatchFinished(summary)) {
    sentence = Text(68);
  } else if (match::IsPlayableLevel(challenge->challengeLevelIndex)) {
    playable = true;
    // The name comes from another player: escaped, so it cannot restyle the sentence.
    sentence = Text(71) + engine::ui::RichText::Escape(challenger.DisplayName) + Text(72) +
               std::to_string(challenge->challengeLevelIndex) + Text(73) + std::to_string(summary->Bet) + Text(74);
  } else {
    sentence = Text(67);
  }
  if (_acceptBtn) _acceptBtn->SetInteractable(playable);
  if (_challengeText) _challengeText->SetText(sentence);
}

void AcceptChallenge::OnClickAcceptBtn() {
  // Stops a second tap from joining, and paying, twice. The flag is cleared on every refusal but
  // stays set after a successful join, as the level is then starting.
  if (isInRetry) return;
  isInRetry = true;
  GamePlayData& data = GamePlayData::Instance();
  std::shared_ptr<ChallengeData> challenge = data.GetChallengeData();
  std::shared_ptr<MatchSummary> summary = challenge->matchSummaryData;
  // Releases the flag and puts the reason where the challenge sentence was, so the player can try
  // again.
  auto tell = [this](int id) {
    isInRetry = false;
    if (_challengeText) _challengeText->SetText(Text(id));
  };
  if (!summary || !MatchManager::Instance) return tell(69);
  // The level is checked before anything is staked: a challenge on no level cannot be played.
  if (!match::IsPlayableLevel(challenge->challengeLevelIndex)) return tell(67);
  // Having exactly the bet is enough: with a bet of 100, 100 coins pass and 99 do not.
  if (data.GetCurrentCoinNum() < summary->Bet) return tell(70);
  engine::Ref<AcceptChallenge> self(this);
  // No coins are touched here; the callback does that once the join is known to have worked.
  MatchManager::Instance->JoinChallengeMatch(summary, [self](bool success, std::shared_ptr<PlayerData> player) {
    if (self) self->JoinedChallengeMatchCallback(success, std::move(player));
  });
}

void AcceptChallenge::JoinedChallengeMatchCallback(bool success, std::shared_ptr<PlayerData> playerData) {
  GamePlayData& data = GamePlayData::Instance();
  std::shared_ptr<MatchSummary> summary = data.GetChallengeData()->matchSummaryData;
  // A summary that is gone by now counts as a failed join: without it there is no bet to take.
  // Nothing has been charged at this point.
  if (!success || !summary) {
    isInRetry = false;
    if (_challengeText) _challengeText->SetText(Text(69));
    return;
  }
  data.JoinCurrChallenge(std::move(playerData));
  // The stake leaves as a negative amount, after the join and before the level starts. The local
  // summary keeps the match alive through these calls.
  data.AddCoinNum(-summary->Bet);
  data.backChallengeMatch = summary;
  StartChallengeLevel(data.GetChallengeData()->challengeLevelIndex);
}

// The match:: prefix matters: without it the name would find this method and call itself without
// end.
void AcceptChallenge::StartChallengeLevel(int levelIndex) { match::StartChallengeLevel(levelIndex); }

void AcceptChallenge::OnClickCloseBtn() {
  // The challenge is dropped before the window goes, so reopening the dialog does not bring it
  // back.
  GamePlayData::Instance().ResetChallengeData();
  if (UIMainController::instance) UIMainController::instance->HttpPop();
}

ENGINE_REGISTER_COMPONENT(AcceptChallenge, [](auto& t) { t.template Base<UIBaseWindow>(); });
