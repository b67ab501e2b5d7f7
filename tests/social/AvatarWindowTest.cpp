// The avatar and name window in the lobby: the grid of built-in avatars, the name rule and its
// counter, the hint, and what Sure writes to the cloud profile.
#include <algorithm>
#include <string>
#include <vector>

#include "app/events/EventDispatcher.h"
#include "app/events/EventStringEnum.h"
#include "app/utility/GameUtility.h"
#include "app/utility/ResourceManager.h"
#include "app/windows/UIMainController.h"
#include "app/windows/UIWindowManager.h"
#include "data/GamePlayData.h"
#include "platform/cloud/Database.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/render/Sprite.h"
#include "platform/engine/render/Texture2D.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/InputField.h"
#include "platform/engine/ui/Outline.h"
#include "platform/engine/ui/RawImage.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/TestPointer.h"
#include "platform/engine/ui/Text.h"
#include "social/PersonaLoomManager.h"
#include "social/ProfileCacheManager.h"
#include "social/windows/ChangeDisplayName.h"
#include "social/windows/ChangeHeadIcon.h"
#include "social/windows/HeadIconItem.h"
#include "tests/social/SocialFixture.h"

namespace {

using engine::ui::TestPointer;

// Drives the lobby's avatar and name window by synthetic clicks and typed text, then compares what
// it shows with the profile held locally, the profile in the cloud and the events raised. SetUp
// signs in, loads the lobby and attaches the recorders that the tests read. A test opens the
// window through Open, acts on it with ClickOn or Click, and calls Settle before it judges cloud
// writes, since these arrive later than the click. Order and Selected turn the grid into cell
// numbers, which count from 1.
class AvatarWindowTest : public SocialTest {
 protected:
  // Tables and sign-in come before the lobby loads, so its windows find the avatar list and a
  // profile when they start. The recorders go on last, which keeps start-up activity out of the
  // counts.
  void SetUp() override {
    withStartupObject = true;  // the lobby makes it when it is missing; it is there from the start
    SocialTest::SetUp();
    LoadTables();
    SignIn();
    ASSERT_TRUE(harness->LoadScene("Lobby"));
    harness->Step(2);
    ASSERT_NE(UIMainController::instance, nullptr);
    // Count the writes that reach the own profile.
    cloud().GetReference(ProfilePath(Me())).AddValueListener(cloud::ValueHandler([this](const cloud::ValueChangedEventArgs&) { ++profileValues; }));
    // Subscribing can itself deliver the value already stored, so that is let through first and
    // the count then starts from zero.
    Settle();
    profileValues = 0;
    // Both listeners share this address as their key. Each appends its own event string, so the
    // order in raised is the order of the events.
    static int key;
    for (const char* e : {EventStringEnum::HeadIconChanged, EventStringEnum::DisplayNameChanged})
      EventDispatcher::GetInstance().GetEventManagerInstance().AddEventListener(
          e, Listener<>(&key, [this, e] { raised.push_back(e); }));
  }

  // One frame passes between the push and the lookup. A function that returns a value cannot use
  // ASSERT macros, so a failed lookup is reported but the null pointer still reaches the caller.
  ChangeHeadIcon* Open() {
    UIMainController::instance->HttpPush(UIType::ChangeHeadIcon);
    harness->Step();
    auto* w = dynamic_cast<ChangeHeadIcon*>(UIWindowManager::GetInstance().GetWindow(UIType::ChangeHeadIcon));
    EXPECT_NE(w, nullptr);
    EXPECT_EQ(ChangeHeadIcon::instance, w);
    return w;
  }
  bool IsOpen() const { return UIMainController::instance->GetCurrentHTTPUIType() == UIType::ChangeHeadIcon; }
  // Press and release land on the same point with no frame between them. A failed ASSERT leaves
  // this helper but not the test that called it.
  void ClickOn(engine::GameObject* element) {
    auto p = TestPointer::ScreenPoint(*element);
    ASSERT_TRUE(p.has_value()) << element->name();
    TestPointer::Down(*p);
    TestPointer::Up(*p);
  }
  // The name is looked up as a direct child of Image_Frame, so a button elsewhere in the window is
  // not found.
  void Click(ChangeHeadIcon* w, const char* button) {
    engine::Transform* t = w->transform()->Find(std::string("Image_Frame/") + button);
    ASSERT_NE(t, nullptr) << button;
    ClickOn(t->gameObject());
  }
  /// The cell numbers in the grid's order.
  static std::vector<int> Order(ChangeHeadIcon* w) {
    // Sibling position gives the order and _chooseIndex the number, so a cell that was moved to
    // the front shows up as the first entry.
    std::vector<int> numbers;
    engine::Transform* grid = w->_contentTrans->transform();
    for (int i = 0; i < grid->childCount(); ++i)
      numbers.push_back(grid->GetChild(i)->gameObject()->GetComponent<HeadIconItem>()->_chooseIndex);
    return numbers;
  }
  static std::vector<int> Selected(ChangeHeadIcon* w) {
    std::vector<int> numbers;
    // A cell counts as selected when its frame and its choose mark are both enabled; one alone
    // does not count.
    for (auto& [n, cell] : w->_headIconList)
      if (cell->_frameImg->enabled() && cell->_chooseImg->enabled()) numbers.push_back(n);
    return numbers;
  }
  Profile Stored() { return Profile::FromJson(ReadCloud(ProfilePath(Me())).GetRawJsonValue()); }

  // Value events on the own profile since SetUp's reset; tests read it as the number of writes.
  int profileValues = 0;
  std::vector<std::string> raised;
};

TEST_F(AvatarWindowTest, CellNShowsThePictureOfAvatarN) {
  ChangeHeadIcon* w = Open();
  ASSERT_EQ(w->_headIconList.size(), 30u);
  auto& resources = ResourceManager::GetInstance();
  const auto& all = resources.GetHeadSprites();
  ASSERT_EQ(all.size(), 30u);
  GamePlayData& data = GamePlayData::Instance();
  // Avatars count from 1 and the sprite list from 0, so cell 30 pairs with all[29]. If avatars 3
  // and 7 had the same address, the lookup for 7 would give 3 and cell 7 would have to show
  // all[2].
  for (int n = 1; n <= 30; ++n) {
    engine::Sprite* shown = w->_headIconList.at(n)->_iconImg->sprite();
    ASSERT_NE(shown, nullptr) << "cell " << n;
    // The n-th picture, unless an earlier avatar has the same address (then that one's picture).
    int first = data.GetAvatarIndex(data.GetAvatarUrl(n));
    EXPECT_EQ(shown, all[first - 1]) << "cell " << n;
    if (first == n) {
      EXPECT_EQ(shown, all[n - 1]) << "cell " << n << " shows the n-th picture of the set";
    }
  }
  // Checked without the address lookup, so it also fails if the last avatar shares an earlier
  // one's address.
  EXPECT_EQ(w->_headIconList.at(30)->_iconImg->sprite(), all[29]) << "the last avatar has its picture";

  // Every device shows avatar n's address with the picture of cell n, and fetches nothing.
  auto* utility = engine::GameObject::Create("Utility")->AddComponent<GameUtility>();
  auto* shown = engine::GameObject::Create("Shown")->AddComponent<engine::ui::RawImage>();
  for (int n = 1; n <= 30; ++n) {
    // Cleared on each pass, or the picture left by the previous address could satisfy the check.
    shown->SetTexture(nullptr);
    utility->CheckAndUpdateAvatar(data.GetAvatarUrl(n), shown);
    // No frame runs after the call, so the texture has to be set within it; a download would come
    // too late.
    ASSERT_NE(shown->texture(), nullptr) << "address " << n << " is shown at once";
    EXPECT_EQ(shown->texture(), static_cast<engine::Texture*>(w->_headIconList.at(n)->_iconImg->sprite()->texture()))
        << "address " << n;
  }
}

TEST_F(AvatarWindowTest, TheNameCounterTurnsRedBelowFiveAndSureThenOnlyShowsTheNotice) {
  ChangeHeadIcon* w = Open();
  engine::ui::InputField* field = w->_nameInputField.get();
  ASSERT_EQ(field->characterLimit(), 16);
  auto counter = [&] { return w->_lengthTipsTxt.get(); };
  auto outline = [&] { return counter()->gameObject()->GetComponent<engine::ui::Outline>()->effectColor; };
  const engine::Color red(1, 0, 0, 1), white = engine::Color::white();
  struct Row {
    std::string name;
    std::string counter;
    bool valid;
  };
  // The limits are 4 against 5 and 16 against 17. The name with accents takes 8 bytes in UTF-8 but
  // counts as 5, so characters are counted, not bytes. The last row has 17 characters and is cut
  // to 16, which leaves it valid. No frame runs after SetText, so the counter must follow at once.
  for (const Row& r : {Row{"Abcd", "4/16", false}, Row{"Abcde", "5/16", true}, Row{"Zoë∞4", "5/16", true},
                       Row{"", "0/16", false}, Row{"Sixteen_letters!", "16/16", true},
                       Row{"Seventeen letters", "16/16", true}}) {
    field->SetText(r.name);
    EXPECT_EQ(counter()->text(), r.counter) << r.name;
    EXPECT_EQ(counter()->color(), r.valid ? white : red) << r.name;
    EXPECT_EQ(outline(), r.valid ? white : red) << r.name;
  }
  // The last row left a valid name in the field, so a short one is needed again before Sure.
  field->SetText("Abcd");
  Click(w, "Button_Sure");
  EXPECT_TRUE(w->_wrongTips->gameObject()->activeSelf());
  EXPECT_TRUE(IsOpen());
  field->SetText("Abcde");
  EXPECT_FALSE(w->_wrongTips->gameObject()->activeSelf()) << "typing hides the notice";
  // Gives a wrongly sent write time to arrive, without which the zero below would prove nothing.
  Settle();
  EXPECT_EQ(profileValues, 0) << "an invalid name writes nothing";
  EXPECT_TRUE(raised.empty());
}

TEST_F(AvatarWindowTest, TheBigAvatarShowsTheStoredOne) {
  ChangeHeadIcon* w = Open();
  Settle();
  // The number comes from the profile data, not from the window, so the expected picture is found
  // independently of what is on show.
  int number = GamePlayData::Instance().GetDisplayHeadIconIndex();
  engine::Sprite* stored = ResourceManager::GetInstance().GetBuiltInAvatarSprite(number);
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(w->_headIconImg->texture(), static_cast<engine::Texture*>(stored->texture()));
}

TEST_F(AvatarWindowTest, SureWritesWhatChangedAndClosesSureUnchangedWritesNothing) {
  ChangeHeadIcon* w = Open();
  EXPECT_EQ(w->_nameInputField->text(), GamePlayData::Instance().GetDisplayName());
  Click(w, "Button_Sure");
  Settle();
  EXPECT_FALSE(IsOpen());
  EXPECT_EQ(profileValues, 0) << "nothing differs";
  // Both events are raised even though nothing was written, the avatar's first. The strings are
  // spelled out, so a changed constant fails here too.
  EXPECT_EQ(raised, (std::vector<std::string>{"On_Event_Head_Icon_Changed", "On_Event_Display_Name_Changed"}));

  w = Open();
  // The stored avatar's cell sits at position 0, so position 1 is sure to be a different choice.
  int choice = Order(w)[1];  // a cell in view, not the stored one
  ClickOn(w->_headIconList.at(choice)->_chooseBtn->gameObject());
  EXPECT_EQ(Selected(w), std::vector<int>{choice});
  w->_nameInputField->SetText("Deadeye");
  Click(w, "Button_Sure");
  Settle();
  EXPECT_FALSE(IsOpen());
  // Read back from the cloud after Settle, while the last check covers the local copy.
  Profile stored = Stored();
  EXPECT_EQ(stored.DisplayName, "Deadeye");
  EXPECT_EQ(stored.AvatarUrl, GamePlayData::Instance().GetAvatarUrl(choice));
  EXPECT_EQ(GamePlayData::Instance().GetDisplayName(), "Deadeye");
}

TEST_F(AvatarWindowTest, ASocialPictureSelectsNoCellAndKeepsItsAvatarWhileTheNameSaves) {
  // Set before opening, because the window takes its selection from the profile then. The address
  // belongs to no built-in avatar, which gives index 0, and as cells start at 1 none is marked or
  // moved.
  module->PROFILE_CONTROLLER().userData.AvatarUrl = "https://pics.example/me.jpg";
  ChangeHeadIcon* w = Open();
  EXPECT_EQ(w->_currentHeadIconIndex, 0);
  EXPECT_TRUE(Selected(w).empty());
  EXPECT_EQ(Order(w).front(), 1) << "no cell moved";
  w->_nameInputField->SetText("Longshot");
  Click(w, "Button_Sure");
  Settle();
  EXPECT_EQ(module->PROFILE_CONTROLLER().userData.AvatarUrl, "https://pics.example/me.jpg");
  EXPECT_EQ(Stored().DisplayName, "Longshot");
  EXPECT_EQ(profileValues, 1) << "only the name";
}

TEST_F(AvatarWindowTest, TheStoredAvatarMovesToTheFrontOncePerShowing) {
  ChangeHeadIcon* w = Open();
  int stored = w->_currentHeadIconIndex;
  // With index 0 no cell would move and the order checks below would have nothing to test.
  ASSERT_GT(stored, 0);
  EXPECT_EQ(Order(w).front(), stored);
  int other = Order(w)[1];  // the next cell in view
  ClickOn(w->_headIconList.at(other)->_chooseBtn->gameObject());
  EXPECT_EQ(Selected(w), std::vector<int>{other});
  EXPECT_EQ(Order(w).front(), stored) << "a click moves nothing";
  Click(w, "Button_Quit");
  EXPECT_FALSE(IsOpen());
  Settle();
  EXPECT_EQ(profileValues, 0) << "Quit writes nothing";

  // Reopening must drop the choice abandoned with Quit and still hold 30 cells, neither losing nor
  // doubling any.
  w = Open();
  EXPECT_EQ(Selected(w), std::vector<int>{stored}) << "the selection is reset from the profile";
  EXPECT_EQ(Order(w).front(), stored);
  EXPECT_EQ(Order(w).size(), 30u);
}

TEST_F(AvatarWindowTest, TheHintBlinksUntilTypingStartsAndTheLabelStopsAtTheFieldsEdge) {
  ChangeHeadIcon* w = Open();
  engine::GameObject* hint = w->_tipsImg->gameObject();
  std::vector<bool> seen;
  // Samples fall at 0, 0.8, 1.6 and 2.4 s, and each must differ from the one before it.
  for (int i = 0; i < 4; ++i) {
    seen.push_back(hint->activeSelf());
    harness->Advance(0.8);
  }
  EXPECT_NE(seen[0], seen[1]);
  EXPECT_NE(seen[1], seen[2]);
  EXPECT_NE(seen[2], seen[3]);

  w->_nameInputField->ActivateInputField();
  harness->Step(2);
  EXPECT_TRUE(w->isForced);
  EXPECT_FALSE(hint->activeSelf());
  harness->Advance(2);
  EXPECT_FALSE(hint->activeSelf()) << "the blinking stopped";

  // A name wider than the field: the label copying it takes exactly the field's width, 0.1 s on.
  auto* label = dynamic_cast<engine::ui::RectTransform*>(w->_inputTips->transform());
  auto* field = dynamic_cast<engine::ui::RectTransform*>(w->_nameInputField->transform());
  // Narrowed before the name is set, so that sixteen wide letters are sure to overflow it. The
  // window is closed and opened again because it takes the name when shown.
  field->SetSizeWithCurrentAnchors(engine::ui::RectTransform::Axis::Horizontal, 200);
  module->PROFILE_CONTROLLER().userData.DisplayName = "WWWWWWWWWWWWWWWW";
  Click(w, "Button_Quit");
  w = Open();
  EXPECT_EQ(w->_inputTips->text(), "WWWWWWWWWWWWWWWW");
  harness->Step();
  EXPECT_GT(label->rect().width, 200.f) << "fitted to the text at first";
  // The two widths are a matter of time: after one frame the label still has its text's width, and
  // 0.2 s is past the 0.1 s delay.
  harness->Advance(0.2);
  EXPECT_FLOAT_EQ(label->rect().width, 200.f);
}

TEST_F(AvatarWindowTest, NamesAreShownAsTypedNeverAsMarkup) {
  const std::string name = "<size=90><color=#ff0000>Boss</color>";
  Profile own = module->PROFILE_CONTROLLER().userData;
  own.DisplayName = name;
  // The profile is stored and also sent with the event, so views that read it and views that
  // listen for it both get the name.
  module->PROFILE_CONTROLLER().userData = own;
  EventDispatcher::GetInstance().GetEventManagerInstance().TriggerEvent(EventStringEnum::OnUserProfileUpdated, own);
  ChangeHeadIcon* w = Open();
  harness->Step();
  for (engine::ui::Text* text : {harness->Find("Text_name")->GetComponent<engine::ui::Text>(), w->_inputTips.get(),
                                 w->_nameInputField->textComponent()}) {
    ASSERT_NE(text, nullptr);
    const std::string shown = text->text();  // as long as the element allows
    // Matches at position 0 only, so this means "starts with". The name has 36 characters and may
    // be cut, so the whole of it is not compared.
    EXPECT_EQ(shown.rfind("<size=90>", 0), 0u) << text->gameObject()->name();
    auto layout = text->layout();
    ASSERT_NE(layout, nullptr);
    // Spaces draw no glyph and are subtracted. Tags taken as markup would leave fewer glyphs than
    // characters.
    EXPECT_EQ(layout->glyphs().size(), shown.size() - std::count(shown.begin(), shown.end(), ' '))
        << text->gameObject()->name() << ": every character drawn, the tags too";
  }
}

TEST_F(AvatarWindowTest, TheBareConfirmWindowOnlyAnnouncesAndCloses) {
  UIMainController::instance->HttpPush(UIType::ChangeDisplayName);
  harness->Step();
  auto* w = dynamic_cast<ChangeDisplayName*>(UIWindowManager::GetInstance().GetWindow(UIType::ChangeDisplayName));
  ASSERT_NE(w, nullptr);
  ClickOn(w->_sureBtn->gameObject());
  Settle();
  // Sure raises the avatar event here but not the name event, unlike the full window.
  EXPECT_EQ(raised, std::vector<std::string>{"On_Event_Head_Icon_Changed"});
  EXPECT_NE(UIMainController::instance->GetCurrentHTTPUIType(), UIType::ChangeDisplayName);
  EXPECT_EQ(profileValues, 0);
}

}  // namespace
