// Injected faults on every kind of call, and refusal of bad path segments.
#include <functional>

#include "CloudTest.h"
#include "platform/cloud/OnDisconnect.h"

using cloud::DatabaseOperation;
using cloud::Fault;
using cloud::Variant;

namespace {
// Pairs a way of calling with the operation whose fault should hit it, so that one loop can try
// the calls against the faults. run starts the call and returns its task without waiting.
struct Call {
  const char* name;
  DatabaseOperation op;
  std::function<std::shared_ptr<cloud::Task>(const cloud::DatabaseReference&)> run;
  bool writes;  // whether success leaves "Target" changed
};

std::vector<Call> Calls() {
  return {
      {"set", DatabaseOperation::Set, [](const cloud::DatabaseReference& r) { return r.SetValueAsync(5); }, true},
      {"update", DatabaseOperation::Update,
       [](const cloud::DatabaseReference& r) {
         return r.UpdateChildrenAsync({{"a", 1}, {"b/c", 2}});
       },
       true},
      {"remove", DatabaseOperation::Remove, [](const cloud::DatabaseReference& r) { return r.RemoveValueAsync(); },
       true},
      {"transaction", DatabaseOperation::Transaction,
       [](const cloud::DatabaseReference& r) {
         // The function ignores the current data and sets 9, so its result is the same however
         // often it is run.
         return r.RunTransaction([](cloud::MutableData& d) {
           d.SetValue(9);
           return cloud::TransactionResult::Success(d);
         });
       },
       true},
      {"get", DatabaseOperation::Get, [](const cloud::DatabaseReference& r) { return r.GetValueAsync(); }, false},
      {"on-disconnect", DatabaseOperation::OnDisconnect,
       [](const cloud::DatabaseReference& r) { return r.OnDisconnect().SetValue(1); }, false},
  };
}

// What a task should look like under one fault. Code 0 and an empty message mean that no error is
// recorded, as for a cancelled or a still pending task.
struct FaultRow {
  const char* name;
  Fault fault;
  cloud::TaskStatus status;  // Pending: no answer
  int code;
  const char* message;
};
}  // namespace

class FaultTest : public CloudTest {};

// Crosses six calls with four faults, giving 24 rounds, each with newly opened clients and
// "Target" set back to the same value.
TEST_P(FaultTest, EveryKindOfCallCanFailCancelHangOrFindTheServiceOffline) {
  const FaultRow rows[] = {
      {"fail", Fault::Fail("permission denied"), cloud::TaskStatus::Faulted,
       int(cloud::DatabaseErrorCode::OperationFailed), "permission denied"},
      {"cancel", Fault::Cancel(), cloud::TaskStatus::Cancelled, 0, ""},
      {"offline", Fault::Offline(), cloud::TaskStatus::Faulted, int(cloud::DatabaseErrorCode::Disconnected),
       "The client is offline."},
      {"hang", Fault::Hang(), cloud::TaskStatus::Pending, 0, ""},
  };
  for (const auto& call : Calls()) {
    for (const auto& row : rows) {
      SCOPED_TRACE(std::string(call.name) + " / " + row.name);
      auto db = Open();
      auto checker = Open();  // reads through another client, which has no faults
      auto target = db->GetReference("Target");
      auto seen = checker->GetReference("Target");
      // Seeded before the fault is set; afterwards, the seeding write could itself run into the
      // fault on Set.
      SetJson(target, R"({"x":1})");
      db->faults().Set(call.op, row.fault);
      auto task = call.run(target);
      Pump();
      EXPECT_EQ(task->status(), row.status);
      EXPECT_EQ(task->errorCode(), row.code);
      EXPECT_EQ(task->errorMessage(), row.message);
      // The read goes through checker because in the Get rounds db itself would answer with the
      // fault.
      EXPECT_EQ(Read(seen).GetRawJsonValue(), R"({"x":1})");  // nothing was written
      if (row.status == cloud::TaskStatus::Pending) {
        // Exactly one call is held, so a hanging call is kept for later and not dropped. Once
        // released it must end in success and not as a fault.
        EXPECT_EQ(db->heldCount(), 1u);
        db->ReleaseHeld();  // a late answer still arrives
        Pump();
        EXPECT_TRUE(task->isCompletedSuccessfully()) << task->errorMessage();
        // Get changes nothing, and on-disconnect merely registers a write for later, so for those
        // two a finished task says nothing about "Target".
        if (call.writes) {
          EXPECT_NE(Read(seen).GetRawJsonValue(), R"({"x":1})");
        }
      }
      // Must come before the removal below: in the Remove rounds that call would otherwise hit the
      // fault, and under a hang it would get no answer.
      db->faults().ClearAll();
      Wait(target.RemoveValueAsync());
    }
  }
}

TEST_P(FaultTest, AFaultCanCoverOnlyTheNextCalls) {
  auto db = Open();
  // The last argument limits the fault to one call, so the second read succeeds without clearing
  // anything.
  db->faults().Set(DatabaseOperation::Get, Fault::Fail("busy", 1));
  auto ref = db->GetReference("Data");
  EXPECT_TRUE(Wait(ref.GetValueAsync()).isFaulted());
  EXPECT_TRUE(Wait(ref.GetValueAsync()).isCompletedSuccessfully());
}

TEST_P(FaultTest, ListenersCanFailHangOrFindTheServiceOffline) {
  auto db = Open();
  auto ref = db->GetReference("UnreadMessages/me");
  std::vector<std::string> events;
  cloud::ValueHandler h([&](const cloud::ValueChangedEventArgs& e) {
    events.push_back(e.databaseError ? "error: " + e.databaseError.message : "value " + e.snapshot.GetRawJsonValue());
  });
  // The count of 1 is used up by the next listener, so the later parts can set a new fault without
  // clearing this one.
  db->faults().Set(DatabaseOperation::Listen, Fault::Fail("Permission denied", 1));
  ref.AddValueListener(h);
  Pump();
  // If the failed listener were still attached, this write would add a "value" line. The value
  // also stays in the store for the last part of the test.
  ref.Child("a").SetValueAsync(1);  // the failed listener is over
  Pump();
  EXPECT_EQ(events, std::vector<std::string>{"error: Permission denied"});

  events.clear();
  db->faults().Set(DatabaseOperation::Listen, Fault::Offline(1));
  ref.AddValueListener(h);
  Pump();
  EXPECT_EQ(events, std::vector<std::string>{"error: The client is offline."});

  events.clear();
  db->faults().Set(DatabaseOperation::Listen, Fault::Hang(1));
  ref.AddValueListener(h);
  Pump();
  EXPECT_TRUE(events.empty());
  // The held listener attaches now and reports the current value, as if it had just been added.
  db->ReleaseHeld();
  Pump();
  // A single line also shows that the two earlier registrations of h stay dead; a live one would
  // have reported too.
  EXPECT_EQ(events, std::vector<std::string>{R"(value {"a":1})"});
}

TEST_P(FaultTest, KeyValidationTable) {
  struct Row {
    const char* key;
    bool valid;
  };
  // Spaces and non-ASCII letters are allowed; an empty key, the characters . # $ [ ] / and a tab
  // are refused.
  const Row rows[] = {
      {"20260304050607-abc_DEF", true},
      {"user 1", true},
      {"名前", true},
      {"", false},
      {"a.b", false},
      {".", false},
      {"a#b", false},
      {"$key", false},
      {"k[0]", false},
      {"k]", false},
      {"a/b", false},
      {"tab\there", false},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.key);
    EXPECT_EQ(cloud::IsValidKey(r.key), r.valid);
  }
}

TEST_P(FaultTest, RefusedPathSegmentsFailEveryCallAndWriteNowhere) {
  auto db = Open();
  auto matches = db->GetReference("ChallengeMatch");
  // Building a bad reference does not fail by itself; the reference carries its error until it is
  // used. "a//b", "/a" and "a/" each contain an empty segment, and a Child or Push below a bad
  // reference stays bad. ChildKey takes its text as one key, so slashes in it are refused and not
  // followed as a path.
  const std::vector<cloud::DatabaseReference> refs = {
      matches.Child("a.b"),
      matches.Child("x#y"),
      matches.Child("$id"),
      matches.Child("id[0]"),
      matches.Child("id]"),
      matches.Child("a//b"),
      matches.Child("/a"),
      matches.Child("a/"),
      matches.ChildKey("2026-x/../../Users"),
      matches.ChildKey(""),
      matches.Child(""),
      db->GetReference(".info/x"),
      matches.Child("bad.").Child("fine"),
      matches.Child("bad.").Push(),
  };
  for (const auto& ref : refs) {
    SCOPED_TRACE(ref.ToString() + " " + ref.error());
    EXPECT_FALSE(ref.valid());
    EXPECT_NE(ref.error().find("Invalid database path"), std::string::npos);
    auto set = Wait(ref.SetValueAsync(1)).errorCode();
    EXPECT_EQ(set, int(cloud::DatabaseErrorCode::InvalidPath));
    EXPECT_EQ(Wait(ref.GetValueAsync()).errorCode(), int(cloud::DatabaseErrorCode::InvalidPath));
    EXPECT_TRUE(Wait(ref.RunTransaction([](cloud::MutableData& d) {
                  return cloud::TransactionResult::Success(d);
                })).isFaulted());
    EXPECT_TRUE(Wait(ref.OnDisconnect().SetValue(1)).isFaulted());
    std::string error;
    // Adding a listener returns no task here, so the refusal has to arrive as an event with
    // databaseError set, after a Pump.
    ref.AddChildAddedListener(
        cloud::ChildHandler([&](const cloud::ChildChangedEventArgs& e) { error = e.databaseError.message; }));
    Pump();
    EXPECT_FALSE(error.empty());
  }
  EXPECT_FALSE(Read(db->RootReference()).exists());  // nothing landed anywhere
}

TEST_P(FaultTest, BadValuesAndUpdateKeysAreRefused) {
  auto db = Open();
  auto ref = db->GetReference("Users/me");
  // A bad key inside a value counts as InvalidValue, whereas the keys of an update below are paths
  // and give InvalidPath.
  EXPECT_EQ(Wait(ref.SetValueAsync(Variant::FromMap({{"a.b", 1}}))).errorCode(),
            int(cloud::DatabaseErrorCode::InvalidValue));
  EXPECT_EQ(Wait(ref.SetRawJsonValueAsync("{not json")).errorCode(), int(cloud::DatabaseErrorCode::InvalidValue));
  // "ok" is a good key, but the update is refused as a whole; the empty root checked below shows
  // that it was not written.
  EXPECT_EQ(Wait(ref.UpdateChildrenAsync({{"ok", 1}, {"x$y", 2}})).errorCode(),
            int(cloud::DatabaseErrorCode::InvalidPath));
  EXPECT_FALSE(Read(db->RootReference()).exists());
}

TEST_P(FaultTest, ValuesAndPathsDeeperThanTheLimitAreRefused) {
  // levels counts the maps around the 1, so nested(2) gives {"k":{"k":1}}.
  auto nested = [](std::size_t levels) {
    std::string json = "1";
    for (std::size_t i = 0; i < levels; ++i) json = R"({"k":)" + json + "}";
    return json;
  };
  // Starts with one segment and adds the rest, so path(3) gives s/s/s.
  auto path = [](std::size_t segments) {
    std::string p = "s";
    for (std::size_t i = 1; i < segments; ++i) p += "/s";
    return p;
  };
  const int invalidValue = int(cloud::DatabaseErrorCode::InvalidValue);
  const int invalidPath = int(cloud::DatabaseErrorCode::InvalidPath);
  auto db = Open();
  auto ref = db->GetReference("Users/me");
  // Far beyond the limit, where a recursive parser could run out of stack; the call must still
  // answer with the ordinary error.
  EXPECT_EQ(Wait(ref.SetRawJsonValueAsync(nested(25000))).errorCode(), invalidValue);
  EXPECT_EQ(Wait(ref.SetRawJsonValueAsync(nested(cloud::kMaxDepth + 1))).errorCode(), invalidValue);
  Variant deep = 1;
  // The <= makes kMaxDepth + 1 maps, one too many. Building the value directly checks the limit
  // for writes that never pass through JSON text.
  for (std::size_t i = 0; i <= cloud::kMaxDepth; ++i) deep = Variant::FromMap({{"k", deep}});
  EXPECT_EQ(Wait(ref.SetValueAsync(deep)).errorCode(), invalidValue);
  EXPECT_EQ(Wait(ref.UpdateChildrenAsync({{"a", deep}})).errorCode(), invalidValue);
  EXPECT_EQ(Wait(ref.OnDisconnect().SetValue(deep)).errorCode(), invalidValue);
  EXPECT_EQ(Wait(db->GetReference(path(cloud::kMaxDepth + 1)).SetValueAsync(1)).errorCode(), invalidPath);
  // The reference alone is within the limit, but "a/b" adds two segments: kMaxDepth - 1 + 2 is one
  // too many. The full path of each update entry has to be checked.
  EXPECT_EQ(Wait(db->GetReference(path(cloud::kMaxDepth - 1)).UpdateChildrenAsync({{"a/b", 1}})).errorCode(),
            invalidPath);
  // Has to stand before the two writes below, which are accepted and fill the store.
  EXPECT_FALSE(Read(db->RootReference()).exists()) << "nothing landed anywhere";
  // Exactly at the limit is still accepted. ref itself is two segments deep, so the depth of a
  // value is counted apart from the depth of its path.
  EXPECT_TRUE(Wait(ref.SetRawJsonValueAsync(nested(cloud::kMaxDepth))).isCompletedSuccessfully());
  EXPECT_TRUE(Wait(db->GetReference(path(cloud::kMaxDepth)).SetValueAsync(1)).isCompletedSuccessfully());
}

CLOUD_BACKENDS(FaultTest);
