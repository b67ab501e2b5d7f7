#pragma once
#include <string>

/// One opponent pool: a classic card's entry cost and the cloud node holding its recorded players.
struct GlobalMatchConfig {
  /// "Match_Bet_" followed by the entry cost.
  std::string MatchName;
  /// The pool node at the root of the cloud database.
  std::string CacheDataId;
  /// A made-up opponent's duel is recorded only while the pool holds fewer entries than this.
  int MaxCacheCount = 0;
  /// The bet given to a made-up opponent.
  int Bet = 0;
  int DurationInMins = 0;
  int MaxPlayers = 0;
};
