// The profile module on the embedded cloud: its subscriber lists, the one initialisation of a run,
// the sign-in answers and time limit, the own-profile read with the first profile, the one-field
// writes and the presence record.
#include <string>
#include <vector>

#include "data/GamePlayData.h"
#include "platform/cloud/App.h"
#include "platform/cloud/Auth.h"
#include "platform/cloud/Database.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/Log.h"
#include "social/ActionList.h"
#include "social/OnlineStatus.h"
#include "social/PersonaLoomManager.h"
#include "social/PersonaLoomSettings.h"
#include "social/PersonaLoomSolution.h"
#include "social/ProfileFirebaseController.h"
#include "tests/social/SocialFixture.h"

namespace {

// Counts captured log entries whose whole text equals the given one; a longer line containing it
// does not count. The fixture clears the capture before each test, so the numbers start from zero.
int CountLines(const std::string& text) {
  int n = 0;
  for (const auto& e : engine::Log::Captured()) n += e.text == text;
  return n;
}

// Exercises the list alone, without the module or the embedded cloud.
TEST(ActionListTest, RaisesInOrderRemovesTheLastEqualEntryAndToleratesNone) {
  ActionList<CallbackLogOut> list;
  list.Raise(CallbackLogOut{true}, "test");  // nothing registered: nothing happens
  std::vector<std::string> calls;
  auto a = list.Add([&](const CallbackLogOut&) { calls.push_back("a"); });
  auto b = list.Add([&](const CallbackLogOut&) { calls.push_back("b"); });
  // The handle returned by Add can be added again. That makes a second entry instead of being
  // ignored, so the order becomes a, b, a and one raise calls the first callback twice.
  list.Add(a);
  list.Raise(CallbackLogOut{true}, "test");
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "a"}));
  calls.clear();
  list.Remove(a);  // the later copy goes, the first stays
  list.Raise(CallbackLogOut{true}, "test");
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
}

using ProfileModuleTest = SocialTest;

TEST_F(ProfileModuleTest, TheServicesInitialiseOnceAndALateSubscriberIsNeverCalled) {
  int early = 0, late = 0, again = 0;
  // Subscribed before any frame runs, because initialisation happens during the frames that
  // StartModule steps. Only successes are counted here.
  module->AddOnInitAction([&](const CallbackInitFirebaseMessage& m) { early += m.IsSuccess; });
  StartModule();
  EXPECT_TRUE(module->IsFirebaseInited());
  EXPECT_EQ(early, 1);
  module->AddOnInitAction([&](const CallbackInitFirebaseMessage&) { ++late; });
  // The services are ready already, so only the callback passed to this call is answered; neither
  // the early nor the late subscriber is raised again.
  module->InitFirebase([&](const CallbackInitFirebaseMessage& m) { again += m.IsSuccess; });
  Settle();
  EXPECT_EQ(late, 0);
  EXPECT_EQ(early, 1) << "a second initialisation raises nothing";
  EXPECT_EQ(again, 1) << "and answers with the outcome known";
}

TEST_F(ProfileModuleTest, AFailedInitialisationKeepsEveryCloudFeatureOff) {
  // The outcome has to be chosen before StartModule steps the first frame. The fixture resets it
  // around each test.
  cloud::App::SetOutcome(cloud::DependencyStatus::UnavailableOther);
  int failures = 0;
  module->AddOnInitAction([&](const CallbackInitFirebaseMessage& m) { failures += !m.IsSuccess; });
  // Passes here although initialisation fails, because it waits for an outcome to be reported, not
  // for a good one.
  StartModule();
  EXPECT_EQ(failures, 1);
  EXPECT_FALSE(module->IsFirebaseInited());
  EXPECT_EQ(CountLines("Fail to init Firebase"), 1);
  // Called only for the line it logs when initialisation has not succeeded, so the result is
  // ignored.
  module->FIREBASE_CONTROLLER();
  EXPECT_EQ(CountLines("To access FIREBASE CONTROLLER - you must be inited first. Call init method"), 1);
}

TEST_F(ProfileModuleTest, WithUseApiOnlyNothingInitialisesTheServices) {
  module->PROFILE_SETTING()->UseApiOnly = true;
  // Thirty frames give an automatic start its chance. StartModule is no use here: it waits for a
  // report that must not come and would fail the test.
  harness->Step(30);
  module->PROFILE_SETTING()->UseApiOnly = false;
  EXPECT_FALSE(module->IsInitReported());
  EXPECT_FALSE(module->IsFirebaseInited());
  EXPECT_FALSE(module->IsUserLogined());
}

// One possible answer of the sign-in service and what the caller should see of it. A default Fault
// means that the service works normally, and the expected error is then empty.
struct SignInCase {
  const char* name;
  cloud::Fault fault;
  bool success;
  const char* error;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in failure
// messages instead of the raw bytes of the struct.
void PrintTo(const SignInCase& c, std::ostream* os) { *os << c.name; }

class SignInAnswerTest : public SocialTest, public ::testing::WithParamInterface<SignInCase> {};

TEST_P(SignInAnswerTest, TheCallerHearsFirstAndTheSubscribersOnlyOfASuccess) {
  const SignInCase& c = GetParam();
  StartModule();
  if (c.fault.kind != cloud::Fault::Kind::None) cloud::Auth::DefaultInstance().faults().Set(cloud::AuthOperation::SignIn, c.fault);
  // Both callbacks append to one list, so it shows who was called and also in which order.
  std::vector<std::string> order;
  CallbackLoginMessage answer;
  module->AddOnLoginAction([&](const CallbackLoginMessage&) { order.push_back("subscriber"); });
  module->LogIn("name", "secret", [&](const CallbackLoginMessage& m) {
    order.push_back("caller");
    answer = m;
  });
  Settle();
  EXPECT_EQ(answer.IsSuccess, c.success);
  // A failure hands on the service's own message, while a cancelled sign-in gets a fixed text.
  EXPECT_EQ(answer.ErrorMessage, c.error);
  EXPECT_EQ(answer.Gredentials.UserLogin, "name") << "the arguments are only echoed";
  EXPECT_EQ(module->IsUserLogined(), c.success);
  if (c.success) {
    EXPECT_EQ(order, (std::vector<std::string>{"caller", "subscriber"}));
    ASSERT_TRUE(answer.FUser.has_value());
    EXPECT_EQ(answer.UserID, cloud::Auth::DefaultInstance().currentUser()->userId);
    EXPECT_NE(answer.UserID, Me()) << "the service's id, not the device's";
    EXPECT_TRUE(module->PROFILE_CONTROLLER().IsLogined());
  } else {
    // Subscribers stay silent on failure; only the caller who asked for the sign-in learns of it.
    EXPECT_EQ(order, (std::vector<std::string>{"caller"}));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, SignInAnswerTest,
    ::testing::Values(SignInCase{"Succeeded", cloud::Fault{}, true, ""},
                      SignInCase{"Failed", cloud::Fault::Fail("network down", 1), false, "network down"},
                      SignInCase{"Cancelled", cloud::Fault::Cancel(1), false,
                                 "SignInWithEmailAndPasswordAsync was canceled."}),
    [](const auto& info) { return std::string(info.param.name); });

// The expectations on either side place the limit between 14.8 and 15.2 seconds, counted from the
// latest sign-in.
TEST_F(ProfileModuleTest, ASecondSignInRestartsTheLimitAndAnyAnswerCancelsIt) {
  StartModule();
  auto& auth = cloud::Auth::DefaultInstance();
  // Hanging sign-ins give no answer until ReleaseHeld is called, so only the time limit can end
  // the wait.
  auth.faults().Set(cloud::AuthOperation::SignIn, cloud::Fault::Hang());
  PersonaLoomSolution* solution = module->PROFILE_SOLUTION();
  solution->CheckLogin();
  harness->Advance(10);
  // Starts the count afresh at 10 s. Without that, the first limit would run out about 15 s after
  // the start and log its line before the expectation at 24.8 s.
  solution->CheckLogin();
  harness->Advance(14.8);
  EXPECT_EQ(CountLines("Fail to Login : wait too long!"), 0) << "24.8 s after the first, 14.8 s after the second";
  harness->Advance(0.4);
  EXPECT_EQ(CountLines("Fail to Login : wait too long!"), 1);

  // A third limit starts here. The answer comes after 5 s, and the 20 s waited afterwards go well
  // past the point where that limit would have logged a second line.
  solution->CheckLogin();
  harness->Advance(5);
  auth.faults().ClearAll();
  auth.ReleaseHeld();
  ASSERT_TRUE(StepUntil([&] { return module->IsUserLogined(); }));
  harness->Advance(20);
  EXPECT_EQ(CountLines("Fail to Login : wait too long!"), 1) << "the answer cancelled the pending limit";
}

// What the own-profile read finds, and what the player ends up with.
struct OwnReadCase {
  const char* name;
  const char* stored;  // raw JSON at Users/<me>/Profile, "" for nothing ("<me>" stands for the id)
  // Makes the read of the own profile fail once, which must not be confused with a read that finds
  // nothing.
  bool readFails;
  // Whether the default profile is expected to be written and announced.
  bool firstProfileMade;
};

void PrintTo(const OwnReadCase& c, std::ostream* os) { *os << c.name; }

class OwnProfileReadTest : public SocialTest, public ::testing::WithParamInterface<OwnReadCase> {
 protected:
  // The device's id is known only at run time, so the table of cases carries a mark for it that is
  // filled in here. Each search starts again from the front, so the loop ends only as long as the
  // id does not itself contain the mark.
  static std::string WithMe(std::string json) {
    for (auto at = json.find("<me>"); at != std::string::npos; at = json.find("<me>")) json.replace(at, 4, Me());
    return json;
  }
};

// Making a first profile overwrites what is stored, so it is allowed only after a read that
// succeeded and gave no usable record. A failed read says nothing about what is stored.
TEST_P(OwnProfileReadTest, TheFirstProfileIsMadeOnlyWhenTheReadFoundNone) {
  const OwnReadCase& c = GetParam();
  std::string stored = WithMe(c.stored);
  if (!stored.empty()) WriteCloud(ProfilePath(Me()), stored);
  StartModule();
  // The count of 1 is spent on the read that follows sign-in, so ReadCloud below still gets
  // through.
  if (c.readFails) cloud().faults().Set(cloud::DatabaseOperation::Get, cloud::Fault::Fail("read timed out", 1));
  // SignIn() of the fixture cannot be used: it waits for a profile event, and the cases with a
  // failing read never raise one.
  module->PROFILE_SOLUTION()->CheckLogin();
  ASSERT_TRUE(StepUntil([&] { return module->IsUserLogined(); }));
  Settle();

  // The default profile is the same on each call, so it can be asked for afterwards and compared
  // with what the module wrote.
  Profile first = GamePlayData::Instance().DefaultProfile();
  Profile own = module->PROFILE_CONTROLLER().userData;
  auto read = ReadCloud(ProfilePath(Me()));
  Profile after = Profile::FromJson(read.GetRawJsonValue());
  if (c.readFails) {
    EXPECT_TRUE(own.empty());
    EXPECT_TRUE(profileEvents.empty());
    // Existence must be unchanged in both directions: a stored profile is not lost, and an empty
    // place is not filled.
    EXPECT_EQ(read.exists(), !stored.empty());
    EXPECT_EQ(after, Profile::FromJson(stored)) << "the stored profile is left as it was";
    EXPECT_EQ(GamePlayData::Instance().GetSelfPlayerInfo(), first) << "the device's own profile shows meanwhile";
  } else if (c.firstProfileMade) {
    EXPECT_EQ(own, first);
    EXPECT_EQ(after, first) << "all four fields replaced";
    // Counted as well as compared, because parsing alone would not reveal a field that is missing.
    // The case with only a name starts with a single child and must end with four.
    EXPECT_EQ(read.childrenCount(), 4u);
    ASSERT_EQ(profileEvents.size(), 1u);
    EXPECT_EQ(profileEvents[0], first);
  } else {
    // A whole profile is taken over as stored, including a name and picture that differ from the
    // device's defaults.
    EXPECT_EQ(own, Profile::FromJson(stored));
    EXPECT_EQ(after, own) << "nothing written";
    ASSERT_EQ(profileEvents.size(), 1u);
    EXPECT_EQ(GamePlayData::Instance().GetSelfPlayerInfo(), own);
  }
}

// A usable record needs a display name and the player's own id. Lacking either, or naming someone
// else, it counts as no profile and is replaced. The last two cases pair the failed read with a
// full place and an empty one.
INSTANTIATE_TEST_SUITE_P(
    Stored, OwnProfileReadTest,
    ::testing::Values(
        OwnReadCase{"Nothing", "", false, true},
        OwnReadCase{"AnIdButNoName", R"({"UserID":"<me>","DisplayName":"","AvatarUrl":"x","CountryCode":"FR"})", false,
                    true},
        OwnReadCase{"ANameButNoId", R"({"DisplayName":"Hawkeye"})", false, true},
        OwnReadCase{"AnotherUsersRecord", R"({"UserID":"someone-else","DisplayName":"Impostor","AvatarUrl":"","CountryCode":"US"})",
                    false, true},
        OwnReadCase{"AWholeProfile",
                    R"({"UserID":"<me>","DisplayName":"Hawkeye","AvatarUrl":"https://pics.example/h.png","CountryCode":"FR"})",
                    false, false},
        OwnReadCase{"AWholeProfileButTheReadFails",
                    R"({"UserID":"<me>","DisplayName":"Hawkeye","AvatarUrl":"https://pics.example/h.png","CountryCode":"FR"})",
                    true, false},
        OwnReadCase{"NothingAndTheReadFails", "", true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProfileModuleTest, TheFirstProfileIsTheDevicesOwnEveryTime) {
  Profile a = GamePlayData::Instance().DefaultProfile();
  Profile b = GamePlayData::Instance().DefaultProfile();
  EXPECT_EQ(a, b);
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // test. It has to hold before the next line cuts off those six letters and parses the rest as a
  // number.
  ASSERT_EQ(a.DisplayName.rfind("Player", 0), 0u);
  int n = std::stoi(a.DisplayName.substr(6));
  EXPECT_GE(n, 1000);
  EXPECT_LE(n, 9998);
  // The avatar follows from the number in the name: 1234 % 30 is 4, plus 1 gives avatar 5. The
  // result stays within 1 to 30.
  EXPECT_EQ(a.AvatarUrl, GamePlayData::Instance().GetAvatarUrl(n % 30 + 1));
  EXPECT_EQ(a.UserID, Me());
}

TEST_F(ProfileModuleTest, ANameChangeWritesOnlyTheNameAndAnnouncesTheWholeProfile) {
  WriteCloud(ProfilePath(Me()), R"({"UserID":")" + Me() + R"(","DisplayName":"Hawkeye","AvatarUrl":"a","CountryCode":"FR"})");
  SignIn();
  profileEvents.clear();
  // Another device of the player changed the country meanwhile: a one-field write keeps it.
  WriteCloud(ProfilePath(Me()) + "/CountryCode", R"("DE")");
  CallbackSetUserValue answer;
  module->SetUserDisplayName("Sharpshot", [&](const CallbackSetUserValue& m) { answer = m; });
  Settle();
  EXPECT_TRUE(answer.IsSuccess);
  auto stored = ReadCloud(ProfilePath(Me()));
  EXPECT_EQ(stored.Child("DisplayName").ToString(), "Sharpshot");
  EXPECT_EQ(stored.Child("CountryCode").ToString(), "DE");
  ASSERT_EQ(profileEvents.size(), 1u);
  // The event carries the copy read at sign-in with the new name put in, so its country is FR
  // although DE is stored by now.
  EXPECT_EQ(profileEvents[0], (Profile{Me(), "Sharpshot", "a", "FR"}));

  cloud().faults().Set(cloud::DatabaseOperation::Set, cloud::Fault::Fail("permission denied", 1));
  module->SetUserAvatarUrl("b", [&](const CallbackSetUserValue& m) { answer = m; });
  Settle();
  EXPECT_FALSE(answer.IsSuccess);
  EXPECT_EQ(answer.ErrorMessage, "permission denied");
  // The local copy takes a new value only when the write has succeeded, so it still agrees with
  // what was stored.
  EXPECT_EQ(module->PROFILE_CONTROLLER().userData.AvatarUrl, "a");
  EXPECT_EQ(profileEvents.size(), 1u) << "a failed write announces nothing";
}

TEST_F(ProfileModuleTest, AvatarChoicesWriteOnlyABuiltInAvatarThatDiffers) {
  SignIn();
  GamePlayData& data = GamePlayData::Instance();
  int current = data.GetDisplayHeadIconIndex();
  ASSERT_GT(current, 0);
  // The next number, with 30 wrapping round to 1.
  int other = current % 30 + 1;
  // Two numbers can lead to the same address, and choosing such a twin would write nothing, so the
  // choice moves on by one.
  if (data.GetAvatarUrl(other) == data.GetAvatarUrl(current)) other = other % 30 + 1;
  // The current avatar changes nothing, and 0, 31 and -1 lie outside the range 1 to 30.
  for (int choice : {current, 0, 31, -1}) {
    profileEvents.clear();
    data.SetDisplayHeadIconIndex(choice);
    Settle();
    EXPECT_TRUE(profileEvents.empty()) << "choice " << choice << " writes nothing";
  }
  data.SetDisplayHeadIconIndex(other);
  Settle();
  EXPECT_EQ(ReadCloud(ProfilePath(Me()) + "/AvatarUrl").ToString(), data.GetAvatarUrl(other));
  // Compared through the address rather than with other itself, because the lookup by address may
  // return a different number when two of them share one picture.
  EXPECT_EQ(data.GetDisplayHeadIconIndex(), data.GetAvatarIndex(data.GetAvatarUrl(other)));
  // A social picture is no built-in avatar: number 0.
  module->PROFILE_CONTROLLER().userData.AvatarUrl = "https://pics.example/me.jpg";
  EXPECT_EQ(data.GetDisplayHeadIconIndex(), 0);
}

TEST_F(ProfileModuleTest, WholeProfileWritesReportTheirOutcome) {
  SignIn();
  struct Row {
    cloud::Fault fault;
    bool success;
    const char* error;
  };
  for (const Row& r : {Row{cloud::Fault{}, true, ""}, Row{cloud::Fault::Cancel(1), false, "Set user data was canceled"},
                       Row{cloud::Fault::Fail("quota", 1), false, "Set User Data encountered an error: quota"}}) {
    if (r.fault.kind != cloud::Fault::Kind::None) cloud().faults().Set(cloud::DatabaseOperation::Set, r.fault);
    std::vector<std::string> order;
    CallbackSetUserDataMessage answer;
    // The handle is kept so that this subscriber can be removed at the end of the round. Its
    // callback refers to the local order, which is gone when the next round begins.
    auto h = module->AddOnSetUserDataCompleteAction([&](const CallbackSetUserDataMessage&) { order.push_back("list"); });
    module->SetUserData(Profile{"elsewhere", "Other", "", "US"}, [&](const CallbackSetUserDataMessage& m) {
      order.push_back("callback");
      answer = m;
    });
    Settle();
    module->RemoveOnSetUserDataCompleteAction(h);
    EXPECT_EQ(answer.IsSuccess, r.success);
    EXPECT_EQ(answer.ErrorMessage, r.error);
    // Here the subscribers are told before the caller's callback, the reverse of the order at
    // sign-in. On failure only the callback is called.
    std::vector<std::string> expected = r.success ? std::vector<std::string>{"list", "callback"}
                                                  : std::vector<std::string>{"callback"};
    EXPECT_EQ(order, expected);
    if (r.success) {
      EXPECT_EQ(answer.UserID, "elsewhere");
      EXPECT_EQ(ReadCloud(ProfilePath("elsewhere")).Child("DisplayName").ToString(), "Other")
          << "a record is stored under the id it names";
    }
  }
}

// The offline record must carry the time the connection was made. Time is therefore moved on
// before each loss, so that start and end cannot be mistaken for each other.
TEST_F(ProfileModuleTest, PresenceHoldsTheStartOfTheConnectionThatWasLost) {
  engine::Clock::Set(engine::DateTime(2026, 5, 1, 9, 30, 0, 0, engine::DateTimeKind::Utc));
  auto nowMs = [] { return int64_t(engine::Clock::UtcNow().SecondsSince1970() * 1000); };
  int64_t before = nowMs();
  SignIn();
  int64_t signedIn = nowMs();
  // A second database opened on the same directory, in the place of another device. It can still
  // read the presence record while the module's own connection is offline.
  auto watcher = cloud::Database::OpenEmbedded(harness->dataDir() + "/cloud");
  auto presence = [&] {
    auto task = watcher->GetReference("Users/" + Me() + "/OnlineStatus").GetValueAsync();
    StepUntil([&] { return task->isDone(); });
    return OnlineStatus::FromJson(task->result().GetRawJsonValue());
  };
  Settle();
  EXPECT_TRUE(presence().IsOnline);

  harness->Advance(90);  // the connection is lost later than it was made
  cloud().GoOffline();
  Settle();
  OnlineStatus lost = presence();
  EXPECT_FALSE(lost.IsOnline);
  EXPECT_GE(lost.LastOnline, before);
  // The loss came at least 90 s after signedIn, so a record holding the time of the loss would
  // fail this bound.
  EXPECT_LE(lost.LastOnline, signedIn) << "the connection's start, not the time it was lost";

  int64_t reconnecting = nowMs();
  cloud().GoOnline();
  Settle();
  EXPECT_TRUE(presence().IsOnline) << "every reconnection registers again";
  // These 30 s lie far outside the one-second window allowed below, so only the start of the new
  // connection can fit in it.
  harness->Advance(30);
  cloud().GoOffline();
  Settle();
  EXPECT_GE(presence().LastOnline, reconnecting);
  EXPECT_LT(presence().LastOnline, reconnecting + 1000);
  cloud().GoOnline();
}

// Parsing must not fail on bad input: each field falls back by itself, to offline and to 0.
TEST(OnlineStatusTest, ReadsMillisecondsAndTakesAnyOtherFormAsUnknown) {
  struct Row {
    const char* json;
    bool online;
    int64_t last;
  };
  // Dates written as text give 0, and so do a negative number and one too large for 64 bits. A
  // string in place of the flag counts as offline, and text that is no JSON gives both defaults.
  for (const Row& r : {Row{R"({"IsOnline":true,"LastOnline":1777627800000})", true, 1777627800000},
                       Row{R"({"IsOnline":false,"LastOnline":"2026/05/01 09:30:00"})", false, 0},
                       Row{R"({"IsOnline":false,"LastOnline":"5/1/2026 9:30:00 AM"})", false, 0},
                       Row{R"({"IsOnline":"yes","LastOnline":-5})", false, 0},
                       Row{R"({"LastOnline":1.5e300})", false, 0},
                       Row{"not json", false, 0},
                       Row{"null", false, 0}}) {
    OnlineStatus s = OnlineStatus::FromJson(r.json);
    EXPECT_EQ(s.IsOnline, r.online) << r.json;
    EXPECT_EQ(s.LastOnline, r.last) << r.json;
  }
}

TEST_F(ProfileModuleTest, SigningOutClearsTheUserAndTellsTheSubscribersFirst) {
  SignIn();
  bool wasSignedIn = false;
  // Asks the module during the callback, so it becomes true only if the user is still signed in
  // while subscribers are being told.
  module->AddOnLogOutAction([&](const CallbackLogOut& m) { wasSignedIn = m.IsSuccess && module->IsUserLogined(); });
  // No callback is needed, and no frame is stepped afterwards: signing out is finished when the
  // call returns.
  module->LogOut(nullptr);
  EXPECT_TRUE(wasSignedIn);
  EXPECT_FALSE(module->IsUserLogined());
  EXPECT_TRUE(module->PROFILE_CONTROLLER().userData.empty());
  EXPECT_FALSE(module->PROFILE_CONTROLLER().IsLogined());
  // Each of the two PROFILE_CONTROLLER() calls above logs this line once, since nobody is signed
  // in any more. Another such call before this point would change the count.
  EXPECT_EQ(CountLines("To access PROFILE CONTROLLER - you must be logged first"), 2);
  EXPECT_EQ(cloud::Auth::DefaultInstance().currentUser(), nullptr);
}

}  // namespace
