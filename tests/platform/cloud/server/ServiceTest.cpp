// The local server's protocol handling, without sockets: refusals with clear errors, the REST
// behaviours a client relies on, event streams, and what the store keeps across a restart.
#include <sqlite3.h>

#include <algorithm>
#include <random>
#include <set>
#include <thread>

#include "ServiceFixture.h"
#include "platform/cloud/QueryListeners.h"
#include "platform/cloud/RestProtocol.h"
#include "platform/cloud/Tree.h"
#include "platform/cloud/server/QueryIndex.h"

namespace {
// Wraps the number 1 in `levels` objects, so Nested(2) is {"k":{"k":1}}. A level costs five
// characters to open and one to close, hence the reserve of six per level plus one for the number.
// Building the text flat, not through a JSON tree, lets a caller ask for 100000 levels without
// deep recursion.
std::string Nested(std::size_t levels) {
  std::string json;
  json.reserve(levels * 6 + 1);
  for (std::size_t i = 0; i < levels; ++i) json += R"({"k":)";
  return json + "1" + std::string(levels, '}');
}
// The JSON library does the quoting and escaping, so the result can be pasted into a larger JSON
// text as a key or a value.
std::string Quoted(const std::string& s) { return nlohmann::json(s).dump(); }

// The events queued on a stream, as (name, data) pairs.
std::vector<std::pair<std::string, std::string>> Events(cloud::server::EventStream& s) {
  // Take hands over what has queued since the last call, so calling Events also drains the stream:
  // a test calls it once and drops the result to start from a known point.
  bool closed = false;
  std::string text = s.Take(closed);
  std::vector<std::pair<std::string, std::string>> out;
  // The offsets 7 and 6 are the lengths of "event: " and "data: ". An event's data must stand on
  // one line and must not itself contain "event: ", since the search for the next event resumes at
  // the start of this one's data.
  for (std::size_t at = 0; (at = text.find("event: ", at)) != std::string::npos;) {
    std::size_t nl = text.find('\n', at);
    std::string name = text.substr(at + 7, nl - at - 7);
    std::size_t d = text.find("data: ", nl) + 6;
    out.emplace_back(name, text.substr(d, text.find('\n', d) - d));
    at = d;
  }
  return out;
}
}  // namespace

class ServiceTest : public ServiceFixture {};

// Each row of the table is one request that has to be refused with its own status and a telling
// message. The service is opened once for the whole table, so the read of the root at the end
// covers all the rows together.
TEST_F(ServiceTest, MalformedRequestsGetAClearErrorAndChangeNothing) {
  cloud::server::Service::Options o;
  // 1 MiB sits between two rows: the 100000-level value is 600001 bytes and so reaches the nesting
  // check, while the body of 2 MiB of spaces is refused for its size with 413.
  o.maxBodyBytes = 1 << 20;
  Open(false, o);
  struct Case {
    const char* what;
    const char* method;
    std::string path;
    std::string body;
    Params params;
    int status;
    const char* says;
  };
  // Limits are probed one step past the edge: 769 bytes for a key where 768 is the limit, and
  // kMaxDepth + 1 levels. The restart test below stores a value of exactly kMaxDepth levels, so
  // the two tests pin the limit from both sides.
  const std::vector<Case> cases = {
      {"JSON that is not", "PUT", "/a.json", "{bad", {}, 400, "couldn't parse"},
      {"no .json", "PUT", "/a", "1", {}, 400, ".json"},
      {"a key with a dot", "PUT", "/a.b/c.json", "1", {}, 400, "Invalid database path"},
      {"a key with $", "PUT", "/a/$b.json", "1", {}, 400, "Invalid database path"},
      {"an empty segment", "PUT", "/a//b.json", "1", {}, 400, "Invalid database path"},
      {"a key over 768 bytes", "PUT", "/" + std::string(769, 'k') + ".json", "1", {}, 400, "768"},
      {"a value key over 768 bytes", "PUT", "/a.json", "{" + Quoted(std::string(769, 'k')) + ":1}", {}, 400, "768"},
      {"a bad key in a value", "PUT", "/a.json", R"({"x/y":1})", {}, 400, "Invalid key"},
      {"a value nested too deep", "PUT", "/a.json", Nested(cloud::kMaxDepth + 1), {}, 400, "nested"},
      {"a value nested far too deep", "PUT", "/a.json", Nested(100000), {}, 400, "nested"},
      {"a body over the limit", "PUT", "/a.json", std::string(2 << 20, ' '), {}, 413, "too large"},
      {"an unknown server value", "PUT", "/a.json", R"({".sv":"yesterday"})", {}, 400, "server value"},
      {"a PATCH that is no object", "PATCH", "/a.json", "[1,2]", {}, 400, "object"},
      {"PATCH paths inside one another", "PATCH", "/a.json", R"({"b":1,"b/c":2})", {}, 400, "overlap"},
      {"a PATCH path that is no path", "PATCH", "/a.json", R"({"b//c":1})", {}, 400, "Invalid database path"},
      {"a PATCH too deep below its key", "PATCH", "/a.json", "{\"b\":" + Nested(cloud::kMaxDepth + 1) + "}", {}, 400,
       "nested"},
      {"a query without an order", "GET", "/a.json", "", {{"limitToFirst", "2"}}, 400, "orderBy"},
      {"an order that is no JSON", "GET", "/a.json", "", {{"orderBy", "$value"}}, 400, "JSON string"},
      {"both limits", "GET", "/a.json", "", {{"orderBy", "\"$key\""}, {"limitToFirst", "1"}, {"limitToLast", "1"}},
       400, "cannot both"},
      {"a key bound that is no text", "GET", "/a.json", "", {{"orderBy", "\"$key\""}, {"startAt", "5"}}, 400,
       "JSON string"},
      {"a limit of nothing", "GET", "/a.json", "", {{"orderBy", "\"$value\""}, {"limitToLast", "0"}}, 400, "above 0"},
      {"a bound that is a map", "GET", "/a.json", "", {{"orderBy", "\"$value\""}, {"startAt", "{}"}}, 400, "startAt"},
      {"if-match on a PATCH", "PATCH", "/a.json", "{}", {}, 400, "if-match"},
      {"a method the protocol has not", "OPTIONS", "/a.json", "", {}, 405, "not allowed"},
      {"an unknown extension", "GET", "/.nothing.json", "", {}, 404, "No such"},
      {"a session that is not", "POST", "/.lsession/feed/sync.json", "{}", {}, 404, "No such session"},
      {"the test clock outside tests", "PUT", "/.test/clock.json", "5", {}, 404, "No such"},
      {"a token nobody was given", "GET", "/a.json", "", {{"auth", "forged"}}, 401, "token"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Params headers;
    // Case has no field for headers, so this row is recognised by its label. Renaming the label in
    // the table without changing it here would send a plain PATCH.
    if (std::string(c.what) == "if-match on a PATCH") headers.emplace_back("if-match", "x");
    auto r = Call(nullptr, c.method, c.path, c.body, c.params, headers);
    EXPECT_EQ(r.status, c.status) << r.body;
    // With exceptions off, a body that is not JSON parses to a discarded value, which is no
    // object. The assertion then fails with the body printed instead of the parser throwing.
    auto j = nlohmann::json::parse(r.body, nullptr, false);
    ASSERT_TRUE(j.is_object() && j.contains("error")) << r.body;
    EXPECT_NE(j["error"].get<std::string>().find(c.says), std::string::npos) << r.body;
  }
  EXPECT_EQ(Call(nullptr, "GET", "/.json").body, "null") << "nothing was written";
}

TEST_F(ServiceTest, WritesAnswerAsTheProtocolSays) {
  cloud::server::Service::Options o;
  // Test mode is what makes /.test/clock.json answer; with the default options the same path is a
  // 404, as the table above checks.
  o.testMode = true;
  Open(false, o);
  // Fixing the clock first lets the timestamp in the next write be compared to the exact
  // millisecond.
  EXPECT_EQ(Call(nullptr, "PUT", "/.test/clock.json", "1772600767000").status, 200);

  auto put = Call(nullptr, "PUT", "/p/a.json", R"({"n":1,"t":{".sv":"timestamp"}})");
  EXPECT_EQ(put.body, R"({"n":1,"t":1772600767000})") << "the stored value, server values resolved";
  EXPECT_FALSE(Header(put, "X-Longshot-Version").empty());

  // A silent write has no body, yet it still carries its version in the header, so a client can
  // place it among other writes.
  auto silent = Call(nullptr, "PUT", "/p/b.json", "2", {{"print", "silent"}});
  EXPECT_EQ(silent.status, 204);
  EXPECT_TRUE(silent.body.empty());
  // Versions are compared as numbers because as text "10" would sort before "9".
  EXPECT_GT(std::stoull(Header(silent, "X-Longshot-Version")), std::stoull(Header(put, "X-Longshot-Version")));

  auto first = Call(nullptr, "POST", "/p/list.json", "1");
  auto second = Call(nullptr, "POST", "/p/list.json", "2");
  std::string k1 = nlohmann::json::parse(first.body)["name"], k2 = nlohmann::json::parse(second.body)["name"];
  EXPECT_LT(k1, k2) << "push ids sort in creation order";

  // Keys of a PATCH are paths below /p. The increment finds nothing at c/d and so gives 2, and
  // null removes b. The answer repeats the paths with values resolved, the removed one included.
  auto patch = Call(nullptr, "PATCH", "/p.json", R"({"a/n":5,"c/d":{".sv":{"increment":2}},"b":null})");
  EXPECT_EQ(patch.body, R"({"a/n":5,"b":null,"c/d":2})");
  // c/d held 2 and becomes 4.5, so an integer may turn into a fraction. The text put at e sets up
  // the next line, where an increment meets something that is not a number.
  Call(nullptr, "PATCH", "/p.json", R"({"c/d":{".sv":{"increment":2.5}},"e":"text"})");
  Call(nullptr, "PUT", "/p/e.json", R"({".sv":{"increment":3}})");
  EXPECT_EQ(Call(nullptr, "GET", "/p/c/d.json").body, "4.5") << "an increment adds to the stored number";
  EXPECT_EQ(Call(nullptr, "GET", "/p/e.json").body, "3") << "and replaces what is not a number";

  // The header turns this POST into a DELETE of /p/a. The shallow read below therefore lists
  // neither a, removed here, nor b, removed by the PATCH, and shows just true for each child that
  // remains.
  auto overridden = Call(nullptr, "POST", "/p/a.json", "", {}, {{"x-http-method-override", "DELETE"}});
  EXPECT_EQ(overridden.status, 200);
  EXPECT_EQ(Call(nullptr, "GET", "/p.json", "", {{"shallow", "true"}}).body, R"({"c":true,"e":true,"list":true})");

  // Conditional writes: the ETag of what is stored, 412 with the current value otherwise.
  auto read = Call(nullptr, "GET", "/p/e.json", "", {}, {{"x-firebase-etag", "true"}});
  std::string etag = Header(read, "ETag");
  ASSERT_FALSE(etag.empty());
  // The ETag was read while e held 3, so this write passes and stores 4. The same ETag is then out
  // of date: the second write gets 412 with the current value and its ETag, enough for a client to
  // try again without another read.
  auto ok = Call(nullptr, "PUT", "/p/e.json", "4", {}, {{"if-match", etag}});
  EXPECT_EQ(ok.status, 200);
  auto stale = Call(nullptr, "PUT", "/p/e.json", "5", {}, {{"if-match", etag}});
  EXPECT_EQ(stale.status, 412);
  EXPECT_EQ(stale.body, "4");
  EXPECT_EQ(Header(stale, "ETag"), Header(ok, "ETag"));
  // One side reads a path that was never written, the other removes /p/e under a condition. If
  // that condition failed, the answer would carry the ETag of 4, so the equality also shows that
  // the removal went through. The two calls touch different paths and may run in either order.
  EXPECT_EQ(Header(Call(nullptr, "GET", "/nothing.json", "", {}, {{"x-firebase-etag", "true"}}), "ETag"),
            Header(Call(nullptr, "DELETE", "/p/e.json", "", {}, {{"if-match", Header(ok, "ETag")}}), "ETag"))
      << "nothing has one ETag wherever it is";
}

TEST_F(ServiceTest, StreamsShowEveryRelatedWriteWithItsNumberAndSyncMarksCatchUp) {
  cloud::server::Service::Options o;
  // The session's own stream does not count towards this cap: session, room and top are all open
  // below, and the next ordinary stream is the one refused.
  o.maxStreamsPerUser = 2;
  Open(false, o);
  User u = SignUp();
  auto [session, id] = OpenSession(u);
  ASSERT_TRUE(session);
  // Written before the streams open, so it has to arrive in the room's first event as part of the
  // whole value, not as a change.
  Call(&u, "PUT", "/room/m1.json", "1");
  // Passing the session id ties the stream to that session, which is why ending the session at the
  // bottom of the test closes it.
  auto room = OpenStream(u, "/room.json", {}, id);
  auto top = OpenStream(u, "/board.json", {{"orderBy", "\"$value\""}, {"limitToLast", "1"}}, id);
  ASSERT_TRUE(room && top);
  EXPECT_EQ(Events(*room), (std::vector<std::pair<std::string, std::string>>{{"put", R"({"path":"/","data":{"m1":1}})"}}));
  // Drops the query stream's opening event, so that the comparison below starts with the writes.
  Events(*top);

  // Of these five writes the room gets three: its own two and the removal of the root, which
  // reaches it as null at its own "/". The writes to /elsewhere and /board leave it silent.
  Call(&u, "PUT", "/room/m2.json", "2");
  Call(&u, "PATCH", "/room.json", R"({"m1":null,"m3/x":3})");
  Call(&u, "PUT", "/elsewhere.json", "4");
  Call(&u, "PATCH", "/board.json", R"({"a":5,"b":9})");
  Call(&u, "PUT", "/.json", "null");
  EXPECT_EQ(Events(*room), (std::vector<std::pair<std::string, std::string>>{
                               {"put", R"({"path":"/m2","data":2})"},
                               {"patch", R"({"path":"/","data":{"m1":null,"m3/x":3}})"},
                               {"put", R"({"path":"/","data":null})"},
                           }));
  // Ordered by value and limited to the last one, the window over a = 5 and b = 9 is b alone. The
  // client's PATCH therefore arrives as a put of the window at "/", not as a patch.
  EXPECT_EQ(Events(*top), (std::vector<std::pair<std::string, std::string>>{
                              {"put", R"({"path":"/","data":{"b":9}})"},
                              {"put", R"({"path":"/","data":null})"},
                          }))
      << "a query stream sends its whole window";

  cloud::server::HttpResponse refusal;
  EXPECT_FALSE(OpenStream(u, "/other.json", {}, "", &refusal));
  EXPECT_EQ(refusal.status, 429) << "streams per user are capped";

  // The version that sync answers with comes back on the room's stream as the id of a keep-alive.
  // A client that has read that far knows it has seen the writes up to that version.
  auto sync = Call(&u, "POST", "/.lsession/" + id + "/sync.json", "{}");
  std::string version = std::to_string(nlohmann::json::parse(sync.body)["version"].get<uint64_t>());
  bool closed = false;
  EXPECT_NE(room->Take(closed).find("event: keep-alive\ndata: null\nid: " + version + "\n"), std::string::npos);

  // The session's end closes the streams it carried.
  EXPECT_EQ(Call(&u, "DELETE", "/.lsession/" + id + ".json").status, 200);
  room->Take(closed);
  EXPECT_TRUE(closed);
}

TEST_F(ServiceTest, TheStoreKeepsEveryValueOneRowPerLeafAcrossARestart) {
  Open(false);
  // The path gets kMaxDepth segments and the value below it kMaxDepth levels more. The depth limit
  // thus applies to path and value separately, and the leaf lies at twice that depth.
  std::string path = "p";
  for (std::size_t i = 1; i < cloud::kMaxDepth; ++i) path += "/p";
  const std::string deep = Nested(cloud::kMaxDepth);
  // Picked to show any loss on the way through the store: an integer of 2^53 + 1, which a double
  // can't hold, a whole number that must stay 2.0, and text outside ASCII. Keys are in sorted
  // order because the answer is compared as text.
  const std::string data =
      R"({"Big":9007199254740993,"Flag":true,"Name":"Zoë 李","Score":12.25,"Users":{"d1":{"x":1,"y":"2"}},"Whole":2.0})";
  ASSERT_EQ(Call(nullptr, "PUT", "/w.json", data).status, 200);
  ASSERT_EQ(Call(nullptr, "PUT", "/" + path + ".json", deep).status, 200);
  ASSERT_EQ(Call(nullptr, "PUT", "/leaf.json", "5").status, 200);
  ASSERT_EQ(Call(nullptr, "PUT", "/leaf/below.json", "6").status, 200) << "a write below a leaf replaces it";
  // Removing both children one by one must also remove the parent, since a node without children
  // does not exist. After the restart it reads as null and adds no row to the count.
  ASSERT_EQ(Call(nullptr, "PUT", "/gone.json", R"({"a":1,"b":{"c":2}})").status, 200);
  ASSERT_EQ(Call(nullptr, "DELETE", "/gone/b.json").status, 200);
  ASSERT_EQ(Call(nullptr, "DELETE", "/gone/a.json").status, 200);
  Open(false);  // a restart
  EXPECT_EQ(Call(nullptr, "GET", "/w.json").body, data);
  EXPECT_EQ(Call(nullptr, "GET", "/" + path + ".json").body, deep);
  EXPECT_EQ(Call(nullptr, "GET", "/leaf.json").body, R"({"below":6})");
  EXPECT_EQ(Call(nullptr, "GET", "/gone.json").body, "null");
  // The service has to let go of its store before the test opens the database file itself.
  service_.reset();

  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((dir_ + "/store/cloud.db").c_str(), &db), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "SELECT count(*) FROM nodes", -1, &st, nullptr);
  ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
  // The seven are Big, Flag, Name, Score, x, y and Whole; Users and d1 are only paths and have no
  // row. The 5 once stored at leaf is gone because leaf/below took its place.
  EXPECT_EQ(sqlite3_column_int(st, 0), 7 + 1 + 1) << "one row per leaf: w's seven, the deep one, leaf/below";
  sqlite3_finalize(st);
  sqlite3_close(db);
}

// Writes that arrive together share a commit: each is still answered with a number of its own,
// once it is stored, and a stream sees every one in that order.
TEST_F(ServiceTest, ConcurrentWritesAreEachAnsweredStoredAndStreamedInOrder) {
  Open(false);
  User u = SignUp();
  auto room = OpenStream(u, "/room.json");
  ASSERT_TRUE(room);
  // Takes the opening event off the stream, so its id is not counted among those of the writes.
  Events(*room);
  constexpr int kThreads = 8, kEach = 60;
  // Both vectors get their full size before the threads start, and each thread touches only its
  // own element, so they need no lock. Growing them while the threads run would break that.
  std::vector<std::vector<uint64_t>> versions(kThreads);
  std::vector<int> counted(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < kEach; ++i) {
        // Thread and round make the key unique, so no write replaces another and the room ends
        // with 8 * 60 = 480 children.
        auto put = Call(&u, "PUT", "/room/t" + std::to_string(t) + "_" + std::to_string(i) + ".json",
                        std::to_string(i));
        if (put.status == 200) versions[t].push_back(std::stoull(Header(put, std::string(cloud::rest::kVersionHeader))));
        // A counter raised by compare-and-set: exactly the answered raises count.
        for (int tries = 0; tries < 100; ++tries) {
          auto read = Call(&u, "GET", "/count.json", "", {}, {{"x-firebase-etag", "true"}});
          // A counter that is not there yet counts as 0, and the ETag of nothing guards the first
          // raise like any later one.
          const int now = read.body == "null" ? 0 : std::stoi(read.body);
          auto set = Call(&u, "PUT", "/count.json", std::to_string(now + 1), {}, {{"if-match", Header(read, "ETag")}});
          if (set.status == 200) {
            ++counted[t];
            break;
          }
          // This ends only the thread it runs in, not the test, so the checks after the join still
          // run.
          ASSERT_EQ(set.status, 412) << set.body;
        }
      }
    });
  for (auto& t : threads) t.join();

  std::set<uint64_t> all;
  int raises = 0;
  for (int t = 0; t < kThreads; ++t) {
    ASSERT_EQ(versions[t].size(), std::size_t(kEach));
    // A thread waits for each answer before its next write, so its own versions must rise. Between
    // threads the order is free, which is why they are gathered in a set.
    EXPECT_TRUE(std::is_sorted(versions[t].begin(), versions[t].end()));
    all.insert(versions[t].begin(), versions[t].end());
    raises += counted[t];
  }
  EXPECT_EQ(all.size(), std::size_t(kThreads * kEach)) << "every write has a number of its own";
  bool closed = false;
  const std::string text = room->Take(closed);
  std::vector<uint64_t> ids;
  // The marker "\nid: " is five characters long, and stoull stops at the end of the line. Writes
  // to /count.json lie outside the room and so bring no ids here.
  for (std::size_t at = 0; (at = text.find("\nid: ", at)) != std::string::npos; at += 5)
    ids.push_back(std::stoull(text.substr(at + 5)));
  EXPECT_EQ(std::set<uint64_t>(ids.begin(), ids.end()), all) << "the room's stream shows each write once";
  EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));

  Open(false);  // a restart keeps what was answered
  EXPECT_EQ(nlohmann::json::parse(Call(nullptr, "GET", "/room.json").body).size(), std::size_t(kThreads * kEach));
  // A lost update would leave the stored counter below the number of raises that were answered
  // with 200.
  EXPECT_EQ(Call(nullptr, "GET", "/count.json").body, std::to_string(raises));
  EXPECT_EQ(raises, kThreads * kEach);
}

TEST_F(ServiceTest, OnDisconnectWritesOfAServerThatDiedAreMadeAtItsNextStart) {
  Open(false);
  User u = SignUp();
  auto [session, id] = OpenSession(u);
  ASSERT_TRUE(session);
  Call(&u, "PUT", "/Users/me/IsOnline.json", "true");
  // Registers the write with the session without making it: IsOnline stays true until the session
  // is over.
  EXPECT_EQ(Call(&u, "PUT", "/.lsession/" + id + "/ondisconnect/Users/me/IsOnline.json", "false").status, 200);
  EXPECT_EQ(Call(&u, "PUT", "/.lsession/" + id + "/ondisconnect/Users/me/Seen.json", R"({".sv":"timestamp"})").status,
            200);
  EXPECT_EQ(Call(&u, "PUT", "/.lsession/" + id + "/ondisconnect/Users/me/Other.json", "1").status, 200);
  EXPECT_EQ(Call(&u, "DELETE", "/.lsession/" + id + "/ondisconnect/Users/me/Other.json").status, 200);
  session->onEnd = nullptr;  // the server goes before the connection does: as a crash would leave it
  // Opening the same folder again is the next start. The writes have to come from the store, as
  // nothing of the first service is left in memory to make them.
  Open(false);
  auto me = nlohmann::json::parse(Call(nullptr, "GET", "/Users/me.json").body);
  EXPECT_EQ(me["IsOnline"], false);
  // The registered value was a server value; a number here shows that it was resolved when the
  // write was made, not stored as it was sent.
  EXPECT_TRUE(me["Seen"].is_number());
  EXPECT_FALSE(me.contains("Other")) << "a cancelled one is not made";
}

// The index a query on a large node goes through picks what a full sort picks, write after write.
TEST(QueryIndexTest, SelectsWhatAFullSortSelectsAsWritesComeIn) {
  using cloud::QueryParams;
  // A fixed seed repeats the same writes on each run, so a failing step and query can be
  // reproduced.
  std::mt19937 rng(11);
  auto number = [&](int n) {
    auto v = std::make_shared<cloud::Node>();
    v->type = cloud::Node::Type::Int64;
    // Gives 0 to n - 1. With 30 players and only 20 scores, ties are common, so the index must
    // also break them as the full sort does.
    v->integer = int64_t(rng() % unsigned(n));
    return cloud::NodePtr(v);
  };
  auto entry = [&](bool withScore) {
    auto m = std::make_shared<cloud::Node>();
    // An entry without a Score has nothing at the path some queries order by, and the index must
    // still place it where the sort does.
    if (withScore) m->children.emplace("Score", number(20));
    m->children.emplace("Bet", number(3));
    return cloud::NodePtr(m);
  };
  std::vector<QueryParams> queries;
  for (int limit : {0, 1, 5}) {
    // Twelve queries in all: odd `bounds` order by the child Score, even ones by value, and from 2
    // up a range is added. So 3 is a range over Score.
    for (int bounds = 0; bounds < 4; ++bounds) {
      QueryParams q;
      q.path = cloud::Path::Parse("MatchData/m1");
      q.order = bounds % 2 ? QueryParams::Order::Child : QueryParams::Order::Value;
      q.childPath = cloud::Path::Parse("Score");
      if (bounds >= 2) {
        q.hasStart = q.hasEnd = true;
        // The start is at most 9 and the end at most 19, but the end may still fall below the
        // start, such as 8 to 3; such a range is tested as well.
        q.startValue = number(10);
        q.endValue = number(20);
      }
      if (limit) {
        // A limit of 0 means none, 1 takes the first entry and 5 takes the last five.
        q.limit = limit == 1 ? QueryParams::Limit::First : QueryParams::Limit::Last;
        q.limitCount = std::size_t(limit);
      }
      queries.push_back(q);
    }
  }
  std::vector<cloud::server::QueryIndex> indexes;
  // Each index belongs to one query and lives through all 400 steps. It has to be told of each
  // write, as an update left out would make it answer from an old state.
  for (auto& q : queries) indexes.emplace_back(q);
  cloud::NodePtr root;
  for (int step = 0; step < 400; ++step) {
    std::vector<cloud::Path> written;
    cloud::Path at = cloud::Path::Parse("MatchData/m1/p" + std::to_string(rng() % 30));
    switch (rng() % 6) {
      case 0:  // a player goes
        cloud::WriteAt(root, at, nullptr, uint64_t(step));
        break;
      case 1:  // the whole match is written again
        at = cloud::Path::Parse("MatchData/m1");
        // The null removes the match. The written path is then the queried node itself, so the
        // index loses all its entries at once and has to fill up again from later steps.
        cloud::WriteAt(root, at, nullptr, uint64_t(step));
        break;
      case 2:  // a score changes
        // The written path now ends one level below the player, so the index must trace it back to
        // the entry that has to move.
        at = at.ChildKey("Score");
        cloud::WriteAt(root, at, number(20), uint64_t(step));
        break;
      default:
        cloud::WriteAt(root, at, entry(rng() % 4 != 0), uint64_t(step));
    }
    written.push_back(at);
    for (std::size_t i = 0; i < queries.size(); ++i) {
      indexes[i].Update(root, written);
      auto want = cloud::QueryListeners::Select(root, queries[i]);
      auto got = indexes[i].Select(root, queries[i]);
      // Only keys are compared, in order: the test is about which children are picked and how they
      // are sorted.
      std::vector<std::string> a, b;
      for (auto& c : want.children()) a.push_back(c.key());
      for (auto& c : got.children()) b.push_back(c.key());
      ASSERT_EQ(a, b) << "step " << step << ", query " << i;
    }
  }
}
