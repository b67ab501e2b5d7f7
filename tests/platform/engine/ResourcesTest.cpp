// Scenes, templates, resource loading and the errors of bad files.
#include <gtest/gtest.h>

#include <filesystem>

#include <nlohmann/json.hpp>

#include "TestComponents.h"
#include "platform/engine/Application.h"
#include "platform/engine/Files.h"
#include "platform/engine/Log.h"
#include "platform/engine/ObjectFile.h"
#include "platform/engine/PersistentEvent.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/TextAsset.h"

using namespace engine;
using enginetest::Calls;
using enginetest::Recorder;

namespace {

// A component whose reflected data is one event, so that JSON can bind calls to it. The bad-file
// cases build it from text, and the Button child of the Nested template carries one.
class Clicker : public Behaviour {
 public:
  PersistentEvent onClick;
};
ENGINE_REGISTER_COMPONENT(Clicker, [](auto& t) { t.Field("onClick", &Clicker::onClick); });

class ResourcesTest : public ::testing::Test {
 protected:
  // Assets path and resource roots are static state that outlives a test, so the old path is saved
  // before it is replaced. The call log is cleared as well, because tests compare it whole or look
  // at its last entry.
  void SetUp() override {
    oldAssets_ = Application::assetsPath();
    Application::SetAssetsPath(ENGINE_FIXTURES);
    Resources::SetRoots({std::string(ENGINE_FIXTURES) + "/resources"});
    Calls().clear();
  }
  // The path goes back first, since the roots are then built from assetsPath(); in the other order
  // they would still point into the fixtures.
  void TearDown() override {
    Application::SetAssetsPath(oldAssets_);
    Resources::SetRoots({Application::assetsPath() + "/resources"});
  }
  std::string oldAssets_;
  engine::testing::Harness h;
};

TEST_F(ResourcesTest, SceneLoadAtEndOfFrameKeepsPersistentObjects) {
  ASSERT_TRUE(h.LoadScene("First"));
  auto* manager = GameObject::Find("Manager")->GetComponent<Recorder>();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->value, 7);
  // References across roots follow the copies.
  ASSERT_TRUE(manager->other);
  EXPECT_EQ(manager->other.get(), GameObject::Find("Cell"));
  EXPECT_EQ(GameObject::Find("Cell")->GetComponent<Recorder>()->peer.get(), manager);

  auto* keeper = GameObject::Create("Keeper");
  keeper->AddComponent<Recorder>();
  DontDestroyOnLoad(keeper);
  // The raw manager pointer dangles once its scene is gone. A Ref tests false after its target is
  // destroyed, so it can be asked on both sides of the load.
  Ref<Recorder> old(manager);
  // This frame gets Keeper's Start out of the way, so the log cleared next holds just what the
  // scene change causes.
  h.Step();
  Calls().clear();
  SceneManager::LoadScene("Second");
  EXPECT_TRUE(old) << "the load waits for the end of the frame";
  h.Step();
  EXPECT_FALSE(old);
  EXPECT_EQ(SceneManager::GetActiveScene().name, "Second");
  EXPECT_NE(GameObject::Find("Keeper"), nullptr);
  EXPECT_NE(GameObject::Find("Other"), nullptr);
  // Old scene's objects go out, new ones come in now; Start follows next frame.
  EXPECT_NE(std::find(Calls().begin(), Calls().end(), "Manager.OnDestroy"), Calls().end());
  EXPECT_EQ(Calls().back(), "Other.OnEnable");
  h.Step();
  EXPECT_EQ(Calls().back(), "Other.Start");

  // The operation is still pending when the call returns, and the test allows it two frames to
  // finish.
  auto op = SceneManager::LoadSceneAsync("First");
  EXPECT_FALSE(op->isDone());
  h.Step(2);
  EXPECT_TRUE(op->isDone());
  EXPECT_EQ(SceneManager::GetActiveScene().name, "First");
  // A scene that does not exist leaves the loaded one alone.
  SceneManager::LoadScene("Nowhere");
  h.Step();
  EXPECT_EQ(SceneManager::GetActiveScene().name, "First");
}

TEST_F(ResourcesTest, LoadAllSortsOrdinallyAndLoadsAreCached) {
  auto all = Resources::LoadAll<GameObject>("Things");
  std::vector<std::string> names;
  for (auto* g : all) names.push_back(g->name());
  // Ordinal order compares character codes, so the capitals C and N come before a and b; an order
  // that ignores case would give a, b, C, Nested.
  EXPECT_EQ(names, (std::vector<std::string>{"C", "Nested", "a", "b"}));
  // Pointer equality shows the cache: loading one path by itself gives the very object that
  // LoadAll returned at index 2.
  EXPECT_EQ(Resources::Load<GameObject>("Things/a"), all[2]);
  Log::SetEnabled(true);
  Log::StartCapture();
  EXPECT_EQ(Resources::Load<GameObject>("Things/missing"), nullptr);
  EXPECT_TRUE(Log::CapturedContains("Things/missing", LogLevel::Warning));
  // A path that climbs out of the roots with ".." gives null, just as a missing one does.
  EXPECT_EQ(Resources::Load<GameObject>("../secret"), nullptr);
  Log::StopCapture();
  Log::SetEnabled(false);
}

TEST_F(ResourcesTest, NestedTemplatesOverridesAndBindings) {
  GameObject* copy = Instantiate(Resources::Load<GameObject>("Things/Nested"));
  auto* first = copy->transform()->Find("First")->gameObject()->GetComponent<Recorder>();
  // The Nested template sets value to 3 on its First child. The template Things/a must still read
  // 0 afterwards, or later copies of it would inherit the override.
  EXPECT_EQ(first->value, 3);
  EXPECT_EQ(Resources::Load<GameObject>("Things/a")->GetComponent<Recorder>()->value, 0)
      << "an override changes the instance, not the template";
  Calls().clear();
  // Both bindings run in the order they are listed: PokeWith with the argument 5 logs "Poke5",
  // then Poke logs "Poke". Comparing the whole log also proves that no other Recorder was called.
  copy->transform()->Find("Button")->gameObject()->GetComponent<Clicker>()->onClick.Invoke();
  // The bound call reaches the copy's own First, and the singleton binding the first live Recorder.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"First.Poke5", "First.Poke"}));
}

TEST_F(ResourcesTest, BadFilesNameTheFileAndThePlace) {
  // A faulty object text, and a piece of the message that it must produce. Matching a piece leaves
  // the rest of the wording free to change.
  struct Case {
    std::string text;
    const char* expected;
  };
  // Children nested far deeper than any template, as damaged or hostile files may be.
  std::string deep;
  // Each round opens an object and an array, so 100 rounds make 200 levels of JSON, well over the
  // limit of 128. The second loop closes them all, which leaves the depth as the one fault in the
  // text.
  for (int i = 0; i < 100; ++i) deep += R"({"name": "K", "children": [)";
  for (int i = 0; i < 100; ++i) deep += "]}";
  // Paths such as R/K name the object from the root down. The number cases guard conversions:
  // 4294967296 is 2 to the power 32 and would become 0 if cut to 32 bits, 2.5 would lose its
  // fraction, and 1e300 fits neither an int nor a float.
  const Case cases[] = {
      {R"({"name": "R", "components": [{"type": "NoSuchType"}]})", "unknown component type 'NoSuchType'"},
      {R"({"name": "R", "children": [{"name": "K", "components": [{"type": "Recorder", "speed": 1}]}]})",
       "R/K: component Recorder: field 'speed': unknown field"},
      {R"({"name": "R", "components": [{"type": "Recorder", "other": {"ref": "Missing/Child"}}]})",
       "unresolved reference 'Missing/Child'"},
      {R"({"name": "R", "components": [{"type": "Recorder", "value": "seven"}]})", "expected an integer"},
      {R"({"name": "R", "colour": 1})", "unknown key 'colour'"},
      {R"({"name": "R", "children": [{"template": "Things/none"}]})", "unresolved template 'Things/none'"},
      {R"({"name": "R", "components": [{"type": "Clicker", "onClick": [{"component": "Recorder", "method": "Nope"}]}]})",
       "Recorder has no bindable method 'Nope'"},
      {R"({"name": "R", )", "not valid JSON"},
      {R"({"name": "R", "layer": 1e300})", "R: layer: expected an integer, found 1e+300"},
      {R"({"name": "R", "layer": 2.5})", "R: layer: expected an integer"},
      {R"({"name": "R", "components": [{"type": "Recorder", "value": 1e300}]})", "field 'value': expected an integer"},
      {R"({"name": "R", "components": [{"type": "Recorder", "value": 4294967296}]})", "field 'value': expected an integer"},
      {R"({"name": "R", "transform": {"position": [1e300, 0, 0]}})", "number 1e+300 is out of range"},
      {deep, "nested deeper than 128 levels"},
      // Values of the wrong kind name the place like every other fault.
      {R"({"name": "R", "active": "yes"})", "R: 'active' must be a boolean, found a string"},
      {R"({"name": "R", "tag": 5})", "R: 'tag' must be a string"},
      {R"({"name": 5})", "'name' must be a string"},
      {R"({"name": "R", "layer": "8"})", "R: layer: expected an integer, found a string"},
      {R"({"name": "R", "children": [{"template": 7}]})", "'template' must be a resource path"},
      {R"({"name": "R", "children": [{"template": "Things/a", "overrides": {".": {"active": 1}}}]})",
       "override '.': 'active' must be a boolean"},
      {R"({"name": "R", "components": [{"type": "Clicker", "onClick": [{"singleton": 3, "method": "Poke"}]}]})",
       "R: component Clicker: field 'onClick'[0]: 'singleton' must be a type name"},
      {R"({"name": "R", "components": [{"type": "Kitchen", "curve": [{"time": 0, "value": 1, "weight": 2}]}]})",
       "field 'curve': unknown curve key field 'weight'"},
      {R"({"name": "R", "components": [{"type": "Kitchen", "curve": [{"time": "soon", "value": 1}]}]})",
       "field 'curve': expected a number, found a string"},
  };
  for (const Case& c : cases) {
    try {
      LoadObjectText(c.text, "bad.json", false);
      // Reached when nothing was thrown. The text is cut to 200 characters because the deeply
      // nested case is 2900 long.
      ADD_FAILURE() << "loaded: " << c.text.substr(0, 200);
    } catch (const LoadError& e) {
      std::string what = e.what();
      // rfind with position 0 can match at the very start alone, so this checks that the message
      // begins with the file name.
      EXPECT_EQ(what.rfind("bad.json: ", 0), 0u) << what;
      EXPECT_NE(what.find(c.expected), std::string::npos) << what;
    }
  }
}

}  // namespace

namespace {

// Leaves something behind when it goes: an object made in its OnDestroy.
class Spawner : public Behaviour {
 public:
  // A function-local static outlives the Spawner and its scene, so the test can still ask about
  // the orphan after both are gone. Being a Ref, it turns false when the orphan is destroyed.
  static Ref<GameObject>& made() {
    static Ref<GameObject> r;
    return r;
  }
  void OnDestroy() override {
    GameObject* go = GameObject::Create("Orphan");
    // Recorder leaves Update out of the log unless this is set; without it the count of
    // "Orphan.Update" would be 0 even for a living orphan.
    go->AddComponent<Recorder>()->noteUpdates = true;
    made() = go;
  }
};

TEST_F(ResourcesTest, AnObjectMadeWhileASceneUnloadsGoesWithIt) {
  ASSERT_TRUE(h.LoadScene("First"));
  // Manager belongs to First, so unloading that scene destroys it and runs the Spawner's OnDestroy
  // in the middle of the change.
  GameObject::Find("Manager")->AddComponent<Spawner>();
  h.Step();
  SceneManager::LoadScene("Second");
  h.Step();
  // The log is cleared after the frame that swaps the scenes, so the count below covers the three
  // frames that follow it.
  Calls().clear();
  h.Step(3);
  EXPECT_FALSE(Spawner::made()) << "the orphan outlives every scene";
  EXPECT_EQ(GameObject::Find("Orphan"), nullptr);
  EXPECT_EQ(std::count(Calls().begin(), Calls().end(), "Orphan.Update"), 0);
}

TEST_F(ResourcesTest, LoadingAMissingSceneAsynchronouslyReportsTheFailureOnce) {
  ASSERT_TRUE(h.LoadScene("First"));
  Log::SetEnabled(true);
  Log::StartCapture();
  auto op = SceneManager::LoadSceneAsync("Nowhere");
  h.Step(2);
  EXPECT_TRUE(op->isDone());
  EXPECT_TRUE(op->failed());
  EXPECT_NE(op->error().find("Nowhere"), std::string::npos) << op->error();
  EXPECT_EQ(SceneManager::GetActiveScene().name, "First");
  // Lines are counted, not just looked for, so a failure logged by two layers would show up as 2.
  int lines = 0;
  for (const auto& entry : Log::Captured())
    if (entry.text.find("Nowhere") != std::string::npos) ++lines;
  EXPECT_EQ(lines, 1);
  Log::StopCapture();
  Log::SetEnabled(false);
  // A failed load must not block the next one: the same two frames are enough for a scene that
  // exists.
  auto good = SceneManager::LoadSceneAsync("Second");
  h.Step(2);
  EXPECT_TRUE(good->isDone());
  EXPECT_FALSE(good->failed());
}

}  // namespace

namespace {

TEST_F(ResourcesTest, TextFilesLoadWholeAsTextAssets) {
  auto* notes = Resources::Load<TextAsset>("Texts/Notes");
  ASSERT_TRUE(notes);
  // The comparison covers the whole file, including bytes outside ASCII and the final newline, so
  // trimming or re-encoding the text would fail here. The name is the last part of the path,
  // without folder or extension.
  EXPECT_EQ(notes->text(), "first line\nsecond line, \xE4\xB8\xAD\n");
  EXPECT_EQ(notes->name(), "Notes");
  // A JSON file is text too, beside its use as a template.
  auto* data = Resources::Load<TextAsset>("Texts/Table");
  ASSERT_TRUE(data);
  EXPECT_EQ(nlohmann::json::parse(data->text())["rows"], 3);
  EXPECT_EQ(Resources::Load<TextAsset>("Texts/Nothing"), nullptr);
}

}  // namespace
