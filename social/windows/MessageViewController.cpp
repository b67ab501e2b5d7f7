/*
 * Fits a chat bubble to its message. LoadMedia restores the saved offsets, stores the message,
 * fills in the texts and then resizes, in that order, because the resize measures the text just
 * set and starts from the current offsets. The resulting height goes to the cell on the same
 * object, where the chat list reads it. While enabled, the view also listens for profile changes
 * and refreshes the sender's avatar.
 */
#include "social/windows/MessageViewController.h"

#include <algorithm>

#include "app/events/EventDispatcher.h"
#include "app/events/EventStringEnum.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/RichText.h"
#include "platform/engine/ui/Text.h"
#include "social/BuddyLoomConstants.h"
#include "social/PersonaLoomManager.h"
#include "social/PersonaLoomSettings.h"
#include "social/ProfileController.h"
#include "social/views/FriendsAvatarViewController.h"
#include "social/windows/MessageScrollerController.h"
#include "social/windows/OpenHyperlinks.h"

void MessageViewController::Awake() {
  // The offsets as laid out in the resource; every message starts again from them.
  if (TextRect) TextOffsetMin = TextRect->offsetMin();
  if (BubleRect) {
    BubbleOffsetMin = BubleRect->offsetMin();
    BubbleOffsetMax = BubleRect->offsetMax();
  }
  saved_ = true;
}

void MessageViewController::OnEnable() {
  EventDispatcher::GetInstance().GetEventManagerInstance().AddEventListener(EventStringEnum::OnUserProfileUpdated, this,
                                                                           &MessageViewController::OnProfileUpdated);
}

void MessageViewController::OnDisable() {
  // Must name the same event, object and method as OnEnable, or the manager would go on holding
  // this object.
  EventDispatcher::GetInstance().GetEventManagerInstance().RemoveEventListener(EventStringEnum::OnUserProfileUpdated, this,
                                                                              &MessageViewController::OnProfileUpdated);
}

bool MessageViewController::isMine() const { return CurrentMessage.Sender == ::ProfileController::DEVICE_UID(); }

void MessageViewController::LoadMedia(const Message& msg, bool withAvatar) {
  // A cell can be filled before its Awake has run; without this the resets below would write
  // offsets that were never read from the layout.
  if (!saved_) Awake();
  // UpdateUIRect adds to the current offsets, so without this reset a recycled bubble would grow
  // with each message.
  if (TextRect) TextRect->SetOffsetMin(TextOffsetMin);
  if (BubleRect) {
    BubleRect->SetOffsetMin(BubbleOffsetMin);
    BubleRect->SetOffsetMax(BubbleOffsetMax);
  }
  // Stored first, since LoadText reads its content and UpdateUIRect its sender.
  CurrentMessage = msg;
  LoadText();
  UpdateUIRect();
  if (withAvatar && AvatarView) AvatarView->LoadAvatar(msg.Sender);
}

void MessageViewController::LoadText() {
  // Escaping makes markup typed by a user show as plain text. The cap comes first, so it counts
  // typed text and cannot cut an escape in half.
  if (BodyText) BodyText->SetText(engine::ui::RichText::Escape(BuddyLoom::CapMessage(CurrentMessage.Content)));
  if (DateText) {
    PersonaLoomManager* m = PersonaLoomManager::Instance();
    std::string pattern = m && m->PROFILE_SETTING() ? m->PROFILE_SETTING()->SystemDateFormat : "yyyy/MM/dd HH:mm:ss";
    DateText->SetText(BuddyLoom::LocalDateText(CurrentMessage.DateCreated, pattern));
  }
  if (LinksChecker) LinksChecker->CheckLinks();
}

void MessageViewController::UpdateUIRect() {
  if (!BodyText || !TextRect || !BubleRect) return;
  // Short text gives its own width; longer text wraps, so the width stops at that of the text
  // area.
  float w = std::min(BodyText->preferredWidth(), TextRect->rect().width);
  engine::Vector2 t = TextRect->offsetMin();
  // Moves the lower edge down by the height beyond one font size: with y -30, text height 60 and
  // font size 20 it becomes -30 - 60 + 20 = -70.
  TextRect->SetOffsetMin({t.x, t.y - BodyText->preferredHeight() + float(BodyText->fontSize())});
  float h = TextRect->rect().height;
  engine::Vector2 lo = BubleRect->offsetMin();
  if (isMine()) {
    // The player's bubble grows to the left and down. With StartBubbleWidth 40, TextGap 10 and
    // text width 100, the left edge moves by -100 + 40 - 10 = -70.
    BubleRect->SetOffsetMin({lo.x - w + StartBubbleWidth - TextGap, lo.y - h + StartBubbleWidth});
    // Set after the offsets, so the distance from the side is the same whatever the width.
    BubleRect->SetAnchoredPosition({-Side, BubleRect->anchoredPosition().y});
  } else {
    engine::Vector2 hi = BubleRect->offsetMax();
    BubleRect->SetOffsetMin({lo.x, lo.y - h + StartBubbleWidth});
    // The mirror case: another's bubble grows to the right, by 100 - 40 + 10 = 70 for the same
    // numbers.
    BubleRect->SetOffsetMax({hi.x + w - StartBubbleWidth + TextGap, hi.y});
    BubleRect->SetAnchoredPosition({Side, BubleRect->anchoredPosition().y});
  }
  float height = BubleRect->rect().height + (ProfileRect ? ProfileRect->rect().height : 0.f);
  // MessageCellView::SetData copies this into the entry right after LoadMedia returns.
  if (auto* cell = gameObject()->GetComponent<MessageCellView>()) cell->cellSize = height;
  if (MainRect) MainRect->SetSizeWithCurrentAnchors(engine::ui::RectTransform::Axis::Vertical, height);
}

// Profiles of other users are skipped. The message itself is unchanged, so the size stands and the
// bubble is not measured again.
void MessageViewController::OnProfileUpdated(const Profile& profile) {
  if (profile.UserID != CurrentMessage.Sender) return;
  LoadText();
  if (AvatarView) AvatarView->LoadAvatar(CurrentMessage.Sender);
}

ENGINE_REGISTER_COMPONENT(MessageViewController, [](auto& t) {
  t.template Base<engine::Component>()
      .Field("BodyText", &MessageViewController::BodyText)
      .Field("DateText", &MessageViewController::DateText)
      .Field("TextRect", &MessageViewController::TextRect)
      .Field("BubleRect", &MessageViewController::BubleRect)
      .Field("MainRect", &MessageViewController::MainRect)
      .Field("ProfileRect", &MessageViewController::ProfileRect)
      .Field("StartBubbleWidth", &MessageViewController::StartBubbleWidth)
      .Field("AvatarView", &MessageViewController::AvatarView)
      .Field("LinksChecker", &MessageViewController::LinksChecker);
});
