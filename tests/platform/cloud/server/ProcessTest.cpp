// Devices in processes of their own on one local server (all on loopback): listeners hear other
// processes' writes, transactions of two processes both land, a killed client's on-disconnect
// write is made, and a killed server keeps every write it acknowledged.
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>
#include <set>

#include "tests/platform/cloud/CloudTest.h"

using cloudtest::Peer;


// Runs tests in which this process is one client, Peer processes are others, and the server is a
// process that can be killed and started again. Lines read from a peer's output put the processes
// in step, so a test knows how far the other side has come before it goes on. Events for this
// process arrive through the main thread's queue, which Until keeps running while it waits for a
// condition.
class ProcessTest : public CloudTestBase {
 protected:
  Backend backend() const override { return Backend::Rest; }
  /// Runs the main thread until `done` (or `seconds` pass).
  template <class F>
  bool Until(F done, double seconds = 10) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > until) return false;
      // The conditions waited on are changed by callbacks queued for the main thread, so waiting
      // without draining would only run into the time limit.
      engine::MainThread::Drain();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
  }
};

TEST_F(ProcessTest, AWriteInOneProcessReachesAChildListenerInAnother) {
  auto db = Open();
  SetJson(db->GetReference("Chat/room/m0"), R"("first")");
  // m0 is written before the peer starts, so its first line reports a child that was already
  // there. Reading that line also shows the listener is attached before m1 is written.
  Peer peer(CLOUD_PEER, server_.url(), {"listen", "Chat/room"});
  EXPECT_EQ(peer.Line(), R"(added m0 "first")");
  SetJson(db->GetReference("Chat/room/m1"), R"({"Content":"hello"})");
  EXPECT_EQ(peer.Line(), R"(added m1 {"Content":"hello"})");
}

TEST_F(ProcessTest, TwoProcessesRacingOneHundredTransactionsEachEndAtTwoHundred) {
  Peer a(CLOUD_PEER, server_.url(), {"increment", "ChallengeMatch/m1/TotalPlayer", "100"});
  Peer b(CLOUD_PEER, server_.url(), {"increment", "ChallengeMatch/m1/TotalPlayer", "100"});
  EXPECT_EQ(a.Line(60), "done 100");
  EXPECT_EQ(b.Line(60), "done 100");
  auto db = Open();
  // Both peers add to one number, 100 + 100. If one had overwritten an increment of the other, the
  // sum would fall short of 200.
  EXPECT_EQ(Read(db->GetReference("ChallengeMatch/m1/TotalPlayer")).value(), cloud::Variant(200));
}

TEST_F(ProcessTest, AKilledClientsOnDisconnectWriteIsMadeAndItIsSeenOffline) {
  auto db = Open();
  std::vector<std::string> seen;
  db->GetReference("Users/p/OnlineStatus/IsOnline")
      .AddValueListener(cloud::ValueHandler(
          [&](const cloud::ValueChangedEventArgs& e) { seen.push_back(e.snapshot.GetRawJsonValue()); }));
  Peer peer(CLOUD_PEER, server_.url(), {"presence", "Users/p/OnlineStatus"});
  ASSERT_EQ(peer.Line(), "ready");
  // Waiting for "true" first makes the later "false" a real change, and leaves seen non-empty,
  // which the bare seen.back() below relies on.
  ASSERT_TRUE(Until([&] { return !seen.empty() && seen.back() == "true"; }));
  peer.Kill();
  EXPECT_TRUE(Until([&] { return seen.back() == "false"; }, 5)) << "the server noticed the client is gone";
  EXPECT_EQ(seen.back(), "false");
}

TEST_F(ProcessTest, AServerKilledAgainAndAgainKeepsEveryWriteItAcknowledged) {
  std::mt19937 rng(25);
  std::set<int> acknowledged;
  int next = 0;
  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    if (round > 0) {
      // The same folder as before the kill, so the server has to come back with what earlier
      // rounds stored.
      ASSERT_TRUE(server_.Start(dir_ + "/server"));
    }
    {
      auto db = Open();
      auto log = db->GetReference("Log");
      const int first = next;
      std::vector<std::shared_ptr<cloud::Task>> writes;
      // Key and value carry the same number, and next runs on across rounds, so no key is written
      // twice and the final check needs only the number.
      for (int i = 0; i < 3000; ++i, ++next) writes.push_back(log.Child("k" + std::to_string(next)).SetValueAsync(next));
      // Let a part of them through, then kill the server in the middle of the rest.
      auto stopAt = std::chrono::steady_clock::now() + std::chrono::milliseconds(20 + rng() % 120);
      Until([&] { return std::chrono::steady_clock::now() > stopAt; }, 1);
      server_.Stop(SIGKILL);
      // Writes cut off by the kill must settle too before they are sorted; one still pending after
      // the 10 seconds is not counted as acknowledged.
      Until([&] {
        for (auto& w : writes)
          if (!w->isDone()) return false;
        return true;
      });
      // Index i of this round stands for key first + i: in the second round first is 3000, so
      // writes[5] is k3005.
      for (int i = 0; i < int(writes.size()); ++i)
        if (writes[std::size_t(i)]->isCompletedSuccessfully()) acknowledged.insert(first + i);
    }
  }
  ASSERT_TRUE(server_.Start(dir_ + "/server"));
  auto db = Open();
  auto log = Read(db->GetReference("Log"));
  ASSERT_GT(acknowledged.size(), 100u) << "the rounds acknowledged writes before the kills";
  EXPECT_LT(acknowledged.size(), std::size_t(next)) << "and the kills came while writes were under way";
  int missing = 0;
  // Only acknowledged writes are looked up. One that reached the disk without its answer reaching
  // the client may be there or not.
  for (int i : acknowledged)
    if (log.Child("k" + std::to_string(i)).value() != cloud::Variant(i)) ++missing;
  EXPECT_EQ(missing, 0);
}

TEST_F(ProcessTest, SeedingWritesPastTheRulesWithTheServerRunningOrNot) {
  // The first seeding has to run with no server, and the one started below uses a folder of its
  // own.
  server_.Stop();
  const std::string folder = dir_ + "/seeded";
  const std::string file = dir_ + "/seed.json";
  auto seed = [&](const std::string& json) {
    ASSERT_TRUE(engine::files::WriteFile(file, json));
    std::string command = std::string(LONGSHOT_BINARY_DIR "/longshot-cloud --dir ") + folder + " --seed " + file +
                          " --rules " LONGSHOT_SOURCE_DIR "/assets/cloud/rules.json 2>/dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0);
  };
  seed(R"({"GlobalChallengeList/20260310000000-global-1":"2026/03/10 00:00:00"})");
  ASSERT_TRUE(server_.Start(folder, {"--rules", LONGSHOT_SOURCE_DIR "/assets/cloud/rules.json"}));
  // This time the server is running on the folder being seeded, and the new entry must show up
  // without a restart.
  seed(R"({"GlobalChallengeList/20260311000000-global-2":"2026/03/11 00:00:00"})");
  auto db = Open();
  auto list = Read(db->GetReference("GlobalChallengeList"));
  EXPECT_EQ(Keys(list), (std::vector<std::string>{"20260310000000-global-1", "20260311000000-global-2"}));
  // The same list the seed command has just written to, now through an ordinary client, which the
  // rules refuse.
  EXPECT_FALSE(Wait(db->GetReference("GlobalChallengeList/20260312000000-global-3").SetValueAsync("x"))
                   .isCompletedSuccessfully())
      << "a player cannot add one";
  ASSERT_TRUE(engine::files::WriteFile(file, "{not json"));
  std::string command = std::string(LONGSHOT_BINARY_DIR "/longshot-cloud --dir ") + folder + " --seed " + file +
                        " 2>/dev/null";
  EXPECT_NE(std::system(command.c_str()), 0) << "a seed file that is not JSON fails, loudly";
}
