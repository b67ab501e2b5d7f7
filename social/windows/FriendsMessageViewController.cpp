/*
 * Runs a chat window around two fields, loadedID and IsGroupChat, which LoadUserMessages sets and
 * the sending, presence and closing code reads. Opening a chat requests its history and, once that
 * has arrived, adds a listener for new messages. OnMessageAdded appends single messages to the
 * list, and UploadMessage sends the typed text to the loaded chat. OnDisable removes the listener
 * and empties the active chat id. Callbacks hold a Ref to the window and test it before use, since
 * answers can come late.
 */
#include "social/windows/FriendsMessageViewController.h"

#include <algorithm>

#include "app/events/EventTriggerListener.h"
#include "app/utility/GameUtility.h"
#include "app/windows/BottomButtonControl.h"
#include "app/windows/UIMainController.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/InputField.h"
#include "platform/engine/ui/Text.h"
#include "social/BuddyLoomConstants.h"
#include "social/BuddyLoomFirebaseController.h"
#include "social/BuddyLoomManager.h"
#include "social/BuddyLoomSolution.h"
#include "social/PersonaLoomManager.h"
#include "social/ProfileCacheManager.h"
#include "social/ProfileController.h"
#include "social/views/OnlineStatusController.h"
#include "social/windows/MessageScrollerController.h"

FriendsMessageViewController* FriendsMessageViewController::Instance = nullptr;

void FriendsMessageViewController::Awake() {
  Instance = this;
  engine::GameObject* go = gameObject();
  // The widgets are found by child name, so a rename in the layout has to be made here too.
  messageScrollController = GameUtility::FindDeepChild<MessageScrollerController>(go, "MessageList");
  MessageInput = GameUtility::FindDeepChild<engine::ui::InputField>(go, "InputField_Message");
  UsernameLabel = GameUtility::FindDeepChild<engine::ui::Text>(go, "Text_UserName");
  if (engine::Transform* t = GameUtility::FindDeepChild(go, "Image_OnlineTip")) onLineTip = t->gameObject();
  if (engine::Transform* t = GameUtility::FindDeepChild(go, "Image_OfflineTip")) offLineTip = t->gameObject();
  OnlineController = go->GetComponent<OnlineStatusController>();
  // A layout without this component gets one here, so private chats can still check presence.
  if (!OnlineController) OnlineController = go->AddComponent<OnlineStatusController>();
  sendMessageBtn = GameUtility::FindDeepChild<engine::ui::Button>(go, "Button_Send");
  engine::Ref<FriendsMessageViewController> self(this);
  EventTriggerListener::OnClickAddListener(sendMessageBtn.get(), [self] {
    if (self) self->UploadMessage();
  });
}

void FriendsMessageViewController::OnDestroy() {
  // A newer window may have taken Instance in its Awake before this one is destroyed; clearing it
  // unconditionally would lose the newer one.
  if (Instance == this) Instance = nullptr;
}

// Without a manager this returns before touching any state, so the window keeps its former chat.
// Otherwise both fields are set before the request, because the answer is checked against them,
// even if it comes during the call.
void FriendsMessageViewController::LoadUserMessages(const std::string& userId, bool isGroupChat) {
  BuddyLoomManager* facade = BuddyLoomManager::Instance();
  if (!facade) return;
  IsGroupChat = isGroupChat;
  loadedID = userId;
  MessagesQuery query{loadedID};
  engine::Ref<FriendsMessageViewController> self(this);
  // The id and kind are captured by value as they were at the request. Example: open A, then B
  // before A answers; A's answer finds loadedID is B and returns, adding neither messages nor a
  // listener.
  auto loaded = [self, userId, isGroupChat](const MessagesCallback& result) {
    // Another conversation was opened meanwhile: this answer is not for the window any more.
    if (!self || self->loadedID != userId || self->IsGroupChat != isGroupChat || !result.IsSuccess) return;
    if (!result.messages.empty() && self->messageScrollController) self->messageScrollController->SetData(result.messages);
    BuddyLoomManager* f = BuddyLoomManager::Instance();
    if (!f || !f->SolutionController) return;
    // Listening starts after the history is in the list: SetData with a vector replaces the
    // content, so a message appended earlier would be wiped.
    if (isGroupChat) f->SolutionController->AddGroupMessageListner(userId);
    else f->SolutionController->AddMessageListner(userId);
  };
  if (isGroupChat) facade->GetGroupMessagesAt(query, loaded);
  else facade->GetMessagesAt(query, loaded);

  // A group has no single peer, so the presence tips are hidden and the return skips the presence
  // check, the name lookup and the unread reset.
  if (isGroupChat) {
    if (UsernameLabel) UsernameLabel->SetText("Group Chat");
    if (onLineTip) onLineTip->SetActive(false);
    if (offLineTip) offLineTip->SetActive(false);
    facade->ActiveChatUserID = loadedID;
    return;
  }
  if (OnlineController) {
    OnlineController->SetUser(loadedID);
    // Set before StartCheck, so that a result arriving at once finds its handler.
    OnlineController->SetUpdateAction([self] {
      if (self) self->OnOnlineStatusUpdated();
    });
    OnlineController->StartCheck();
  }
  if (ProfileCacheManager::Instance)
    ProfileCacheManager::Instance->GetUserProfile(loadedID, [self, userId](const Profile* p) {
      // The name may arrive after a switch to another chat, so the id is compared again; without a
      // profile the label keeps its text.
      if (self && p && self->loadedID == userId && self->UsernameLabel) self->UsernameLabel->SetText(p->DisplayName);
    });
  facade->ClearUnreadMessagesWithUser(loadedID);
  facade->ActiveChatUserID = loadedID;
}

// The message must belong to the chat on show: it is appended without comparing ids.
void FriendsMessageViewController::OnMessageAdded(const Message& msg) {
  if (messageScrollController) messageScrollController->SetData(msg);
}

void FriendsMessageViewController::UploadMessage() {
  BuddyLoomManager* facade = BuddyLoomManager::Instance();
  if (!MessageInput || !facade || MessageInput->text().empty()) return;
  // A private message goes out only while the peer is in the friends list. If not, the return
  // comes before the input is cleared, so the typed text stays.
  if (!IsGroupChat) {
    const auto& friends = facade->FirebaseController->FRIENDS_SYSTEM_DATA().FriendsList;
    if (std::find(friends.begin(), friends.end(), loadedID) == friends.end()) return;
  }
  PersonaLoomManager* profile = PersonaLoomManager::Instance();
  Message m;
  // The bubble applies the same cap when showing a message, so sender and receiver see the same
  // length.
  m.Content = BuddyLoom::CapMessage(MessageInput->text());
  m.Sender = ::ProfileController::DEVICE_UID();
  m.DateCreated = profile ? profile->GetSystemDate() : std::string();
  engine::Ref<FriendsMessageViewController> self(this);
  auto done = [self](const UploadMessagesCallback& r) {
    if (self) self->OnUploadMessageComplete(r);
  };
  if (IsGroupChat) facade->UploadGroupMessage(m, loadedID, done);
  else facade->UploadMessage(m, loadedID, done);
  // Cleared as soon as the upload is handed over, so a quick second press finds an empty field and
  // sends nothing.
  MessageInput->SetText("");
}

void FriendsMessageViewController::OnUploadMessageComplete(const UploadMessagesCallback& result) {
  // The window may show another chat by now: the counter raised is the one of the chat sent to.
  if (!result.IsSuccess || !BuddyLoom::IsPeerId(result.ToUserID)) return;
  if (BuddyLoomManager* facade = BuddyLoomManager::Instance()) facade->IncreaseUnreadMessageCount(result.ToUserID);
}

// A presence check begun for a private chat may still report after a group was opened; the group
// test keeps the tips hidden then.
void FriendsMessageViewController::OnOnlineStatusUpdated() {
  if (IsGroupChat || !OnlineController) return;
  bool online = OnlineController->IS_ONLINE();
  if (onLineTip) onLineTip->SetActive(online);
  if (offLineTip) offLineTip->SetActive(!online);
}

// Relies on loadedID and IsGroupChat still naming the open chat, as they choose which listener is
// removed. For a private chat the counter is cleared again, to cover messages that came in while
// it was open.
void FriendsMessageViewController::OnDisable() {
  BuddyLoomManager* facade = BuddyLoomManager::Instance();
  if (IsGroupChat) {
    if (facade) facade->ActiveChatUserID.clear();
    if (onLineTip) onLineTip->SetActive(false);
    if (offLineTip) offLineTip->SetActive(false);
    if (facade && facade->SolutionController) facade->SolutionController->RemoveGroupMessageListner(loadedID);
    return;
  }
  if (facade) {
    // The id is empty when the window closes before a chat was loaded.
    if (!loadedID.empty()) facade->ClearUnreadMessagesWithUser(loadedID);
    facade->ActiveChatUserID.clear();
    if (facade->SolutionController) facade->SolutionController->RemoveMessageListner(loadedID);
  }
}

void FriendsMessageViewController::OnWindowEnter() {
  if (BottomButtonControl::Instance) BottomButtonControl::Instance->CurrentUIType(UIType::EmailPlane);
}

// No fields are listed, as Awake fills them by child name.
ENGINE_REGISTER_COMPONENT(FriendsMessageViewController, [](auto& t) { t.template Base<UIBaseWindow>(); });
