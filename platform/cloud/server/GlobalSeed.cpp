/*
 * Turns an administrator's list of challenges into the text of one update, a match record and a
 * list entry for each challenge. Entries are checked and added in file order, and the first bad
 * one ends the work with an error, so a caller gets the whole update or none of it. A challenge's
 * two paths share one id, and both hold the same deadline text.
 */
#include "platform/cloud/server/GlobalSeed.h"

#include <ctime>

#include <nlohmann/json.hpp>

namespace cloud::server {
namespace {

// Whole seconds only, in UTC, so the machine's time zone has no effect. The patterns used here
// give 14 and 19 characters, well within `text`.
std::string Utc(int64_t ms, const char* pattern) {
  std::time_t seconds = std::time_t(ms / 1000);
  std::tm tm{};
  gmtime_r(&seconds, &tm);
  char text[32];
  std::strftime(text, sizeof text, pattern, &tm);
  return text;
}

}  // namespace

std::optional<std::string> GlobalChallengeSeed(const std::string& fileText, int64_t nowMs, std::string* error) {
  auto fail = [error](std::string why) -> std::optional<std::string> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  // With exceptions off, a syntax error gives a discarded value, which is not an array and fails
  // the next check. Comments are allowed in the file.
  nlohmann::json list = nlohmann::json::parse(fileText, nullptr, false, true);
  if (!list.is_array() || list.empty() || list.size() > 500) return fail("the file must hold a list of 1 to 500 challenges");
  nlohmann::json update = nlohmann::json::object();
  for (std::size_t i = 0; i < list.size(); ++i) {
    const nlohmann::json& c = list[i];
    const std::string place = "challenge " + std::to_string(i + 1);
    if (!c.is_object() || !c.contains("level") || !c["level"].is_number_integer() || c["level"].get<int64_t>() < 1 ||
        c["level"].get<int64_t>() > 999)
      return fail(place + ": \"level\" must be a whole number from 1 to 999");
    if (!c.contains("bet") || !c["bet"].is_number_integer() || c["bet"].get<int64_t>() < 1 || c["bet"].get<int64_t>() > 100000000)
      return fail(place + ": \"bet\" must be a whole number above 0");
    if (!c.contains("hours") || !c["hours"].is_number() || !(c["hours"].get<double>() > 0) || c["hours"].get<double>() > 24 * 366)
      return fail(place + ": \"hours\" must be a number above 0");
    int64_t maxPlayers = -1;
    if (c.contains("maxPlayers")) {
      if (!c["maxPlayers"].is_number_integer()) return fail(place + ": \"maxPlayers\" must be a whole number");
      maxPlayers = c["maxPlayers"].get<int64_t>();
    }
    // Fractions count: 1.5 hours adds 5400000 ms.
    const int64_t deadline = nowMs + int64_t(c["hours"].get<double>() * 3600.0 * 1000.0);
    // The place at the end keeps ids apart when two challenges share a deadline.
    const std::string id = Utc(deadline, "%Y%m%d%H%M%S") + "-global-" + std::to_string(i + 1);
    const std::string text = Utc(deadline, "%Y/%m/%d %H:%M:%S");
    update["ChallengeMatch/" + id] = {{"MatchName", "level-" + std::to_string(c["level"].get<int64_t>())},
                                      {"MatchBet", c["bet"].get<int64_t>()},
                                      {"Deadline", text},
                                      {"MaxPlayers", maxPlayers},
                                      {"TotalPlayer", 0},
                                      {"TotalBet", 0}};
    update["GlobalChallengeList/" + id] = text;
  }
  return update.dump();
}

}  // namespace cloud::server
