/*
 * Gives tests one signed-in device and blocking wrappers round the cloud's asynchronous calls.
 * Seed writes a match header and its entries through Write, and Load fetches them back through the
 * match service, while Read goes to the store past the service. The wrappers wait with StepUntil,
 * so other pending work can move on meanwhile.
 */
#pragma once
// A signed-in device with the match service on a persistent object, at 12:00 UTC on 4 March 2026,
// and helpers to write, read and seed matches in its cloud.
#include <gtest/gtest.h>

#include "data/GamePlayData.h"
#include "match/MatchManager.h"
#include "match/MatchValues.h"
#include "platform/cloud/Database.h"
#include "platform/cloud/ServerValue.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Objects.h"
#include "platform/engine/Prefs.h"
#include "social/PersonaLoomManager.h"
#include "tests/data/DataFixture.h"

namespace match_test {

using cloud::Variant;

inline const std::string& Me() { return engine::Application::deviceUniqueIdentifier(); }

class MatchServiceTest : public DataFixture {
 protected:
  // The clock is set before any service exists, and the login is reported before the match service
  // is added, so that service starts with a user and a fixed time.
  void SetUp() override {
    DataFixture::SetUp();
    engine::Clock::Set(*match::ParseDeadline("2026/03/04 12:00:00"));
    auto* services = engine::GameObject::Create("Services");
    engine::DontDestroyOnLoad(services);
    auto* persona = services->AddComponent<PersonaLoomManager>();
    persona->ReportInit(true);
    persona->ReportLogin(Profile{Me(), "Player1234", "", "US"});
    service = services->AddComponent<MatchManager>();
    harness->Step();
  }

  cloud::DatabaseReference Ref(const std::string& path) {
    return cloud::Database::DefaultInstance()->GetReference(path);
  }
  void Write(const std::string& path, const Variant& v) {
    auto t = Ref(path).SetValueAsync(v);
    ASSERT_TRUE(StepUntil([&] { return t->isDone(); }));
  }
  // EXPECT stands here because ASSERT cannot be used in a function that returns a value.
  Variant Read(const std::string& path) {
    auto t = Ref(path).GetValueAsync();
    EXPECT_TRUE(StepUntil([&] { return t->isDone(); }));
    return t->result().value();
  }
  /// A match of `bet` ending in a day, `entries` device -> {score, bet}.
  void Seed(const std::string& id, int bet, const Variant::Map& entries, const std::string& deadline = "2026/03/05 12:00:00") {
    // The pot is summed from the entries, so a seeded match starts consistent: bets of 500, 500,
    // 500 and 1000 give 2500.
    int64_t pot = 0;
    for (auto& [k, e] : entries) pot += e.map().at("Bet").int64Value();
    Write("ChallengeMatch/" + id, Variant::FromMap({{"MatchName", "level-7"}, {"MatchBet", bet}, {"Deadline", deadline},
                                                    {"MaxPlayers", -1}, {"TotalPlayer", int(entries.size())},
                                                    {"TotalBet", pot}}));
    for (auto& [k, e] : entries) Write("MatchData/" + id + "/" + k, e);
  }
  // Null is a valid answer, so a separate flag tells it from no answer yet.
  std::shared_ptr<MatchSummary> Load(const std::string& id) {
    bool done = false;
    std::shared_ptr<MatchSummary> got;
    service->GetMatchSummaryData(id, false, [&](std::shared_ptr<MatchSummary> s) {
      got = std::move(s);
      done = true;
    });
    EXPECT_TRUE(StepUntil([&] { return done; }));
    return got;
  }
  // The score is a Variant so that a test can store text such as "nan" as well as a number.
  static Variant Entry(const Variant& score, int bet) { return Variant::FromMap({{"Score", score}, {"Bet", bet}}); }

  MatchManager* service = nullptr;
};

}  // namespace match_test
