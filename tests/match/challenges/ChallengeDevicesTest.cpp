// Challenges between devices on one local cloud server with its access rules: each device is the
// whole game in a process of its own (challenge_device). A challenges B by link, B accepts and
// beats A, both see the podium, the server's clock passes the deadline, each claims once; a forged
// link befriends nobody; a third player joining a second challenge opens its group chat to all.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "match/MatchValues.h"
#include "tests/platform/cloud/ServerProcess.h"

extern char** environ;

namespace {

/// One device: its input and output piped to the test.
class Device {
 public:
  ~Device() { Stop(); }
  bool Start(const std::vector<std::string>& args) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, in[1]);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    if (std::getenv("LONGSHOT_QUIET")) posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> all = {CHALLENGE_DEVICE};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    int rc = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(out[1]);
    in_ = in[1];
    out_ = out[0];
    return rc == 0;
  }
  /// Sends a command and returns its answer line ("" when none comes in time).
  std::string Ask(const std::string& command, double seconds = 120) {
    std::string line = command + "\n";
    if (write(in_, line.data(), line.size()) < 0) return "";
    return Line(seconds);
  }
  std::string Line(double seconds = 120) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
      if (auto nl = buffer_.find('\n'); nl != std::string::npos) {
        std::string l = buffer_.substr(0, nl);
        buffer_.erase(0, nl + 1);
        return l;
      }
      pollfd p{out_, POLLIN, 0};
      if (poll(&p, 1, 50) > 0) {
        char chunk[512];
        ssize_t n = read(out_, chunk, sizeof chunk);
        if (n <= 0) return "";
        buffer_.append(chunk, std::size_t(n));
      }
    }
    return "";
  }
  void Stop() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      int status = 0;
      waitpid(pid_, &status, 0);
      pid_ = -1;
    }
    if (in_ >= 0) close(in_);
    if (out_ >= 0) close(out_);
    in_ = out_ = -1;
  }

 private:
  pid_t pid_ = -1;
  int in_ = -1, out_ = -1;
  std::string buffer_;
};

std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> w;
  for (std::string s; in >> s;) w.push_back(s);
  return w;
}

class ChallengeDevicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/longshot-challenges-XXXXXX";
    dir_ = ::mkdtemp(pattern);
    ASSERT_TRUE(server_.Start(dir_ + "/world", {"--rules", LONGSHOT_SOURCE_DIR "/assets/cloud/rules.json"}));
  }
  void TearDown() override {
    // The devices (the test's own) have stopped by now.
    server_.Stop();
    std::filesystem::remove_all(dir_);
  }
  /// A new device; its id.
  std::string Start(Device& d, const std::string& name, const std::string& link = "") {
    std::vector<std::string> args = {"--data-dir", dir_ + "/" + name, "--cloud", server_.url()};
    if (!link.empty()) args.insert(args.end(), {"--url", link});
    EXPECT_TRUE(d.Start(args));
    auto w = Words(d.Line(120));
    return w.size() == 2 && w[0] == "ready" ? w[1] : "";
  }
  /// The match id of an invite link ".../invite/<id>_<points>_<device>".
  static std::string IdOf(const std::string& link) {
    auto at = link.rfind("/invite/");
    std::string rest = link.substr(at + 8);
    rest = rest.substr(0, rest.rfind('_'));
    return rest.substr(0, rest.rfind('_'));
  }
  /// Moves every clock, the server's and the devices', past the match's deadline.
  void PassDeadline(const std::string& id, std::vector<Device*> devices) {
    const std::string stamp = id.substr(0, 14);
    auto deadline = match::ParseDeadline(stamp.substr(0, 4) + "/" + stamp.substr(4, 2) + "/" + stamp.substr(6, 2) + " " +
                                         stamp.substr(8, 2) + ":" + stamp.substr(10, 2) + ":" + stamp.substr(12, 2));
    ASSERT_TRUE(deadline);
    const int64_t ms = int64_t(deadline->AddSeconds(90).SecondsSince1970() * 1000.0);
    server_.SetClock(ms);
    for (Device* d : devices) EXPECT_EQ(d->Ask("clock " + std::to_string(ms)), "clock");
  }
  std::string dir_;
  cloudtest::ServerProcess server_;
};

TEST_F(ChallengeDevicesTest, ALinkChallengeIsAcceptedPlayedSeenLiveAndPaidOnceOnEachSide) {
  Device a, b, forged;
  const std::string idA = Start(a, "a");
  ASSERT_FALSE(idA.empty()) << "device A did not get ready";
  auto created = Words(a.Ask("create 8"));
  ASSERT_EQ(created.size(), 3u) << "A's challenge was not created";
  EXPECT_EQ(created[1], "1200") << "A paid the stake of level 7";
  const std::string link = created[2], match = IdOf(link);

  const std::string idB = Start(b, "b", link);
  ASSERT_FALSE(idB.empty());
  auto accepted = Words(b.Ask("accept 10", 240));
  ASSERT_EQ(accepted.size(), 3u) << "B did not accept and play";
  EXPECT_EQ(accepted[2], "3800") << "one stake under two taps";

  // Both see both, B ahead, live.
  const std::string podiumA = a.Ask("podium " + match), podiumB = b.Ask("podium " + match);
  for (const std::string& p : {podiumA, podiumB}) {
    EXPECT_NE(p.find(idA + "="), std::string::npos) << p;
    EXPECT_NE(p.find(idB + "="), std::string::npos) << p;
  }
  EXPECT_EQ(a.Ask("notifications"), "notifications 1");
  EXPECT_EQ(b.Ask("notifications"), "notifications 1");
  EXPECT_NE(b.Ask("friends").find(idA), std::string::npos) << "B befriended the challenger";
  EXPECT_NE(a.Ask("friends").find(idB), std::string::npos);

  // After the deadline: the better score takes 0.7 of the pot of 2400, the other 0.3, each once.
  PassDeadline(match, {&a, &b});
  EXPECT_EQ(b.Ask("claim " + match), "claim 1680");
  EXPECT_EQ(a.Ask("claim " + match), "claim 720");
  EXPECT_EQ(b.Ask("claimdetails " + match), "claim 0");
  EXPECT_EQ(a.Ask("claimdetails " + match), "claim 0");

  // A link naming a third device as "from" makes nobody a friend.
  const std::string forgedLink = "longshot://challenge?id=" + match + "&from=" + std::string(32, 'e');
  const std::string idF = Start(forged, "forged", forgedLink);
  ASSERT_FALSE(idF.empty());
  EXPECT_EQ(forged.Ask("friends"), "friends");
}

TEST_F(ChallengeDevicesTest, AThirdPlayerOpensTheGroupChatAndAMessageReachesTheOtherTwo) {
  Device a, b, c;
  const std::string idA = Start(a, "a");
  ASSERT_FALSE(idA.empty());
  auto created = Words(a.Ask("create 8"));
  ASSERT_EQ(created.size(), 3u);
  const std::string match = IdOf(created[2]);
  ASSERT_FALSE(Start(b, "b", created[2]).empty());
  ASSERT_EQ(Words(b.Ask("accept 9", 240)).size(), 3u);
  EXPECT_EQ(a.Ask("groupchat " + match), "groupchat 0") << "two players: no group chat yet";
  const std::string idC = Start(c, "c");
  ASSERT_FALSE(idC.empty());
  ASSERT_EQ(Words(c.Ask("join " + match + " 10", 240)).size(), 2u) << "C did not join before the deadline";
  EXPECT_EQ(a.Ask("groupchat " + match), "groupchat 1");
  EXPECT_EQ(b.Ask("groupchat " + match), "groupchat 1");
  EXPECT_EQ(c.Ask("groupsend " + match + " nice shot everyone"), "groupsent");
  EXPECT_NE(a.Ask("groupread " + match).find(idC + ":nice"), std::string::npos);
  EXPECT_NE(b.Ask("groupread " + match).find(idC + ":nice"), std::string::npos);
}

}  // namespace
