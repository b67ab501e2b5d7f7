/*
 * Draws one player's row of a challenge and runs its friend and message buttons. Init takes the
 * PlayerData, fills place, score and stake at once, and asks ProfileCacheManager for the name and
 * picture, which reach ShowProfile from that request or from the ON_USER_PROFILE_UPDATED event. A
 * row can be given another player later, so late profiles are matched by player id against
 * matchPlayerData. Update keeps comparing the row with the friends list, so the buttons follow a
 * friendship made elsewhere.
 */
#include "match/ChallengeRows.h"
#include "match/ChallengeMatchPlayerItem.h"

#include <algorithm>
#include <cmath>

#include "app/events/EventDispatcher.h"
#include "app/events/EventTriggerListener.h"
#include "app/utility/GameUtility.h"
#include "app/utility/ResourceManager.h"
#include "economy/AdIronSourcesManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Resources.h"
#include "platform/engine/render/Sprite.h"
#include "platform/engine/render/Texture2D.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RawImage.h"
#include "platform/engine/ui/Text.h"
#include "social/BuddyLoomFirebaseController.h"
#include "social/BuddyLoomManager.h"
#include "social/BuddyLoomViewController.h"
#include "social/ProfileCacheManager.h"

using match::Child;
using match::Show;

namespace {
EventManager& Bus() { return EventDispatcher::GetInstance().GetEventManagerInstance(); }
}  // namespace

void ChallengeMatchPlayerItem::Awake() { Find(); }

// Called from Awake and from Init, because Init may reach a row whose Awake has not run yet.
// found_ is set at the start, so the lookups and the click listeners are done once.
void ChallengeMatchPlayerItem::Find() {
  if (found_) return;
  found_ = true;
  engine::GameObject* go = gameObject();
  levelState = go->GetComponent<engine::ui::Image>();
  playerAvatar = GameUtility::FindDeepChild<engine::ui::RawImage>(go, "Image_Avatar");
  playerDisplayName = GameUtility::FindDeepChild<engine::ui::Text>(go, "Text_DisplayName");
  titleText = GameUtility::FindDeepChild<engine::ui::Text>(go, "Text_Title");
  playerScore = GameUtility::FindDeepChild<engine::ui::Text>(go, "Text_Score");
  playerTime = GameUtility::FindDeepChild<engine::ui::Text>(go, "Text_Time");
  playerTotalBet = GameUtility::FindDeepChild<engine::ui::Text>(go, "Text_Bet");
  addFriendBtn = GameUtility::FindDeepChild<engine::ui::Button>(go, "Button_AddFriend");
  sendMsgBtn = GameUtility::FindDeepChild<engine::ui::Button>(go, "Button_SendMsg");
  if (engine::Transform* t = GameUtility::FindDeepChild(go, "AddFriendVideo")) addFriendVideo = t->gameObject();
  // Other players' names are shown as they are, never read as markup.
  if (playerDisplayName) playerDisplayName->SetSupportRichText(false);
  EventTriggerListener::OnClickAddListener(addFriendBtn.get(), [this] { OnAddFriendBtnClicked(); }, true);
  EventTriggerListener::OnClickAddListener(sendMsgBtn.get(), [this] { OnSendMsgBtnClicked(); }, true);
}

void ChallengeMatchPlayerItem::OnEnable() {
  Bus().AddEventListener("ON_USER_PROFILE_UPDATED", this, &ChallengeMatchPlayerItem::OnUserProfileUpdated);
}

// Must name the same event, object and method as OnEnable, so that a disabled row is no longer
// called.
void ChallengeMatchPlayerItem::OnDisable() {
  Bus().RemoveEventListener("ON_USER_PROFILE_UPDATED", this, &ChallengeMatchPlayerItem::OnUserProfileUpdated);
}

// A higher fraction means a shorter time: 1234.75 gives 1234 - 1234.75 + 1 = 0.25, hence 250 s,
// and 1234.9 gives 100 s. So of two equal whole scores the faster one has the higher Score. The
// roundings drop the floating-point noise of the subtraction. GameUtility::ist must be set; Init
// checks it before calling.
std::string ChallengeMatchPlayerItem::TimeText(double score) {
  double fraction = engine::mathf::Round(std::trunc(score) - score + 1, 6);
  double seconds = engine::mathf::Round(fraction * 1000, 3);
  return "(" + GameUtility::ist->MSecondToTimeString(seconds) + ")";
}

void ChallengeMatchPlayerItem::Init(std::shared_ptr<PlayerData> playerData, int rank, bool isSelf, bool isGlo) {
  Find();
  matchPlayerData = std::move(playerData);
  isGlobal = isGlo;
  if (!matchPlayerData) return;
  const std::string id = matchPlayerData->PlayerId;
  // The default head until the player's own picture is known.
  if (engine::Sprite* head = ResourceManager::GetInstance().GetUnheadTexture(); head && playerAvatar)
    playerAvatar->SetTexture(head->texture());
  // The default picture is set before this request, so an answer that comes at once is not painted
  // over. The id is copied for the comparison, since matchPlayerData may have changed by then.
  if (ProfileCacheManager::Instance) {
    engine::Ref<ChallengeMatchPlayerItem> self(this);
    ProfileCacheManager::Instance->GetUserProfile(id, [self, id](const Profile* profile) {
      // A reused row may show someone else by the time the answer comes.
      if (self && profile && self->matchPlayerData && self->matchPlayerData->PlayerId == id) self->ShowProfile(*profile);
    });
  }
  // Ranks 0 to 2 of other players get their own badge and no number. Later ranks share badge 3 and
  // show a number, so rank 3 reads No.4. The player's own row keeps its sprite and is numbered
  // even in first place, as No.1.
  if (!isSelf && rank >= 0 && rank <= 2) {
    if (levelState) levelState->SetSprite(engine::Resources::Load<engine::Sprite>("ChallengeMatch/PlayerRank/ChallengeItemRank" + std::to_string(rank)));
    Show(titleText.get(), false);
  } else {
    if (!isSelf && levelState)
      levelState->SetSprite(engine::Resources::Load<engine::Sprite>("ChallengeMatch/PlayerRank/ChallengeItemRank3"));
    if (titleText) {
      titleText->SetText("No." + std::to_string(rank + 1));
      Show(titleText.get(), true);
    }
  }
  if (playerScore) playerScore->SetText(std::to_string(int64_t(std::trunc(matchPlayerData->Score))));
  if (playerTime && GameUtility::ist) playerTime->SetText(TimeText(matchPlayerData->Score));
  if (playerTotalBet) playerTotalBet->SetText(std::to_string(matchPlayerData->Bet));
  // Sets the buttons for the new player now rather than a frame later.
  Update();
}

void ChallengeMatchPlayerItem::ShowProfile(const Profile& profile) {
  if (GameUtility::ist && playerAvatar) GameUtility::ist->CheckAndUpdateAvatar(profile.AvatarUrl, playerAvatar.get());
  if (playerDisplayName) playerDisplayName->SetText(profile.DisplayName);
}

void ChallengeMatchPlayerItem::OnUserProfileUpdated(Profile profile) {
  if (matchPlayerData && profile.UserID == matchPlayerData->PlayerId) ShowProfile(profile);
}

// False also covers a friends service that is not ready, so a caller cannot tell that from a
// stranger.
bool ChallengeMatchPlayerItem::IsFriend() const {
  BuddyLoomManager* friends = BuddyLoomManager::Instance();
  if (!matchPlayerData || !friends || !friends->FirebaseController) return false;
  const auto& list = friends->FirebaseController->FRIENDS_SYSTEM_DATA().FriendsList;
  return std::find(list.begin(), list.end(), matchPlayerData->PlayerId) != list.end();
}

// Another player's row shows exactly one of the two buttons, the own row neither. Which row is the
// own one is decided by device id here, not by the isSelf given to Init.
void ChallengeMatchPlayerItem::Update() {
  if (!matchPlayerData) return;
  const bool isMe = matchPlayerData->PlayerId == engine::Application::deviceUniqueIdentifier();
  const bool isFriend = IsFriend();
  Show(sendMsgBtn.get(), isFriend && !isMe);
  Show(addFriendBtn.get(), !isMe && !isFriend);
  if (addFriendVideo && addFriendVideo->activeSelf() != isGlobal) addFriendVideo->SetActive(isGlobal);
}

void ChallengeMatchPlayerItem::OnAddFriendBtnClicked() {
  // Friends are offered for a video only in global challenges.
  if (!isGlobal || !matchPlayerData) return;
  AdIronSourcesManager* ads = AdIronSourcesManager::instance;
  if (ads && ads->_rewardedVideoLoaded) {
    engine::Ref<ChallengeMatchPlayerItem> self(this);
    // The row may be destroyed or the friendship made while the video plays, so both are checked
    // again before adding.
    ads->ShowRewardVedio([self](bool success) {
      if (!self || !success || self->IsFriend() || !self->matchPlayerData) return;
      if (BuddyLoomManager* friends = BuddyLoomManager::Instance())
        friends->ForceAddToFriend(self->matchPlayerData->PlayerId, [](const AddToFriendsCallback&) {});
    });
  }
}

void ChallengeMatchPlayerItem::OnSendMsgBtnClicked() {
  if (!matchPlayerData) return;
  if (BuddyLoomManager* friends = BuddyLoomManager::Instance())
    if (friends->ViewController) friends->ViewController->ShowMessagingWith(matchPlayerData->PlayerId, false);
}

ENGINE_REGISTER_COMPONENT(ChallengeMatchPlayerItem, [](auto& t) { t.template Base<engine::Behaviour>(); });
