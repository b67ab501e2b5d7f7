/*
 * Shows the player's friends or conversations in one scrolling list with two tabs. A tab press
 * sets CurrentTabState and calls LoadListContent, which orders user ids from the friends cache and
 * hands them to FriendScrollerController; the list view then asks that adapter for cells, and each
 * cell passes its id to FriendItemView::DisplayInfo. Rows request the name, presence and last
 * message themselves, and an answer may arrive after the row has moved to another user. Listeners
 * added in OnWindowEnable are removed in Hide.
 */
#include "social/windows/FriendsListViewController.h"

#include <algorithm>

#include "app/events/EventDispatcher.h"
#include "app/events/EventStringEnum.h"
#include "app/events/EventTriggerListener.h"
#include "app/utility/AppText.h"
#include "app/utility/GameUtility.h"
#include "app/windows/BottomButtonControl.h"
#include "app/windows/CommonSecondLevelMenu.h"
#include "app/windows/UIMainController.h"
#include "app/windows/UIWindowManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/RichText.h"
#include "platform/engine/ui/Text.h"
#include "platform/listview/ListView.h"
#include "social/BuddyLoomConstants.h"
#include "social/BuddyLoomFirebaseController.h"
#include "social/BuddyLoomManager.h"
#include "social/BuddyLoomSolution.h"
#include "social/BuddyLoomViewController.h"
#include "social/PersonaLoomManager.h"
#include "social/PersonaLoomSettings.h"
#include "social/ProfileCacheManager.h"
#include "social/views/FriendsAvatarViewController.h"
#include "social/views/OnlineStatusController.h"

FriendsListViewController* FriendsListViewController::Instance = nullptr;

namespace {
// Gives null until both the manager and its cloud controller exist, so callers test the result.
FriendsSystemData* Cache() {
  BuddyLoomManager* m = BuddyLoomManager::Instance();
  return m && m->FirebaseController ? &m->FirebaseController->FRIENDS_SYSTEM_DATA() : nullptr;
}

engine::GameObject* Child(engine::GameObject* go, const char* name) {
  engine::Transform* t = GameUtility::FindDeepChild(go, name);
  return t ? t->gameObject() : nullptr;
}

// For Ref<GameObject> this overload wins over the template below, which switches the object that
// carries a component. Both skip empty references.
void Show(const engine::Ref<engine::GameObject>& o, bool on) {
  if (o) o->SetActive(on);
}
template <class T>
void Show(const engine::Ref<T>& c, bool on) {
  if (c) c->gameObject()->SetActive(on);
}
}  // namespace

// ---------------------------------------------------------------- window

void FriendsListViewController::Awake() {
  Instance = this;
  engine::GameObject* go = gameObject();
  scrollerController = GameUtility::FindDeepChild<FriendScrollerController>(go, "FriendList");
  NavigationBar = go->GetComponentInChildren<NavigationBarView>(true);
  // The tab bar ignores its buttons until it has this pointer, and its Start builds the first
  // list, so it must be set here in Awake.
  if (NavigationBar) NavigationBar->UserLoader = this;
  // LoadListContent only tests this as a sign that the cell template exists; the rows are made
  // from the adapter's own cellViewPrefab.
  if (engine::GameObject* cell = Child(go, "FriendCell")) listItemPrefab = cell;
  noFriends = Child(go, "NoFriends");
  noMessages = Child(go, "NoMessages");
}

void FriendsListViewController::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

// True only while the window is visible and on that tab; a hidden window keeps its tab but answers
// false.
bool FriendsListViewController::IsShowingFriendsList() {
  return Instance && Instance->gameObject()->activeInHierarchy() && Instance->CurrentTabState == FriendsTabState::Friend;
}

bool FriendsListViewController::IsShowingConversationList() {
  return Instance && Instance->gameObject()->activeInHierarchy() && Instance->CurrentTabState == FriendsTabState::Messanging;
}

NavigationBarView* FriendsListViewController::GetNavigationBarController() {
  return gameObject()->GetComponentInChildren<NavigationBarView>(true);
}

// Rebuilds the whole list for the current tab from the friends cache. Without the cache, the
// adapter or the template it hides both notices and leaves the rows as they were.
void FriendsListViewController::LoadListContent() {
  Show(noFriends, false);
  Show(noMessages, false);
  FriendsSystemData* data = Cache();
  if (!listItemPrefab || !scrollerController || !data) return;
  const auto& friends = data->FriendsList;
  std::vector<std::string> ids;
  if (CurrentTabState == FriendsTabState::Messanging) {
    if (data->ConversationList.empty()) {
      Show(noMessages, true);
      // An empty list is still handed over, so that rows from the earlier tab go away.
      scrollerController->SetData(ids);
      return;
    }
    std::vector<std::pair<std::string, int64_t>> entries(data->ConversationList.begin(), data->ConversationList.end());
    // Newest first; equal times in id order.
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    // Conversations with users who are not friends are left out. With times a=10, b=30, c=20 and
    // only a and b as friends, the sort gives b, c, a and the list shows b, a.
    for (const auto& [id, time] : entries)
      if (std::find(friends.begin(), friends.end(), id) != friends.end()) ids.push_back(id);
  } else {
    if (friends.empty()) {
      Show(noFriends, true);
      scrollerController->SetData(ids);
      return;
    }
    // A friend without a presence record counts as offline.
    auto online = [&](const std::string& id) {
      auto it = data->FriendsOnlineStatus.find(id);
      return it != data->FriendsOnlineStatus.end() && it->second.IsOnline;
    };
    // Two passes put the online friends first and keep the cache's order within each group:
    // friends a, b, c with only c online become c, a, b.
    for (const auto& id : friends)
      if (online(id)) ids.push_back(id);
    for (const auto& id : friends)
      if (!online(id)) ids.push_back(id);
  }
  scrollerController->SetData(ids);
}

// Appends one row at the end without a rebuild; the next LoadListContent for the friends tab puts
// it in its online or offline group.
void FriendsListViewController::AddFriendItem(const std::string& userId) {
  if (userId.empty() || !scrollerController) return;
  Show(noFriends, false);
  scrollerController->SetData(userId);
}

void FriendsListViewController::AddConversationItem(const std::string& userId) {
  if (userId.empty() || !scrollerController) return;
  const auto& shown = scrollerController->_data;
  if (std::find(shown.begin(), shown.end(), userId) != shown.end()) return;
  // Only conversations with friends are listed, as the rebuild lists them.
  FriendsSystemData* data = Cache();
  if (data && std::find(data->FriendsList.begin(), data->FriendsList.end(), userId) == data->FriendsList.end()) return;
  Show(noMessages, false);
  scrollerController->SetData(userId);
}

// On the friends tab nothing is needed, because switching to conversations rebuilds the list
// anyway.
void FriendsListViewController::UpdateConversationList() {
  if (CurrentTabState == FriendsTabState::Messanging) LoadListContent();
}

// The callback's argument is not used: the rebuild makes each row it fills ask for its own unread
// count.
void FriendsListViewController::OnUnreadMessageCountUpdated(const OnBadgeUpdatedCallback&) {
  if (CurrentTabState == FriendsTabState::Messanging) LoadListContent();
}

void FriendsListViewController::OnWindowEnable() {
  shown_ = true;
  if (BuddyLoomManager* m = BuddyLoomManager::Instance()) {
    m->AddOnBadgeCountUpdatedAction(BuddyLoomManager::BadgeList::Handler(this, &FriendsListViewController::OnUnreadMessageCountUpdated));
    if (m->SolutionController) {
      m->SolutionController->AddFriendsListListner();
      m->SolutionController->AddConversationListListner();
    }
  }
  // The first showing is built by the tab bar on its first frame.
  if (CurrentTabState == FriendsTabState::Messanging || WasHiden) LoadListContent();
  EventDispatcher::GetInstance().GetEventManagerInstance().AddEventListener(EventStringEnum::OnConversationListUpdated, this,
                                                                           &FriendsListViewController::UpdateConversationList);
}

void FriendsListViewController::OnWindwoDisable() { Hide(); }

void FriendsListViewController::Hide() {
  // A second call returns here, so the listeners of one showing are removed only once.
  if (!shown_) return;
  shown_ = false;
  if (BuddyLoomManager* m = BuddyLoomManager::Instance()) {
    // The handler must be built from the same object and method as in OnWindowEnable, so that it
    // names the same listener.
    m->RemoveOnBadgeCountUpdatedAction(BuddyLoomManager::BadgeList::Handler(this, &FriendsListViewController::OnUnreadMessageCountUpdated));
    if (m->SolutionController) {
      m->SolutionController->RemoveFriendsListListner();
      m->SolutionController->RemoveConversationListListner();
    }
  }
  WasHiden = true;
  EventDispatcher::GetInstance().GetEventManagerInstance().RemoveEventListener(EventStringEnum::OnConversationListUpdated, this,
                                                                              &FriendsListViewController::UpdateConversationList);
}

void FriendsListViewController::OnWindowEnter() {
  if (BottomButtonControl::Instance) BottomButtonControl::Instance->CurrentUIType(UIType::EmailPlane);
}

// ---------------------------------------------------------------- tab bar

void NavigationBarView::Awake() {
  engine::GameObject* go = gameObject();
  FriendBack = Child(go, "FriendBack");
  MessagingBack = Child(go, "MessagingBack");
  friendBtn = GameUtility::FindDeepChild<engine::ui::Button>(go, "Button_Friends");
  messageBtn = GameUtility::FindDeepChild<engine::ui::Button>(go, "Button_Messages");
  engine::Ref<NavigationBarView> self(this);
  EventTriggerListener::OnClickAddListener(friendBtn.get(), [self] {
    if (self) self->OnFriends();
  });
  EventTriggerListener::OnClickAddListener(messageBtn.get(), [self] {
    if (self) self->OnMessanger();
  });
}

// Opens on the friends tab and builds the first list; by now the window's Awake has set
// UserLoader.
void NavigationBarView::Start() { OnFriends(); }

void NavigationBarView::OnFriends() {
  if (!UserLoader) return;
  // The state goes first: LoadListContent chooses its branch by it, and the rows read it through
  // onTab.
  UserLoader->CurrentTabState = FriendsTabState::Friend;
  Show(FriendBack, true);
  Show(MessagingBack, false);
  UserLoader->LoadListContent();
}

void NavigationBarView::OnMessanger() {
  if (!UserLoader) return;
  UserLoader->CurrentTabState = FriendsTabState::Messanging;
  Show(FriendBack, false);
  Show(MessagingBack, true);
  UserLoader->LoadListContent();
}

// ---------------------------------------------------------------- adapter and cell

void FriendScrollerController::Awake() {
  if (!myScroller) myScroller = gameObject()->GetComponent<listview::ListView>();
  if (myScroller) myScroller->SetDelegate(this);
  // The registered field may already hold a template. If not, it is searched from the root of the
  // hierarchy, since it need not lie under this object.
  if (!cellViewPrefab)
    if (engine::GameObject* w = gameObject()->transform()->root()->gameObject())
      cellViewPrefab = GameUtility::FindDeepChild<FriendCellView>(w, "FriendCell");
}

// Each change of _data is followed by a reload, which keeps the view's cell count and indexes in
// step with GetNumberOfCells and GetCellView.
void FriendScrollerController::SetData(const std::vector<std::string>& ids) {
  _data = ids;
  if (myScroller) myScroller->ReloadData(0);
}

void FriendScrollerController::SetData(const std::string& id) {
  _data.push_back(id);
  if (myScroller) myScroller->ReloadData(0);
}

int FriendScrollerController::GetNumberOfCells(listview::ListView&) { return int(_data.size()); }

float FriendScrollerController::GetCellViewSize(listview::ListView&, int) {
  auto* rt = cellViewPrefab ? dynamic_cast<engine::ui::RectTransform*>(cellViewPrefab->transform()) : nullptr;
  // Height of the template row; 140 stands in when there is no template to measure.
  return rt ? rt->rect().height : 140.f;
}

listview::CellView* FriendScrollerController::GetCellView(listview::ListView& view, int dataIndex, int) {
  auto* cell = static_cast<FriendCellView*>(view.GetCellView(cellViewPrefab.get()));
  if (!cell) return nullptr;
  cell->gameObject()->SetName("FriendCell " + std::to_string(dataIndex));
  cell->SetData(_data[std::size_t(dataIndex)]);
  return cell;
}

void FriendCellView::SetData(const std::string& userId) {
  if (auto* row = gameObject()->GetComponent<FriendItemView>()) row->DisplayInfo(userId);
}

// ---------------------------------------------------------------- row

void FriendItemView::Awake() {
  engine::GameObject* go = gameObject();
  FullNameLabel = GameUtility::FindDeepChild<engine::ui::Text>(go, "Text_Name");
  UnreadMessageLabel = GameUtility::FindDeepChild<engine::ui::Text>(go, "Text_Unread");
  RemoveFriendBtn = GameUtility::FindDeepChild<engine::ui::Button>(go, "Button_Remove");
  LastMessageObject = Child(go, "LastMessage");
  LastMessageData = GameUtility::FindDeepChild<engine::ui::Text>(go, "Text_LastMessageDate");
  SendMessageBtn = GameUtility::FindDeepChild<engine::ui::Button>(go, "Button_Chat");
  AvatarView = go->GetComponentInChildren<FriendsAvatarViewController>(true);
  OnlineController = go->GetComponent<OnlineStatusController>();
  if (!OnlineController) OnlineController = go->AddComponent<OnlineStatusController>();
  OnlineImage = Child(go, "Image_Online");
  OffLineImage = Child(go, "Image_Offline");
  onLineText = Child(go, "Text_Online");
  offLineText = Child(go, "Text_Offline");
  offLineMask = Child(go, "Image_OfflineMask");
  FriendAvatar = Child(go, "FriendAvatar");
  GroupAvatar = Child(go, "GroupAvatar");
  engine::Ref<FriendItemView> self(this);
  EventTriggerListener::OnClickAddListener(RemoveFriendBtn.get(), [self] {
    if (self) self->RemoveFriend();
  });
  EventTriggerListener::OnClickAddListener(SendMessageBtn.get(), [self] {
    if (self) self->OnAvatarClick();
  });
  if (auto* area = GameUtility::FindDeepChild<engine::ui::Button>(go, "Button_FullArea"))
    EventTriggerListener::OnClickAddListener(area, [self] {
      if (self) self->OnClickFullArea();
    });
}

// Paired with OnDisable, so an inactive row does not receive profile updates.
void FriendItemView::OnEnable() {
  EventDispatcher::GetInstance().GetEventManagerInstance().AddEventListener(EventStringEnum::OnUserProfileUpdated, this,
                                                                           &FriendItemView::OnProfileUpdated);
}

void FriendItemView::OnDisable() {
  EventDispatcher::GetInstance().GetEventManagerInstance().RemoveEventListener(EventStringEnum::OnUserProfileUpdated, this,
                                                                              &FriendItemView::OnProfileUpdated);
}

bool FriendItemView::onTab(int tab) const {
  FriendsListViewController* w = FriendsListViewController::Instance;
  // Without a window the answer is false for either tab, which DisplayInfo and ShowState treat as
  // the friends tab.
  return w && int(w->CurrentTabState) == tab;
}

engine::ui::Text* FriendItemView::LastMessageLabel() const {
  return LastMessageObject ? LastMessageObject->GetComponentInChildren<engine::ui::Text>(true) : nullptr;
}

void FriendItemView::ShowProfile(const Profile& profile) {
  // RemoveFriend and OnAvatarClick work from CurrentUser, so they have a user only once a profile
  // has arrived.
  CurrentUser = profile;
  // A name another player chose is text, never markup.
  if (FullNameLabel) FullNameLabel->SetText(engine::ui::RichText::Escape(profile.DisplayName));
  if (AvatarView) AvatarView->LoadAvatar(profile.UserID);
}

// Points the row at another user. It first clears what the last user left, then sets CurrUserId,
// and only then asks for the profile, the presence and, on the conversations tab, the messages.
void FriendItemView::DisplayInfo(const std::string& userId) {
  Show(FriendAvatar, true);
  Show(GroupAvatar, false);
  if (AvatarView) AvatarView->DisplayDefaultAvatar();
  if (FullNameLabel) FullNameLabel->SetText("");
  if (engine::ui::Text* last = LastMessageLabel()) last->SetText("");
  if (LastMessageData) LastMessageData->SetText("");
  CurrentUser = Profile{};
  CurrUserId.clear();
  CurrGroupId.clear();
  Show(RemoveFriendBtn, false);
  Show(LastMessageObject, false);
  Show(LastMessageData, false);
  // The badge is the label's parent object; it stays hidden until an unread count above 0 arrives.
  if (UnreadMessageLabel) UnreadMessageLabel->transform()->parent()->gameObject()->SetActive(false);
  Show(SendMessageBtn, false);
  ShowState(false);

  // Set before the request because the callback compares against it, and a profile already at hand
  // may be delivered inside the call.
  CurrUserId = userId;
  engine::Ref<FriendItemView> self(this);
  if (ProfileCacheManager::Instance)
    ProfileCacheManager::Instance->GetUserProfile(userId, [self, userId](const Profile* p) {
      // A slow profile for an earlier user is dropped here instead of overwriting the new one.
      if (self && p && self->CurrUserId == userId) self->ShowProfile(*p);
    });
  const bool messages = onTab(int(FriendsTabState::Messanging));
  Show(LastMessageObject, messages);
  Show(LastMessageData, messages);
  Show(RemoveFriendBtn, !messages);
  Show(SendMessageBtn, !messages);
  if (OnlineController) {
    // User and action must be in place before StartCheck, whose first pass uses both.
    OnlineController->SetUser(userId);
    OnlineController->SetUpdateAction([self] {
      if (self && self->OnlineController) self->ShowState(self->OnlineController->IS_ONLINE());
    });
    OnlineController->StartCheck();
  }
  BuddyLoomManager* facade = BuddyLoomManager::Instance();
  // Friends rows have no message line, so the two message requests are made only on the
  // conversations tab.
  if (!messages || !facade) return;
  facade->GetLastMessageWithUser(userId, [self, userId](const GetMessageCallback& r) {
    if (!self || self->CurrUserId != userId || !r.IsSuccess || !r.MSG) return;
    // Escaped like the name: the other player's text must not be read as markup.
    if (engine::ui::Text* last = self->LastMessageLabel()) last->SetText(engine::ui::RichText::Escape(r.MSG->Content));
    if (self->LastMessageData) self->LastMessageData->SetText(r.MSG->DateCreated);
  });
  facade->GetUnreadCountMessageWithUser(userId, [self](const GetUnreadCountMessageCallback& r) {
    if (!self || !r.IsSuccess || r.Count <= 0 || !self->UnreadMessageLabel) return;
    self->UnreadMessageLabel->transform()->parent()->gameObject()->SetActive(true);
    self->UnreadMessageLabel->SetText("+" + std::to_string(r.Count));
  });
}

// The icons and the mask follow the state on both tabs, the words only on the friends tab, where
// no last message is shown.
void FriendItemView::ShowState(bool isOnline) {
  Show(OnlineImage, isOnline);
  Show(OffLineImage, !isOnline);
  Show(offLineMask, !isOnline);
  const bool friends = !onTab(int(FriendsTabState::Messanging));
  Show(onLineText, friends && isOnline);
  Show(offLineText, friends && !isOnline);
}

void FriendItemView::OnProfileUpdated(const Profile& profile) {
  // The event goes to every active row; only a row showing this user takes it.
  if (!CurrUserId.empty() && profile.UserID == CurrUserId) ShowProfile(profile);
}

void FriendItemView::RemoveFriend() {
  if (CurrentUser.UserID.empty() || !UIMainController::instance) return;
  UIMainController::instance->HttpPush(UIType::CommonSecondLevelMenu);
  UIBaseWindow* w = UIWindowManager::GetInstance().GetWindow(UIType::CommonSecondLevelMenu);
  auto* menu = w ? w->GetComponent<CommonSecondLevelMenu>() : nullptr;
  if (!menu) return;
  // Copied because the row may show someone else by the time the player confirms.
  std::string id = CurrentUser.UserID;
  menu->Init(
      [id] {
        BuddyLoomManager* facade = BuddyLoomManager::Instance();
        if (!facade) return;
        // The list is looked up again when the answer comes, as the window may be gone; OnFriends
        // then switches to the friends tab and rebuilds it.
        facade->RemoveFromFriend(id, [](const RemoveFriendCallback& r) {
          FriendsListViewController* list = FriendsListViewController::Instance;
          if (r.IsSuccess && list && list->NavigationBar) list->NavigationBar->OnFriends();
        });
      },
      [] {}, AppText(58), AppText(59), false, "Sure");
}

void FriendItemView::OnAvatarClick() {
  BuddyLoomManager* facade = BuddyLoomManager::Instance();
  if (!facade || !facade->ViewController) return;
  // A loaded user profile comes first; the group id counts only without one. If both are empty the
  // press does nothing.
  if (!CurrentUser.UserID.empty()) facade->ViewController->ShowMessagingWith(CurrentUser.UserID, false);
  else if (!CurrGroupId.empty()) facade->ViewController->ShowMessagingWith(CurrGroupId, true);
}

void FriendItemView::OnClickFullArea() {
  // The chat button is hidden on the conversations tab, so there the whole row opens the chat; on
  // the friends tab this area does nothing.
  if (onTab(int(FriendsTabState::Messanging))) OnAvatarClick();
}

ENGINE_REGISTER_ENUM(FriendsTabState, {{"Friend", 0}, {"Messanging", 1}});
ENGINE_REGISTER_COMPONENT(FriendsListViewController, [](auto& t) { t.template Base<UIBaseWindow>(); });
ENGINE_REGISTER_COMPONENT(NavigationBarView, [](auto& t) { t.template Base<engine::Component>(); });
ENGINE_REGISTER_COMPONENT(FriendScrollerController, [](auto& t) {
  t.template Base<engine::Component>().Field("cellViewPrefab", &FriendScrollerController::cellViewPrefab);
});
ENGINE_REGISTER_COMPONENT(FriendCellView, [](auto& t) { t.template Base<listview::CellView>(); });
ENGINE_REGISTER_COMPONENT(FriendItemView, [](auto& t) { t.template Base<engine::Component>(); });
