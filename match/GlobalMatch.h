#pragma once
#include <string>

/// One open global challenge of the list.
class GlobalMatch {
 public:
  GlobalMatch() = default;
  GlobalMatch(std::string matchId, std::string deadline) : MatchId(std::move(matchId)), Deadline(std::move(deadline)) {}
  std::string MatchId;
  std::string Deadline;
};
