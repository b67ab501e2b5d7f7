// The social login of the profile module: set up only after the first cloud sign-in, the login
// outcomes, the details taken into the cloud profile, and what those details may be.
#include <fstream>
#include <string>

#include "app/windows/UIMainController.h"
#include "app/windows/UIWindowManager.h"
#include "data/GamePlayData.h"
#include "economy/RecieveReward.h"
#include "platform/engine/Files.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/render/Sprite.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/TestPointer.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/Log.h"
#include "platform/net/Json.h"
#include "platform/social_login/SocialLogin.h"
#include "social/PersonaLoomManager.h"
#include "social/ProfileFacebookController.h"
#include "social/ProfileRules.h"
#include "social/windows/FaceBookLogin.h"
#include "tests/social/SocialFixture.h"

namespace {

// Each test writes a services.json account into the harness's data folder, signs in through the
// base fixture and then logs in, either through the controller here or through the window's button
// in SocialLoginWindowTest. Results are read back from the controller's in-memory profile, the
// cloud copy, the captured log, the profile events and, for the window, the wallet. The account
// file must be in place before the service is first used, and tests that expect a login to work
// wait for IsFacebookInited first. The ProfileRules table at the end of the first namespace needs
// no device and calls the two checks directly.
class SocialLoginTest : public SocialTest {
 protected:
  /// The account the stand-in answers for (written before the service is first used).
  void Account(const std::string& firstName, const std::string& picture) {
    net::Json s = {{"social_login",
                    {{"appId", "test-app"}, {"account", {{"id", "fb-1"}, {"first_name", firstName}, {"picture_url", picture}}}}}};
    // A failed ASSERT leaves only this helper, not the calling test, and it needs a void return
    // type, which is why the file is written here and not in a function that returns a value.
    ASSERT_TRUE(engine::files::WriteFileAtomic(engine::files::Join(harness->dataDir(), "services.json"), s.dump()));
  }
  ProfileFacebookController& facebook() { return *module->FacebookController; }
  /// Logs in through the controller and runs until it answers.
  bool LogIn() {
    // Three states in one int: -1 is no answer yet, 0 a refusal, 1 a success. If the frames run
    // out first it stays -1, so LogIn returns false for a missing answer as well as for a refusal.
    int answer = -1;
    facebook().LogIn([&](bool ok) { answer = ok; });
    StepUntil([&] { return answer >= 0; });
    // The answer can come before the work it started has finished, so queued completions are run
    // before a test reads the cloud or counts events.
    Settle();
    return answer == 1;
  }
};

TEST_F(SocialLoginTest, NothingIsSetUpBeforeTheFirstCloudSignIn) {
  Account("Ann", "https://pics.example/ann.jpg");
  StartModule();
  // Gives a premature set-up twenty frames in which to show itself; checking at once could pass
  // merely because nothing had run yet.
  harness->Step(20);
  EXPECT_FALSE(facebook().IsFacebookInited());
  EXPECT_FALSE(LogIn()) << "not initialised: false";
  // Called only for the message it logs before set-up; the result is not used.
  module->FACEBOOK_CONTROLLER();
  EXPECT_TRUE(engine::Log::CapturedContains("To access FACEBOOK CONTROLLER - you must be inited first. Call init method"));
  SignIn();
  ASSERT_TRUE(StepUntil([&] { return facebook().IsFacebookInited(); }));
  EXPECT_TRUE(engine::Log::CapturedContains("Facebook successfully initialized"));
  // The refused attempt above must not have counted, and sign-in must not activate twice.
  EXPECT_EQ(social_login::SocialLogin::Instance().activations(), 1);
}

TEST_F(SocialLoginTest, ALoginTakesTheNameAndPictureIntoTheCloudProfile) {
  Account("Ann", "https://pics.example/ann.jpg");
  SignIn();
  ASSERT_TRUE(StepUntil([&] { return facebook().IsFacebookInited(); }));
  // Drops events raised by the sign-in, so the count below belongs to the login alone.
  profileEvents.clear();
  ASSERT_TRUE(LogIn());
  EXPECT_TRUE(engine::Log::CapturedContains("Logged in to Facebook: "));
  Profile stored = Profile::FromJson(ReadCloud(ProfilePath(Me())).GetRawJsonValue());
  EXPECT_EQ(stored.DisplayName, "Ann");
  EXPECT_EQ(stored.AvatarUrl, "https://pics.example/ann.jpg");
  EXPECT_EQ(stored.UserID, Me());
  // Name and picture must arrive as one update; storing them separately would give two events.
  ASSERT_EQ(profileEvents.size(), 1u);
  EXPECT_EQ(profileEvents[0], stored);

  // Logged in already: the details refresh and the answer is true at once; equal details write nothing.
  bool answered = false;
  facebook().LogIn([&](bool ok) { answered = ok; });
  // No frame runs between the call and this check, so a callback deferred to a later frame would
  // fail here.
  EXPECT_TRUE(answered);
  Settle();
  // The list was not cleared after the first login, so a second write of the same details would
  // make this 2.
  EXPECT_EQ(profileEvents.size(), 1u);
}

TEST_F(SocialLoginTest, ACancelledOrFailedLoginChangesNothing) {
  Account("Ann", "https://pics.example/ann.jpg");
  SignIn();
  ASSERT_TRUE(StepUntil([&] { return facebook().IsFacebookInited(); }));
  // A copy, not a reference, so a later change to the controller's profile shows up as a
  // difference.
  Profile before = module->PROFILE_CONTROLLER().userData;
  social_login::SocialLogin::Instance().SetLoginOutcome(social_login::LoginOutcome::Cancel);
  EXPECT_FALSE(LogIn());
  EXPECT_TRUE(engine::Log::CapturedContains("Facebook login was cancelled"));
  social_login::SocialLogin::Instance().SetLoginOutcome(social_login::LoginOutcome::Error);
  EXPECT_FALSE(LogIn());
  EXPECT_TRUE(engine::Log::CapturedContains("Error happened during Facebook login: Login failed"));
  // Memory and cloud are compared separately, so a change that reached only one of them is caught.
  EXPECT_EQ(module->PROFILE_CONTROLLER().userData, before);
  EXPECT_EQ(Profile::FromJson(ReadCloud(ProfilePath(Me())).GetRawJsonValue()), before);
}

TEST_F(SocialLoginTest, AKeptLoginRefreshesTheDetailsAtTheNextStart) {
  Account("Ann", "https://pics.example/ann.jpg");
  // The kept session names the same user id as the account and uses the controller's own
  // permission list. It is written before sign-in, and the test never calls LogIn, so the name can
  // only come from the kept session.
  net::Json kept = {{"userId", "fb-1"}, {"permissions", ProfileFacebookController::FacebookPermissions}};
  ASSERT_TRUE(engine::files::WriteFileAtomic(engine::files::Join(harness->dataDir(), "social-login.json"), kept.dump()));
  SignIn();
  ASSERT_TRUE(StepUntil([&] { return module->PROFILE_CONTROLLER().userData.DisplayName == "Ann"; }));
  EXPECT_TRUE(facebook().IsUserLoggined());
}

TEST_F(SocialLoginTest, DetailsThatAreNotPlainNamesOrHttpsPicturesAreRefused) {
  // The picture address is acceptable, so the name alone causes the refusal; the profile staying
  // equal also shows that the good picture is not taken on its own.
  Account("<color=#ff0000>Admin</color>", "https://pics.example/ann.jpg");
  SignIn();
  ASSERT_TRUE(StepUntil([&] { return facebook().IsFacebookInited(); }));
  Profile before = module->PROFILE_CONTROLLER().userData;
  profileEvents.clear();
  EXPECT_TRUE(LogIn()) << "the login itself succeeds";
  EXPECT_EQ(module->PROFILE_CONTROLLER().userData, before);
  EXPECT_EQ(Profile::FromJson(ReadCloud(ProfilePath(Me())).GetRawJsonValue()), before);
  EXPECT_TRUE(profileEvents.empty());
  EXPECT_TRUE(engine::Log::CapturedContains("Social login details refused: the name or the picture address is not acceptable"));
}

TEST(ProfileRulesTest, NamesAndPictureAddresses) {
  struct Name {
    std::string text;
    bool ok;
  };
  // The length limit is pinned on both sides: 24 letters pass, 25 fail. Three spaces are not empty
  // but still fail, \xff is not valid UTF-8, and U+2028 is a line separator outside ASCII, so
  // checking for \n alone would miss it.
  for (const Name& n : {Name{"Ann", true}, Name{"Zoë", true}, Name{"李小龙", true}, Name{"Mary Ann", true},
                        Name{std::string(24, 'a'), true}, Name{std::string(25, 'a'), false}, Name{"", false},
                        Name{"   ", false}, Name{"<b>Ann</b>", false}, Name{"Ann>", false}, Name{"A\nB", false},
                        Name{"A\tB", false}, Name{"bad\xff", false}, Name{"Ann\u2028", false}})
    EXPECT_EQ(ProfileRules::IsAcceptableDisplayName(n.text), n.ok) << n.text;
  struct Url {
    std::string text;
    bool ok;
  };
  for (const Url& u : {Url{"https://pics.example/a.jpg", true}, Url{"HTTPS://pics.example/a.jpg", true},
                       Url{"https://pics.example", true}, Url{"http://pics.example/a.jpg", false},
                       Url{"javascript:alert(1)", false}, Url{"file:///etc/passwd", false}, Url{"https://", false},
                       Url{"https:///a.jpg", false}, Url{"https://user@pics.example/a.jpg", false},
                       Url{"https://pics.example/a b.jpg", false}, Url{"https://pics.example/\"x", false},
                       Url{"https://pics.example/" + std::string(500, 'a'), false}})
    EXPECT_EQ(ProfileRules::IsAcceptablePictureUrl(u.text), u.ok) << u.text;
}

}  // namespace

namespace {

// The invitation window in the lobby, with the game's start-up object and its services.
class SocialLoginWindowTest : public SocialTest {
 protected:
  void SetUp() override {
    // Must precede the base SetUp, which reads the flag.
    withStartupObject = true;
    SocialTest::SetUp();
    net::Json s = {{"social_login",
                    {{"appId", "test-app"},
                     {"account", {{"id", "fb-1"}, {"first_name", "Ann"}, {"picture_url", "https://pics.example/ann.jpg"}}}}}};
    ASSERT_TRUE(engine::files::WriteFileAtomic(engine::files::Join(harness->dataDir(), "services.json"), s.dump()));
    LoadTables();
    ASSERT_TRUE(harness->LoadScene("Lobby"));
    harness->Step(2);
    // Taken only after the lobby has loaded and run two frames.
    main = UIMainController::instance;
    ASSERT_NE(main, nullptr);
  }
  // Gives null if the window did not come up or is of another type.
  FaceBookLogin* Open() {
    main->HttpPush(UIType::FaceBookLogin);
    harness->Step();
    return dynamic_cast<FaceBookLogin*>(UIWindowManager::GetInstance().GetWindow(UIType::FaceBookLogin));
  }
  // Press and release happen at one point with no frame between, so whatever the click does
  // synchronously is done on return. A button without a screen point fails the assertion.
  void Press(engine::ui::Button* button) {
    auto p = engine::ui::TestPointer::ScreenPoint(*button->gameObject());
    ASSERT_TRUE(p.has_value());
    engine::ui::TestPointer::Down(*p);
    engine::ui::TestPointer::Up(*p);
  }
  struct Wallet {
    int noWind, coins, addBullet;
    bool operator==(const Wallet&) const = default;
  };
  static Wallet Now() {
    GamePlayData& d = GamePlayData::Instance();
    // Filled by position: the order must match the fields of Wallet, as must the literals in the
    // tests.
    return {d.NoWindPropNum(), d.CurrentCoinNum(), d.AddBulletPropNum()};
  }
  /// The amounts the reward pop-up shows, one confirm after another.
  std::vector<std::string> RewardsShown() {
    std::vector<std::string> shown;
    auto* pop = dynamic_cast<RecieveReward*>(UIWindowManager::GetInstance().GetWindow(UIType::RecieveRewardPlane));
    // Stops once the pop-up is no longer the current window; the cap of five keeps one that never
    // closes from looping forever.
    for (int i = 0; i < 5 && pop && main->GetCurrentHTTPUIType() == UIType::RecieveRewardPlane; ++i) {
      harness->Advance(0.5);  // the amount grows in, then the confirm button shows
      shown.push_back(pop->_numTxt->text() + " " + pop->_rewradIconImg->sprite()->name());
      Press(pop->_sureBtn.get());
    }
    return shown;
  }
  UIMainController* main = nullptr;
};

TEST_F(SocialLoginWindowTest, TheFirstLinkPaysTheThreeRewardsOnceAndShowsThemInOrder) {
  SignIn();
  ASSERT_TRUE(StepUntil([&] { return module->FacebookController->IsFacebookInited(); }));
  Wallet before = Now();
  FaceBookLogin* w = Open();
  ASSERT_NE(w, nullptr);
  // Two quick presses: two clicks in one frame, two logins under way before the first answers.
  w->_faceBookLoginBtn->onClick().Invoke();
  w->_faceBookLoginBtn->onClick().Invoke();
  Settle();
  // A double payment would show as +10, +60000 and +10.
  EXPECT_EQ(Now(), (Wallet{before.noWind + 5, before.coins + 30000, before.addBullet + 5})) << "paid once";
  EXPECT_EQ(engine::Prefs::GetInt("FaceBookLoginSuccess", 0), 1);
  EXPECT_FALSE(w->_faceBookLoginBtn->gameObject()->activeSelf());
  EXPECT_EQ(main->GetCurrentHTTPUIType(), UIType::RecieveRewardPlane) << "the invitation closed, the rewards show";
  EXPECT_EQ(RewardsShown(), (std::vector<std::string>{"5 Prop_NoWind", "30000 Coin", "5 Prop_AddBullet"}));
  EXPECT_EQ(main->GetCurrentHTTPUIType(), UIType::UnKnown) << "the last confirm closes the pop-up";

  // Opened again by mistake, linking once more pays nothing.
  w = Open();
  // The first link hid the button, so it is shown again to make a second press possible.
  w->_faceBookLoginBtn->gameObject()->SetActive(true);
  Press(w->_faceBookLoginBtn.get());
  Settle();
  // Still measured from the wallet before the first link, so this is the total for both.
  EXPECT_EQ(Now(), (Wallet{before.noWind + 5, before.coins + 30000, before.addBullet + 5}));
  EXPECT_NE(main->GetCurrentHTTPUIType(), UIType::RecieveRewardPlane);
}

TEST_F(SocialLoginWindowTest, AlreadyLinkedThePressRefreshesTheDetailsAndPaysAtOnce) {
  net::Json kept = {{"userId", "fb-1"}, {"permissions", ProfileFacebookController::FacebookPermissions}};
  ASSERT_TRUE(engine::files::WriteFileAtomic(engine::files::Join(harness->dataDir(), "social-login.json"), kept.dump()));
  SignIn();
  ASSERT_TRUE(StepUntil([&] { return module->FacebookController->IsUserLoggined(); }));
  // Lets the refresh from the start finish first; arriving later, it could restore "Ann" and the
  // last check would pass without the press.
  Settle();
  module->PROFILE_CONTROLLER().userData.DisplayName = "Changed";  // refreshed again by the press
  Wallet before = Now();
  FaceBookLogin* w = Open();
  Press(w->_faceBookLoginBtn.get());
  // Checked before any further frame, so the payment must happen inside the click itself.
  EXPECT_EQ(Now().coins, before.coins + 30000) << "within the press";
  Settle();
  EXPECT_EQ(module->PROFILE_CONTROLLER().userData.DisplayName, "Ann");
}

TEST_F(SocialLoginWindowTest, WithoutTheServiceOrWithoutALoginNothingIsPaidAndTheWindowStays) {
  FaceBookLogin* w = Open();
  Press(w->_faceBookLoginBtn.get());  // before the first cloud sign-in: not set up
  Settle();
  EXPECT_EQ(main->GetCurrentHTTPUIType(), UIType::FaceBookLogin);
  SignIn();
  ASSERT_TRUE(StepUntil([&] { return module->FacebookController->IsFacebookInited(); }));
  // Taken after sign-in, so it isolates the cancelled login; the earlier press is covered by the
  // window staying open and the flag below.
  Wallet before = Now();
  social_login::SocialLogin::Instance().SetLoginOutcome(social_login::LoginOutcome::Cancel);
  Press(w->_faceBookLoginBtn.get());
  Settle();
  EXPECT_EQ(Now(), before);
  EXPECT_EQ(main->GetCurrentHTTPUIType(), UIType::FaceBookLogin);
  // The default is 0 too, so a flag never written and one written as 0 both pass.
  EXPECT_EQ(engine::Prefs::GetInt("FaceBookLoginSuccess", 0), 0);
  Press(w->_guestBtn.get());
  EXPECT_EQ(main->GetCurrentHTTPUIType(), UIType::UnKnown);
}

}  // namespace
