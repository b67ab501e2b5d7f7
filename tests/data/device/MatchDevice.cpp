// One device of the match checks across processes: the profile module and the match service on a
// cloud server shared with the test, in a process the test may kill at any instant.
//
//   match_device URL DATADIR
//
// It signs in and prints "ready <device id>"; then it does what its input asks, one line each,
// until "quit" or the end of its input:
//   create BET MAX [MINUTES]  makes a match of BET for at most MAX players (-1: no limit) with this
//                       device in it, ending in MINUTES (1440); "created <id>" ("created -" on failure)
//   load ID             reads the match into the cache; "loaded <players> <pot>" ("loaded -")
//   join ID             joins (or pays again) with the cached summary, in this frame; "joined 0|1"
//   claim ID            claims the match; "claim <paid 0|1> <coins> <refusal>"
//   stop ID STAGE       claims the match and stops, printing "stopped", where STAGE says (it then
//                       waits to be killed): held (its claim written to the disk, the cloud marker
//                       not asked for), answered (the marker made and the claim paid in memory,
//                       before the frame's settings write), written (after that write)
//   go ID               claims the match, prints "asked" at once and runs on; "claim ..." as above
//   marker ID           this device's claim marker on the server; "marker <coins>" ("marker -")
//   match ID            the record on the server; "match <players> <pot> <sum of the entries' bets>
//                       <entries>"
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "data/GamePlayData.h"
#include "match/MatchManager.h"
#include "match/MatchValues.h"
#include "platform/cloud/Database.h"
#include "platform/cloud/Fault.h"
#include "platform/cloud/ServerConnection.h"
#include "platform/engine/Application.h"
#include "platform/engine/Files.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Harness.h"
#include "platform/engine/MainThread.h"
#include "platform/engine/Objects.h"
#include "platform/engine/Prefs.h"
#include "social/PersonaLoomManager.h"
#include "social/PersonaLoomSolution.h"
#include "social/ProfileCacheManager.h"
#include "tests/devices/LocalCloud.h"
#include "tests/devices/CommandInput.h"

namespace {

engine::testing::Harness* H = nullptr;
MatchManager* Service = nullptr;

void Say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

void Frame() {
  H->Step();
  if (engine::MainThread::Pending() == 0) std::this_thread::sleep_for(std::chrono::microseconds(300));
}

bool RunUntil(const std::function<bool()>& done, double seconds = 20) {
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done() && std::chrono::steady_clock::now() < end) Frame();
  return done();
}

[[noreturn]] void Stopped() {
  Say("stopped");
  for (;;) pause();
}

std::optional<cloud::DataSnapshot> Read(const std::string& path) {
  auto t = cloud::Database::DefaultInstance()->GetReference(path).GetValueAsync();
  if (!RunUntil([&] { return t->isDone(); }) || !t->isCompletedSuccessfully()) return std::nullopt;
  return t->result();
}

/// The claim is in progress in the settings file on the disk.
bool HeldOnDisk(const std::string& id) {
  auto text = engine::files::ReadFile(engine::files::Join(H->dataDir(), "prefs.json"));
  return text && text->find(MatchManager::ClaimsInProgressKey) != std::string::npos &&
         text->find(id) != std::string::npos;
}

std::string ClaimLine(bool paid, int coins, MatchManager::ClaimRefusal why) {
  return "claim " + std::to_string(int(paid)) + " " + std::to_string(coins) + " " + std::to_string(int(why));
}

void Claim(const std::string& id, const std::string& stage) {
  std::optional<std::string> answer;
  Service->ClaimMatchReward(id, [&answer, stage](bool paid, int coins, MatchManager::ClaimRefusal why) {
    answer = ClaimLine(paid, coins, why);
    // Still inside the frame of the coins: nothing of it has reached the disk yet.
    if (stage == "answered") Stopped();
  });
  if (stage == "go") Say("asked");
  if (stage == "held") {
    if (!RunUntil([&] { return HeldOnDisk(id); })) return Say("error the claim never reached the disk");
    Stopped();
  }
  if (!RunUntil([&] { return answer.has_value(); })) return Say("error no answer");
  H->Step();  // the frame after: its settings write has been made
  if (stage == "written") Stopped();
  Say(*answer);
}

void Command(const std::string& line) {
  std::istringstream in(line);
  std::string verb, id;
  in >> verb;
  if (verb == "create") {
    int bet = 0, max = -1, minutes = 1440;
    in >> bet >> max >> minutes;
    std::optional<std::string> made;
    Service->CreateChallengeMatch("level-7", bet, minutes, max, 50.0, [&](std::shared_ptr<MatchSummary> s) {
      made = s ? s->MatchId : "-";
    });
    if (!RunUntil([&] { return made.has_value(); })) return Say("error no answer");
    return Say("created " + *made);
  }
  in >> id;
  if (verb == "load") {
    std::optional<std::shared_ptr<MatchSummary>> got;
    Service->GetMatchSummaryData(id, false, [&](std::shared_ptr<MatchSummary> s) { got = std::move(s); });
    if (!RunUntil([&] { return got.has_value(); })) return Say("error no answer");
    if (!*got) return Say("loaded -");
    return Say("loaded " + std::to_string((*got)->TotalPlayer) + " " + std::to_string((*got)->TotalBet));
  }
  if (verb == "join") {
    auto it = Service->MATCH_SUMMARY_DATA().find(id);
    if (it == Service->MATCH_SUMMARY_DATA().end()) return Say("error not loaded");
    std::optional<bool> ok;
    Service->JoinChallengeMatch(it->second, [&](bool r, std::shared_ptr<PlayerData>) { ok = r; });
    if (!RunUntil([&] { return ok.has_value(); })) return Say("error no answer");
    return Say(std::string("joined ") + (*ok ? "1" : "0"));
  }
  if (verb == "claim") return Claim(id, "");
  if (verb == "go") return Claim(id, "go");
  if (verb == "stop") {
    std::string stage;
    in >> stage;
    if (stage == "held") {
      // The marker's transaction waits in the client: the claim is on the disk and nowhere else.
      cloud::Fault hang;
      hang.kind = cloud::Fault::Kind::Hang;
      cloud::Database::DefaultInstance()->faults().Set(cloud::DatabaseOperation::Transaction, hang);
    }
    return Claim(id, stage);
  }
  if (verb == "marker") {
    auto s = Read(std::string(MatchManager::MatchClaimsKey) + "/" + id + "/" + engine::Application::deviceUniqueIdentifier());
    if (!s) return Say("error unread");
    return Say(s->exists() ? "marker " + std::to_string(s->value().int64Value()) : "marker -");
  }
  if (verb == "match") {
    auto record = Read(std::string(MatchManager::ChallengeMatchKey) + "/" + id);
    auto entries = Read(std::string(MatchManager::MatchDataKey) + "/" + id);
    if (!record || !entries) return Say("error unread");
    int64_t sum = 0, count = 0;
    for (const cloud::DataSnapshot& e : entries->children()) {
      sum += match::CountValue(e.Child(MatchManager::PlayerBetKey).value()).value_or(0);
      ++count;
    }
    auto counter = [&](const char* key) {
      return std::to_string(match::CountValue(record->Child(key).value()).value_or(-1));
    };
    return Say("match " + counter(MatchManager::TotalPlayerKey) + " " + counter(MatchManager::TotalBetKey) + " " +
               std::to_string(sum) + " " + std::to_string(count));
  }
  Say("error unknown command " + verb);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: match_device URL DATADIR\n");
    return 2;
  }
  const std::string url = argv[1], dataDir = argv[2];
  engine::files::CreateDirectories(dataDir);
  engine::testing::Harness h(dataDir);
  h.KeepDataDir();
  H = &h;
  devtest::ConnectTo(url, engine::files::Join(dataDir, "cloud-token.json"));

  GamePlayData::Instance().ReadCurrentPlayerInfo();  // the save: coins from the run before
  auto* services = engine::GameObject::Create("Services");
  engine::DontDestroyOnLoad(services);
  auto* module = services->AddComponent<PersonaLoomManager>();
  services->AddComponent<ProfileCacheManager>();
  Service = services->AddComponent<MatchManager>();
  if (!RunUntil([&] { return module->IsInitReported(); })) return 3;
  module->PROFILE_SOLUTION()->CheckLogin();
  if (!RunUntil([&] { return module->IsUserLogined(); })) return 4;
  Say("ready " + engine::Application::deviceUniqueIdentifier());

  std::string input;
  for (;;) {
    std::optional<std::string> line = devtest::NextCommand(input);
    if (line && *line == "quit") break;
    if (line) Command(*line);
    Frame();
  }
  cloud::ServerConnection::SetDefault(nullptr);
  return 0;
}
