/*
 * Drives the login service through initialisation, login, status and profile queries, all answered
 * from a local account given in its settings. Requests only queue their answers, so the fixture's
 * helpers make the call, drain the main thread and return what the callback received. A successful
 * login is stored in the test's folder, and a second service made on that folder picks it up if
 * its account is the same.
 */
#include "platform/social_login/SocialLogin.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/engine/MainThread.h"

using namespace social_login;

namespace {

const std::vector<std::string> kPermissions = {"gaming_profile", "gaming_user_picture"};

// The error text is present whatever the outcome, but only the outcome "error" reports it.
net::Json Settings(const std::string& outcome = "success", const std::string& id = "10001") {
  return {{"appId", "123456789"},
          {"account", {{"id", id}, {"first_name", "Mira"}, {"picture_url", "https://pics.example/mira.jpg"}}},
          {"loginOutcome", outcome},
          {"loginError", "network down"}};
}

class SocialLoginTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep simultaneous runs from sharing a stored login. The folder
    // is emptied first because a login left there would make a new service start logged in.
    folder = (std::filesystem::temp_directory_path() /
              ("longshot-social-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                 .string();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    engine::MainThread::Clear();
  }
  void TearDown() override { std::filesystem::remove_all(folder); }
  // Repeated calls within one test use the same folder, so a later service sees what an earlier
  // one stored. The checks around the drain require Init to answer there and not inside the call.
  std::unique_ptr<SocialLogin> Make(net::Json settings = Settings()) {
    auto s = std::make_unique<SocialLogin>(SocialLogin::Options{folder, settings});
    bool done = false;
    s->Init([&] { done = true; });
    EXPECT_FALSE(done);
    engine::MainThread::Drain();
    EXPECT_TRUE(done);
    return s;
  }
  // The callback writes to locals, which is sound because the drain happens before they go out of
  // scope. It fits only logins that answer by themselves; one waiting on a prompt would fail the
  // last check.
  LoginResult Login(SocialLogin& s) {
    LoginResult out;
    bool called = false;
    s.LogInWithReadPermissions(kPermissions, [&](const LoginResult& r) {
      out = r;
      called = true;
    });
    EXPECT_FALSE(called);
    engine::MainThread::Drain();
    EXPECT_TRUE(called);
    return out;
  }
  // If no answer comes, the caller gets a default GraphResult, whose error cannot be told from a
  // real answer's here.
  GraphResult Graph(SocialLogin& s, const std::string& query, HttpMethod method = HttpMethod::GET) {
    GraphResult out;
    s.API(query, method, [&](const GraphResult& r) { out = r; });
    engine::MainThread::Drain();
    return out;
  }
  LoginStatusResult Status(SocialLogin& s) {
    LoginStatusResult out;
    s.RetrieveLoginStatus([&](const LoginStatusResult& r) { out = r; });
    engine::MainThread::Drain();
    return out;
  }
  std::string folder;
};

// Even with no settings each request gets an answer, so a caller waiting for its callback is not
// left hanging.
TEST_F(SocialLoginTest, WithoutAnAppIdNothingWorksButInitStillAnswers) {
  auto s = Make(net::Json::object());
  EXPECT_FALSE(s->IsInitialized());
  EXPECT_EQ(Login(*s).error, "not initialised");
  EXPECT_FALSE(s->IsLoggedIn());
  EXPECT_TRUE(Status(*s).failed);
  EXPECT_EQ(Graph(*s, "me?fields=first_name,picture").error, "not initialised");
}

TEST_F(SocialLoginTest, LoginThenGraphAnswersFromTheLocalAccount) {
  auto s = Make();
  ASSERT_TRUE(s->IsInitialized());
  s->ActivateApp();
  EXPECT_EQ(s->activations(), 1);
  // Being initialised is not being logged in: the status query fails until a login has succeeded.
  EXPECT_TRUE(Status(*s).failed);
  EXPECT_FALSE(s->IsLoggedIn());
  LoginResult r = Login(*s);
  EXPECT_FALSE(r.cancelled);
  EXPECT_TRUE(r.error.empty());
  ASSERT_TRUE(r.accessToken);
  EXPECT_EQ(r.accessToken->permissions, kPermissions);
  // Compared as exact text, so the order of the keys and the spacing count as well as the values.
  EXPECT_EQ(r.rawResult,
            R"({"user_id":"10001","granted_permissions":["gaming_profile","gaming_user_picture"],"declined_permissions":[]})");
  EXPECT_TRUE(s->IsLoggedIn());
  GraphResult g = Graph(*s, "me?fields=first_name,picture");
  EXPECT_TRUE(g.error.empty());
  EXPECT_EQ(net::TextAt(g.resultDictionary, {"first_name"}), "Mira");
  // The flat picture_url from the settings comes back nested under picture, data and url.
  EXPECT_EQ(net::TextAt(g.resultDictionary, {"picture", "data", "url"}), "https://pics.example/mira.jpg");
  EXPECT_EQ(g.resultDictionary.begin().key(), "first_name");
  EXPECT_EQ(g.rawResult, g.resultDictionary.dump());
}

// The first service is destroyed before the second is made, so the login can only have come from
// the folder.
TEST_F(SocialLoginTest, TheLoginIsKeptOnTheDeviceForTheSameAccount) {
  {
    auto first = Make();
    Login(*first);
  }
  auto second = Make();
  EXPECT_TRUE(second->IsLoggedIn());
  LoginStatusResult st = Status(*second);
  EXPECT_FALSE(st.failed);
  ASSERT_TRUE(st.accessToken);
  EXPECT_EQ(st.accessToken->userId, "10001");
  EXPECT_EQ(st.accessToken->permissions, kPermissions);
  // Same folder but another account id, so the login stored for 10001 must not be taken over by
  // 20002.
  auto other = Make(Settings("success", "20002"));
  EXPECT_FALSE(other->IsLoggedIn());
  EXPECT_TRUE(Status(*other).failed);
  second->LogOut();
  EXPECT_FALSE(second->IsLoggedIn());
  // Logging out also removes the stored login, so a fresh service on the folder starts logged out.
  EXPECT_FALSE(Make()->IsLoggedIn());
}

// A cancelled login has the flag set and an empty error; a failed one has the flag clear and the
// configured text. Neither leaves a raw result or a login behind.
TEST_F(SocialLoginTest, CancelledAndFailedLogins) {
  struct Case {
    const char* outcome;
    bool cancelled;
    const char* error;
  } cases[] = {{"cancel", true, ""}, {"error", false, "network down"}};
  for (const auto& c : cases) {
    auto s = Make(Settings(c.outcome));
    LoginResult r = Login(*s);
    EXPECT_EQ(r.cancelled, c.cancelled) << c.outcome;
    EXPECT_EQ(r.error, c.error) << c.outcome;
    EXPECT_TRUE(r.rawResult.empty());
    EXPECT_FALSE(s->IsLoggedIn());
    EXPECT_FALSE(Graph(*s, "me?fields=first_name,picture").error.empty());
  }
  // With an app id but no account the service does initialise, so login fails with a reason of its
  // own instead of "not initialised".
  auto noAccount = Make({{"appId", "1"}});
  EXPECT_EQ(Login(*noAccount).error, "no local account configured");
}

TEST_F(SocialLoginTest, GraphRefusesWhatItCannotAnswer) {
  auto s = Make();
  Login(*s);
  // One unknown field fails the query, although first_name alone could be answered.
  EXPECT_EQ(Graph(*s, "me?fields=first_name,email").error, "(#100) Tried accessing nonexisting field (email)");
  EXPECT_FALSE(Graph(*s, "me/friends").error.empty());
  EXPECT_FALSE(Graph(*s, "me?fields=first_name", HttpMethod::POST).error.empty());
  // This account has no picture. Asking for one must not spoil the rest of the answer: the address
  // reads as empty text and the name still arrives.
  auto plain = Make({{"appId", "1"}, {"account", {{"id", "7"}, {"first_name", "Ode"}}}});
  Login(*plain);
  GraphResult g = Graph(*plain, "me?fields=first_name,picture");
  EXPECT_EQ(net::TextAt(g.resultDictionary, {"picture", "data", "url"}), "");
  EXPECT_EQ(net::TextAt(g.resultDictionary, {"first_name"}), "Ode");
}

TEST_F(SocialLoginTest, ThePromptAnswersOnce) {
  auto s = Make();
  std::function<void(LoginOutcome)> answer;
  std::vector<std::string> asked;
  // The prompt takes precedence over the configured outcome: the settings say success, yet no
  // answer comes until the stored function is called.
  s->SetLoginPrompt([&](const std::vector<std::string>& p, std::function<void(LoginOutcome)> a) {
    asked = p;
    answer = std::move(a);
  });
  int calls = 0;
  LoginResult last;
  s->LogInWithReadPermissions(kPermissions, [&](const LoginResult& r) {
    ++calls;
    last = r;
  });
  engine::MainThread::Drain();
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(asked, kPermissions);
  answer(LoginOutcome::Cancel);
  // Only the first answer counts. Were this one accepted, calls would reach 2 and the service
  // would be logged in.
  answer(LoginOutcome::Success);
  engine::MainThread::Drain();
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(last.cancelled);
  EXPECT_FALSE(s->IsLoggedIn());
}

TEST_F(SocialLoginTest, AnswersForAGoneServiceAreDropped) {
  // Built by hand because Make drains before returning, while here the service must go with its
  // answer still queued.
  auto s = std::make_unique<SocialLogin>(SocialLogin::Options{folder, Settings()});
  bool called = false;
  s->Init([&] { called = true; });
  s.reset();
  engine::MainThread::Drain();
  EXPECT_FALSE(called);
}

}  // namespace
