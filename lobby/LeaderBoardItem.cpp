/*
 * Fills a row in two steps: place and value are written at once from the PlayerScore, while name,
 * avatar and flag wait for a profile. That profile comes as the answer to the row's own request or
 * through "ON_USER_PROFILE_UPDATED", which is heard only while the row is enabled. Both ways end
 * in OnUserProfileUpdated, which compares the profile's user with the row's current player. A
 * reused row therefore ignores an answer that was meant for the player it showed before.
 */
#include "lobby/LeaderBoardItem.h"

#include "app/events/EventDispatcher.h"
#include "app/utility/GameUtility.h"
#include "app/utility/ResourceManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/render/Sprite.h"
#include "platform/engine/render/Texture2D.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RawImage.h"
#include "platform/engine/ui/Text.h"
#include "social/ProfileCacheManager.h"

namespace {
EventManager& Bus() { return EventDispatcher::GetInstance().GetEventManagerInstance(); }
}  // namespace

// Runs once, from whichever of Awake, Init or Clear comes first, so a row can be filled before its
// own Awake. The flag is set before the search, so a child that is not found is not looked for
// again.
void LeaderBoardItem::Find() {
  if (found_) return;
  found_ = true;
  engine::GameObject* go = gameObject();
  _rankNumTxt = GameUtility::FindDeepChild<engine::ui::Text>(go, "Text_LeaderBoardCount");
  _countryImg = GameUtility::FindDeepChild<engine::ui::Image>(go, "Image_Country");
  _headRawImg = GameUtility::FindDeepChild<engine::ui::RawImage>(go, "RawImage_HeadImg");
  _playerNameTxt = GameUtility::FindDeepChild<engine::ui::Text>(go, "Text_DisplayName");
  _rankItemCountTxt = GameUtility::FindDeepChild<engine::ui::Text>(go, "Text_RankItemCount");
  // Names come from other players' devices: shown as typed, never as markup.
  if (_playerNameTxt) _playerNameTxt->SetSupportRichText(false);
}

void LeaderBoardItem::Awake() { Find(); }

void LeaderBoardItem::OnEnable() { Bus().AddEventListener("ON_USER_PROFILE_UPDATED", this, &LeaderBoardItem::OnUserProfileUpdated); }

void LeaderBoardItem::OnDisable() {
  Bus().RemoveEventListener("ON_USER_PROFILE_UPDATED", this, &LeaderBoardItem::OnUserProfileUpdated);
}

void LeaderBoardItem::Init(const PlayerScore& pfpi, int rank) {
  Find();
  _currPlayerScore = pfpi;
  _selfRankNum = rank;
  UpdatePlayFabInfo();
}

void LeaderBoardItem::UpdatePlayFabInfo() {
  if (_rankNumTxt) {
    // Places 1 to 3 hide the number: rank 3 writes "3" into an inactive text, rank 4 shows "4".
    _rankNumTxt->gameObject()->SetActive(_selfRankNum > 3);
    _rankNumTxt->SetText(std::to_string(_selfRankNum));
  }
  if (_rankItemCountTxt) _rankItemCountTxt->SetText(std::to_string(_currPlayerScore.Score));
  if (!ProfileCacheManager::Instance) return;
  // The answer can come after the row is gone, so the callback tests its Ref before using it.
  engine::Ref<LeaderBoardItem> self(this);
  ProfileCacheManager::Instance->GetUserProfile(_currPlayerScore.PlayerId, [self](const Profile* p) {
    if (self && p) self->OnUserProfileUpdated(*p);
  });
}

void LeaderBoardItem::OnUserProfileUpdated(Profile profile) {
  if (profile.UserID != _currPlayerScore.PlayerId) return;
  if (GameUtility::ist) GameUtility::ist->CheckAndUpdateAvatar(profile.AvatarUrl, _headRawImg.get());
  if (_playerNameTxt) _playerNameTxt->SetText(profile.DisplayName);
  if (_countryImg) _countryImg->SetSprite(ResourceManager::GetInstance().GetPlayerCountryImg(profile.CountryCode));
}

void LeaderBoardItem::Clear() {
  Find();
  // Dropping the old player's id also keeps a late profile of that player from refilling the
  // cleared row.
  _currPlayerScore = PlayerScore();
  if (_rankNumTxt) _rankNumTxt->SetText("");
  if (_playerNameTxt) _playerNameTxt->SetText("");
  if (_rankItemCountTxt) _rankItemCountTxt->SetText("");
  if (_headRawImg)
    if (engine::Sprite* head = ResourceManager::GetInstance().GetUnheadTexture()) _headRawImg->SetTexture(head->texture());
  if (_countryImg) _countryImg->SetSprite(ResourceManager::GetInstance().GetPlayerCountryImg("UnKnown"));
}

ENGINE_REGISTER_COMPONENT(LeaderBoardItem, [](auto& t) {
  t.template Base<engine::Behaviour>().Field("_withRecordRankImg", &LeaderBoardItem::_withRecordRankImg);
});
