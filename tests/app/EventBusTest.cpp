// The event bus: argument shapes, removal by (object, method), failing listeners, and listeners
// that change the bus while it raises.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/events/EventDispatcher.h"
#include "app/events/EventStringEnum.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Harness.h"
#include "platform/engine/Log.h"
#include "platform/engine/Objects.h"

namespace {

// Records every call in a vector shared with the other hearers, so one comparison checks who was
// called, in what order and with which arguments. The methods differ in signature to provide
// different listener shapes. The bus is given a hearer's address, so a hearer must outlive the
// raises that reach it.
struct Hearer {
  std::vector<std::string>* calls = nullptr;
  std::string name;
  void OnPlain() { calls->push_back(name); }
  void OnOther() { calls->push_back(name + " other"); }
  void OnFlag(bool on) { calls->push_back(name + (on ? " true" : " false")); }
  void OnCount(int n) { calls->push_back(name + " " + std::to_string(n)); }
  void OnText(const std::string& text) { calls->push_back(name + " " + text); }
  void OnEquip(int id, bool tried) { calls->push_back(name + " " + std::to_string(id) + (tried ? " t" : " f")); }
  // Throws without recording anything, so this listener shows up only in the log.
  void OnThrow() { throw std::runtime_error("listener broke"); }
};

class EventBusTest : public ::testing::Test {
 protected:
  // Failures inside a raise are reported through the log, so the tests need it enabled and
  // captured. Clearing it keeps lines from an earlier test out of the counts.
  void SetUp() override {
    engine::Log::SetEnabled(true);
    engine::Log::StartCapture();
    engine::Log::ClearCaptured();
  }
  // The log is reached through static functions and outlives the fixture, so its state is put back
  // for the tests that follow.
  void TearDown() override {
    engine::Log::StopCapture();
    engine::Log::SetEnabled(false);
  }
  // Looks the manager up on each call and keeps no reference, so it cannot hold on to a manager
  // from another test.
  EventManager& bus() { return *EventDispatcher::GetInstance().eventManagerInstance; }
  Hearer Make(const std::string& name) { return Hearer{&calls, name}; }

  engine::testing::Harness harness;  // a fresh bus per test
  std::vector<std::string> calls;
};

// Compares addresses, not contents: both accessors must lead to the one object that the static
// pointer owns.
TEST_F(EventBusTest, DispatcherCreatesOneManagerForTheRun) {
  EXPECT_EQ(&EventDispatcher::GetInstance(), &EventDispatcher::GetInstance());
  EXPECT_EQ(&EventDispatcher::GetInstance().GetEventManagerInstance(), EventDispatcher::eventManagerInstance.get());
}

// Two names carry two different shapes side by side, and a hears both. The expected list fixes the
// order: a before b, as they were added.
TEST_F(EventBusTest, ListenersRunInRegistrationOrderWithTheirArguments) {
  Hearer a = Make("a"), b = Make("b");
  bus().AddEventListener(EventStringEnum::OnSelectedWeaponChanged, &a, &Hearer::OnEquip);
  bus().AddEventListener(EventStringEnum::OnSelectedWeaponChanged, &b, &Hearer::OnEquip);
  bus().AddEventListener(EventStringEnum::OnGooglePlayPurchaseSuccessed, &a, &Hearer::OnText);
  bus().TriggerEvent(EventStringEnum::OnSelectedWeaponChanged, 3, false);
  bus().TriggerEvent(EventStringEnum::OnGooglePlayPurchaseSuccessed, "no_ads");  // a literal is a string
  EXPECT_EQ(calls, (std::vector<std::string>{"a 3 f", "b 3 f", "a no_ads"}));
}

// Without listeners there is no shape to compare with, so the same name may be raised with no
// arguments and then with two. Raising also leaves no entry for the name behind.
TEST_F(EventBusTest, RaisingANameNobodyHearsDoesNothing) {
  EXPECT_NO_THROW(bus().TriggerEvent("On_Game_End"));
  EXPECT_NO_THROW(bus().TriggerEvent("On_Game_End", 1, true));
  EXPECT_FALSE(bus().IsContainsEvent("On_Game_End"));
}

// The first listener under a name fixes its shape. Adding or removing with another shape throws,
// and the existing registration survives both.
TEST_F(EventBusTest, AddingAnotherShapeUnderOneNameThrowsTheAddMessage) {
  Hearer a = Make("a");
  bus().AddEventListener("Is_Show_Bottom_Back_Btn", &a, &Hearer::OnPlain);
  try {
    bus().AddEventListener("Is_Show_Bottom_Back_Btn", &a, &Hearer::OnFlag);
    FAIL() << "no exception";
  } catch (const EventShapeException& e) {
    // The text is compared character for character, including its double space and the shape
    // names, so any rewording breaks this test.
    EXPECT_EQ(std::string(e.what()),
              "trying to add incorrect eventCode Is Is_Show_Bottom_Back_Btn  need Listener eventCode Is Callback , "
              "given listener eventCode Is Callback<bool>.");
  }
  EXPECT_EQ(bus().ListenerCount("Is_Show_Bottom_Back_Btn"), 1u) << "the map is unchanged";
  EXPECT_THROW(bus().RemoveEventListener("Is_Show_Bottom_Back_Btn", &a, &Hearer::OnFlag), EventShapeException);
}

// Arguments must match the listener's types exactly. C++ would silently convert true or 1L to int,
// but the bus compares type lists and throws before it calls anyone.
TEST_F(EventBusTest, ShapesAreExactTypeLists) {
  Hearer a = Make("a");
  bus().AddEventListener("Count", &a, &Hearer::OnCount);
  EXPECT_THROW(bus().AddEventListener("Count", &a, &Hearer::OnFlag), EventShapeException) << "int is not bool";
  EXPECT_THROW(bus().TriggerEvent("Count", true), EventShapeException);
  EXPECT_THROW(bus().TriggerEvent("Count", 1L), EventShapeException) << "long is not int";
  EXPECT_TRUE(calls.empty());
}

// The raise is wrapped in a function because each case calls TriggerEvent with a different number
// and kind of arguments, which plain data in a table could not express.
struct RaiseCase {
  const char* label;
  std::function<void(EventManager&)> raise;
  std::string message;
};

TEST_F(EventBusTest, RaisingWithTheWrongShapeThrowsItsMessageAndCallsNobody) {
  Hearer a = Make("a");
  bus().AddEventListener("Is_Show_Bottom_Back_Btn", &a, &Hearer::OnFlag);
  const std::string head = "triggerEvnet Is_Show_Bottom_Back_Btn error : eventCode of parameters are not match.";
  // The listener takes one bool, so each of these raises mismatches in count or in type. The
  // wording depends on the number of arguments, and the odd spacing, "typebool" and "[4]" are part
  // of the text being compared.
  const RaiseCase cases[] = {
      {"none", [](EventManager& m) { m.TriggerEvent("Is_Show_Bottom_Back_Btn"); }, head},
      {"one", [](EventManager& m) { m.TriggerEvent("Is_Show_Bottom_Back_Btn", 5); },
       head + " Needed type Callback<bool>, given p1 type int."},
      {"two", [](EventManager& m) { m.TriggerEvent("Is_Show_Bottom_Back_Btn", 5, true); },
       head + " Needed typeCallback<bool>, given p1 p2 type [int], [typebool]."},
      {"three", [](EventManager& m) { m.TriggerEvent("Is_Show_Bottom_Back_Btn", 5, true, std::string("x")); },
       head + " Needed typeCallback<bool>, given p1 p2 p3 type [int], [typebool],[4]."},
  };
  for (const auto& c : cases) {
    try {
      c.raise(bus());
      // Records the failure without leaving the test, so the remaining cases still run.
      ADD_FAILURE() << c.label << ": no exception";
    } catch (const EventShapeException& e) {
      EXPECT_EQ(std::string(e.what()), c.message) << c.label;
    }
  }
  EXPECT_TRUE(calls.empty());
}

// The throwing listener sits between two good ones: a shows that the raise began, and c shows that
// it went on. The exception reaches the log and not the code that raised the event.
TEST_F(EventBusTest, AThrowingListenerIsLoggedAndTheNextOneRuns) {
  Hearer a = Make("a"), b = Make("b"), c = Make("c");
  bus().AddEventListener("On_Game_End", &a, &Hearer::OnPlain);
  bus().AddEventListener("On_Game_End", &b, &Hearer::OnThrow);
  bus().AddEventListener("On_Game_End", &c, &Hearer::OnPlain);
  EXPECT_NO_THROW(bus().TriggerEvent("On_Game_End"));
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "c"}));
  // Counts only error lines that carry the exception's own text, so unrelated log output cannot
  // change the result.
  int errors = 0;
  for (const auto& line : engine::Log::Captured())
    if (line.level == engine::LogLevel::Error && line.text.find("listener broke") != std::string::npos) ++errors;
  EXPECT_EQ(errors, 1);
}

// A registration is identified by object and method together, and equal ones may pile up. Removal
// takes one per call, searching from the newest.
TEST_F(EventBusTest, RemovalTakesOutTheLastEqualRegistration) {
  Hearer a = Make("a"), b = Make("b");
  const std::string name = EventStringEnum::OnAssetNumChanged;
  bus().AddEventListener(name, &a, &Hearer::OnPlain);
  bus().AddEventListener(name, &b, &Hearer::OnPlain);
  bus().AddEventListener(name, &a, &Hearer::OnPlain);
  bus().AddEventListener(name, &a, &Hearer::OnOther);
  bus().TriggerEvent(name);
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "a", "a other"})) << "added twice, called twice";

  calls.clear();
  bus().RemoveEventListener(name, &a, &Hearer::OnPlain);  // the third registration, not the first
  bus().TriggerEvent(name);
  // The order tells which copy went: dropping the first registration would have left "b", "a", "a
  // other".
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "a other"}));

  calls.clear();
  // OnOther is registered, but for a and not for b, so a match on the method alone is not enough.
  bus().RemoveEventListener(name, &b, &Hearer::OnOther);  // never added: nothing changes
  bus().RemoveEventListener("Never_Used", &b, &Hearer::OnOther);
  bus().TriggerEvent(name);
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "a other"}));
  EXPECT_FALSE(bus().IsContainsEvent("Never_Used"));

  // Takes out the three registrations that are left, which empties the name without dropping it
  // from the map.
  bus().RemoveEventListener(name, &a, &Hearer::OnPlain);
  bus().RemoveEventListener(name, &b, &Hearer::OnPlain);
  bus().RemoveEventListener(name, &a, &Hearer::OnOther);
  EXPECT_EQ(bus().ListenerCount(name), 0u);
  EXPECT_TRUE(bus().IsContainsEvent(name)) << "a used name stays in the map";
  Hearer c = Make("c");
  EXPECT_NO_THROW(bus().AddEventListener(name, &c, &Hearer::OnFlag)) << "an emptied name takes any shape";
}

// A lambda cannot be compared with another, so a Listener carries the address of a key and is
// matched by that. Removing with another key does nothing, while the same key works even with a
// different lambda: 12 is heard and 9 is not.
TEST_F(EventBusTest, CallablesAreNamedByTheirKey) {
  // Only the addresses of these two variables matter; their values are never read.
  int key = 0, other = 0;
  bus().AddEventListener("ON_Score_Got", Listener<int>(&key, [&](const int& n) { calls.push_back(std::to_string(n)); }));
  bus().RemoveEventListener("ON_Score_Got", Listener<int>(&other, [](const int&) {}));
  bus().TriggerEvent("ON_Score_Got", 12);
  bus().RemoveEventListener("ON_Score_Got", Listener<int>(&key, [](const int&) {}));
  bus().TriggerEvent("ON_Score_Got", 9);
  EXPECT_EQ(calls, (std::vector<std::string>{"12"}));
}

// A raise calls the listeners that were registered when it began. The first one removes itself and
// adds another while it runs, yet a is still called and the newcomer is not.
TEST_F(EventBusTest, ChangesMadeDuringARaiseCountFromTheNextRaise) {
  struct SelfRemover {
    EventManager* bus;
    Hearer* late;
    int heard = 0;
    void OnEnd() {
      ++heard;
      bus->RemoveEventListener("On_Game_End", this, &SelfRemover::OnEnd);
      bus->AddEventListener("On_Game_End", late, &Hearer::OnPlain);
    }
  };
  Hearer a = Make("a"), late = Make("late");
  // Holds pointers to the bus and to the late hearer, because it changes the bus from inside its
  // own callback.
  SelfRemover remover{&bus(), &late};
  bus().AddEventListener("On_Game_End", &remover, &SelfRemover::OnEnd);
  bus().AddEventListener("On_Game_End", &a, &Hearer::OnPlain);
  bus().TriggerEvent("On_Game_End");
  EXPECT_EQ(remover.heard, 1);
  EXPECT_EQ(calls, (std::vector<std::string>{"a"})) << "the late listener waits for the next raise";
  calls.clear();
  bus().TriggerEvent("On_Game_End");
  // Still 1, so the removal made during the first raise held. Another call would also have added
  // the late hearer a second time.
  EXPECT_EQ(remover.heard, 1);
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "late"}));
}

// A component removed with its object without removing its listener is skipped with a log line,
// never called through freed memory.
class Listening : public engine::Component {
 public:
  int heard = 0;
  void OnEnd() { ++heard; }
};

// The doomed listener is registered first, so a second call to a proves that the raise carried on
// past the destroyed one.
TEST_F(EventBusTest, AListenerOfADestroyedObjectIsLoggedNotCalled) {
  auto* go = engine::GameObject::Create("Window");
  auto* listening = go->AddComponent<Listening>();
  Hearer a = Make("a");
  bus().AddEventListener("On_Game_End", listening, &Listening::OnEnd);
  bus().AddEventListener("On_Game_End", &a, &Hearer::OnPlain);
  bus().TriggerEvent("On_Game_End");
  // Read before the object is destroyed, because the pointer must not be used afterwards.
  EXPECT_EQ(listening->heard, 1);
  engine::DestroyImmediate(go);
  bus().TriggerEvent("On_Game_End");
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "a"}));
  EXPECT_TRUE(engine::Log::CapturedContains("destroyed", engine::LogLevel::Error));
}

}  // namespace
