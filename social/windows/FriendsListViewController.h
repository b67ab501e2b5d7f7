/*
 * Declares the window, its tab bar, the list adapter and the row and cell types. User ids travel
 * as strings from the window's Add methods through the adapter's SetData to the row's DisplayInfo,
 * and the row holds a Profile of its own for what it shows. The adapter answers the list view
 * through IListViewDataSource, while the window keeps the current tab and references to the
 * adapter and the tab bar.
 */
#pragma once
// The friends list window: the player's friends (tab Friend: online first, remove and chat
// buttons) or the conversations with friends (tab Messanging: newest first, last message, its
// date and the unread count), one recycled row per user, rebuilt from the friends module's cache.
#include <string>
#include <vector>

#include "app/windows/UIBaseWindow.h"
#include "platform/engine/Object.h"
#include "platform/listview/CellView.h"
#include "platform/listview/IListViewDataSource.h"
#include "social/ActionList.h"
#include "social/BuddyLoomMessages.h"
#include "social/Profile.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Button;
class RawImage;
class Text;
}
namespace listview {
class ListView;
}
// Forward declarations are enough for Ref members and pointers; Profile is held by value in the
// row, so its header is included above.
class FriendsAvatarViewController;
class OnlineStatusController;
class FriendsListViewController;

// The numbers are written out, and FriendItemView::onTab takes a tab as a plain int, so check its
// callers before renumbering.
enum class FriendsTabState { Friend = 0, Messanging = 1 };

/// The tab bar: two buttons and their highlights.
class NavigationBarView : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> FriendBack;
  engine::Ref<engine::GameObject> MessagingBack;
  engine::Ref<engine::GameObject> ScrollViewRect;
  // The window type has a NavigationBar field going the other way, which is why the window class
  // is declared ahead of this one.
  engine::Ref<FriendsListViewController> UserLoader;
  engine::Ref<engine::ui::Button> friendBtn;
  engine::Ref<engine::ui::Button> messageBtn;

  void OnFriends();
  void OnMessanger();
  void Awake() override;
  void Start() override;
};

/// One row: a friend or a conversation.
class FriendItemView : public engine::Behaviour {
 public:
  engine::Ref<engine::ui::Text> FullNameLabel;
  engine::Ref<engine::ui::Text> UnreadMessageLabel;
  engine::Ref<engine::ui::Button> RemoveFriendBtn;
  engine::Ref<engine::GameObject> LastMessageObject;
  engine::Ref<engine::ui::Text> LastMessageData;
  engine::Ref<engine::ui::Button> SendMessageBtn;
  engine::Ref<FriendsAvatarViewController> AvatarView;
  engine::Ref<OnlineStatusController> OnlineController;
  engine::Ref<engine::GameObject> OnlineImage;
  engine::Ref<engine::GameObject> OffLineImage;
  engine::Ref<engine::GameObject> onLineText;
  engine::Ref<engine::GameObject> offLineText;
  engine::Ref<engine::GameObject> offLineMask;
  // A copy, not a pointer into a cache: a profile changed elsewhere shows here after it has been
  // assigned again.
  Profile CurrentUser;
  std::string CurrUserId;
  std::string CurrGroupId;
  engine::Ref<engine::GameObject> FriendAvatar;
  engine::Ref<engine::GameObject> GroupAvatar;

  // A recycled row may still hold another user's labels and images, which stay until they are
  // overwritten.
  void DisplayInfo(const std::string& userId);
  void ShowState(bool isOnline);
  void RemoveFriend();
  void OnAvatarClick();
  void OnClickFullArea();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnProfileUpdated(const Profile& profile);
  void ShowProfile(const Profile& profile);
  engine::ui::Text* LastMessageLabel() const;
  bool onTab(int tab) const;
};

class FriendCellView : public listview::CellView {
 public:
  void SetData(const std::string& userId);
};

/// The list adapter: one row per id.
class FriendScrollerController : public engine::Behaviour, public listview::IListViewDataSource {
 public:
  // A plain vector does not tell the list view about changes, so code that edits it directly must
  // also get the view reloaded.
  std::vector<std::string> _data;
  engine::Ref<listview::ListView> myScroller;
  engine::Ref<FriendCellView> cellViewPrefab;

  // Pass a named vector or string: a braced pair of literals fits both overloads, as std::string
  // can also be built from two char pointers.
  void SetData(const std::vector<std::string>& ids);
  void SetData(const std::string& id);

  int GetNumberOfCells(listview::ListView& view) override;
  float GetCellViewSize(listview::ListView& view, int dataIndex) override;
  listview::CellView* GetCellView(listview::ListView& view, int dataIndex, int cellIndex) override;
  void Awake() override;
};

class FriendsListViewController : public UIBaseWindow {
 public:
  // A raw pointer, so test it for null before use.
  static FriendsListViewController* Instance;

  engine::Ref<FriendScrollerController> scrollerController;
  engine::Ref<NavigationBarView> NavigationBar;
  FriendsTabState CurrentTabState = FriendsTabState::Friend;
  engine::Ref<engine::GameObject> listItemPrefab;
  bool WasHiden = false;
  engine::Ref<engine::GameObject> noFriends;
  engine::Ref<engine::GameObject> noMessages;

  void LoadListContent();
  static bool IsShowingFriendsList();
  static bool IsShowingConversationList();
  void AddFriendItem(const std::string& userId);
  void AddConversationItem(const std::string& userId);
  NavigationBarView* GetNavigationBarController();
  void UpdateConversationList();
  void OnUnreadMessageCountUpdated(const OnBadgeUpdatedCallback& badge);

  void Awake() override;
  void OnDestroy() override;
  void OnWindowEnable() override;
  // The spelling is the base class's: override compiles only if UIBaseWindow has a virtual of this
  // exact name, so rename both or neither.
  void OnWindwoDisable() override;
  void OnWindowEnter() override;

 private:
  void Hide();
  bool shown_ = false;
};
