// Hook order, activation, Start ordering and destruction.
#include <gtest/gtest.h>

#include "TestComponents.h"
#include "platform/engine/Log.h"
#include "platform/engine/ObjectFile.h"
#include "platform/engine/World.h"

using namespace engine;
using enginetest::Calls;
using enginetest::Recorder;

namespace {

class Lifecycle : public ::testing::Test {
 protected:
  // The call list is shared by the whole program, so entries from an earlier test would break the
  // exact comparisons. The harness is a member and exists before SetUp, so whatever is recorded
  // while it is built goes too.
  void SetUp() override { Calls().clear(); }
  engine::testing::Harness h;
};

// Returns the first top-level object of the text, still a template: its hooks stay silent until
// Instantiate makes a live copy.
GameObject* Template(const char* json) { return LoadObjectText(json, "inline.json", false).front(); }

TEST_F(Lifecycle, InstantiateRunsAwakeThenOnEnableDepthFirstBeforeReturning) {
  GameObject* tmpl = Template(R"({"name": "A", "components": [{"type": "Recorder"}, {"type": "Recorder"}],
    "children": [{"name": "B", "components": [{"type": "Recorder"}],
                  "children": [{"name": "C", "components": [{"type": "Recorder"}]}]},
                 {"name": "D", "components": [{"type": "Recorder"}]}]})");
  EXPECT_TRUE(Calls().empty()) << "a template runs no hooks";
  GameObject* a = Instantiate(tmpl);
  // Each component gets Awake and OnEnable as a pair before the next one is touched. C, the child
  // of B, comes before D, the sibling of B.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"A.Awake", "A.OnEnable", "A.Awake", "A.OnEnable", "B.Awake",
                                               "B.OnEnable", "C.Awake", "C.OnEnable", "D.Awake", "D.OnEnable"}));
  Calls().clear();
  h.Step();
  // One Start for each of the five Recorders. Update leaves no entry in the list; Recorder counts
  // it in a field.
  EXPECT_EQ(Calls().size(), 5u);
  for (auto& c : Calls()) EXPECT_NE(c.find(".Start"), std::string::npos);
  EXPECT_EQ(a->GetComponentsInChildren<Recorder>().size(), 5u);
}

TEST_F(Lifecycle, ADisabledComponentInAFileAwakesButIsNotEnabled) {
  GameObject* a = Instantiate(Template(R"({"name": "A", "components": [{"type": "Recorder", "enabled": false}]})"));
  // Two frames, so that a Start merely put off to the next frame would show up.
  h.Step(2);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"A.Awake"}));
  EXPECT_FALSE(a->GetComponent<Recorder>()->enabled());
}

TEST_F(Lifecycle, InactiveObjectsAwakeAndStartOnFirstActivation) {
  GameObject* tmpl = Template(R"({"name": "A", "components": [{"type": "Recorder"}],
    "children": [{"name": "Hidden", "active": false, "components": [{"type": "Recorder"}]}]})");
  GameObject* a = Instantiate(tmpl);
  h.Step(3);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"A.Awake", "A.OnEnable", "A.Start"}));
  Calls().clear();
  GameObject* hidden = a->transform()->Find("Hidden")->gameObject();
  // Awake and OnEnable run inside SetActive, while Start waits for the next frame.
  hidden->SetActive(true);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"Hidden.Awake", "Hidden.OnEnable"}));
  h.Step();
  EXPECT_EQ(Calls().back(), "Hidden.Start");
  // A component disabled before it ever went live starts only once enabled.
  Calls().clear();
  auto* late = hidden->AddComponent<Recorder>();
  // Adding to an active object has already run Awake and OnEnable, so this call lands between them
  // and Start. Start must then stay pending through the frames below rather than run or be
  // forgotten.
  late->SetEnabled(false);
  h.Step(2);
  EXPECT_EQ(std::count(Calls().begin(), Calls().end(), "Hidden.Start"), 0);
  late->SetEnabled(true);
  h.Step();
  EXPECT_EQ(std::count(Calls().begin(), Calls().end(), "Hidden.Start"), 1);
}

TEST_F(Lifecycle, StartRunsByExecutionOrderThenCreationOrder) {
  auto* go = GameObject::Create("X");
  // The components are added in an order that would be wrong by creation alone: the late one first
  // and the early one last.
  go->AddComponent<enginetest::LateRecorder>();
  go->AddComponent<Recorder>()->value = 1;
  auto* e = GameObject::Create("E");
  e->AddComponent<Recorder>();
  e->AddComponent<enginetest::EarlyRecorder>();
  // Drops the Awake and OnEnable entries left by AddComponent.
  Calls().clear();
  h.Step();
  ASSERT_EQ(Calls().size(), 4u);
  EXPECT_EQ(Calls()[0], "E.Start");  // EarlyRecorder, order -100
  EXPECT_EQ(Calls()[1], "X.Start");  // Recorder on X, created before the one on E
  EXPECT_EQ(Calls()[2], "E.Start");
  EXPECT_EQ(Calls()[3], "X.Start");  // LateRecorder, order 100
  // The first Update comes in the same frame as Start.
  EXPECT_EQ(go->GetComponent<enginetest::LateRecorder>()->updates, 1);
}

TEST_F(Lifecycle, EnableAndDisableFollowActiveInHierarchy) {
  auto* parentA = GameObject::Create("PA");
  auto* parentB = GameObject::Create("PB");
  auto* child = GameObject::Create("Child");
  child->AddComponent<Recorder>();
  child->transform()->SetParent(parentA->transform());
  // Lets the pending Start run now, so that it does not turn up among the hooks checked below.
  h.Step();
  Calls().clear();

  // Moving between active parents fires nothing.
  child->transform()->SetParent(parentB->transform());
  EXPECT_TRUE(Calls().empty());
  // Under an inactive parent it is disabled; back under an active one it is enabled.
  parentA->SetActive(false);
  // The move itself fires OnDisable, because it changes whether the child is active in the
  // hierarchy. Switching PA off beforehand fired nothing, as the child was under PB.
  child->transform()->SetParent(parentA->transform());
  EXPECT_EQ(Calls(), (std::vector<std::string>{"Child.OnDisable"}));
  child->transform()->SetParent(parentB->transform());
  EXPECT_EQ(Calls().back(), "Child.OnEnable");
  // Off then on in one call fires both.
  Calls().clear();
  // Hooks run within each SetActive call. If changes were gathered until the end of the frame,
  // these two would cancel out and neither hook would run.
  parentB->SetActive(false);
  parentB->SetActive(true);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"Child.OnDisable", "Child.OnEnable"}));
  // The component's own flag.
  Calls().clear();
  auto* r = child->GetComponent<Recorder>();
  r->SetEnabled(false);
  // Setting the value it already has fires nothing, so the list below holds a single OnDisable.
  r->SetEnabled(false);
  r->SetEnabled(true);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"Child.OnDisable", "Child.OnEnable"}));
  // Disabled components get no Update.
  r->SetEnabled(false);
  int before = r->updates;
  h.Step(3);
  EXPECT_EQ(r->updates, before);
}

TEST_F(Lifecycle, DestroyTakesEffectAtEndOfFrameAndKillsEveryRef) {
  auto* parent = GameObject::Create("Parent");
  auto* child = GameObject::Create("Kid");
  child->transform()->SetParent(parent->transform());
  auto* pr = parent->AddComponent<Recorder>();
  child->AddComponent<Recorder>();
  h.Step();
  Calls().clear();

  // A Ref does not keep its object alive. It turns false once the object is destroyed, whether it
  // points at the object itself, at one of its components or at a child.
  Ref<GameObject> parentRef(parent);
  Ref<Recorder> recRef(pr);
  static Ref<GameObject> held;  // a static elsewhere keeps one too
  held = child;
  bool delayedRan = false;
  Ref<Recorder> captured(pr);
  // The timer sits on an object of its own. On the parent it would go with it, and a callback that
  // never ran would prove nothing about the Ref inside.
  auto* timerHost = GameObject::Create("Timer")->AddComponent<Behaviour>();
  timerHost->Invoke("later", 0.5f, [captured, &delayedRan] {
    if (captured) delayedRan = true;  // the target is gone by then: do nothing
  });

  Destroy(parent);
  EXPECT_TRUE(parentRef) << "still there until the frame ends";
  h.Step();
  EXPECT_FALSE(parentRef);
  EXPECT_FALSE(recRef);
  EXPECT_FALSE(held);
  // Children go before their parent, and each object gets OnDisable before OnDestroy.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"Kid.OnDisable", "Kid.OnDestroy", "Parent.OnDisable",
                                               "Parent.OnDestroy"}));
  // A call through a dead Ref throws instead of reaching freed memory.
  EXPECT_THROW(recRef->Poke(), MissingObject);
  EXPECT_EQ(GameObject::Find("Parent"), nullptr);
  // One second is well past the 0.5 second timer, so the callback has had its turn.
  h.Advance(1.0);
  EXPECT_FALSE(delayedRan);
  // The static outlives this test and its harness, so it is emptied here.
  held.reset();
}

TEST_F(Lifecycle, DestroyWithDelayAndImmediate) {
  auto* a = GameObject::Create("A");
  a->AddComponent<Recorder>();
  Ref<GameObject> ra(a);
  Destroy(a, 0.5f);
  a->SetActive(false);  // counts even while inactive
  // 0.45 seconds is short of the 0.5 second delay and the next 0.1 brings the total to 0.55, which
  // leaves room on both sides for the length of a frame.
  h.Advance(0.45);
  EXPECT_TRUE(ra);
  h.Advance(0.1);
  EXPECT_FALSE(ra);

  auto* b = GameObject::Create("B");
  auto* rec = b->AddComponent<Recorder>();
  Ref<Recorder> rr(rec);
  // Takes effect inside the call, with no Step. Given a component, it leaves the object that held
  // it in place.
  DestroyImmediate(rec);
  EXPECT_FALSE(rr);
  EXPECT_EQ(b->GetComponent<Recorder>(), nullptr);
  Ref<GameObject> rb(b);
  DestroyImmediate(b);
  EXPECT_FALSE(rb);
}

TEST_F(Lifecycle, ExceptionInHookIsLoggedAndTheFrameGoesOn) {
  Log::SetEnabled(true);
  Log::StartCapture();
  // Removes captured lines from before, which could satisfy the checks below by mistake.
  Log::ClearCaptured();
  auto* go = GameObject::Create("Bad");
  auto* t = go->AddComponent<enginetest::Thrower>();
  t->hook = "Update";
  auto* ok = GameObject::Create("Good")->AddComponent<Recorder>();
  // Bad throws in both frames, and Good must still count two updates.
  h.Step(2);
  EXPECT_EQ(ok->updates, 2);
  // The log has to carry the exception's own text as well as the hook and the object's name.
  EXPECT_TRUE(Log::CapturedContains("boom in Update", LogLevel::Error));
  EXPECT_TRUE(Log::CapturedContains("Update on 'Bad'", LogLevel::Error));
  // A dead Ref called from a hook is caught the same way.
  Log::ClearCaptured();
  class Caller : public Behaviour {
   public:
    Ref<Recorder> target;
    int updates = 0;
    void Update() override {
      // Counted before the call that throws, so a total of 2 shows that the component goes on
      // receiving Update after its first failure.
      ++updates;
      target->Poke();
    }
  };
  auto* caller = GameObject::Create("Caller")->AddComponent<Caller>();
  caller->target = GameObject::Create("Target")->AddComponent<Recorder>();
  // The target has to be dead before the first Update, so this cannot wait for the end of a frame.
  DestroyImmediate(caller->target->gameObject());
  h.Step(2);
  EXPECT_EQ(caller->updates, 2);
  EXPECT_TRUE(Log::CapturedContains("destroyed", LogLevel::Error));
  Log::StopCapture();
  Log::SetEnabled(false);
}

TEST_F(Lifecycle, FindSearchesActiveObjectsOfSceneThenPersistent) {
  auto* keep = GameObject::Create("Keeper");
  // Puts Keeper among the persistent objects, and the child parented to it below goes along. The
  // lookups must reach it there as they would in the scene.
  DontDestroyOnLoad(keep);
  auto* hidden = GameObject::Create("Hidden");
  hidden->SetActive(false);
  auto* path = GameObject::Create("Child");
  path->transform()->SetParent(keep->transform());
  EXPECT_EQ(GameObject::Find("Keeper"), keep);
  EXPECT_EQ(GameObject::Find("Hidden"), nullptr);
  // A slash steps from parent to child by name.
  EXPECT_EQ(GameObject::Find("Keeper/Child"), path);
  keep->AddComponent<Recorder>();
  EXPECT_EQ(FindObjectOfType<Recorder>(), keep->GetComponent<Recorder>());
  // Exactly one, so searching both the scene and the persistent objects does not report anything
  // twice.
  EXPECT_EQ(FindObjectsOfType<Recorder>().size(), 1u);
  // The search includes the object it starts from, not only those below it.
  EXPECT_EQ(keep->GetComponentInChildren<Recorder>(true), keep->GetComponent<Recorder>());
}

}  // namespace
