// The shipped access rules (assets/cloud/rules.json) as the local server enforces them: every
// device writes its own records; the writes across devices the game needs are allowed in their
// narrow form only; lengths, numbers and addresses are checked. One table, run in order, each row
// a call and the status it must get.
#include <map>

#include "ServiceFixture.h"

namespace {
// Sends requests to the service as different callers and compares each status with the expected
// one. Small builders make the JSON bodies, and the loop passes each row to Call with a user's
// sign-in, or to Admin. The rows share one database: an allowed write is the starting point for
// later rows, and a refused one must leave nothing behind, so moving or removing a row can change
// the results after it. A second test covers queries, which need an index as well as a grant, and
// writes that are registered in a session and made when it ends.
struct Row {
  const char* what;
  const char* who;  // "A", "B", "C" (signed-in devices), "anon" (no token), "admin"
  const char* method;
  std::string path;
  std::string body;
  int status;
};

// Ids of 32 characters whose order is plain to see: a sorts before b, and b before c. The pair
// keys below depend on that, since a conversation is stored under the smaller id first. PairAB is
// therefore the valid key and PairBA the one refused as out of order.
const std::string A(32, 'a'), B(32, 'b'), C(32, 'c'), D(32, 'd'), E(32, 'e');
const std::string PairAB = A + "-" + B, PairBA = B + "-" + A, PairAC = A + "-" + C;
// A time stamp followed by the creator's id. The rules tie a match to the id at the end of its
// key, so B cannot make one that ends in A.
const std::string Match = "20260101000000-" + A;

std::string Long(std::size_t n, char c = 'x') { return std::string(n, c); }
// Turns a text into a JSON string with its quotes and escapes, as a request body must be JSON: Bob
// becomes "Bob" with the quotes included. Numbers and booleans in the rows are written bare
// instead.
std::string Quoted(const std::string& s) { return nlohmann::json(s).dump(); }
// The sender is a parameter apart from the caller in the row, so a row can send a message as A
// that is signed by B.
std::string Message(const std::string& sender, const std::string& content = "hi") {
  return nlohmann::json({{"Content", content}, {"DateCreated", "3/4/2026 5:06:07 AM"}, {"Sender", sender},
                         {"cellType", 0}, {"cellSize", 0.0}})
      .dump();
}
// One update of several paths, so that entry and counters are accepted or refused together. The
// bet is the entry's new total stake, while the two rises are amounts added by the server. Join(B,
// 1400, 700, 0) sets B's stake to 1400, adds 700 to the pot and leaves the number of players
// alone.
std::string Join(const std::string& who, int bet, int totalBetRise, int playerRise) {
  nlohmann::json j = {{"MatchData/" + Match + "/" + who, {{"Score", 0.0}, {"Bet", bet}}}};
  // A rise of 0 leaves the path out of the update altogether, which is how a row sends an entry
  // without its counters. A negative rise is sent, as in the row that tries to take 700 back.
  if (totalBetRise) j["ChallengeMatch/" + Match + "/TotalBet"] = {{".sv", {{"increment", totalBetRise}}}};
  if (playerRise) j["ChallengeMatch/" + Match + "/TotalPlayer"] = {{".sv", {{"increment", playerRise}}}};
  return j.dump();
}
// Builds a match as its creator would first store it, with one player and a pot equal to that
// player's stake of 700. Only the id varies with the caller; the entry is A's whoever sends it.
std::string NewMatch(const std::string& id, bool withEntry, const nlohmann::json& changes = nlohmann::json::object()) {
  nlohmann::json record = {{"MatchName", "level-7"}, {"MatchBet", 700},      {"Deadline", "2026/03/05 05:06:07"},
                           {"MaxPlayers", -1},       {"TotalPlayer", 1},     {"TotalBet", 700}};
  // Fields named in changes replace those of the valid record, so a row can spoil a single field,
  // such as the MatchName "level-7b", and keep the rest acceptable.
  record.update(changes);
  nlohmann::json j = {{"ChallengeMatch/" + id, record}};
  if (withEntry) j["MatchData/" + id + "/" + A] = {{"Score", 12.5}, {"Bet", 700}};
  return j.dump();
}
}  // namespace

class RulesTest : public ServiceFixture {};

TEST_F(RulesTest, TableOfOwnForeignAndCrossDeviceWrites) {
  Open(true);
  std::map<std::string, User> users = {{"A", SignUp(A)}, {"B", SignUp(B)}};
  // Signed up without a device id, unlike A and B, because the first row tests the claim itself.
  // Later rows that act as C or name C as a device depend on that claim.
  users["C"] = SignUp();  // claims its device in the first row
  // Needed apart from the map because the claim rows put the sign-in's uid into the body, and the
  // rules compare it with the caller's.
  const std::string uidC = users["C"].uid;
  const std::string profileA =
      nlohmann::json({{"UserID", A}, {"DisplayName", "Ann"}, {"AvatarUrl", "https://a.example/1.png"},
                      {"CountryCode", "US"}})
          .dump();
  const std::vector<Row> rows = {
      // Claiming a device id: once, by the user it names, for one device per user.
      {"a device claims its id", "C", "PATCH", "/.json",
       nlohmann::json({{"DeviceOwners/" + C, uidC}, {"UidDevices/" + uidC, C}}).dump(), 200},
      {"an id already claimed stays its owner's", "C", "PATCH", "/.json",
       nlohmann::json({{"DeviceOwners/" + A, uidC}}).dump(), 401},
      {"one device per sign-in", "B", "PATCH", "/.json",
       nlohmann::json({{"DeviceOwners/" + D, users["B"].uid}, {"UidDevices/" + users["B"].uid, D}}).dump(), 401},
      {"a claim for another sign-in", "C", "PATCH", "/.json",
       nlohmann::json({{"DeviceOwners/" + E, users["A"].uid}}).dump(), 401},

      // Own records.
      {"own profile", "A", "PUT", "/Users/" + A + "/Profile.json", profileA, 200},
      {"another's profile", "B", "PUT", "/Users/" + A + "/Profile/DisplayName.json", Quoted("Bob"), 401},
      {"without signing in", "anon", "PUT", "/Users/" + A + "/Profile/DisplayName.json", Quoted("x"), 401},
      {"a profile naming another id", "A", "PUT", "/Users/" + A + "/Profile/UserID.json", Quoted(B), 401},
      {"a name of 24", "A", "PUT", "/Users/" + A + "/Profile/DisplayName.json", Quoted(Long(24)), 200},
      {"a name of 25", "A", "PUT", "/Users/" + A + "/Profile/DisplayName.json", Quoted(Long(25)), 401},
      {"a name that is a number", "A", "PUT", "/Users/" + A + "/Profile/DisplayName.json", "5", 401},
      {"an avatar over https", "A", "PUT", "/Users/" + A + "/Profile/AvatarUrl.json", Quoted("https://x/y.png"), 200},
      {"an avatar that runs script", "A", "PUT", "/Users/" + A + "/Profile/AvatarUrl.json",
       Quoted("javascript:alert(1)"), 401},
      {"an avatar from a file", "A", "PUT", "/Users/" + A + "/Profile/AvatarUrl.json", Quoted("file:///etc/passwd"),
       401},
      {"an avatar address of 513", "A", "PUT", "/Users/" + A + "/Profile/AvatarUrl.json",
       Quoted("https://" + Long(505)), 401},
      {"an unknown profile field", "A", "PUT", "/Users/" + A + "/Profile/Admin.json", "true", 401},
      {"an unknown record", "A", "PUT", "/Users/" + A + "/Secrets.json", "1", 401},
      {"the cloud save", "A", "PATCH", "/Users/" + A + "/Data.json", R"({"Version":3,"CoinNum":1500})", 200},
      {"negative coins", "A", "PUT", "/Users/" + A + "/Data/CoinNum.json", "-5", 401},
      {"presence", "A", "PUT", "/Users/" + A + "/OnlineStatus/IsOnline.json", "true", 200},
      {"presence that is not a boolean", "A", "PUT", "/Users/" + A + "/OnlineStatus/IsOnline.json", Quoted("yes"),
       401},
      {"own best score", "A", "PUT", "/Leaderboard/total_level/GLOBAL/" + A + ".json", "15", 200},
      {"another's best score", "B", "PUT", "/Leaderboard/total_level/GLOBAL/" + A + ".json", "99", 401},
      {"a fractional score", "A", "PUT", "/Leaderboard/total_level/GLOBAL/" + A + ".json", "15.5", 401},
      {"a negative score", "A", "PUT", "/Leaderboard/total_level/GLOBAL/" + A + ".json", "-1", 401},
      {"a score past 32 bits", "A", "PUT", "/Leaderboard/total_level/GLOBAL/" + A + ".json", "2147483648", 401},

      // Friends: both edges in one write, by one of the two.
      {"one edge alone", "A", "PUT", "/UserFriends/" + A + "/" + B + ".json", "0", 401},
      {"the other's edge alone", "A", "PUT", "/UserFriends/" + B + "/" + A + ".json", "0", 401},
      {"both edges", "A", "PATCH", "/.json",
       nlohmann::json({{"UserFriends/" + A + "/" + B, 0}, {"UserFriends/" + B + "/" + A, 0}}).dump(), 200},
      {"two others befriended", "A", "PATCH", "/.json",
       nlohmann::json({{"UserFriends/" + B + "/" + C, 0}, {"UserFriends/" + C + "/" + B, 0}}).dump(), 401},
      {"a friend that is no device", "A", "PATCH", "/.json",
       nlohmann::json({{"UserFriends/" + A + "/" + D, 0}, {"UserFriends/" + D + "/" + A, 0}}).dump(), 401},
      {"an edge that is not 0", "A", "PATCH", "/.json",
       nlohmann::json({{"UserFriends/" + A + "/" + C, 1}, {"UserFriends/" + C + "/" + A, 1}}).dump(), 401},
      {"reading another's friends", "C", "GET", "/UserFriends/" + A + ".json", "", 401},
      {"reading one's own", "A", "GET", "/UserFriends/" + A + ".json", "", 200},

      // Private messages: by the sender, in the pair's key, between friends, never rewritten.
      {"a message to a friend", "A", "PUT", "/UserMessages/" + PairAB + "/m1.json", Message(A), 200},
      {"a message signed by the other", "A", "PUT", "/UserMessages/" + PairAB + "/m2.json", Message(B), 401},
      {"a message to a stranger", "A", "PUT", "/UserMessages/" + PairAC + "/m1.json", Message(A), 401},
      {"a pair key out of order", "A", "PUT", "/UserMessages/" + PairBA + "/m1.json", Message(A), 401},
      {"rewriting a message", "A", "PUT", "/UserMessages/" + PairAB + "/m1.json", Message(A, "changed"), 401},
      {"a message of 501", "A", "PUT", "/UserMessages/" + PairAB + "/m3.json", Message(A, Long(501)), 401},
      {"the friend reads the pair", "B", "GET", "/UserMessages/" + PairAB + ".json", "", 200},
      {"a third reads the pair", "C", "GET", "/UserMessages/" + PairAB + ".json", "", 401},
      {"the last message's time, on the peer's list", "A", "PUT",
       "/UserMessagesList/" + B + "/" + A + ".json", R"({".sv":"timestamp"})", 200},
      {"any other number on the peer's list", "A", "PUT", "/UserMessagesList/" + B + "/" + A + ".json", "12345",
       401},
      {"anything on one's own list", "A", "PUT", "/UserMessagesList/" + A + "/" + B + ".json", "12345", 200},

      // Unread counters: raised by one by a friend, cleared by the receiver.
      {"the first unread", "A", "PUT", "/UnreadMessages/" + B + "/" + A + ".json", "1", 200},
      {"unread raised by two", "A", "PUT", "/UnreadMessages/" + B + "/" + A + ".json", "3", 401},
      {"unread raised by one", "A", "PUT", "/UnreadMessages/" + B + "/" + A + ".json", "2", 200},
      {"unread from a stranger", "C", "PUT", "/UnreadMessages/" + B + "/" + C + ".json", "1", 401},
      {"the sender clears it", "A", "DELETE", "/UnreadMessages/" + B + "/" + A + ".json", "", 401},
      {"the receiver clears it", "B", "DELETE", "/UnreadMessages/" + B + "/" + A + ".json", "", 200},

      // The recorded-opponent pools: add only one's own keys, take anyone's.
      {"a pool entry of one's own", "A", "PUT", "/Match_Bet_500/20260304050607_" + A + ".json", Quoted("{}"), 200},
      {"a pool entry in another's name", "A", "PUT", "/Match_Bet_500/20260304050607_" + B + ".json", Quoted("{}"),
       401},
      {"taking another's entry", "B", "DELETE", "/Match_Bet_500/20260304050607_" + A + ".json", "", 200},
      {"a pool entry over 2 KB", "A", "PUT", "/Match_Bet_500/20260304050608_" + A + ".json", Quoted(Long(2049)),
       401},
      {"a node that is no pool", "A", "PUT", "/Anything/x_" + A + ".json", Quoted("{}"), 401},

      // Matches: made whole with the creator's entry; joined with the counters moving by the entry.
      {"a match without its creator's entry", "A", "PATCH", "/.json", NewMatch("20260101000001-" + A, false), 401},
      {"a match of no level", "A", "PATCH", "/.json",
       NewMatch("20260101000004-" + A, true, {{"MatchName", "level-7b"}}), 401},
      {"a deadline that is no time", "A", "PATCH", "/.json",
       NewMatch("20260101000004-" + A, true, {{"Deadline", "2026/03/05 05:06:07" + Long(100000, '0')}}), 401},
      {"a match", "A", "PATCH", "/.json", NewMatch(Match, true), 200},
      {"a match in another's name", "B", "PATCH", "/.json", NewMatch("20260101000002-" + A, true), 401},
      {"a global match by a player", "A", "PATCH", "/.json", NewMatch("20260101000003-global-" + A, true), 401},
      {"joining", "B", "PATCH", "/.json", Join(B, 700, 700, 1), 200},
      {"an entry without the counters", "C", "PATCH", "/.json", Join(C, 700, 0, 0), 401},
      {"the counters without an entry", "C", "PATCH", "/.json",
       nlohmann::json({{"ChallengeMatch/" + Match + "/TotalPlayer", {{".sv", {{"increment", 1}}}}}}).dump(), 401},
      {"a stake that is no multiple of the bet", "C", "PATCH", "/.json", Join(C, 500, 500, 1), 401},
      {"a pot raised past the stake", "C", "PATCH", "/.json", Join(C, 700, 1400, 1), 401},
      {"joining again with another stake", "B", "PATCH", "/.json", Join(B, 1400, 700, 0), 200},
      {"counting oneself twice", "B", "PATCH", "/.json", Join(B, 2100, 700, 1), 401},
      {"a better score", "B", "PATCH", "/MatchData/" + Match + "/" + B + ".json", R"({"Score":30.25})", 200},
      {"a negative score", "B", "PATCH", "/MatchData/" + Match + "/" + B + ".json", R"({"Score":-1})", 401},
      {"another's entry", "B", "PATCH", "/MatchData/" + Match + "/" + A + ".json", R"({"Score":0})", 401},
      {"a stake taken back", "B", "PATCH", "/.json", Join(B, 700, -700, 0), 401},
      {"joining again by increments", "B", "PATCH", "/.json",
       nlohmann::json({{"MatchData/" + Match + "/" + B + "/Bet", {{".sv", {{"increment", 700}}}}},
                       {"ChallengeMatch/" + Match + "/TotalBet", {{".sv", {{"increment", 700}}}}}})
           .dump(),
       200},
      // A claim marker is made once, by the paid player, for at most the pot.
      {"a claim by an outsider", "C", "PUT", "/MatchClaims/" + Match + "/" + C + ".json", "100", 401},
      {"a claim in another's name", "A", "PUT", "/MatchClaims/" + Match + "/" + B + ".json", "100", 401},
      {"a claim over the pot", "B", "PUT", "/MatchClaims/" + Match + "/" + B + ".json", "999999", 401},
      {"a claim", "B", "PUT", "/MatchClaims/" + Match + "/" + B + ".json", "1400", 200},
      {"claiming again", "B", "PUT", "/MatchClaims/" + Match + "/" + B + ".json", "1400", 401},
      {"a claim taken back", "B", "DELETE", "/MatchClaims/" + Match + "/" + B + ".json", "", 401},

      {"the bet changed", "A", "PUT", "/ChallengeMatch/" + Match + "/MatchBet.json", "1", 401},
      {"a group message by a player", "B", "PUT", "/GroupMessages/" + Match + "/g1.json", Message(B), 200},
      {"a group message by an outsider", "C", "PUT", "/GroupMessages/" + Match + "/g2.json", Message(C), 401},
      {"an outsider reads the group", "C", "GET", "/GroupMessages/" + Match + ".json", "", 401},

      // Global challenges come from the administrator only.
      {"a global challenge by a player", "A", "PUT", "/GlobalChallengeList/20260101000000-global-1.json",
       Quoted("2026/03/05 05:06:07"), 401},
      {"a global challenge by the administrator", "admin", "PUT", "/GlobalChallengeList/20260101000000-global-1.json",
       Quoted("2026/03/05 05:06:07"), 200},
      {"the list read by a player", "C", "GET", "/GlobalChallengeList.json", "", 200},
      {"anything read without signing in", "anon", "GET", "/Users/" + A + "/Profile.json", "", 401},
  };
  // A wrong status is reported without ending the loop. Since later rows use the state left by
  // earlier ones, the first failure listed is the one to look at.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // Copied into a std::string so that the comparisons below look at the text; on the const char*
    // they would compare addresses.
    std::string who = row.who;
    cloud::server::HttpResponse r;
    if (who == "admin")
      r = Admin(row.method, row.path, row.body);
    else
      r = Call(who == "anon" ? nullptr : &users[who], row.method, row.path, row.body);
    EXPECT_EQ(r.status, row.status) << r.body;
  }
  // What the allowed rows left: the pot is the sum of the stakes, two players.
  auto match = nlohmann::json::parse(Admin("GET", "/ChallengeMatch/" + Match + ".json", "").body);
  // A's stake is 700. B joins with 700, raises it to 1400, then adds 700 by increment, which makes
  // 2100 and a pot of 2800. The refused rows between them, such as the pot raised by 1400 or the
  // 700 taken back, would show up here if they had left anything behind.
  EXPECT_EQ(match["TotalBet"], 700 + 2100);
  // The creator and B. B's later raises don't count B again, and C's attempts to join were all
  // refused.
  EXPECT_EQ(match["TotalPlayer"], 2);
}

TEST_F(RulesTest, QueriesNeedTheirIndexAndOnDisconnectWritesAreCheckedWhenRegistered) {
  Open(true);
  User a = SignUp(A);
  // The order goes into the request as a JSON string, quotes included. Only the status is
  // returned, because these checks are about whether the query is allowed, not what it finds.
  auto query = [&](const std::string& path, const std::string& order) {
    return Call(&a, "GET", path, "", {{"orderBy", Quoted(order)}, {"limitToLast", "20"}}).status;
  };
  EXPECT_EQ(query("/Leaderboard/total_level/GLOBAL.json", "$value"), 200);
  // The two lists are indexed differently: the leaderboard holds bare numbers and is ordered by
  // $value, match entries are records ordered by Score. Swapping the orders gives 400, a query
  // that can't be run, as opposed to the 401 of a missing grant.
  EXPECT_EQ(query("/Leaderboard/total_level/GLOBAL.json", "Score"), 400);
  // This test makes no match, so the path holds no entries here; an allowed query on an empty
  // place is still a 200.
  EXPECT_EQ(query("/MatchData/" + Match + ".json", "Score"), 200);
  EXPECT_EQ(query("/MatchData/" + Match + ".json", "$value"), 400);
  EXPECT_EQ(query("/Users.json", "$key"), 401) << "key order needs no index, but the read still needs a grant";

  auto [session, id] = OpenSession(a);
  ASSERT_TRUE(session);
  // The session's id is part of the path, followed by the path the write is meant for.
  const std::string base = "/.lsession/" + id + "/ondisconnect";
  // The 200 says the write is registered, not made: the value appears only when the session ends.
  EXPECT_EQ(Call(&a, "PUT", base + "/Users/" + A + "/OnlineStatus/IsOnline.json", "false").status, 200);
  // Refused at once, because A may not write B's presence. Waiting until the connection drops
  // would leave nobody to tell.
  EXPECT_EQ(Call(&a, "PUT", base + "/Users/" + B + "/OnlineStatus/IsOnline.json", "false").status, 401);
  User b = SignUp(B);
  // B may write this path in its own right, so the refusal comes from the session, which belongs
  // to A. The answer is 404, as if no such session existed.
  EXPECT_EQ(Call(&b, "PUT", base + "/Users/" + B + "/OnlineStatus/IsOnline.json", "false").status, 404)
      << "a session is only its own user's";
  // Ends the session by hand, as a dropped connection would. The handler is taken out before it is
  // called, so a later end of the same session finds nothing to run and the writes are made once.
  if (auto end = std::exchange(session->onEnd, nullptr)) end();  // the connection is gone
  // Read as the administrator, so that the result depends on the stored value alone and not on a
  // player's right to read it.
  auto online = Admin("GET", "/Users/" + A + "/OnlineStatus/IsOnline.json", "");
  EXPECT_EQ(online.body, "false");
}
