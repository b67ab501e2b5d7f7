// A device killed (SIGKILL) at chosen and at random instants of a claim, against the local cloud
// server with its access rules: as the claim is asked, with the claim on the disk and the cloud
// marker not asked for, with the marker made and the coins in memory before the frame's settings
// write, after that write, and anywhere in between. After each kill the settings file holds the
// claim paid (coins, ledger entry, match gone from the joined list) or not at all; the next run on
// the same data folder completes it, paying once, and a further claim pays nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/ArchiveData.h"
#include "match/MatchManager.h"
#include "platform/engine/Files.h"
#include "tests/devices/LocalCloud.h"

namespace {

using cloudtest::Peer;

/// The claim's traces in the settings file on the disk.
struct OnDisk {
  int coins = 0;
  bool claimed = false;     // in the ledger
  int ledgerCoins = 0;
  bool joined = false;      // still in the joined list
  bool inProgress = false;  // still a claim in progress
};

class MatchClaimCrashTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(world_.running()); }
  /// A run of the device on its data folder, signed in.
  std::unique_ptr<Peer> Run() {
    auto device = std::make_unique<Peer>(MATCH_DEVICE, world_.url(), std::vector<std::string>{dir_ + "/device"});
    std::string ready = device->Line(60);
    EXPECT_EQ(ready.rfind("ready ", 0), 0u) << "the device did not sign in: '" << ready << "'";
    return device;
  }
  OnDisk Read(const std::string& id) {
    OnDisk d;
    d.coins = ArchiveData::StartCoinNum;
    auto text = engine::files::ReadFile(dir_ + "/device/prefs.json");
    if (!text) return d;
    auto doc = nlohmann::json::parse(*text, nullptr, false);
    EXPECT_FALSE(doc.is_discarded()) << "a torn settings file";
    if (doc.is_discarded()) return d;
    const auto& values = doc["values"];
    auto text_of = [&](const char* key) {
      return values.contains(key) ? values[key]["s"].get<std::string>() : std::string();
    };
    if (values.contains("CurrentCoinNum")) d.coins = values["CurrentCoinNum"]["i"].get<int>();
    auto ledger = nlohmann::json::parse(text_of(MatchManager::ClaimedMatchesKey), nullptr, false);
    if (ledger.is_object() && ledger.contains(id)) {
      d.claimed = true;
      d.ledgerCoins = ledger[id].get<int>();
    }
    d.joined = text_of(MatchManager::JoinedMatchesKey).find(id) != std::string::npos;
    d.inProgress = text_of(MatchManager::ClaimsInProgressKey).find(id) != std::string::npos;
    return d;
  }
  /// Claims until no other claim of the match is on its way (the run's own resumed one).
  static std::string ClaimSettled(Peer& device, const std::string& id) {
    const std::string inProgress = "claim 0 0 " + std::to_string(int(MatchManager::ClaimRefusal::InProgress));
    std::string answer;
    for (int i = 0; i < 200; ++i) {
      answer = device.Ask("claim " + id, 60);
      if (answer != inProgress) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return answer;
  }

  devtest::LocalCloud world_{"claim-kills", {"--rules", LONGSHOT_SOURCE_DIR "/assets/cloud/rules.json"}};
  const std::string dir_ = world_.folder();
};

TEST_F(MatchClaimCrashTest, AKillAnywhereInAClaimLeavesItPaidOnceOrNotAtAllAndTheNextRunPaysIt) {
  // Matches for one player: finished at once, the whole pot their share; each ends a minute after
  // the last, so their ids differ however quickly they are made.
  const int bet = 800;
  const std::string claimed = "claim 0 0 " + std::to_string(int(MatchManager::ClaimRefusal::Claimed));
  struct Kill {
    std::string what, stage;  // the device's stop stage; none: killed `delayUs` after the press
    int delayUs = 0;
  };
  std::vector<Kill> kills = {
      {"as the claim is asked", ""},
      {"the claim on the disk, the marker not asked for", "held"},
      {"the marker made, the coins in memory, before the settings write", "answered"},
      {"after the settings write", "written"},
  };
  std::mt19937 rng(20261228);
  for (int i = 0; i < 8; ++i) kills.push_back({"at random", "", int(rng() % 150000)});

  int earned = 0, minutes = 1440;
  for (const Kill& k : kills) {
    SCOPED_TRACE(k.what + " (" + std::to_string(k.delayUs) + " us)");
    std::string id;
    {
      auto device = Run();
      std::istringstream created(device->Ask("create " + std::to_string(bet) + " 1 " + std::to_string(++minutes), 60));
      std::string word;
      created >> word >> id;
      ASSERT_EQ(word, "created");
      ASSERT_NE(id, "-");
      const std::string command = k.stage.empty() ? "go " + id : "stop " + id + " " + k.stage;
      ASSERT_EQ(device->Ask(command, 60), k.stage.empty() ? "asked" : "stopped");
      std::this_thread::sleep_for(std::chrono::microseconds(k.delayUs));
      ASSERT_TRUE(device->Kill()) << "the device ended by itself";
    }

    OnDisk left = Read(id);
    if (left.claimed) {
      EXPECT_EQ(left.ledgerCoins, bet);
      EXPECT_EQ(left.coins, ArchiveData::StartCoinNum + earned + bet) << "the coins came with the ledger entry";
      EXPECT_FALSE(left.joined);
      EXPECT_FALSE(left.inProgress);
    } else {
      EXPECT_EQ(left.coins, ArchiveData::StartCoinNum + earned) << "no coins without the ledger entry";
      EXPECT_TRUE(left.joined);
    }

    // The next run completes the claim (at its sign-in, or at the press), once.
    {
      auto device = Run();
      const std::string answer = ClaimSettled(*device, id);
      if (left.claimed) {
        EXPECT_EQ(answer, claimed);
      }
      EXPECT_TRUE(answer == claimed || answer == "claim 1 " + std::to_string(bet) + " 0") << answer;
      EXPECT_EQ(device->Ask("marker " + id, 60), "marker " + std::to_string(bet));
      EXPECT_EQ(device->Ask("claim " + id, 60), claimed);
      EXPECT_EQ(device->Quit(), 0);
    }
    earned += bet;
    OnDisk after = Read(id);
    EXPECT_TRUE(after.claimed);
    EXPECT_EQ(after.ledgerCoins, bet);
    EXPECT_EQ(after.coins, ArchiveData::StartCoinNum + earned) << "paid once";
    EXPECT_FALSE(after.joined);
    EXPECT_FALSE(after.inProgress);
    if (HasFatalFailure()) return;
  }
}

}  // namespace
