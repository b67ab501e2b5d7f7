/*
 * Drives the notification service with a clock set by hand and checks when scheduled entries are
 * delivered, expired or refused. Each fixture test works in its own folder, where the service
 * keeps notifications.json, so a second service over that folder stands for the next run of the
 * game. Due entries are delivered by Poll, while entries missed between runs are reported through
 * the main-thread queue. The last test leaves polling to the engine's frame loop.
 */
#include "platform/notify/NotificationService.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "../net/FakePrograms.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Files.h"
#include "platform/engine/MainThread.h"

using engine::Clock;
using engine::DateTime;
using engine::DateTimeKind;
using notify::Channel;
using notify::NotificationService;
using notify::PendingNotification;

namespace {

const Channel kChannel{"game_channel0", "Default Game Channel", "Generic notifications"};

class NotificationServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name keep parallel runs apart. The folder is still removed first, in
    // case an earlier run with the same id left files behind.
    folder = (std::filesystem::temp_directory_path() /
              ("longshot-notify-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                 .string();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    engine::MainThread::Clear();
    // With a zero offset local time equals UTC, so tests that don't set a zone can treat both as
    // 10:00.
    Clock::SetUtcOffsetMinutes(0);
    Clock::Set(DateTime(2024, 5, 1, 10, 0, 0, 0, DateTimeKind::Utc));
  }
  void TearDown() override {
    Clock::UseSystem();
    Clock::UseSystemZone();
    std::filesystem::remove_all(folder);
  }
  // Can be called repeatedly within a test; each service then works on the same folder.
  std::unique_ptr<NotificationService> Make(bool desktop = false) {
    return std::make_unique<NotificationService>(NotificationService::Options{folder, desktop});
  }
  std::shared_ptr<PendingNotification> Schedule(NotificationService& s, const std::string& title, double inSeconds) {
    auto n = s.CreateNotification();
    // CreateNotification gives nothing before a successful Initialize, so callers get null here
    // instead of a crash.
    if (!n) return nullptr;
    n->title = title;
    n->body = "Please Check The Match Result And Get Your Reward If Any!";
    n->deliveryTime = Clock::Now().AddSeconds(inSeconds);
    return s.ScheduleNotification(*n);
  }
  std::string folder;
};

TEST_F(NotificationServiceTest, NothingBeforeInitialisation) {
  auto s = Make();
  EXPECT_FALSE(s->initialized());
  EXPECT_FALSE(s->CreateNotification());
  EXPECT_EQ(s->ScheduleNotification({}), nullptr);
  // An empty channel list is refused, and the service stays uninitialised afterwards.
  EXPECT_FALSE(s->Initialize({}));
  EXPECT_FALSE(s->initialized());
}

TEST_F(NotificationServiceTest, DeliveredWhenTheLocalTimeComes) {
  auto s = Make();
  ASSERT_TRUE(s->Initialize({kChannel}));
  std::vector<std::string> heard;
  s->AddDeliveredListener([&](const PendingNotification& p) { heard.push_back(p.notification.title); });
  s->AddExpiredListener([&](const PendingNotification&) { heard.push_back("expired"); });
  auto entry = Schedule(*s, "Match Finished", 60);
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->notification.id, 1);
  // No group was set, so the channel passed to Initialize was filled in.
  EXPECT_EQ(entry->notification.group, "game_channel0");
  // Set through the returned pointer and then seen in pending(), which shows that the caller holds
  // a live entry and not a detached copy.
  entry->reschedule = true;
  EXPECT_TRUE(s->pending().at(0).reschedule);

  Clock::Advance(59);
  s->Poll();
  EXPECT_TRUE(heard.empty());
  // Second 59 is too early and second 60 is enough, so an entry is due at its exact time and not
  // only after it.
  Clock::Advance(1);
  s->Poll();
  // Gives a wrongly queued expiry the chance to run, so that "expired" would show up in the list.
  engine::MainThread::Drain();
  EXPECT_EQ(heard, (std::vector<std::string>{"Match Finished"}));
  EXPECT_TRUE(s->pending().empty());
  ASSERT_EQ(s->delivered().size(), 1u);
  EXPECT_FALSE(s->lastShownOnDesktop());
  s->Poll();
  EXPECT_EQ(heard.size(), 1u);
}

TEST_F(NotificationServiceTest, ScheduledInLocalWallClockTime) {
  // Local time is now two hours ahead. A service that compared the delivery time with UTC would
  // hold the entry until 12:30 UTC instead of 10:30.
  Clock::SetUtcOffsetMinutes(120);
  auto s = Make();
  s->Initialize({kChannel});
  auto n = s->CreateNotification();
  n->title = "t";
  n->deliveryTime = DateTime(2024, 5, 1, 12, 30, 0);  // local, = 10:30 UTC
  ASSERT_TRUE(s->ScheduleNotification(*n));
  Clock::Set(DateTime(2024, 5, 1, 10, 29, 59, 0, DateTimeKind::Utc));
  s->Poll();
  EXPECT_TRUE(s->delivered().empty());
  Clock::Advance(1);
  s->Poll();
  EXPECT_EQ(s->delivered().size(), 1u);
}

TEST_F(NotificationServiceTest, KeptAcrossRunsAndExpiredWhenMissed) {
  {
    // The block destroys this service before the next one starts, so the entries can only survive
    // through the folder.
    auto first = Make();
    first->Initialize({kChannel});
    Schedule(*first, "soon", 60);
    Schedule(*first, "later", 600);
    // Scheduled out of time order on purpose: the due times are 10:01, 10:10 and 10:05, and
    // pending() must later list "middle" before "later".
    Schedule(*first, "middle", 300);
  }
  Clock::Advance(120);  // the game was closed when "soon" came due
  auto second = Make();
  std::vector<std::string> expired, delivered;
  // Initialize is where missed entries are found, so both listeners are attached before it.
  second->AddExpiredListener([&](const PendingNotification& p) { expired.push_back(p.notification.title); });
  second->AddDeliveredListener([&](const PendingNotification& p) { delivered.push_back(p.notification.title); });
  ASSERT_TRUE(second->Initialize({kChannel}));
  EXPECT_TRUE(expired.empty());  // raised on the main thread
  engine::MainThread::Drain();
  EXPECT_EQ(expired, (std::vector<std::string>{"soon"}));
  auto left = second->pending();
  ASSERT_EQ(left.size(), 2u);
  EXPECT_EQ(left[0].notification.title, "middle");
  EXPECT_EQ(left[1].notification.title, "later");
  EXPECT_EQ(left[1].notification.body, "Please Check The Match Result And Get Your Reward If Any!");
  // Ids 1 to 3 were used in the first run, so numbering goes on at 4 even though "soon" is no
  // longer pending.
  EXPECT_EQ(Schedule(*second, "new", 10)->notification.id, 4);
  // The clock moves from 10:02 to 10:12, past all three due times. A single Poll must deliver them
  // by due time, so "new" comes first despite having the highest id.
  Clock::Advance(600);
  second->Poll();
  EXPECT_EQ(delivered, (std::vector<std::string>{"new", "middle", "later"}));
  // A third service finds nothing, so delivered entries were removed from the stored file as well.
  auto third = Make();
  third->Initialize({kChannel});
  EXPECT_TRUE(third->pending().empty());
}

TEST_F(NotificationServiceTest, UnknownChannelsAndBrokenFilesAreSkipped) {
  // An unreadable file must not stop the service from starting; it begins with no entries.
  engine::files::WriteFile(folder + "/notifications.json", "{ broken");
  auto s = Make();
  ASSERT_TRUE(s->Initialize({kChannel}));
  EXPECT_TRUE(s->pending().empty());
  auto n = s->CreateNotification();
  n->group = "other";
  EXPECT_EQ(s->ScheduleNotification(*n), nullptr);
  // An empty group is accepted, while a name that was not registered is refused.
  n->group = "";
  EXPECT_NE(s->ScheduleNotification(*n), nullptr);
}

TEST_F(NotificationServiceTest, ListenersAreRemovedAndFaultsContained) {
  auto s = Make();
  s->Initialize({kChannel});
  int calls = 0;
  // Added before the counting listener, so that count reaching 1 shows that an exception does not
  // keep later listeners from being called.
  int bad = s->AddDeliveredListener([&](const PendingNotification&) { throw std::runtime_error("boom"); });
  int good = s->AddDeliveredListener([&](const PendingNotification&) { ++calls; });
  Schedule(*s, "a", 1);
  Clock::Advance(1);
  s->Poll();
  EXPECT_EQ(calls, 1);
  s->RemoveDeliveredListener(good);
  s->RemoveDeliveredListener(bad);
  Schedule(*s, "b", 1);
  Clock::Advance(1);
  s->Poll();
  EXPECT_EQ(calls, 1);
}

TEST_F(NotificationServiceTest, DesktopShowsThroughNotifySend) {
  // Created before the service so that PATH already leads to the recorder when the notification is
  // shown. Its destructor restores PATH.
  FakePrograms fake;
  fake.AddRecorder("notify-send");
  auto s = Make(true);
  s->Initialize({kChannel});
  // The title looks like an option and contains shell syntax. It has to arrive as one unchanged
  // argument.
  Schedule(*s, "--help; $(id)", 1);
  Clock::Advance(1);
  s->Poll();
  EXPECT_TRUE(s->lastShownOnDesktop());
  std::string args = fake.Args("notify-send");
  // The "--" before the title ends option parsing, so a title with leading dashes is taken as
  // text.
  EXPECT_NE(args.find("\n--\n--help; $(id)\nPlease Check"), std::string::npos) << args;
  // The recorder writes the argument count first: one argument, then "--", the title and the body
  // make 4.
  EXPECT_EQ(args.substr(0, 2), "4\n");
}

}  // namespace

namespace {

TEST_F(NotificationServiceTest, TheFrameLoopDeliversForTheGamesService) {
  std::string oldData = engine::Application::persistentDataPath();
  // Set before Instance is used, because the service is expected to store its file under this
  // path.
  engine::Application::SetPersistentDataPath(folder);
  auto& s = NotificationService::Instance();
  s.SetDesktop(false);
  ASSERT_TRUE(s.Initialize({kChannel}));
  int heard = 0;
  s.AddDeliveredListener([&](const PendingNotification&) { ++heard; });
  ASSERT_TRUE(Schedule(s, "Match Finished", 1));
  EXPECT_TRUE(engine::files::Exists(folder + "/notifications.json"));
  // Poll is not called here, so the frame loop has to do it. The first batch of steps ends before
  // the one-second delivery time and the second goes past it.
  engine::Engine::Get().Step(30);
  EXPECT_EQ(heard, 0);
  engine::Engine::Get().Step(31);
  EXPECT_EQ(heard, 1);
  // Resetting the engine also has to reset the shared service, so that the next user starts
  // uninitialised and without this test's listener, which refers to a local variable.
  engine::Engine::Get().Reset();
  EXPECT_FALSE(NotificationService::Instance().initialized());
  engine::Application::SetPersistentDataPath(oldData);
}

}  // namespace
