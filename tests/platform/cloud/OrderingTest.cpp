// The order rules of queries, case by case.
#include <functional>

#include "CloudTest.h"
#include "platform/cloud/KeyOrder.h"

using cloud::Query;
using cloud::Variant;

namespace {
// Stores small JSON objects, reads them back through queries and compares the order of the child
// keys with lists written out by hand. One table drives most of this: a row holds the data, a
// function that turns the plain reference into the query to try, and the keys expected. A second
// table calls the key comparison directly, which tells a wrong comparison apart from a wrong query
// around it. The last tests check that a limited snapshot holds nothing outside its selection and
// that pushed keys sort in the order they were made.
struct OrderCase {
  const char* name;
  const char* json;
  std::function<Query(const Query&)> query;
  std::vector<std::string> expected;
};

// For rows that read the node as it is. The argument is handed back by reference, but the
// std::function in the row copies it into a Query of its own.
const Query& Plain(const Query& q) { return q; }
}  // namespace

class OrderingTest : public CloudTest {};

TEST_P(OrderingTest, TableOfOrderingRules) {
  // Type goes before content: in the row of mixed values "h" holds the text "10" and so follows
  // the number 5. Bounds apply before limits: with values 1 to 8, EndAt(6) leaves 1 to 6 and
  // LimitToLast(3) then keeps 4, 5 and 6, still ascending.
  const std::vector<OrderCase> cases = {
      {"unordered read comes in key order: integer keys numerically, then text",
       R"({"b":1,"a":1,"10":1,"9":1,"-1":1,"007":1,"x1":1,"2147483648":1})",
       Plain,
       {"-1", "9", "10", "007", "2147483648", "a", "b", "x1"}},
      {"by key, bounded",
       R"({"a":1,"b":1,"c":1,"d":1,"e":1})",
       [](const Query& q) { return q.OrderByKey().StartAt("b").EndAt("d"); },
       {"b", "c", "d"}},
      {"by key, last two ascending",
       R"({"a":1,"b":1,"c":1,"d":1})",
       [](const Query& q) { return q.LimitToLast(2); },
       {"c", "d"}},
      {"by value: false, true, numbers, texts, then maps",
       R"({"a":"x","b":5,"c":true,"d":false,"e":{"z":1},"f":2.5,"g":-3,"h":"10"})",
       [](const Query& q) { return q.OrderByValue(); },
       {"d", "c", "g", "f", "b", "h", "a", "e"}},
      {"by value, integers and doubles mix numerically",
       R"({"a":1,"b":1.5,"c":2,"d":0.5})",
       [](const Query& q) { return q.OrderByValue(); },
       {"d", "a", "b", "c"}},
      {"by value, ties go by key",
       R"({"a":1,"10":1,"9":1,"b":0})",
       [](const Query& q) { return q.OrderByValue(); },
       {"b", "9", "10", "a"}},
      {"by child: missing first, numbers, then texts; ties by key",
       R"({"p1":{"Score":10},"p2":{"Score":5.5},"p3":{"Bet":1},"p4":{"Score":10},"p5":{"Score":"7"}})",
       [](const Query& q) { return q.OrderByChild("Score"); },
       {"p3", "p2", "p1", "p4", "p5"}},
      {"by child, last two ascending",
       R"({"p1":{"Score":10},"p2":{"Score":5.5},"p3":{"Score":1},"p4":{"Score":30}})",
       [](const Query& q) { return q.OrderByChild("Score").LimitToLast(2); },
       {"p1", "p4"}},
      {"by value, first two",
       R"({"a":3,"b":1,"c":2})",
       [](const Query& q) { return q.OrderByValue().LimitToFirst(2); },
       {"b", "c"}},
      {"start-at keeps ties",
       R"({"a":4,"b":5,"c":5,"d":6})",
       [](const Query& q) { return q.OrderByValue().StartAt(5); },
       {"b", "c", "d"}},
      {"end-at keeps ties",
       R"({"a":4,"b":5,"c":5,"d":6})",
       [](const Query& q) { return q.OrderByValue().EndAt(5); },
       {"a", "b", "c"}},
      {"a page below the lowest cached score: end-at then last n",
       R"({"u1":1,"u2":2,"u3":3,"u4":4,"u5":5,"u6":6,"u7":7,"u8":8})",
       [](const Query& q) { return q.OrderByValue().EndAt(6).LimitToLast(3); },
       {"u4", "u5", "u6"}},
      {"an empty range", R"({"a":1,"b":2})", [](const Query& q) { return q.OrderByValue().StartAt(3); }, {}},
  };
  auto db = Open();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto ref = db->GetReference("Order");
    // Rows share one node, so children left over from the row before could show up as extra keys.
    SetJson(ref, c.json);
    auto snap = Read(c.query(ref));
    EXPECT_EQ(Keys(snap), c.expected);
    EXPECT_EQ(snap.childrenCount(), c.expected.size());
    // A selection without children counts as not existing, even when the node itself holds data,
    // as in the last row.
    EXPECT_EQ(snap.exists(), !c.expected.empty());
  }
}

TEST_P(OrderingTest, KeyComparisonTable) {
  struct Row {
    const char* a;
    const char* b;
    int expected;
  };
  // Only plainly written 32-bit integers count as numbers. "007", "-0", "+1" and "2147483648" are
  // text, so they come after every integer, while "-2147483648" is still a number and comes before
  // "-1". Text compares by character code, which puts "a" after "B".
  const Row rows[] = {
      {"9", "10", -1},           {"-5", "0", -1},   {"10", "a", -1}, {"007", "7", 1},
      {"007", "a", -1},          {"-0", "0", 1},    {"a", "B", 1},   {"2147483647", "2147483648", -1},
      {"-2147483648", "-1", -1}, {"abc", "abc", 0}, {"+1", "1", 1},  {"1.5", "2", 1},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(std::string(r.a) + " vs " + r.b);
    int c = cloud::CompareKeys(r.a, r.b);
    // Reduces the result to -1, 0 or 1, as only the sign of a comparison matters.
    EXPECT_EQ((c > 0) - (c < 0), r.expected);
  }
}

TEST_P(OrderingTest, QuerySnapshotHoldsOnlyTheSelection) {
  auto db = Open();
  auto ref = db->GetReference("Board");
  SetJson(ref, R"({"a":3,"b":1,"c":2})");
  auto snap = Read(ref.OrderByValue().LimitToLast(2));
  EXPECT_EQ(snap.GetRawJsonValue(), R"({"a":3,"c":2})");  // the JSON is keyed, so it is in key order
  EXPECT_EQ(Keys(snap), (std::vector<std::string>{"c", "a"}));
  EXPECT_FALSE(snap.HasChild("b"));
  EXPECT_EQ(snap.key(), "Board");
}

TEST_P(OrderingTest, PushKeysSortInCreationOrderEvenWithinOneMillisecond) {
  auto db = Open();
  auto list = db->GetReference("Messages");
  std::vector<std::string> pushed;
  for (int i = 0; i < 50; ++i) {
    // The clock is moved at i = 0, 10, 20, 30 and 40, so ten keys in a row share one reading and
    // time alone cannot order them.
    if (i % 10 == 0) engine::Clock::Advance(0.001);
    auto child = list.Push();
    pushed.push_back(child.key());
    child.SetValueAsync(i);
  }
  // The writes were not awaited one by one; they have to land before the list is read.
  Pump();
  EXPECT_EQ(Keys(Read(list)), pushed);
  // With no order named the limit goes by key, so the last one is the newest push.
  EXPECT_EQ(Keys(Read(list.LimitToLast(1))), std::vector<std::string>{pushed.back()});
}

CLOUD_BACKENDS(OrderingTest);
