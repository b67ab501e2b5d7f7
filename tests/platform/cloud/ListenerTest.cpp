// Listener event sequences: attach, add, change, remove, limited windows, removal by handler.
#include "CloudTest.h"
#include "platform/engine/Object.h"

using cloud::ChildChangedEventArgs;
using cloud::ChildHandler;
using cloud::ValueChangedEventArgs;
using cloud::ValueHandler;
using cloud::Variant;

namespace {
// Collects events as short lines: "added p1 {json}", "value {json}".
struct Recorder {
  // Shared by the handlers of one recorder, so it keeps the order across different kinds of events
  // and not just within one kind.
  std::vector<std::string> lines;
  void OnValue(const ValueChangedEventArgs& e) {
    lines.push_back(e.databaseError ? "error " + e.databaseError.message : "value " + e.snapshot.GetRawJsonValue());
  }
  void OnAdded(const ChildChangedEventArgs& e) {
    lines.push_back("added " + e.snapshot.key() + " " + e.snapshot.GetRawJsonValue());
  }
  void OnChanged(const ChildChangedEventArgs& e) {
    lines.push_back("changed " + e.snapshot.key() + " " + e.snapshot.GetRawJsonValue());
  }
  void OnRemoved(const ChildChangedEventArgs& e) {
    lines.push_back("removed " + e.snapshot.key() + " " + e.snapshot.GetRawJsonValue());
  }
  // Registers three separate listeners on the query, bound to this recorder, which therefore has
  // to outlive the deliveries.
  void Listen(const cloud::Query& q) {
    q.AddChildAddedListener(ChildHandler(this, &Recorder::OnAdded));
    q.AddChildChangedListener(ChildHandler(this, &Recorder::OnChanged));
    q.AddChildRemovedListener(ChildHandler(this, &Recorder::OnRemoved));
  }
  // Hands over the lines and leaves the list empty, so each check covers just the events since the
  // one before.
  std::vector<std::string> Take() { return std::exchange(lines, {}); }
};

using Lines = std::vector<std::string>;

// An engine object that can be destroyed from the test.
struct Watcher : engine::Object {
  int calls = 0;
  void OnValue(const ValueChangedEventArgs&) { ++calls; }
  // Marks the object dead for the engine while the C++ object stays in place, so the test can
  // still read calls afterwards.
  void Destroy() { MarkDead(); }
};
}  // namespace

class ListenerTest : public CloudTest {};

TEST_P(ListenerTest, ValueListenerFiresAtAttachAndForOwnWritesBeforeTheWriteCompletes) {
  auto db = Open();
  auto ref = db->GetReference("ChallengeMatch/m1/TotalPlayer");
  Recorder r;
  ref.AddValueListener(ValueHandler(&r, &Recorder::OnValue));
  Pump();
  EXPECT_EQ(r.Take(), Lines{"value null"});  // nothing there yet: still one event

  auto task = ref.SetValueAsync(1);
  // Writes to the same list as the listener, so the position of "done" shows whether the event
  // came before the completion.
  task->ContinueWith([&](const cloud::Task&) { r.lines.push_back("done"); });
  Frame();  // one frame is enough for both (embedded); the event still comes first (network)
  EXPECT_EQ(r.Take(), (Lines{"value 1", "done"}));

  ref.SetValueAsync(1);                             // same value: no event
  ref.Parent().Child("TotalBet").SetValueAsync(5);  // a sibling: no event
  Pump();
  EXPECT_EQ(r.Take(), Lines{});
  // A write to the parent also reaches the listener below it, which reports its own part of the
  // new value and not the whole map.
  ref.Parent().SetRawJsonValueAsync(R"({"TotalPlayer":2,"TotalBet":5})");
  Pump();
  EXPECT_EQ(r.Take(), Lines{"value 2"});
}

TEST_P(ListenerTest, ChildListenersReportExistingChildrenThenAddChangeRemove) {
  auto db = Open();
  auto ref = db->GetReference("UserFriends/me");
  SetJson(ref, R"({"b":0,"a":0,"c":0})");
  Recorder r;
  r.Listen(ref);
  Pump();
  // The existing children are reported in key order, although the JSON names b first.
  EXPECT_EQ(r.Take(), (Lines{"added a 0", "added b 0", "added c 0"}));

  ref.Child("d").SetValueAsync(0);
  ref.Child("b").SetValueAsync(1);
  ref.Child("a").RemoveValueAsync();
  ref.Child("c").SetValueAsync(0);  // unchanged
  Pump();
  // Here the events follow the order of the writes, d, b, a, and not the key order.
  EXPECT_EQ(r.Take(), (Lines{"added d 0", "changed b 1", "removed a 0"}));

  ref.RemoveValueAsync();
  Pump();
  // One write removes three children, and they are reported in key order with their last values.
  EXPECT_EQ(r.Take(), (Lines{"removed b 1", "removed c 0", "removed d 0"}));
}

TEST_P(ListenerTest, LimitToLastTwentyOverTwentyOneEntriesMovesTheWindow) {
  auto db = Open();
  auto ref = db->GetReference("MatchData/m1");
  for (int i = 1; i <= 20; ++i) {
    char key[8];
    // The zero padding makes key order match number order, p02 before p10, so for these entries
    // keys and scores sort alike.
    std::snprintf(key, sizeof key, "p%02d", i);
    ref.Child(key).UpdateChildrenAsync({{"Score", double(i)}, {"Bet", 10}});
  }
  Pump();
  auto top = ref.OrderByChild("Score").LimitToLast(20);
  Recorder r;
  r.Listen(top);
  Pump();
  auto attach = r.Take();
  ASSERT_EQ(attach.size(), 20u);
  EXPECT_EQ(attach.front(), R"(added p01 {"Bet":10,"Score":1.0})");
  EXPECT_EQ(attach.back(), R"(added p20 {"Bet":10,"Score":20.0})");

  ref.Child("p21").UpdateChildrenAsync({{"Score", 21.0}, {"Bet", 10}});  // the 21st participant
  Pump();
  // The window is full, so p21 pushes out p01, which has the lowest score; the removal is reported
  // before the addition.
  EXPECT_EQ(r.Take(), (Lines{R"(removed p01 {"Bet":10,"Score":1.0})", R"(added p21 {"Bet":10,"Score":21.0})"}));

  ref.Child("p00").UpdateChildrenAsync({{"Score", 0.5}, {"Bet", 10}});  // below the window
  Pump();
  EXPECT_EQ(r.Take(), Lines{});

  // p05 goes from 5 to 100 and becomes the highest, but the same twenty keys stay in the window,
  // so there is one change and no removal or addition.
  ref.Child("p05/Score").SetValueAsync(100.0);  // moves inside the window
  Pump();
  EXPECT_EQ(r.Take(), Lines{R"(changed p05 {"Bet":10,"Score":100.0})"});

  // 21 entries remain, and the window leaves out just the lowest, p00 with 0.5; p01 with 1.0
  // therefore returns.
  ref.Child("p21").RemoveValueAsync();  // p01 comes back in
  Pump();
  EXPECT_EQ(r.Take(), (Lines{R"(removed p21 {"Bet":10,"Score":21.0})", R"(added p01 {"Bet":10,"Score":1.0})"}));

  ref.Child("p20/Score").SetValueAsync(0.1);  // drops below the waiting p00
  Pump();
  // The removal carries the score p20 had inside the window, 20.0, and not the 0.1 that pushed it
  // out.
  EXPECT_EQ(r.Take(), (Lines{R"(removed p20 {"Bet":10,"Score":20.0})", R"(added p00 {"Bet":10,"Score":0.5})"}));

  EXPECT_EQ(Read(top).childrenCount(), 20u);
  // Sorted by score and not by key: p00 with 0.5 comes first and p05 with 100.0 last, while p20
  // with 0.1 stays outside.
  EXPECT_EQ(Keys(Read(top)).front(), "p00");
  EXPECT_EQ(Keys(Read(top)).back(), "p05");
}

TEST_P(ListenerTest, StartAtListenerAddsOnlyEntriesEnteringTheRange) {
  auto db = Open();
  auto board = db->GetReference("Leaderboard/total_level/GLOBAL");
  SetJson(board, R"({"u1":3,"u2":8,"u3":12})");
  Recorder r;
  // The start is inclusive, so u2 with exactly 8 is in the range.
  r.Listen(board.OrderByValue().StartAt(8));
  Pump();
  EXPECT_EQ(r.Take(), (Lines{"added u2 8", "added u3 12"}));
  board.Child("u1").SetValueAsync(9);  // enters
  board.Child("u3").SetValueAsync(2);  // leaves
  board.Child("u4").SetValueAsync(1);  // never in
  Pump();
  // u1 already existed but is new to the range, so it counts as added. u3 is reported with 12, its
  // last value inside the range, and not with 2.
  EXPECT_EQ(r.Take(), (Lines{"added u1 9", "removed u3 12"}));
}

TEST_P(ListenerTest, ValueListenerOnALimitedQueryGetsTheWindowAscending) {
  auto db = Open();
  auto group = db->GetReference("GroupMessages/g1");
  // Pushed keys sort in the order they were made, so the last ten of 0 to 11 are 2 to 11.
  for (int i = 0; i < 12; ++i) group.Push().SetValueAsync(i);
  Pump();
  std::vector<std::vector<int64_t>> seen;
  ValueHandler h([&](const ValueChangedEventArgs& e) {
    std::vector<int64_t> v;
    for (auto& c : e.snapshot.children()) v.push_back(c.value().int64Value());
    seen.push_back(v);
  });
  group.LimitToLast(10).AddValueListener(h);
  Pump();
  group.Push().SetValueAsync(12);
  Pump();
  // The thirteenth entry drops 2 and brings in 12, yet this gives one new snapshot and not two;
  // the other event is the one at attach.
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], (std::vector<int64_t>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
  EXPECT_EQ(seen[1], (std::vector<int64_t>{3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
}

TEST_P(ListenerTest, HandlersAreRemovedByTheSameHandlerEvenWithEventsQueued) {
  auto db = Open();
  auto ref = db->GetReference("UnreadMessages/me");
  Recorder a, b;
  ref.AddValueListener(ValueHandler(&a, &Recorder::OnValue));
  ref.AddValueListener(ValueHandler(&b, &Recorder::OnValue));
  int lambdaCalls = 0;
  ValueHandler lambda([&](const ValueChangedEventArgs&) { ++lambdaCalls; });
  ref.AddValueListener(lambda);
  Pump();
  ref.Child("x").SetValueAsync(1);  // events are queued now
  // A handler built anew from the same object and method must match the registered one, so callers
  // need not keep the original.
  ref.RemoveValueListener(ValueHandler(&a, &Recorder::OnValue));
  // Two lambdas cannot be compared, so such a handler is recognised through a copy of the one that
  // was registered.
  ValueHandler copy = lambda;
  ref.RemoveValueListener(copy);
  Pump();
  // Just the event from attaching is there; the one queued before the removal must not be
  // delivered any more.
  EXPECT_EQ(a.Take(), Lines{"value null"});
  EXPECT_EQ(b.Take(), (Lines{"value null", R"(value {"x":1})"}));
  EXPECT_EQ(lambdaCalls, 1);
  // Another query on the same location does not hold b's registration.
  ref.LimitToLast(1).RemoveValueListener(ValueHandler(&b, &Recorder::OnValue));
  ref.Child("x").SetValueAsync(2);
  Pump();
  EXPECT_EQ(b.Take(), Lines{R"(value {"x":2})"});
}

TEST_P(ListenerTest, AHandlerOfADestroyedObjectIsNeverCalled) {
  auto db = Open();
  auto ref = db->GetReference("Users/u1/Profile");
  Watcher w;
  ref.AddValueListener(ValueHandler(&w, &Watcher::OnValue));
  Pump();
  EXPECT_EQ(w.calls, 1);
  ref.Child("DisplayName").SetValueAsync("Player1");
  // Destroyed after the write but before the Pump, so the check for a live target has to hold when
  // the event is delivered, not just when the listener is added.
  w.Destroy();
  Pump();
  EXPECT_EQ(w.calls, 1);
}

TEST_P(ListenerTest, TwoClientsOnOneStoreSeeEachOthersWrites) {
  auto me = Open();
  auto other = Open();
  Recorder r;
  r.Listen(me->GetReference("UserFriends/me"));
  Pump();
  other->GetReference("UserFriends/me/friend1").SetValueAsync(0);
  Pump();
  EXPECT_EQ(r.Take(), Lines{"added friend1 0"});
  EXPECT_EQ(Read(me->GetReference("UserFriends/me/friend1")).value(), Variant(0));
}

TEST_P(ListenerTest, SnapshotsLeadBackToParentKeys) {
  auto db = Open();
  auto ref = db->GetReference("Leaderboard/total_level/GLOBAL");
  std::string boardKey;
  ref.AddChildAddedListener(ChildHandler([&](const ChildChangedEventArgs& e) {
    // The snapshot is for dev1, so its parent is GLOBAL and the next one up is total_level; the
    // keys are joined without a separator.
    auto parent = e.snapshot.reference().Parent();
    boardKey = parent.Parent().key() + parent.key();
  }));
  ref.Child("dev1").SetValueAsync(7);
  Pump();
  EXPECT_EQ(boardKey, "total_levelGLOBAL");
}

CLOUD_BACKENDS(ListenerTest);
