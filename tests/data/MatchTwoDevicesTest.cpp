// Devices on the local cloud server with its access rules. One after the other as two players meet
// through the opponent pool: A finds the pool empty, duels a made-up opponent and is recorded; B
// draws A's record, plays against it and replaces it with its own. At once, each in a process of
// its own (match_device), as two players join one challenge in the same instant.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>

#include "data/GamePlayData.h"
#include "match/MatchManager.h"
#include "platform/cloud/Database.h"
#include "platform/cloud/ServerConnection.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Harness.h"
#include "platform/engine/MainThread.h"
#include "platform/engine/Objects.h"
#include "social/PersonaLoomManager.h"
#include "social/PersonaLoomSolution.h"
#include "social/ProfileCacheManager.h"
#include "tests/devices/LocalCloud.h"

namespace {

using cloud::Variant;

/// One device: its own data folder and sign-in, the profile module and the match service.
struct Device {
  std::unique_ptr<engine::testing::Harness> harness;
  MatchManager* service = nullptr;
  PersonaLoomManager* module = nullptr;

  Device(const devtest::LocalCloud& world, const std::string& dir) {
    std::filesystem::create_directories(dir);
    harness = std::make_unique<engine::testing::Harness>(dir);
    devtest::UseServer(world.url(), dir + "/cloud-token.json");
    auto* services = engine::GameObject::Create("Services");
    engine::DontDestroyOnLoad(services);
    module = services->AddComponent<PersonaLoomManager>();
    services->AddComponent<ProfileCacheManager>();
    service = services->AddComponent<MatchManager>();
    service->GlobalMatchConfigList = {{"Match_Bet_500", "Match_Bet_500", 50, 500, 1440, 2}};
    StepUntil([&] { return module->IsInitReported(); });
    module->PROFILE_SOLUTION()->CheckLogin();
    StepUntil([&] { return module->IsUserLogined(); });
  }
  ~Device() {
    harness.reset();
    cloud::ServerConnection::SetDefault(nullptr);
    cloud::Database::ResetDefaultInstance();
  }
  bool StepUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 20000 && !done(); ++i) {
      harness->Step();
      if (!done() && engine::MainThread::Pending() == 0) engine::MainThread::Wait(std::chrono::milliseconds(1));
    }
    return done();
  }
  static std::string Me() { return engine::Application::deviceUniqueIdentifier(); }

  struct Opponent {
    std::string key;
    std::shared_ptr<RoundBasePlayerData> data;
    bool commit = false;
  };
  Opponent Draw() {
    Opponent o;
    bool answered = false;
    service->StartRandomAsyncRoundBaseMatch("Match_Bet_500", 3, [&](std::string k, std::shared_ptr<RoundBasePlayerData> d, bool c) {
      o = {std::move(k), std::move(d), c};
      answered = true;
    });
    EXPECT_TRUE(StepUntil([&] { return answered; }));
    return o;
  }
  bool Record(const std::string& played, const std::string& name, std::vector<int> rings) {
    auto own = std::make_shared<RoundBasePlayerData>();
    own->SetValue(name, "", std::move(rings), 500);
    std::optional<bool> ok;
    service->CommitRandomAsyncRoundBaseMatchScore("Match_Bet_500", played, own, [&](bool r) { ok = r; });
    EXPECT_TRUE(StepUntil([&] { return ok.has_value(); }));
    return ok.value_or(false);
  }
  std::set<std::string> PoolKeys() {
    auto t = cloud::Database::DefaultInstance()->GetReference("Match_Bet_500").GetValueAsync();
    StepUntil([&] { return t->isDone(); });
    std::set<std::string> keys;
    for (const auto& c : t->result().children()) keys.insert(c.key());
    return keys;
  }
};

class MatchTwoDevicesTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(world_.running()); }
  devtest::LocalCloud world_{"match-devices", {"--rules", LONGSHOT_SOURCE_DIR "/assets/cloud/rules.json"}};
  const std::string dir_ = world_.folder();
};

TEST_F(MatchTwoDevicesTest, ThePoolPassesARecordFromOneDeviceToTheOther) {
  std::string a;
  {
    Device deviceA(world_, dir_ + "/device-a");
    ASSERT_TRUE(deviceA.module->IsUserLogined());
    a = Device::Me();
    Device::Opponent o = deviceA.Draw();
    EXPECT_TRUE(o.key.empty()) << "an empty pool: a made-up opponent";
    ASSERT_TRUE(o.data);
    EXPECT_TRUE(o.commit);
    ASSERT_TRUE(deviceA.Record(o.key, "Ana", {10, 9, 11}));
    EXPECT_EQ(deviceA.PoolKeys().size(), 1u);
  }
  {
    Device deviceB(world_, dir_ + "/device-b");
    ASSERT_TRUE(deviceB.module->IsUserLogined());
    const std::string b = Device::Me();
    ASSERT_NE(a, b);
    Device::Opponent o = deviceB.Draw();
    ASSERT_TRUE(o.data);
    EXPECT_EQ(o.key.substr(o.key.find('_') + 1), a) << "B plays A's record";
    EXPECT_EQ(o.data->DisplayName, "Ana");
    EXPECT_EQ(o.data->Score, (std::vector<int>{10, 9, 11}));
    EXPECT_TRUE(o.commit);
    ASSERT_TRUE(deviceB.Record(o.key, "Bo", {8, 8, 10}));
    deviceB.StepUntil([&] { return deviceB.PoolKeys().size() == 1; });
    std::set<std::string> keys = deviceB.PoolKeys();
    ASSERT_EQ(keys.size(), 1u) << "A's record is gone, B's is in";
    EXPECT_EQ(keys.begin()->substr(keys.begin()->find('_') + 1), b);
  }
}

// Joins racing on one match, each device in its own process: two new players, then two re-joins.
// Every join is one write with server increments, so the count moves by the new players and the
// pot stays the sum of the entries' bets.
TEST_F(MatchTwoDevicesTest, JoinsRacingOnOneMatchKeepThePotTheSumOfTheBets) {
  auto start = [&](const std::string& name) {
    auto d = std::make_unique<cloudtest::Peer>(MATCH_DEVICE, world_.url(), std::vector<std::string>{dir_ + "/" + name});
    EXPECT_EQ(d->Line(60).rfind("ready ", 0), 0u) << name << " did not sign in";
    return d;
  };
  auto creator = start("creator"), a = start("a"), b = start("b");
  std::istringstream created(creator->Ask("create 500 -1", 60));
  std::string word, id;
  created >> word >> id;
  ASSERT_EQ(word, "created");
  ASSERT_NE(id, "-");
  EXPECT_EQ(a->Ask("load " + id, 60), "loaded 1 500");
  EXPECT_EQ(b->Ask("load " + id, 60), "loaded 1 500");

  // Both said before either answers: the two writes meet at the server.
  struct Round {
    const char* what;
    cloudtest::Peer *first, *second;
    const char* match;  // players, pot, the entries' bets, entries
  } rounds[] = {
      {"two new players", a.get(), b.get(), "match 3 1500 1500 3"},
      {"two players paying again", a.get(), creator.get(), "match 3 2500 2500 3"},
  };
  for (const Round& r : rounds) {
    SCOPED_TRACE(r.what);
    r.first->Say("join " + id);
    r.second->Say("join " + id);
    EXPECT_EQ(r.first->Line(60), "joined 1");
    EXPECT_EQ(r.second->Line(60), "joined 1");
    EXPECT_EQ(creator->Ask("match " + id, 60), r.match);
  }
}

}  // namespace
