/*
 * Puts the process-wide cloud, log, clock and main-thread state into a known condition around each
 * test and drives the engine frame by frame. Nothing here sleeps for a fixed time: StepUntil runs
 * frames until a condition holds, and the other helpers are built on it. StartModule waits for the
 * cloud services, and SignIn adds the login and the player's profile. WriteCloud and ReadCloud go
 * directly to the default database and run frames too, so components under test move on during
 * them.
 */
#include "tests/social/SocialFixture.h"

#include <chrono>
#include <thread>

#include "app/events/EventDispatcher.h"
#include "app/events/EventStringEnum.h"
#include "app/startup/LoadingOnces.h"
#include "data/DbManager.h"
#include "data/GamePlayData.h"
#include "data/StartupLink.h"
#include "platform/cloud/App.h"
#include "platform/cloud/Auth.h"
#include "platform/cloud/Database.h"
#include "platform/engine/Application.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/MainThread.h"
#include "platform/engine/Objects.h"
#include "social/PersonaLoomManager.h"
#include "social/PersonaLoomSolution.h"
#include "social/ProfileCacheManager.h"

// The singletons outlive a test, so they are reset, and queued main-thread work is dropped, before
// the harness and the module are created. Otherwise a late answer from the previous test could
// reach this one.
void SocialTest::SetUp() {
  cloud::Database::ResetDefaultInstance();
  cloud::Auth::DefaultInstance().Reset();
  cloud::App::Reset();
  engine::MainThread::Clear();
  harness = std::make_unique<engine::testing::Harness>();
  engine::Input::SetScreenSize(750, 1334);
  engine::Log::SetEnabled(true);
  engine::Log::StartCapture();
  engine::Log::ClearCaptured();
  GamePlayData::Instance().AddGoogleImgToUrl();
  // Tests use either the app's own startup object or a bare one carrying just the two components;
  // module and cache are set in both cases.
  if (withStartupObject) {
    LoadingOnces* startup = LoadingOnces::CreateStartupObject();
    ASSERT_NE(startup, nullptr);
    module = startup->GetComponent<PersonaLoomManager>();
    cache = startup->GetComponent<ProfileCacheManager>();
  } else {
    auto* services = engine::GameObject::Create("Services");
    engine::DontDestroyOnLoad(services);
    module = services->AddComponent<PersonaLoomManager>();
    cache = services->AddComponent<ProfileCacheManager>();
  }
  // Only the address matters, as the listener's identity. Being static, it is the same for each
  // test.
  static int key;
  EventDispatcher::GetInstance().GetEventManagerInstance().AddEventListener(
      EventStringEnum::OnUserProfileUpdated, Listener<Profile>(&key, [this](const Profile& p) { profileEvents.push_back(p); }));
}

// The harness goes first, while the cloud singletons are still in place, and their reset follows.
// The clock is handed back to the system because tests may have fixed it.
void SocialTest::TearDown() {
  engine::Log::StopCapture();
  engine::Log::SetEnabled(false);
  harness.reset();
  cloud::Database::ResetDefaultInstance();
  cloud::Auth::DefaultInstance().Reset();
  cloud::App::Reset();
  engine::MainThread::Clear();
  engine::Clock::UseSystem();
}

// The condition is tested before the first frame, so one that already holds costs none. Running
// out of frames is no failure here: the result is returned and the caller has to check it.
bool SocialTest::StepUntil(const std::function<bool()>& done, int maxFrames) {
  for (int i = 0; i < maxFrames && !done(); ++i) {
    harness->Step();
    // Waits for the next answer rather than a fixed nap: an answer is taken at once, and an idle
    // frame lasts a millisecond, so a bound of frames leaves a server and another device on a
    // loaded machine time to answer.
    if (!done() && engine::MainThread::Pending() == 0) engine::MainThread::Wait(std::chrono::milliseconds(1));
  }
  return done();
}

void SocialTest::Settle() {
  StepUntil([] { return engine::MainThread::Pending() == 0; });
  // Three more frames let components act on the answers that have just been delivered.
  harness->Step(3);
}

void SocialTest::LoadTables() {
  // The loader's first step reads the tables; the step after it is not needed here.
  auto steps = std::make_shared<int>(0);
  // The counter is shared with the callback, which is stored outside this function and must not
  // refer to a local variable.
  StartupLink::SetAddLoadingStep([steps] {
    if ((*steps)++ == 0) GamePlayData::Instance().InitConfigData();
  });
  auto* go = engine::GameObject::Create("Tables");
  engine::DontDestroyOnLoad(go);
  auto* db = go->AddComponent<DbManager>();
  db->LoadGameData();
  ASSERT_TRUE(StepUntil([&] { return !db->loading(); }, 5000)) << "the copy never finished";
  ASSERT_TRUE(db->loadResult().IsSuccess) << db->loadResult().ErrorMessage;
  // Unhooks the callback so that loading in a later test does not run it.
  StartupLink::SetAddLoadingStep(nullptr);
  ASSERT_TRUE(GamePlayData::Instance().isLoadData);
}

// A failed assertion leaves only this helper, not the test that called it.
void SocialTest::StartModule() {
  ASSERT_TRUE(StepUntil([&] { return module->IsInitReported(); })) << "the cloud services never answered";
}

void SocialTest::SignIn() {
  StartModule();
  size_t events = profileEvents.size();
  PersonaLoomSolution::Instance()->CheckLogin();
  // Waits for a profile event beyond those already counted, so it also works after earlier events.
  // It cannot be used where signing in brings no profile.
  ASSERT_TRUE(StepUntil([&] { return module->IsUserLogined() && profileEvents.size() > events; }))
      << "no sign-in with a profile";
  Settle();  // a first profile's write is answered too
}

// Fetched anew on each call, because a reset replaces the default database and a kept reference
// would not follow.
cloud::Database& SocialTest::cloud() { return *cloud::Database::DefaultInstance(); }

// The value must be complete JSON, so a single text field needs its own quotes, as in "DE" with
// the quotation marks included.
void SocialTest::WriteCloud(const std::string& path, const std::string& json) {
  auto task = cloud().GetReference(path).SetRawJsonValueAsync(json);
  ASSERT_TRUE(StepUntil([&] { return task->isDone(); }));
  ASSERT_TRUE(task->isCompletedSuccessfully()) << task->errorMessage();
}

cloud::DataSnapshot SocialTest::ReadCloud(const std::string& path) {
  auto task = cloud().GetReference(path).GetValueAsync();
  // An EXPECT, since ASSERT returns without a value and cannot be used in a function that returns
  // one.
  EXPECT_TRUE(StepUntil([&] { return task->isDone(); }));
  return task->result();
}

// The player's user id in the cloud is the device's identifier, not the id given by the sign-in
// service.
std::string SocialTest::Me() { return engine::Application::deviceUniqueIdentifier(); }
