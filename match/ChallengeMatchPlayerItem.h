#pragma once
// One participant of a challenge: place badge, picture, name, score with its time, stake, and
// the add-friend and message buttons. Used by the challenge list cells, the details window and the
// joined-challenge cells.
#include <memory>

#include "app/events/EventManager.h"
#include "match/PlayerData.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"
#include "social/Profile.h"

namespace engine::ui {
class Button;
class Image;
class RawImage;
class Text;
}  // namespace engine::ui

class ChallengeMatchPlayerItem : public engine::Behaviour {
 public:
  engine::Ref<engine::ui::Image> levelState;
  engine::Ref<engine::ui::RawImage> playerAvatar;
  engine::Ref<engine::ui::Text> playerDisplayName, titleText, playerScore, playerTime, playerTotalBet;
  engine::Ref<engine::ui::Button> addFriendBtn, sendMsgBtn;
  engine::Ref<engine::GameObject> addFriendVideo;
  std::shared_ptr<PlayerData> matchPlayerData;
  bool isGlobal = false;

  /// Fills the row for the 0-based place `rank`.
  void Init(std::shared_ptr<PlayerData> playerData, int rank, bool isSelf, bool isGlo);
  /// "(mm:ss:fff)" of the time a score's fraction holds; 1000 s for a score without one.
  static std::string TimeText(double score);
  void OnAddFriendBtnClicked();
  void OnSendMsgBtnClicked();
  void OnUserProfileUpdated(Profile profile);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void ShowProfile(const Profile& profile);
  bool IsFriend() const;
  bool found_ = false;
  void Find();
};
