// Anonymous sign-in, the start-up check, remote configuration, and awaiting tasks.
#include <fstream>

#include "CloudTest.h"
#include "platform/cloud/App.h"
#include "platform/cloud/Auth.h"
#include "platform/cloud/RemoteConfig.h"
#include "platform/engine/Application.h"
#include "platform/engine/Routine.h"

using cloud::Fault;

namespace {
// Compiles only if cloud tasks are awaitable from routines.
[[maybe_unused]] engine::Routine AwaitsTasks(cloud::DatabaseReference ref) {
  // The awaits cover three kinds of task: a read, a transaction and a sign-in, the last one
  // awaited as a temporary.
  auto read = ref.GetValueAsync();
  co_await read;
  auto tx = ref.RunTransaction([](cloud::MutableData& d) { return cloud::TransactionResult::Success(d); });
  co_await tx;
  co_await cloud::Auth::DefaultInstance().SignInAnonymouslyAsync();
}
}  // namespace

// Sign-in, the start-up check and remote configuration are reached through process-wide state, so
// each test has to begin by resetting them or it would see the user, listeners or settings of the
// test before.
class ServicesTest : public CloudTestBase {
 protected:
  Backend backend() const override { return Backend::Embedded; }

 protected:
  void SetUp() override {
    CloudTestBase::SetUp();
    // Kept before it is overwritten, so that TearDown can put it back for other tests in the same
    // process.
    oldDataPath_ = engine::Application::persistentDataPath();
    engine::Application::SetPersistentDataPath(dir_);
    cloud::Auth::DefaultInstance().Reset();
    cloud::App::Reset();
    cloud::RemoteConfig::DefaultInstance().Reset();
    cloud::RemoteConfig::DefaultInstance().SetShippedFile(dir_ + "/shipped/remote_config.json");
  }
  // Undoes the set-up in reverse: the configuration and the data path are put back before the base
  // class tears down.
  void TearDown() override {
    cloud::RemoteConfig::DefaultInstance().Reset();
    engine::Application::SetPersistentDataPath(oldDataPath_);
    CloudTestBase::TearDown();
  }
  std::string oldDataPath_;
};

TEST_F(ServicesTest, SignInAnswersSuccessFailureCancelOrNothing) {
  auto& auth = cloud::Auth::DefaultInstance();
  // The count of 1 spends the fault on a single call, which is why the plain sign-in near the end
  // of this test goes through after Hang(1).
  auth.faults().Set(cloud::AuthOperation::SignIn, Fault::Fail("An internal error has occurred.", 1));
  auto failed = auth.SignInAnonymouslyAsync();
  Wait(failed);
  EXPECT_TRUE(failed->isFaulted());
  EXPECT_EQ(failed->errorMessage(), "An internal error has occurred.");
  EXPECT_EQ(auth.currentUser(), nullptr);

  auth.faults().Set(cloud::AuthOperation::SignIn, Fault::Cancel(1));
  EXPECT_TRUE(Wait(auth.SignInAnonymouslyAsync()).isCanceled());

  auth.faults().Set(cloud::AuthOperation::SignIn, Fault::Hang(1));
  auto late = auth.SignInAnonymouslyAsync();
  // Pump, not Wait, because the task is expected to stay open.
  Pump();
  EXPECT_FALSE(late->isDone());
  auth.ReleaseHeld();  // the answer comes after the caller's own time-out: it still signs in
  Wait(late);
  // Fatal on failure, since the lines below read the result and the user.
  ASSERT_TRUE(late->isCompletedSuccessfully());
  EXPECT_FALSE(late->result().userId.empty());
  ASSERT_NE(auth.currentUser(), nullptr);
  // Signing in while already signed in keeps the same user id.
  EXPECT_EQ(Wait(auth.SignInAnonymouslyAsync()).result().userId, late->result().userId);
  auth.SignOut();
  EXPECT_EQ(auth.currentUser(), nullptr);
}

TEST_F(ServicesTest, TheStartUpCheckCallsItsListenersOnceAndNeverLateOnes) {
  std::vector<std::string> calls;
  cloud::App::AddInitListener(
      [&](cloud::DependencyStatus s) { calls.push_back(s == cloud::DependencyStatus::Available ? "yes" : "no"); });
  auto first = cloud::App::CheckAndFixDependenciesAsync();
  Wait(first);
  EXPECT_EQ(first->result(), cloud::DependencyStatus::Available);
  EXPECT_TRUE(cloud::App::checked());
  // Added after the first check has finished. The second check must neither call it nor call the
  // first listener again, so the list still holds a single "yes".
  cloud::App::AddInitListener([&](cloud::DependencyStatus) { calls.push_back("late"); });
  Wait(cloud::App::CheckAndFixDependenciesAsync());
  EXPECT_EQ(calls, std::vector<std::string>{"yes"});

  cloud::App::Reset();
  // An outcome is the answer of a check that ran to its end, so even UnavailableOther arrives as a
  // result. A fault makes the task itself fail or hang.
  cloud::App::SetOutcome(cloud::DependencyStatus::UnavailableOther);
  EXPECT_EQ(Wait(cloud::App::CheckAndFixDependenciesAsync()).result(), cloud::DependencyStatus::UnavailableOther);
  cloud::App::faults().Set(cloud::AppOperation::CheckDependencies, Fault::Fail("no services", 1));
  EXPECT_TRUE(Wait(cloud::App::CheckAndFixDependenciesAsync()).isFaulted());
  cloud::App::faults().Set(cloud::AppOperation::CheckDependencies, Fault::Hang());
  auto never = cloud::App::CheckAndFixDependenciesAsync();
  Pump();
  EXPECT_FALSE(never->isDone());
}

TEST_F(ServicesTest, RemoteConfigFetchActivateAndReadFromTheDataDirectoryOrTheShippedFile) {
  auto& config = cloud::RemoteConfig::DefaultInstance();
  std::filesystem::create_directories(dir_ + "/shipped");
  // The temporary stream is destroyed at the end of the statement, which flushes and closes the
  // file before the fetch reads it.
  std::ofstream(dir_ + "/shipped/remote_config.json") << R"({"cross_promotion_config":{"VersionId":"1.0.0"}})";
  ASSERT_TRUE(Wait(config.FetchAsync()).isCompletedSuccessfully());
  // Fetching only stages the values; readers see them after ActivateAsync.
  EXPECT_EQ(config.GetValue("cross_promotion_config").stringValue, "");  // not active yet
  EXPECT_TRUE(Wait(config.ActivateAsync()).result());
  EXPECT_EQ(config.info().lastFetchStatus, cloud::LastFetchStatus::Success);
  EXPECT_EQ(config.GetValue("cross_promotion_config").stringValue, R"({"VersionId":"1.0.0"})");

  // The data directory now has a file too, and it wins over the shipped one. Here the value is a
  // string with JSON inside, while the shipped file held an object; both read back as JSON text.
  std::ofstream(dir_ + "/remote_config.json") << R"({"cross_promotion_config":"{\"VersionId\":\"2.0\"}"})";
  Wait(config.FetchAsync());
  Wait(config.ActivateAsync());
  EXPECT_EQ(config.GetValue("cross_promotion_config").stringValue, R"({"VersionId":"2.0"})");
  EXPECT_EQ(config.GetValue("missing").source, cloud::ConfigValue::Source::Static);
}

TEST_F(ServicesTest, RemoteConfigFetchOutcomes) {
  auto& config = cloud::RemoteConfig::DefaultInstance();
  const engine::DateTime until(2026, 3, 4, 6, 0, 0, 0, engine::DateTimeKind::Utc);
  config.SetFetchOutcome(cloud::FetchOutcome::Throttled, until);
  // A throttled fetch still completes successfully. The refusal shows only in info(), so a caller
  // that looks at the task alone would miss it.
  EXPECT_TRUE(Wait(config.FetchAsync()).isCompletedSuccessfully());
  EXPECT_EQ(config.info().lastFetchStatus, cloud::LastFetchStatus::Failure);
  EXPECT_EQ(config.info().lastFetchFailureReason, cloud::FetchFailureReason::Throttled);
  EXPECT_EQ(config.info().throttledEndTime, until);

  config.SetFetchOutcome(cloud::FetchOutcome::Failure);
  Wait(config.FetchAsync());
  EXPECT_EQ(config.info().lastFetchFailureReason, cloud::FetchFailureReason::Error);
  config.SetFetchOutcome(cloud::FetchOutcome::Pending);
  Wait(config.FetchAsync());
  EXPECT_EQ(config.info().lastFetchStatus, cloud::LastFetchStatus::Pending);

  // Back to Success, so that the failures below can come only from the faults.
  config.SetFetchOutcome(cloud::FetchOutcome::Success);
  config.faults().Set(cloud::RemoteConfigOperation::Fetch, Fault::Fail("no network", 1));
  EXPECT_TRUE(Wait(config.FetchAsync()).isFaulted());
  config.faults().Set(cloud::RemoteConfigOperation::Fetch, Fault::Cancel(1));
  EXPECT_TRUE(Wait(config.FetchAsync()).isCanceled());
  config.faults().Set(cloud::RemoteConfigOperation::Fetch, Fault::Hang(1));
  auto held = config.FetchAsync();
  Pump();
  EXPECT_FALSE(held->isDone());
  config.ReleaseHeld();
  EXPECT_TRUE(Wait(held).isCompletedSuccessfully());
  config.faults().Set(cloud::RemoteConfigOperation::Activate, Fault::Fail("busy", 1));
  EXPECT_TRUE(Wait(config.ActivateAsync()).isFaulted());
  config.faults().Set(cloud::RemoteConfigOperation::Activate, Fault::Cancel(1));
  EXPECT_TRUE(Wait(config.ActivateAsync()).isCanceled());
  // An array that is never closed. Unlike the Failure outcome above, a file that cannot be parsed
  // faults the task as well as setting the status.
  std::ofstream(dir_ + "/remote_config.json") << "[1, 2";
  EXPECT_TRUE(Wait(config.FetchAsync()).isFaulted());
  EXPECT_EQ(config.info().lastFetchStatus, cloud::LastFetchStatus::Failure);
}

TEST_F(ServicesTest, TasksCompleteInCompletionOrderAndWhenAllWaitsForBoth) {
  auto db = Open();
  // Holds back just the first of the two writes below; the second finds the fault spent and goes
  // through.
  db->faults().Set(cloud::DatabaseOperation::Set, Fault::Hang(1));
  std::vector<std::string> order;
  auto first = db->GetReference("UserFriends/a/b").SetValueAsync(0);
  auto second = db->GetReference("UserFriends/b/a").SetValueAsync(0);
  first->ContinueWith([&](const cloud::Task&) { order.push_back("first"); });
  second->ContinueWith([&](const cloud::Task&) { order.push_back("second"); });
  auto both = cloud::Task::WhenAll({first, second});
  Pump();
  // The later write finishes first, so continuations follow completion and not the order in which
  // the tasks were started.
  EXPECT_EQ(order, std::vector<std::string>{"second"});
  EXPECT_FALSE(both->isDone());
  db->ReleaseHeld();
  // Releasing the write is followed by a pump, so that its continuation and the combined task have
  // run before the checks.
  Pump();
  EXPECT_EQ(order, (std::vector<std::string>{"second", "first"}));
  EXPECT_TRUE(both->isCompletedSuccessfully());
}
