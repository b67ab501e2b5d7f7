/*
 * Stops the clock at noon UTC on 4 March 2026, so that deadlines in the tests are plain offsets
 * from it, and clears the shared deep link before and after each test. The cloud helpers start an
 * asynchronous task and step the game until it is done, so a test may rely on the data on the next
 * line. Data the game should find at sign-in is seeded before SignedInLobby.
 */
#pragma once
// The whole game run to its lobby on the embedded cloud, where the test writes other players'
// challenges and profiles first; helpers to read the cloud and find the challenge windows.
#include <string>

#include "app/windows/UIMainController.h"
#include "data/GamePlayData.h"
#include "platform/cloud/Database.h"
#include "platform/cloud/DatabaseReference.h"
#include "platform/cloud/Task.h"
#include "platform/cloud/Variant.h"
#include "platform/engine/Application.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/GameObject.h"
#include "platform/os/DeepLinks.h"
#include "social/PersonaLoomManager.h"
#include "social/Profile.h"
#include "tests/lobby/LobbyFixture.h"

class ChallengeTest : public LobbyTest {
 protected:
  /// Another device: the creator of the test's challenges.
  static constexpr const char* kPeer = "0123456789abcdef0123456789abcdef";
  static constexpr const char* kStranger = "fedcba9876543210fedcba9876543210";

  void SetUp() override {
    LobbyTest::SetUp();
    os::DeepLinks::Reset();
    engine::Clock::Set(engine::DateTime(2026, 3, 4, 12, 0, 0, 0, engine::DateTimeKind::Utc));
  }
  void TearDown() override {
    os::DeepLinks::Reset();
    LobbyTest::TearDown();
  }
  static std::string Me() { return engine::Application::deviceUniqueIdentifier(); }
  // The digit completes the 14-digit stamp, so PeerMatch(1) is 20260305120001, a hyphen and the
  // creator's id. `second` must stay within 0 to 9, or the stamp grows a digit.
  static std::string PeerMatch(int second = 0) {
    return "2026030512000" + std::to_string(second) + "-" + std::string(kPeer);
  }
  static cloud::DatabaseReference Ref(const std::string& path) {
    return cloud::Database::DefaultInstance()->GetReference(path);
  }
  void Write(const std::string& path, const cloud::Variant& v) {
    auto t = Ref(path).SetValueAsync(v);
    ASSERT_TRUE(StepUntil([&] { return t->isDone(); }));
  }
  // EXPECT is used because ASSERT cannot stand in a function that returns a value. An unsuccessful
  // read yields a default Variant.
  cloud::Variant Read(const std::string& path) {
    auto t = Ref(path).GetValueAsync();
    EXPECT_TRUE(StepUntil([&] { return t->isDone(); }));
    return t->isCompletedSuccessfully() ? t->result().value() : cloud::Variant();
  }
  /// A match with the creator's (or the given) entries, `bet` each.
  void SeedMatch(const std::string& id, const std::string& name, int bet, const std::string& deadline,
                 const cloud::Variant::Map& entries) {
    // The totals are summed from the entries so that summary and entries agree: two entries of 500
    // give a pot of 1000, none give 0. Each entry needs its "Bet".
    int64_t pot = 0;
    for (auto& [k, e] : entries) pot += e.map().at("Bet").int64Value();
    Write("ChallengeMatch/" + id,
          cloud::Variant::FromMap({{"MatchName", name}, {"MatchBet", bet}, {"Deadline", deadline}, {"MaxPlayers", -1},
                                   {"TotalPlayer", int(entries.size())}, {"TotalBet", pot}}));
    for (auto& [k, e] : entries) Write("MatchData/" + id + "/" + k, e);
  }
  static cloud::Variant Entry(double score, int bet) { return cloud::Variant::FromMap({{"Score", score}, {"Bet", bet}}); }
  void WriteProfile(const std::string& id, const std::string& name) {
    auto t = Ref("Users/" + id + "/Profile").SetRawJsonValueAsync(Profile{id, name, "", "US"}.ToJson());
    ASSERT_TRUE(StepUntil([&] { return t->isDone(); }));
  }
  /// A signed-in player at level `level` in the lobby.
  bool SignedInLobby(int level = 12) {
    SetProgress(level);
    if (!StartInLobby()) return false;
    // Reaching the lobby does not mean being signed in, and the manager may not exist yet, so both
    // are waited for.
    return StepUntil([] { return PersonaLoomManager::Instance() && PersonaLoomManager::Instance()->IsUserLogined(); });
  }
  static bool Shown(const char* name) {
    auto* go = engine::GameObject::Find(name);
    return go && go->activeInHierarchy();
  }
  static int Coins() { return GamePlayData::Instance().GetCurrentCoinNum(); }
  // Adds the difference, which may be negative: from 3000 to 499 it adds -2501.
  static void SetCoins(int coins) { GamePlayData::Instance().AddCoinNum(coins - Coins()); }
  void Settle(int frames = 30) { harness->Step(frames); }
};
