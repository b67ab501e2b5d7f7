#pragma once
// One chat bubble: the message's text with its links marked up, its local send time, the sender's
// avatar, and the bubble laid out around the text (own messages on one side, others' on the
// other); the resulting height goes back to the chat list.
#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "social/Message.h"
#include "social/Profile.h"

namespace engine::ui {
class RectTransform;
class Text;
}
class FriendsAvatarViewController;
class OpenHyperlinks;
class MessageCellView;

class MessageViewController : public engine::Behaviour {
 public:
  /// Gap between the text and the bubble's edge.
  static constexpr float TextGap = 5.f;
  /// Horizontal place of the bubble: own messages at -Side, others' at +Side.
  static constexpr float Side = 150.f;

  engine::Ref<engine::ui::Text> BodyText;
  engine::Ref<engine::ui::Text> DateText;
  engine::Ref<engine::ui::RectTransform> TextRect;
  engine::Ref<engine::ui::RectTransform> BubleRect;
  engine::Ref<engine::ui::RectTransform> MainRect;
  engine::Ref<engine::ui::RectTransform> ProfileRect;
  float StartBubbleWidth = 40.f;
  engine::Ref<FriendsAvatarViewController> AvatarView;
  engine::Ref<OpenHyperlinks> LinksChecker;
  Message CurrentMessage;
  engine::Vector2 TextOffsetMin{0, 0};
  engine::Vector2 BubbleOffsetMin{0, 0};
  engine::Vector2 BubbleOffsetMax{0, 0};

  /// Shows `msg`; without the avatar when only measuring (the avatar does not change the height).
  void LoadMedia(const Message& msg, bool withAvatar = true);
  void LoadText();
  void UpdateUIRect();
  bool isMine() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnProfileUpdated(const Profile& profile);
  bool saved_ = false;
};
