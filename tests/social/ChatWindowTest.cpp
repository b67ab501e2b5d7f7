// The chat window, its bubbles and links, the friends list window and the lobby badge, driven in
// the lobby as a player would.
#include <cstdlib>
#include <string>
#include <vector>

#include "app/utility/AppText.h"
#include "app/windows/CommonSecondLevelMenu.h"
#include "app/windows/UIMainController.h"
#include "app/windows/UIWindowManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/InputField.h"
#include "platform/engine/ui/PointerEventData.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/RichText.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/TestPointer.h"
#include "platform/engine/ui/TextLayout.h"
#include "platform/listview/ListView.h"
#include "platform/os/System.h"
#include "social/BuddyLoomConstants.h"
#include "social/BuddyLoomViewController.h"
#include "social/PersonaLoomManager.h"
#include "social/views/BuddyLoomBadgeController.h"
#include "social/windows/FriendsListViewController.h"
#include "social/windows/FriendsMessageViewController.h"
#include "social/windows/MessageScrollerController.h"
#include "social/windows/MessageViewController.h"
#include "social/windows/OpenHyperlinks.h"
#include "tests/social/FriendsFixture.h"

namespace {

class ChatTest : public FriendsTest {
 protected:
  void SetUp() override {
    inLobby = true;
    FriendsTest::SetUp();
    os::System::ClearRecords();
  }
  FriendsMessageViewController* OpenChat(const std::string& id, bool group) {
    friends->ViewController->ShowMessagingWith(id, group);
    Settle();
    return FriendsMessageViewController::Instance;
  }
  static std::vector<Message>& Shown(FriendsMessageViewController* w) { return w->messageScrollController->data; }
  /// The live bubble of data entry `index`.
  static MessageViewController* Bubble(FriendsMessageViewController* w, int index) {
    auto* cell = w->messageScrollController->myScroller->GetCellViewAtDataIndex(index);
    return cell ? cell->gameObject()->GetComponent<MessageViewController>() : nullptr;
  }
  /// A tap on the first character of link `link` of a bubble's text.
  static void TapLink(engine::ui::Text* text, int link) {
    engine::ui::PointerEventData tap;
    tap.position = LinkPoint(*text, link);
    text->gameObject()->GetComponent<OpenHyperlinks>()->OnPointerClick(tap);
  }
};

TEST(ChatLinks, LinksAreMarkedInOnePassOverEscapedTextAndShortenedPast28) {
  const std::string pre = "<#7f7fe5><u><link=\"";
  auto mark = [&](const std::string& link, const std::string& shown) { return pre + link + "\">" + shown + "</link></u></color>"; };
  struct Case {
    const char* why;
    std::string text, marked;
  } cases[] = {
      {"no link", "nothing to see", "nothing to see"},
      {"15 characters, words around", "see http://ab.co/x1 now", "see " + mark("http://ab.co/x1", "http://ab.co/x1") + " now"},
      {"28 shown whole", "https://example.com/abcdefgh", mark("https://example.com/abcdefgh", "https://example.com/abcdefgh")},
      {"29 shortened", "https://example.com/abcdefghi", mark("https://example.com/abcdefghi", "https://e...le.com/abcdefghi")},
      {"capitals, scheme included", "HTTPS://EXAMPLE.COM", mark("HTTPS://EXAMPLE.COM", "HTTPS://EXAMPLE.COM")},
      {"www without scheme", "hi www.example.com", "hi " + mark("www.example.com", "www.example.com")},
      {"twice", "www.a.io and www.a.io", mark("www.a.io", "www.a.io") + " and " + mark("www.a.io", "www.a.io")},
      {"no dot after the host", "http://localhost", "http://localhost"},
  };
  for (const Case& c : cases) EXPECT_EQ(OpenHyperlinks::MarkLinks(c.text), c.marked) << c.why;
  EXPECT_EQ(std::string("https://example.com/abcdefgh").size(), 28u);

  struct Open {
    const char* id;
    const char* url;
  } opens[] = {{"www.example.com", "https://www.example.com"}, {"http://a.io", "http://a.io"},
               {"HTTPS://A.IO", "HTTPS://A.IO"}, {"intent:x", ""}, {"javascript:alert(1)", ""}, {"file:///etc/passwd", ""}};
  for (const Open& o : opens) EXPECT_EQ(OpenHyperlinks::OpenableUrl(o.id), o.url) << o.id;

  // Markup typed by another player stays text: after escaping, the only links are the found ones.
  for (const char* injected : {"<link=\"intent:x\">tap</link>", "<size=400>big</size>", "<link=\"http://evil.io\">x</link>"}) {
    std::string shown = OpenHyperlinks::MarkLinks(engine::ui::RichText::Escape(injected));
    auto parsed = engine::ui::RichText::Parse(shown, true);
    for (const auto& l : parsed.links()) EXPECT_NE(l.id.rfind("intent", 0), 0u) << injected;
    bool hasSize = false;
    for (const auto& s : parsed.styles()) hasSize |= s.size != 0;
    EXPECT_FALSE(hasSize) << injected;
    std::u32string plain = parsed.text();
    EXPECT_NE(std::string(plain.begin(), plain.end()).find("<"), std::string::npos) << "the brackets show";
  }
}

TEST(ChatDates, OneInvariantPatternReadsOnEveryDeviceAndAnUnreadableDateShowsEmpty) {
  const std::string pattern = "yyyy/MM/dd HH:mm:ss";
  const char* was = std::getenv("LANG");
  const std::string old = was ? was : "";
  engine::Clock::SetUtcOffsetMinutes(8 * 60);
  for (const char* lang : {"zh_CN.UTF-8", "en_US.UTF-8", "ar_SA.UTF-8"}) {
    setenv("LANG", lang, 1);
    engine::Application::ReloadLocale();
    EXPECT_EQ(BuddyLoom::LocalDateText("2026/12/27 10:05:09", pattern), "2026/12/27 18:05:09") << lang;
  }
  for (const char* bad : {"", "27.12.2026 10:05", "2026/13/40 10:00:00", "yesterday"})
    EXPECT_EQ(BuddyLoom::LocalDateText(bad, pattern), "") << bad;
  engine::Clock::UseSystemZone();
  if (was) setenv("LANG", old.c_str(), 1);
  else unsetenv("LANG");
  engine::Application::ReloadLocale();
}

TEST_F(ChatTest, APrivateChatShowsTheConversationSendsOnceAndClearsTheCounter) {
  const std::string pal = Peer('3');
  Befriend(pal);
  sync().AddFriendsListListner();
  StoreMessage(pal, "k1", pal, "first");
  StoreMessage(pal, "k2", Me(), "second");
  StoreMessage(pal, "k3", pal, "<link=\"intent:x\">tap</link> <size=400>big");
  WriteCloud("UnreadMessages/" + Me() + "/" + pal, "2");
  Settle();
  ASSERT_EQ(data().UnreadMessagesList[pal], 2);

  FriendsMessageViewController* w = OpenChat(pal, false);
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(Shown(w).size(), 4u) << "a spacer, then the three, oldest first";
  EXPECT_EQ(Shown(w)[0].cellType, CellType::Spacer);
  EXPECT_EQ(Shown(w)[1].cellType, CellType::OtherText);
  EXPECT_EQ(Shown(w)[2].cellType, CellType::MyText);
  EXPECT_EQ(w->messageScrollController->myScroller->endDataIndex(), 3) << "the newest is in view";
  EXPECT_FALSE(ReadCloud("UnreadMessages/" + Me() + "/" + pal).exists()) << "opening clears the counter";
  EXPECT_EQ(data().UnreadMessagesList.count(pal), 0u);
  EXPECT_TRUE(friends->IsShowingConversation(Pair(Me(), pal)));
  EXPECT_TRUE(friends->IsShowingGroupConversation(pal));

  // Bubbles sit on their sides whatever the cell showed before.
  EXPECT_EQ(Bubble(w, 2)->BubleRect->anchoredPosition().x, -MessageViewController::Side);
  EXPECT_EQ(Bubble(w, 1)->BubleRect->anchoredPosition().x, MessageViewController::Side);
  EXPECT_GT(Shown(w)[3].cellSize, Bubble(w, 3)->ProfileRect->rect().height);
  // The injected markup is text and opens nothing.
  engine::ui::Text* injected = Bubble(w, 3)->BodyText.get();
  EXPECT_TRUE(injected->links().empty());
  EXPECT_NE(injected->text().find("&lt;link"), std::string::npos);
  TapLink(injected, 0);
  EXPECT_TRUE(os::System::openedUrls().empty());

  w->MessageInput->SetText("hi www.example.com");
  auto send = engine::ui::TestPointer::ScreenPoint(*w->sendMessageBtn->gameObject());
  ASSERT_TRUE(send);
  engine::ui::TestPointer::Down(*send);
  engine::ui::TestPointer::Up(*send);
  EXPECT_EQ(w->MessageInput->text(), "") << "emptied at once";
  Settle();
  ASSERT_EQ(Shown(w).size(), 5u) << "once";
  EXPECT_EQ(Shown(w)[4].cellType, CellType::MyText);
  EXPECT_EQ(ReadCloud("UnreadMessages/" + pal + "/" + Me()).value().int64Value(), 1) << "the peer's counter rose";
  EXPECT_TRUE(ReadCloud("UserMessagesList/" + pal + "/" + Me()).value().isInt64());
  MessageViewController* mine = Bubble(w, 4);
  ASSERT_EQ(mine->BodyText->links().size(), 1u);
  EXPECT_EQ(mine->BodyText->links()[0].id, "www.example.com");
  TapLink(mine->BodyText.get(), 0);
  EXPECT_EQ(os::System::openedUrls(), std::vector<std::string>{"https://www.example.com"});

  // Closing clears the counter again and stops the listener.
  WriteCloud("UnreadMessages/" + Me() + "/" + pal, "1");
  UIMainController::instance->Pop();
  Settle();
  EXPECT_FALSE(ReadCloud("UnreadMessages/" + Me() + "/" + pal).exists());
  EXPECT_TRUE(friends->ActiveChatUserID.empty());
  EXPECT_FALSE(sync().IsListeningTo(pal));
  EXPECT_FALSE(friends->IsShowingConversation(Pair(Me(), pal)));
}

TEST_F(ChatTest, NothingIsSentToAStrangerOrFromAnEmptyInputAndAGroupTouchesNoCounter) {
  const std::string stranger = Peer('8');
  FriendsMessageViewController* w = OpenChat(stranger, false);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(Shown(w).size(), 1u) << "no message: only the spacer";
  EXPECT_TRUE(sync().IsListeningTo(stranger)) << "the listener is on even with no message";
  w->MessageInput->SetText("");
  w->UploadMessage();
  w->MessageInput->SetText("let me in");
  w->UploadMessage();
  Settle();
  EXPECT_EQ(w->MessageInput->text(), "let me in") << "the text stays";
  EXPECT_FALSE(ReadCloud("UserMessages").exists());
  UIMainController::instance->Pop();
  Settle();

  const std::string group = "20261227100000-" + Me();
  w = OpenChat(group, true);
  EXPECT_EQ(w->UsernameLabel->text(), "Group Chat");
  EXPECT_FALSE(w->onLineTip->activeSelf());
  EXPECT_FALSE(w->offLineTip->activeSelf());
  EXPECT_TRUE(friends->IsShowingGroupConversation(group));
  EXPECT_FALSE(friends->IsShowingConversation(Pair(Me(), group)));
  w->MessageInput->SetText("gg");
  w->UploadMessage();
  Settle();
  EXPECT_EQ(Shown(w).size(), 2u);
  EXPECT_FALSE(ReadCloud("UnreadMessages").exists()) << "a group message touches no counter";
  EXPECT_FALSE(ReadCloud("UserMessagesList").exists());
}

TEST_F(ChatTest, TheFriendsListOrdersByPresenceAndConversationsByTimeWithTheirNotices) {
  const std::string a = Peer('a'), b = Peer('b'), c = Peer('c'), stranger = Peer('d');
  UIMainController::instance->Push(UIType::EmailPlane);
  Settle();
  FriendsListViewController* w = FriendsListViewController::Instance;
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->noFriends->activeSelf()) << "no friends at all";

  for (const std::string& f : {a, b, c}) Befriend(f);
  WriteCloud(ProfilePath(a), R"({"UserID": ")" + a + R"(", "DisplayName": "<b>Ace</b>", "AvatarUrl": "", "CountryCode": "US"})");
  data().FriendsOnlineStatus[a] = OnlineStatus{false, 0};
  data().FriendsOnlineStatus[b] = OnlineStatus{true, 0};
  data().FriendsOnlineStatus[c] = OnlineStatus{true, 0};
  Settle();  // the friends listener reports the three, in that order
  ASSERT_EQ(data().FriendsList, (std::vector<std::string>{a, b, c}));
  w->GetNavigationBarController()->OnFriends();
  EXPECT_EQ(w->scrollerController->_data, (std::vector<std::string>{b, c, a}));
  EXPECT_FALSE(w->noFriends->activeSelf());

  w->GetNavigationBarController()->OnMessanger();
  EXPECT_TRUE(w->noMessages->activeSelf()) << "friends but no conversations";
  WriteCloud("UnreadMessages/" + Me() + "/" + a, "3");
  StoreMessage(a, "m1", a, "see www.example.com <b>now</b>");
  WriteCloud("UserMessagesList/" + Me() + "/" + a, "200");
  WriteCloud("UserMessagesList/" + Me() + "/" + stranger, "300");
  WriteCloud("UserMessagesList/" + Me() + "/" + b, "100");
  Settle();
  EXPECT_EQ(w->scrollerController->_data, (std::vector<std::string>{a, b})) << "newest first, friends only";
  EXPECT_FALSE(w->noMessages->activeSelf());
  auto row = [&](int i) {
    return w->scrollerController->myScroller->GetCellViewAtDataIndex(i)->gameObject()->GetComponent<FriendItemView>();
  };
  FriendItemView* first = row(0);
  EXPECT_TRUE(first->UnreadMessageLabel->transform()->parent()->gameObject()->activeSelf());
  EXPECT_EQ(first->UnreadMessageLabel->text(), "+3");
  EXPECT_FALSE(row(1)->UnreadMessageLabel->transform()->parent()->gameObject()->activeSelf()) << "0 keeps it hidden";
  EXPECT_EQ(first->LastMessageData->text(), "2026/12/27 10:00:00");
  EXPECT_EQ(first->LastMessageObject->GetComponentInChildren<engine::ui::Text>()->text(), "see www.example.com &lt;b>now&lt;/b>");
  EXPECT_FALSE(first->RemoveFriendBtn->gameObject()->activeSelf());
  EXPECT_EQ(first->FullNameLabel->text(), "&lt;b>Ace&lt;/b>") << "another player's name is text";

  // The row opens the chat with that friend.
  first->OnClickFullArea();
  Settle();
  EXPECT_EQ(friends->ActiveChatUserID, a);
  UIMainController::instance->Pop();
  Settle();
}

TEST_F(ChatTest, TheLobbyBadgeShowsAboveZeroHidesAtZeroAndAFriendsBadgeNeverShows) {
  auto* bar = engine::GameObject::Find("Button_Gift");
  ASSERT_NE(bar, nullptr);
  auto* badge = bar->GetComponent<BuddyLoomBadgeController>();
  ASSERT_NE(badge, nullptr);
  EXPECT_FALSE(badge->BadgeObject->activeSelf()) << "hidden until the first update";
  auto* other = engine::GameObject::Create("FriendsOnly");
  auto* friendsBadge = other->AddComponent<BuddyLoomBadgeController>();
  friendsBadge->Type = BadgeType::Friends;
  friendsBadge->BadgeObject = engine::GameObject::Create("Dot");
  harness->Step();

  struct Case {
    const char* json;
    bool shown;
    const char* label;
  } cases[] = {{R"({")" "11111111111111111111111111111111" R"(": 1})", true, "1"},
               {R"({")" "11111111111111111111111111111111" R"(": 0})", false, "1"},
               {R"({")" "11111111111111111111111111111111" R"(": -2})", false, "1"},
               {R"({")" "11111111111111111111111111111111" R"(": 4, ")" "22222222222222222222222222222222" R"(": 3})", true, "7"}};
  for (const Case& c : cases) {
    WriteCloud("UnreadMessages/" + Me(), c.json);
    Settle();
    EXPECT_EQ(badge->BadgeObject->activeSelf(), c.shown) << c.json;
    EXPECT_EQ(badge->BadgeLabel->text(), c.label) << c.json;
    EXPECT_FALSE(friendsBadge->BadgeObject->activeSelf());
  }
  // A badge made after the counts are known (the lobby opens after sign-in) shows them at once.
  auto* late = engine::GameObject::Create("Late")->AddComponent<BuddyLoomBadgeController>();
  late->BadgeObject = engine::GameObject::Create("LateDot");
  harness->Step();
  EXPECT_TRUE(late->BadgeObject->activeSelf());

  module->ReportLogOut();
  EXPECT_FALSE(badge->BadgeObject->activeSelf());
  EXPECT_EQ(badge->BadgeLabel->text(), "");
}

TEST_F(ChatTest, RemovingAFriendAsksFirstAndTakesBothEdgesAway) {
  const std::string pal = Peer('e');
  Befriend(pal);
  WriteCloud(ProfilePath(pal), R"({"UserID": ")" + pal + R"(", "DisplayName": "Gone Soon", "AvatarUrl": "", "CountryCode": "US"})");
  UIMainController::instance->Push(UIType::EmailPlane);
  Settle();
  FriendsListViewController* w = FriendsListViewController::Instance;
  ASSERT_EQ(w->scrollerController->_data, std::vector<std::string>{pal});
  auto* row = w->scrollerController->myScroller->GetCellViewAtDataIndex(0)->gameObject()->GetComponent<FriendItemView>();
  Settle();
  ASSERT_EQ(row->CurrentUser.UserID, pal);

  auto confirm = [&](bool sure) {
    row->RemoveFriend();
    ASSERT_EQ(UIMainController::instance->GetCurrentHTTPUIType(), UIType::CommonSecondLevelMenu);
    auto* menu = UIWindowManager::GetInstance().GetWindow(UIType::CommonSecondLevelMenu)->GetComponent<CommonSecondLevelMenu>();
    EXPECT_EQ(menu->_txt_Content->text(), AppText(59));
    EXPECT_EQ(menu->_txt_Title->text(), AppText(58));
    (sure ? menu->_sureBtn : menu->_quitBtn)->onClick().Invoke();
    Settle();
  };
  confirm(false);
  EXPECT_TRUE(ReadCloud("UserFriends/" + Me() + "/" + pal).exists()) << "cancelled: still friends";
  cloud().faults().Set(cloud::DatabaseOperation::Update, cloud::Fault::Fail("injected", 1));
  confirm(true);
  EXPECT_TRUE(ReadCloud("UserFriends/" + Me() + "/" + pal).exists() && ReadCloud("UserFriends/" + pal + "/" + Me()).exists())
      << "a failed removal changes nothing";
  confirm(true);
  EXPECT_FALSE(ReadCloud("UserFriends/" + Me() + "/" + pal).exists());
  EXPECT_FALSE(ReadCloud("UserFriends/" + pal + "/" + Me()).exists());
  EXPECT_TRUE(w->scrollerController->_data.empty()) << "the tab is built again without the friend";
  EXPECT_TRUE(w->noFriends->activeSelf());
}

}  // namespace
