// The store's query indexes against the plain scan: after every one of a run of random writes,
// reads through the indexes select what a full sort selects, and listeners fed by the indexes
// send exactly the events (kinds, keys, values, order) that listeners fed by the scan send.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "platform/cloud/EmbeddedStore.h"
#include "platform/cloud/QueryIndex.h"
#include "platform/cloud/QueryListeners.h"
#include "platform/engine/MainThread.h"

namespace {
using cloud::NodePtr;
using cloud::Path;
using cloud::QueryParams;

NodePtr Json(const std::string& text) {
  std::string error;
  NodePtr n = cloud::Node::FromJson(text, &error);
  EXPECT_EQ(error, "") << text;
  return n;
}

// A value of any type the store orders: nothing, booleans, integers, doubles, texts and maps,
// with many ties so that key order decides often.
std::string RandomValue(std::mt19937& rng) {
  static const char* values[] = {"false", "true", "3", "7", "7.0", "-2", "7.5", "1e300",
                                 "\"7\"", "\"a\"", "\"b\"", "\"\"", "{\"x\":1}"};
  return values[rng() % (sizeof values / sizeof *values)];
}

std::string RandomEntry(std::mt19937& rng) {
  switch (rng() % 6) {
    case 0:
      return RandomValue(rng);  // a leaf child: no Score at all
    case 1:
      return "{\"Bet\":" + std::to_string(rng() % 5) + "}";
    case 2:
      return "{\"Score\":" + RandomValue(rng) + ",\"a\":{\"b\":" + RandomValue(rng) + "}}";
    default:
      return "{\"Score\":" + RandomValue(rng) + ",\"Bet\":" + std::to_string(rng() % 5) + "}";
  }
}

std::string RandomKey(std::mt19937& rng) {
  static const char* keys[] = {"p0", "p1", "p2", "p3", "p4", "p5", "p6", "p7", "p8", "p9", "7",
                               "10", "-3", "007", "a", "b", "B", "zz", "p10", "p11"};
  return keys[rng() % (sizeof keys / sizeof *keys)];
}

// Every order, each bound kind (of several value types, inverted, equal), each limit.
std::vector<QueryParams> Queries() {
  struct Bounds {
    const char* start;
    const char* end;
  };
  const Bounds bounds[] = {{nullptr, nullptr}, {"7", nullptr},   {nullptr, "\"a\""},     {"3", "7.5"},
                           {"7", "7"},         {"7.5", "3"},     {"true", "\"7\""}};
  std::vector<QueryParams> out;
  for (int order = 0; order < 4; ++order)
    for (const Bounds& b : bounds)
      for (int limit = 0; limit < 3; ++limit) {
        QueryParams q;
        q.path = Path::Parse("MatchData/m1");
        q.order = order == 0 ? QueryParams::Order::Key
                             : (order == 1 ? QueryParams::Order::Value : QueryParams::Order::Child);
        q.childPath = Path::Parse(order == 3 ? "a/b" : "Score");
        if (q.order == QueryParams::Order::Key) {
          if (b.start) q.hasStart = true, q.startKey = b.start[0] == '"' ? "p3" : b.start;
          if (b.end) q.hasEnd = true, q.endKey = b.end[0] == '"' ? "p7" : b.end;
        } else {
          if (b.start) q.hasStart = true, q.startValue = Json(b.start);
          if (b.end) q.hasEnd = true, q.endValue = Json(b.end);
        }
        if (limit == 1) q.limit = QueryParams::Limit::First, q.limitCount = 3;
        if (limit == 2) q.limit = QueryParams::Limit::Last, q.limitCount = 3;
        out.push_back(q);
      }
  return out;
}

// A selection as text: keys in their order, each with the node it shows. Both sides read one
// tree, so the same selection shows the very same nodes.
std::string Node(const cloud::DataSnapshot& s) {
  char at[32];
  std::snprintf(at, sizeof at, "@%p", static_cast<const void*>(s.node().get()));
  return at;
}

std::string Describe(const cloud::DataSnapshot& s) {
  if (!s.exists()) return "(none)";
  std::string out;
  for (auto& c : s.children()) out += c.key() + Node(c) + " ";
  return out;
}

std::string Describe(const cloud::QueryEvent& e) {
  static const char* kinds[] = {"value", "added", "changed", "removed"};
  return std::string(kinds[int(e.kind)]) + " " + e.snapshot.key() + " " +
         (e.kind == cloud::ListenKind::Value ? Describe(e.snapshot) : Node(e.snapshot));
}

struct Log {
  std::vector<std::string> lines;
};

}  // namespace

TEST(QueryIndexesTest, IndexedReadsAndListenersAgreeWithThePlainScanOverRandomWrites) {
  engine::MainThread::Clear();
  for (unsigned seed : {1u, 2u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    auto store = cloud::EmbeddedStore::Open("");
    cloud::QueryListeners indexed(&store->indexes()), scanned;
    const auto queries = Queries();
    // Listeners on every other query (each order, bound and limit still has some), reads on all.
    std::vector<Log> viaIndex(queries.size() * 2), viaScan(queries.size() * 2);
    cloud::QueryListeners::ListenerId id = 0;
    for (std::size_t i = 0; i < queries.size(); i += 2)
      for (int kind = 0; kind < 4; ++kind, ++id) {
        indexed.Add(id, queries[i], cloud::ListenKind(kind),
                    [log = &viaIndex[id]](const cloud::QueryEvent& e) { log->lines.push_back(Describe(e)); });
        scanned.Add(id, queries[i], cloud::ListenKind(kind),
                    [log = &viaScan[id]](const cloud::QueryEvent& e) { log->lines.push_back(Describe(e)); });
      }
    bool offline = false;
    std::size_t events = 0;
    for (int step = 0; step < 200; ++step) {
      SCOPED_TRACE("step " + std::to_string(step));
      std::vector<std::pair<Path, NodePtr>> writes;
      const Path match = Path::Parse("MatchData/m1");
      switch (rng() % 10) {
        case 0:  // a player goes
          writes.emplace_back(match.ChildKey(RandomKey(rng)), nullptr);
          break;
        case 1:  // the whole match is written again, or above it, now and then
          if (rng() % 4 == 0)
            writes.emplace_back(Path::Parse(rng() % 2 ? "MatchData" : "MatchData/m1"),
                                rng() % 3 ? Json("{\"p1\":{\"Score\":7},\"p2\":{\"Score\":3}}") : nullptr);
          else
            writes.emplace_back(match.ChildKey(RandomKey(rng)).ChildKey("Score"), Json(RandomValue(rng)));
          break;
        case 2:  // a score alone changes, or the nested value
          writes.emplace_back(match.ChildKey(RandomKey(rng)).ChildKey(rng() % 2 ? "Score" : "Bet"),
                              Json(RandomValue(rng)));
          break;
        case 3:  // two players in one write
          writes.emplace_back(match.ChildKey(RandomKey(rng)), Json(RandomEntry(rng)));
          writes.emplace_back(match.ChildKey(RandomKey(rng)), Json(RandomEntry(rng)));
          break;
        case 4:  // somewhere else entirely
          writes.emplace_back(Path::Parse("Users/u1/Coins"), Json(std::to_string(step)));
          break;
        default:
          writes.emplace_back(match.ChildKey(RandomKey(rng)), Json(RandomEntry(rng)));
      }
      auto changed = store->Write(std::move(writes));
      // Now and then the listeners miss some changes and catch up all at once, as after a gap.
      if (step % 37 == 5) offline = true;
      if (offline && step % 37 == 9) {
        offline = false;
        indexed.RefreshAll(store->root());
        scanned.RefreshAll(store->root());
      } else if (!offline) {
        indexed.OnChanged(store->root(), changed);
        scanned.OnChanged(store->root(), changed);
        if (step == 0) {
          indexed.RefreshAll(store->root());
          scanned.RefreshAll(store->root());
        }
      }
      indexed.Flush();
      scanned.Flush();
      engine::MainThread::Drain();
      for (std::size_t i = 0; i < queries.size(); ++i) {
        ASSERT_EQ(Describe(store->indexes().Select(store->root(), queries[i])),
                  Describe(cloud::QueryListeners::Select(store->root(), queries[i])))
            << "read of query " << queries[i].Identifier();
      }
      for (std::size_t l = 0; l < viaIndex.size(); ++l) {
        ASSERT_EQ(viaIndex[l].lines, viaScan[l].lines)
            << "listener " << l % 4 << " of query " << queries[l / 4 * 2].Identifier();
        events += viaScan[l].lines.size();
        viaIndex[l].lines.clear();
        viaScan[l].lines.clear();
      }
    }
    EXPECT_GT(events, 500u) << "the run exercised the listeners";
  }
}
