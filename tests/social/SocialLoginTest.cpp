// The social login of the profile module: set up only after the first cloud sign-in, the login
// outcomes, the details taken into the cloud profile, and what those details may be.
#include <fstream>
#include <string>

#include "platform/engine/Files.h"
#include "platform/engine/Log.h"
#include "platform/net/Json.h"
#include "platform/social_login/SocialLogin.h"
#include "social/PersonaLoomManager.h"
#include "social/ProfileFacebookController.h"
#include "social/ProfileRules.h"
#include "tests/social/SocialFixture.h"

namespace {

class SocialLoginTest : public SocialTest {
 protected:
  /// The account the stand-in answers for (written before the service is first used).
  void Account(const std::string& firstName, const std::string& picture) {
    net::Json s = {{"social_login",
                    {{"appId", "test-app"}, {"account", {{"id", "fb-1"}, {"first_name", firstName}, {"picture_url", picture}}}}}};
    ASSERT_TRUE(engine::files::WriteFileAtomic(engine::files::Join(harness->dataDir(), "services.json"), s.dump()));
  }
  ProfileFacebookController& facebook() { return *module->FacebookController; }
  /// Logs in through the controller and runs until it answers.
  bool LogIn() {
    int answer = -1;
    facebook().LogIn([&](bool ok) { answer = ok; });
    StepUntil([&] { return answer >= 0; });
    Settle();
    return answer == 1;
  }
};

TEST_F(SocialLoginTest, NothingIsSetUpBeforeTheFirstCloudSignIn) {
  Account("Ann", "https://pics.example/ann.jpg");
  StartModule();
  harness->Step(20);
  EXPECT_FALSE(facebook().IsFacebookInited());
  EXPECT_FALSE(LogIn()) << "not initialised: false";
  module->FACEBOOK_CONTROLLER();
  EXPECT_TRUE(engine::Log::CapturedContains("To access FACEBOOK CONTROLLER - you must be inited first. Call init method"));
  SignIn();
  ASSERT_TRUE(StepUntil([&] { return facebook().IsFacebookInited(); }));
  EXPECT_TRUE(engine::Log::CapturedContains("Facebook successfully initialized"));
  EXPECT_EQ(social_login::SocialLogin::Instance().activations(), 1);
}

TEST_F(SocialLoginTest, ALoginTakesTheNameAndPictureIntoTheCloudProfile) {
  Account("Ann", "https://pics.example/ann.jpg");
  SignIn();
  ASSERT_TRUE(StepUntil([&] { return facebook().IsFacebookInited(); }));
  profileEvents.clear();
  ASSERT_TRUE(LogIn());
  EXPECT_TRUE(engine::Log::CapturedContains("Logged in to Facebook: "));
  Profile stored = Profile::FromJson(ReadCloud(ProfilePath(Me())).GetRawJsonValue());
  EXPECT_EQ(stored.DisplayName, "Ann");
  EXPECT_EQ(stored.AvatarUrl, "https://pics.example/ann.jpg");
  EXPECT_EQ(stored.UserID, Me());
  ASSERT_EQ(profileEvents.size(), 1u);
  EXPECT_EQ(profileEvents[0], stored);

  // Logged in already: the details refresh and the answer is true at once; equal details write nothing.
  bool answered = false;
  facebook().LogIn([&](bool ok) { answered = ok; });
  EXPECT_TRUE(answered);
  Settle();
  EXPECT_EQ(profileEvents.size(), 1u);
}

TEST_F(SocialLoginTest, ACancelledOrFailedLoginChangesNothing) {
  Account("Ann", "https://pics.example/ann.jpg");
  SignIn();
  ASSERT_TRUE(StepUntil([&] { return facebook().IsFacebookInited(); }));
  Profile before = module->PROFILE_CONTROLLER().userData;
  social_login::SocialLogin::Instance().SetLoginOutcome(social_login::LoginOutcome::Cancel);
  EXPECT_FALSE(LogIn());
  EXPECT_TRUE(engine::Log::CapturedContains("Facebook login was cancelled"));
  social_login::SocialLogin::Instance().SetLoginOutcome(social_login::LoginOutcome::Error);
  EXPECT_FALSE(LogIn());
  EXPECT_TRUE(engine::Log::CapturedContains("Error happened during Facebook login: Login failed"));
  EXPECT_EQ(module->PROFILE_CONTROLLER().userData, before);
  EXPECT_EQ(Profile::FromJson(ReadCloud(ProfilePath(Me())).GetRawJsonValue()), before);
}

TEST_F(SocialLoginTest, AKeptLoginRefreshesTheDetailsAtTheNextStart) {
  Account("Ann", "https://pics.example/ann.jpg");
  net::Json kept = {{"userId", "fb-1"}, {"permissions", ProfileFacebookController::FacebookPermissions}};
  ASSERT_TRUE(engine::files::WriteFileAtomic(engine::files::Join(harness->dataDir(), "social-login.json"), kept.dump()));
  SignIn();
  ASSERT_TRUE(StepUntil([&] { return module->PROFILE_CONTROLLER().userData.DisplayName == "Ann"; }));
  EXPECT_TRUE(facebook().IsUserLoggined());
}

TEST_F(SocialLoginTest, DetailsThatAreNotPlainNamesOrHttpsPicturesAreRefused) {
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
