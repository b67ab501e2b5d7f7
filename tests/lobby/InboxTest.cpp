// The inbox in the in-box tab of the gift window: the reminders written for today's state, what
// taking one opens and stores, the rows that stay, and the gift records that grant coins or
// diamonds.
#include <string>
#include <vector>

#include "app/utility/AppText.h"
#include "app/utility/ResourceManager.h"
#include "app/windows/UIMainController.h"
#include "data/ArchiveData.h"
#include "data/GamePlayData.h"
#include "economy/RecieveReward.h"
#include "lobby/EmailItem.h"
#include "lobby/EmailPlane.h"
#include "lobby/GiftPlane.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Objects.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/Toggle.h"
#include "tests/lobby/LobbyFixture.h"

namespace {
using engine::DateTime;
using engine::DateTimeKind;

const DateTime kNoon(2024, 5, 14, 12, 0, 0, 0, DateTimeKind::Utc);
const DateTime kYesterday(2024, 5, 13, 18, 0, 0, 0, DateTimeKind::Utc);
std::string Date(const DateTime& d) { return ArchiveData::DateText(d); }
// A stored date text of the fixed day (the virtual clock moves on by frames).
bool StoredToday(const char* key) { return engine::Prefs::GetString(key, "").rfind("5/14/2024 ", 0) == 0; }

class InboxTest : public LobbyTest {
 protected:
  void SetUp() override {
    LobbyTest::SetUp();
    // Noon, so "today" stays today however long the test runs.
    engine::Clock::SetUtcOffsetMinutes(0);
    engine::Clock::Set(kNoon);
  }
  /// The lobby with the gift window pushed before any pop-up of the lobby's own.
  GiftPlane* OpenGiftWindow() {
    if (!StartInLobby()) return nullptr;
    UIMainController::instance->Push(UIType::GiftPlane);
    harness->Step();
    return Window<GiftPlane>(UIType::GiftPlane);
  }
  /// Switches to the in-box tab (from the other one, so the list is enabled afresh).
  EmailPlane* ShowInbox(GiftPlane* window) {
    window->_outBoxToggle->SetIsOn(true);
    harness->Step();
    if (!Click(window->_inBoxToggle->gameObject())) return nullptr;
    harness->Step();
    return EmailPlane::instance.get();
  }
  static std::vector<std::string> Rows(EmailPlane* inbox) {
    std::vector<std::string> out;
    for (auto& row : inbox->_emailItemList) out.push_back(row->GiftInfo().fromName);
    return out;
  }
  static bool Active(const engine::Ref<engine::GameObject>& go) { return go && go->activeSelf(); }
};

// Which reminders are written depends on today's sign-in, the reminder already used and the gift box.
TEST_F(InboxTest, TheRemindersFollowTodaysSignInAndGiftBox) {
  GiftPlane* window = OpenGiftWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(Active(window->_askOrSendPanel)) << "the gift window opens on the ask-or-send tab";
  EXPECT_FALSE(Active(window->_inBoxPanel));
  struct Case {
    const char* what;
    DateTime signedIn, signInShown, boxShown;
    bool bought;
    std::vector<std::string> rows;
  } cases[] = {
      {"nothing done today", kYesterday, kYesterday, kYesterday, false, {"Daily Gift", "Special Gift Box"}},
      {"signed in today", kNoon, kYesterday, kYesterday, false, {"Special Gift Box"}},
      {"daily reminder used today", kYesterday, kNoon, kYesterday, false, {"Special Gift Box"}},
      {"gift box bought", kYesterday, kYesterday, kYesterday, true, {"Daily Gift"}},
      {"gift box offered today", kYesterday, kYesterday, kNoon, false, {"Daily Gift"}},
      {"both done", kNoon, kYesterday, kNoon, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Prefs::SetString("GetSignInDateTime", Date(c.signedIn));
    engine::Prefs::SetString("SignInLastShowDateTime", Date(c.signInShown));
    engine::Prefs::SetString("SpecialBoxShowDateTime", Date(c.boxShown));
    GamePlayData::Instance().SetIsBuyGiftBox(c.bought);
    EmailPlane* inbox = ShowInbox(window);
    ASSERT_NE(inbox, nullptr);
    EXPECT_FALSE(Active(window->_askOrSendPanel));
    EXPECT_EQ(Rows(inbox), c.rows);
    EXPECT_EQ(inbox->_emailItemListParent->transform()->childCount(), c.rows.size()) << "the last enable's rows are gone";
    EXPECT_EQ(Active(inbox->_emailItemListParent), !c.rows.empty());
    EXPECT_EQ(Active(inbox->_noEmail), c.rows.empty());
    EXPECT_FALSE(Active(inbox->_facebookLoginBtn->gameObject()));
  }
}

// Each reminder row shows its icon and message and keeps its amount hidden; taking the daily gift
// opens the sign-in and marks it for today, and only the gift box's row is left, also after
// reopening; taking that one opens the gift box and empties the inbox.
TEST_F(InboxTest, TakingAReminderOpensItsWindowAndRemovesOnlyItsRow) {
  GamePlayData::Instance().SetIsBuyGiftBox(false);
  GiftPlane* window = OpenGiftWindow();
  ASSERT_NE(window, nullptr);
  EmailPlane* inbox = ShowInbox(window);
  ASSERT_NE(inbox, nullptr);
  ASSERT_EQ(Rows(inbox), (std::vector<std::string>{"Daily Gift", "Special Gift Box"}));
  const char* icons[] = {"SignIn", "GiftBox"};
  for (int i = 0; i < 2; ++i) {
    EmailItem* row = inbox->_emailItemList[std::size_t(i)].get();
    EXPECT_EQ(row->_giftMessageTxt->text(), "From\n" + row->GiftInfo().fromName);
    EXPECT_EQ(row->_fromNameTxt->text(), row->GiftInfo().fromName);
    EXPECT_EQ(row->_giftTypeImg->sprite(), ResourceManager::GetInstance().GetEmailItemIcon(icons[i]));
    EXPECT_EQ(row->_numTxt->text(), AppText(40) + " 1");
    EXPECT_FALSE(row->_numTxt->gameObject()->activeSelf());
  }
  const int coins = GamePlayData::Instance().GetCurrentCoinNum();

  ASSERT_TRUE(Click(inbox->_emailItemList[0]->_recieveBtn->gameObject()));
  EXPECT_EQ(DialogTop(), UIType::SignIn);
  EXPECT_TRUE(StoredToday("SignInLastShowDateTime")) << engine::Prefs::GetString("SignInLastShowDateTime", "");
  EXPECT_NE(engine::Prefs::GetInt("GiftServerCoinConvertDate", 0), 0);
  EXPECT_EQ(Rows(inbox), (std::vector<std::string>{"Special Gift Box"})) << "the used row goes at once";
  EXPECT_EQ(inbox->_recieveGiftList.size(), 1u);
  EXPECT_FALSE(Active(inbox->_noEmail));
  harness->Step();
  EXPECT_EQ(inbox->_emailItemListParent->transform()->childCount(), 1);
  EXPECT_EQ(GamePlayData::Instance().GetCurrentCoinNum(), coins) << "a reminder grants nothing itself";
  UIMainController::instance->HttpPop();

  inbox = ShowInbox(window);
  ASSERT_EQ(Rows(inbox), (std::vector<std::string>{"Special Gift Box"})) << "the daily gift stays away today";
  ASSERT_TRUE(Click(inbox->_emailItemList[0]->_recieveBtn->gameObject()));
  EXPECT_EQ(DialogTop(), UIType::GiftBox);
  EXPECT_TRUE(StoredToday("SpecialBoxShowDateTime")) << engine::Prefs::GetString("SpecialBoxShowDateTime", "");
  EXPECT_TRUE(Rows(inbox).empty());
  EXPECT_TRUE(Active(inbox->_noEmail));
  UIMainController::instance->HttpPop();
  inbox = ShowInbox(window);
  EXPECT_TRUE(Rows(inbox).empty());
  EXPECT_TRUE(Active(inbox->_noEmail));
}

// A record with coins or diamonds pays them with the reward pop-up; one that did not come from the
// server does nothing and stays.
TEST_F(InboxTest, AGiftRecordPaysItsCoinsOrDiamonds) {
  GiftPlane* window = OpenGiftWindow();
  ASSERT_NE(window, nullptr);
  EmailPlane* inbox = ShowInbox(window);
  ASSERT_NE(inbox, nullptr);
  struct Case {
    const char* what;
    GiftType type;
    int count;
    bool fromServer;
    int coins, diamonds;
  } cases[] = {
      {"coins", GiftType::Coin, 300, true, 300, 0},
      {"diamonds", GiftType::Diamond, 7, true, 0, 7},
      {"not from the server", GiftType::Coin, 300, false, 0, 0},
  };
  GamePlayData& d = GamePlayData::Instance();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int coins = d.GetCurrentCoinNum(), diamonds = d.GetCurrentDiamondNum();
    engine::GameObject* go = engine::Instantiate(ResourceManager::GetInstance().GetEmailItem(), inbox->_emailItemListParent->transform());
    inbox->_emailItemListParent->SetActive(true);
    EmailItem* row = go->GetComponent<EmailItem>();
    Gift gift(c.type, c.count);
    gift.isFromServer = c.fromServer;
    gift.emailMessageType = EmailMessageType::Gift;
    row->Init(gift);
    harness->Step();
    ASSERT_TRUE(Click(row->_recieveBtn->gameObject()));
    harness->Step();
    EXPECT_EQ(d.GetCurrentCoinNum(), coins + c.coins);
    EXPECT_EQ(d.GetCurrentDiamondNum(), diamonds + c.diamonds);
    if (c.fromServer) {
      ASSERT_EQ(DialogTop(), UIType::RecieveRewardPlane);
      harness->Advance(1);
      EXPECT_EQ(Window<RecieveReward>(UIType::RecieveRewardPlane)->_numTxt->text(), std::to_string(c.count));
      UIMainController::instance->HttpPop();
    } else {
      EXPECT_EQ(DialogTop(), UIType::UnKnown);
      EXPECT_TRUE(row != nullptr && go->activeSelf()) << "the row stays";
    }
  }
}

}  // namespace
