/*
 * Turns an app link into a checked request and acts on it. The text is cut at its separators, its
 * id is tested, and a link that names a match is exchanged for that match's summary, which goes to
 * the callback with the challenger's id. Parsing touches no shared state; only the last step needs
 * a logged-in user.
 */
#include "match/ChallengeLink.h"

#include <vector>

#include "match/MatchManager.h"
#include "match/MatchValues.h"
#include "platform/engine/Log.h"
#include "social/PersonaLoomManager.h"

namespace match {
namespace {

// Empty pieces are kept, so "a&&b" gives "a", "" and "b", and even an empty text gives one part.
// Callers can therefore read part 0 untested. The parts are views into the text and must not
// outlive it.
std::vector<std::string_view> Split(std::string_view text, char sep) {
  std::vector<std::string_view> parts;
  for (std::size_t from = 0;;) {
    auto at = text.find(sep, from);
    parts.push_back(text.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
    if (at == std::string_view::npos) return parts;
    from = at + 1;
  }
}

/// The value of "key=value" when the part has exactly one "=" and that key.
std::optional<std::string_view> ValueOf(std::string_view part, std::string_view key) {
  // "from=a=b" splits into three and is refused, while "from=" passes with an empty value.
  auto kv = Split(part, '=');
  if (kv.size() != 2 || kv[0] != key) return std::nullopt;
  return kv[1];
}

}  // namespace

std::optional<ChallengeLink> ParseChallengeLink(std::string_view url) {
  auto q = url.find('?');
  if (q == std::string_view::npos) return std::nullopt;
  std::string_view query = url.substr(q + 1);
  if (auto next = query.find('?'); next != std::string_view::npos) query = query.substr(0, next);
  auto parts = Split(query, '&');
  ChallengeLink link;
  // A second part that is not "from=<value>" does not reject the link; the challenger just stays
  // empty.
  if (parts.size() >= 2)
    if (auto from = ValueOf(parts[1], "from")) link.challenger = std::string(*from);
  auto id = ValueOf(parts[0], "id");
  if (!id) return std::nullopt;
  link.id = std::string(*id);
  if (link.opensHomeOnly() || IsMatchId(link.id)) return link;
  return std::nullopt;
}

std::string ChallengeCreator(std::string_view matchId) {
  // Tested first because a global id also has a dash and would otherwise yield the text behind it.
  if (matchId.find("-global-") != std::string_view::npos) return {};
  auto dash = matchId.find('-');
  // Only the first dash separates, so "7-ab-cd" gives "ab-cd".
  return dash == std::string_view::npos ? std::string() : std::string(matchId.substr(dash + 1));
}

}  // namespace match

// ---- the match service's side ----

void MatchManager::ProcessChallengeLink(const std::string& url,
                                        std::function<void(std::shared_ptr<MatchSummary>, std::string)> callback) {
  PersonaLoomManager* persona = PersonaLoomManager::Instance();
  if (!persona || !persona->IsUserLogined()) {
    if (callback) callback(nullptr, std::string());
    return;
  }
  engine::Log::Info("Processing Challenge Link : " + url);
  std::optional<match::ChallengeLink> link = match::ParseChallengeLink(url);
  // A refused link ends here without the callback, unlike the logged-out case above, which reports
  // a null summary.
  if (!link) return;
  if (link->opensHomeOnly()) {
    if (callback) callback(nullptr, link->challenger);
    return;
  }
  std::string challenger = link->challenger;
  GetMatchSummaryData(link->id, false, [callback, challenger](std::shared_ptr<MatchSummary> summary) {
    if (summary && callback) callback(std::move(summary), challenger);
  });
}
