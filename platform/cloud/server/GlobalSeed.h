#pragma once
// Global challenges are made outside the game, by the server's administrator: a file lists them
// ([{"level": 7, "bet": 1000, "hours": 24, "maxPlayers": -1}, ...]) and each becomes a
// "ChallengeMatch/<id>" record with no player yet and its "GlobalChallengeList/<id>" entry, the id
// being the deadline "yyyyMMddHHmmss" + "-global-" + its place in the file.
#include <cstdint>
#include <optional>
#include <string>

namespace cloud::server {

/// The update ({"path": value, ...}) that seeds the file's challenges with deadlines counted from
/// `nowMs` (ms since 1970 UTC); none, with `error` set, when the file is not such a list (a level
/// below 1, a bet or a duration not above 0, more than 500 entries).
std::optional<std::string> GlobalChallengeSeed(const std::string& fileText, int64_t nowMs, std::string* error);

}  // namespace cloud::server
