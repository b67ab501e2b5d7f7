#pragma once
// What an app link asks for: "...?id=<match id>[&from=<device id>]". The query is the text
// between the first "?" and the next "?" (or the end); its parts are split at "&" and each must
// split at "=" into exactly a key and a value.
#include <optional>
#include <string>
#include <string_view>

namespace match {

struct ChallengeLink {
  /// The match id, or "default-home" for a link that only opens the game.
  std::string id;
  /// The challenger's device id from a second part "from=..."; "" when there is none.
  std::string challenger;
  bool opensHomeOnly() const { return id == "default-home"; }
};

/// The link's request; none when the game ignores the link: no "?", a first part other than
/// "id=<value>", or an id that is neither "default-home" nor a match id (match::IsMatchId, so a
/// "/", "#" or "." never reaches a cloud path).
std::optional<ChallengeLink> ParseChallengeLink(std::string_view url);

/// The device that made a player challenge: the text after the id's first "-"; "" for global
/// challenges, whose ids carry "-global-" and no device.
std::string ChallengeCreator(std::string_view matchId);

}  // namespace match
