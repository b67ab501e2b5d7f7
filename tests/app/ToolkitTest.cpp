// The in-house toolkit: tools, singletons, per-language values, tweens, runners and paths.
#include "app/widgets/GUI_Alpha.h"
#include "app/toolkit/Tav_AudioManager.h"
#include "app/toolkit/Tav_AudioObject.h"
#include "app/toolkit/Tav_BezierCurve.h"
#include "app/toolkit/Tav_BezierPoint.h"
#include "app/toolkit/Tav_ComponentSingletonObject.h"
#include "app/toolkit/Tav_MultiLanguage.h"
#include "app/toolkit/Tav_MultiLanguagePool.h"
#include "app/toolkit/Tav_PositionTween.h"
#include "app/toolkit/Tav_Tools.h"
#include "app/toolkit/Tav_TweenRuntime.h"
#include "app/toolkit/Tav_WheelLayoutGroup.h"

#include <cmath>
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Resources.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Graphic.h"
#include "tests/app/AppFixture.h"

namespace {
using ToolkitTest = AppTest;

// The class passes itself as the template argument, so instance() comes back typed as Sign and can
// be compared directly with the added component.
class Sign : public Tav_ComponentSingletonObject<Sign> {};

// minT and maxT are fractions of the runner's whole time, not seconds. The defaults 0 and 1 let
// the entry play over the full run.
Tav_Tween MoveEntry(engine::GameObject* target, float from, float to, float minT = 0, float maxT = 1) {
  Tav_Tween t;
  t._tweenType = Tav_TweenType::PositionTween;
  t._tweenObject = target;
  t._fromVector = {from, 0, 0};
  t._toVector = {to, 0, 0};
  t._minAnimationTime = minT;
  t._maxAnimationTime = maxT;
  return t;
}

// A runner that is set up before it starts, as a template would set it up.
Tav_TweenRuntime* Runner(engine::GameObject* host, std::vector<Tav_Tween> tweens, PlayType type, float time) {
  // The host is switched off first because a component added to an active object would start with
  // no entries and default times. Switching it on after the fields are filled is what starts the
  // runner.
  host->SetActive(false);
  auto* r = host->AddComponent<Tav_TweenRuntime>();
  r->tweens = std::move(tweens);
  r->playType = type;
  r->animationTime = time;
  host->SetActive(true);
  return r;
}

// MoveEntry leaves y and z at 0, so x alone tells how far an entry has come.
float X(engine::GameObject* go) { return go->transform()->localPosition().x; }
}  // namespace

TEST(TavToolsTest, ClockTexts) {
  // 3725 s is 1 h, 2 min and 5 s. The second argument is the number of units shown, counted from
  // the seconds upwards: 2 gives minutes and seconds, 1 gives seconds alone.
  EXPECT_EQ(Tav_Tools::TimeString(3725), "01:02:05");
  EXPECT_EQ(Tav_Tools::TimeString(125, 2), "02:05");
  EXPECT_EQ(Tav_Tools::TimeString(59, 1), "59");
  EXPECT_EQ(Tav_Tools::TimeString(0, 2), "00:00");
}

TEST_F(ToolkitTest, SetLayerReachesDescendantsAndIgnoresBadLayers) {
  auto* root = engine::GameObject::Create("Root");
  auto* child = engine::GameObject::Create("Child");
  child->transform()->SetParent(root->transform(), false);
  Tav_Tools::SetLayer(root, 5);
  EXPECT_EQ(child->layer(), 5);
  // Layers end at 31, so 32 is ignored and the old layer 5 stays instead of being cut to fit.
  Tav_Tools::SetLayer(root, 32);
  EXPECT_EQ(root->layer(), 5);
  // With the last argument false the call stops at the object itself, so the child keeps the 5 it
  // got from the first call.
  Tav_Tools::SetLayer(root, 7, false);
  EXPECT_EQ(child->layer(), 5);
}

TEST_F(ToolkitTest, ASingletonShowsAndHidesItsObject) {
  // The instance is null until a component has been added to an object, so Show and Hide must cope
  // with null.
  EXPECT_EQ(Sign::instance(), nullptr);
  Sign::Show();  // nothing registered: nothing happens
  auto* go = engine::GameObject::Create("Sign");
  auto* s = go->AddComponent<Sign>();
  EXPECT_EQ(Sign::instance(), s);
  // Hiding switches the object off but keeps the registration. Without that, the Show that follows
  // could not find the object to bring it back.
  Sign::Hide();
  EXPECT_FALSE(go->activeSelf());
  Sign::Show();
  EXPECT_TRUE(go->activeSelf());
}

TEST_F(ToolkitTest, ALanguageValuePicksItsEntryOrTheFirst) {
  Tav_MultiLanguage value;
  value.languages = {{"English", "Hello", 40}, {"ChineseSimplified", "你好", 40}};
  // "Chinese" is not the name of an entry, yet it has to reach "ChineseSimplified". "French"
  // matches nothing and falls back to the first entry, so the order of the list decides the
  // default.
  Tav_MultiLanguage::SetSystemLanguage("Chinese");
  EXPECT_EQ(value.ToString(), "你好");
  Tav_MultiLanguage::SetSystemLanguage("French");
  EXPECT_EQ(value.ToString(), "Hello");
  // Setting a language by hand has turned the automatic choice off.
  EXPECT_FALSE(Tav_MultiLanguage::autoLanguage());
  // The fallback to the first entry needs an entry: an empty value gives null, which callers have
  // to check.
  EXPECT_EQ(Tav_MultiLanguage().GetLanguage(), nullptr);
}

TEST(TavPoolTest, LookupsOutsideThePoolGiveNothing) {
  Tav_MultiLanguagePool pool;
  pool.m_languageDatas = {{"start", {}}, {"quit", {}}};
  EXPECT_EQ(pool.keys(), (std::vector<std::string>{"start", "quit"}));
  // An ID is the position in the list, so "quit" is 1 and inserting an entry in front of it would
  // change its ID. Index 2 is one past the end here and counts as outside, like -1.
  EXPECT_EQ(pool.GetKeyID("quit"), 1);
  EXPECT_EQ(pool.GetKeyID("none"), -1);
  EXPECT_EQ(pool.GetKey(-1), "");
  EXPECT_EQ(pool.GetKey(2), "");
  EXPECT_EQ(pool.GetLanguage(-1), nullptr);
  EXPECT_EQ(pool.GetLanguage("none"), nullptr);
  EXPECT_NE(pool.GetLanguage("start"), nullptr);
}

TEST_F(ToolkitTest, ARunnerStartingHalfWayShowsItsEntriesAtHalfTime) {
  auto* target = engine::GameObject::Create("Target");
  auto* host = engine::GameObject::Create("Runner");
  // The setup is written out because startValue also has to be in place before the object is
  // switched on, and the Runner helper does not set it.
  host->SetActive(false);
  auto* r = host->AddComponent<Tav_TweenRuntime>();
  r->tweens = {MoveEntry(target, 0, 10)};
  r->animationTime = 2;
  r->startValue = 0.5f;
  host->SetActive(true);
  harness->Step();
  // Half of the way from 0 to 10 is 5. One frame has already run on top of that; the tolerance of
  // 0.2 leaves room for 0.04 s of a 2 s run.
  EXPECT_NEAR(X(target), 5.f, 0.2f);
}

TEST_F(ToolkitTest, APlayOnceRunnerStopsAtTheEndAndSaysSoOnce) {
  auto* target = engine::GameObject::Create("Target");
  auto* r = Runner(engine::GameObject::Create("Runner"), {MoveEntry(target, 0, 10)}, PlayType::One, 1);
  int finished = 0;
  // The listener is added after the runner was switched on but before a frame has run, which is
  // early enough to hear the end.
  r->AddOnFinished([&] { ++finished; });
  // The run lasts 1 s, so the remaining half second would show a second report or an overshoot.
  // The runner disables itself at the end and leaves the target on its last value.
  harness->Advance(1.5);
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(r->enabled());
  EXPECT_NEAR(X(target), 10.f, 1e-3f);
}

TEST_F(ToolkitTest, APingPongRunnerGoesBackAndForthWithoutFinishing) {
  auto* target = engine::GameObject::Create("Target");
  auto* r = Runner(engine::GameObject::Create("Runner"), {MoveEntry(target, 0, 10)}, PlayType::PingPong, 1);
  int finished = 0;
  r->AddOnFinished([&] { ++finished; });
  // After 1.5 s the runner has gone out for 1 s and come back for 0.5 s, so x is 5. One second
  // later it has finished the way back and is half way out again, which gives 5 once more.
  harness->Advance(1.5);
  EXPECT_NEAR(X(target), 5.f, 0.5f) << "on the way back";
  harness->Advance(1.0);
  EXPECT_NEAR(X(target), 5.f, 0.5f) << "on the way out again";
  EXPECT_EQ(finished, 0);
  EXPECT_TRUE(r->isPlaying());
}

TEST_F(ToolkitTest, ARewoundRunnerShowsTheTimeBackwards) {
  auto* target = engine::GameObject::Create("Target");
  auto* r = Runner(engine::GameObject::Create("Runner"), {MoveEntry(target, 0, 10)}, PlayType::One, 1);
  // The rewind comes before the first frame, so a quarter of the run is shown as 1 - 0.25 = 0.75,
  // which puts x at 7.5.
  r->Rewind();
  harness->Advance(0.25);
  EXPECT_NEAR(X(target), 7.5f, 0.3f);
}

TEST_F(ToolkitTest, OnGameTimeAStoppedClockHoldsTheRunner) {
  auto* target = engine::GameObject::Create("Target");
  auto* r = Runner(engine::GameObject::Create("Runner"), {MoveEntry(target, 0, 10)}, PlayType::One, 1);
  // One frame runs before the clock is stopped, so the test compares with a position the runner
  // itself has set. The stopped clock holds it without ending it, which is why it still counts as
  // playing.
  harness->Step();
  float before = X(target);
  engine::Time::SetTimeScale(0);
  harness->Advance(0.5);
  EXPECT_NEAR(X(target), before, 1e-4f);
  engine::Time::SetTimeScale(1);
  EXPECT_TRUE(r->isPlaying());
}

TEST_F(ToolkitTest, AnEntryPlaysOnlyInsideItsWindow) {
  auto* target = engine::GameObject::Create("Target");
  auto* host = engine::GameObject::Create("Runner");
  host->SetActive(false);
  auto* r = host->AddComponent<Tav_TweenRuntime>();
  // With the automatic start off, the two PlayAtTime calls are what moves the target.
  r->awakePlay = false;
  r->tweens = {MoveEntry(target, 0, 10, 0.2f, 0.6f)};
  host->SetActive(true);
  // Inside the window the time is stretched to the full range: (0.4 - 0.2) / (0.6 - 0.2) = 0.5, so
  // x is 5. At 0.7 the entry is skipped and not clamped to its end value 10, so jumping past a
  // window does not complete it.
  r->PlayAtTime(0.4f);
  EXPECT_NEAR(X(target), 5.f, 1e-4f);
  r->PlayAtTime(0.7f);
  EXPECT_NEAR(X(target), 5.f, 1e-4f) << "outside the window the entry is left alone";
}

TEST_F(ToolkitTest, APositionTweenMovesAndFinishes) {
  auto* go = engine::GameObject::Create("Mover");
  // A single tween needs the same order as a runner: switched off, filled in, then switched on.
  // The second that follows is twice its duration, so finished would also count a repeated report.
  go->SetActive(false);
  auto* tw = go->AddComponent<Tav_PositionTween>();
  tw->fromVector = {0, 0, 0};
  tw->toVector = {0, 4, 0};
  tw->animationTime = 0.5f;
  int finished = 0;
  tw->AddOnFinished([&] { ++finished; });
  go->SetActive(true);
  harness->Advance(1.0);
  EXPECT_NEAR(go->transform()->localPosition().y, 4.f, 1e-3f);
  EXPECT_EQ(finished, 1);
}

TEST_F(ToolkitTest, AClosedPathWrapsItsTime) {
  auto* path = engine::GameObject::Create("Path")->AddComponent<Tav_BezierCurve>();
  path->AddPoint();
  path->AddPoint();
  path->AddPoint()->transform()->SetLocalPosition({2, 0, 0});
  // The path has to be closed for this: 1.25 is then one full round plus 0.25, and both times lead
  // to the same point. The points are compared by distance, as the wrapped time may differ in its
  // last bits.
  path->SetClose(true);
  engine::Vector3 a = path->GetPointInCurve(1.25f), b = path->GetPointInCurve(0.25f);
  EXPECT_NEAR(glm::length(a - b), 0.f, 1e-4f);
  EXPECT_GT(path->curveLenght(), 0.f);
}

TEST_F(ToolkitTest, AnAlphaGroupScalesEveryGraphicBelowIt) {
  auto* root = engine::GameObject::Create("Group", "RectTransform");
  auto* child = engine::GameObject::Create("Img", "RectTransform");
  child->transform()->SetParent(root->transform(), false);
  auto* g = child->AddComponent<engine::ui::Graphic>();
  g->SetColor({1, 0, 0, 0.5f});
  auto* group = root->AddComponent<GUI_Alpha>();
  // The group multiplies the graphic's own alpha instead of replacing it: 0.5 * 0.5 = 0.25. The
  // red channel is checked to show that the colour itself is left alone.
  group->SetAlphaValue(0.5f);
  EXPECT_NEAR(g->color().a, 0.25f, 1e-5f);
  EXPECT_EQ(g->color().r, 1.f);
}

namespace {
// This loads a clip by its path and hands it over directly, so the tests that use it do not depend
// on the manager's lookup by name.
engine::AudioClip* Clip(const char* name) { return engine::Resources::Load<engine::AudioClip>(std::string("Music/") + name); }
}  // namespace

TEST_F(ToolkitTest, ToolkitEffectsArePooledAndTheLastReturnedIsReusedFirst) {
  auto* player = Tav_AudioManager::inter();
  Tav_AudioObject* a = player->Play(Clip("Sound_Button"), false);
  Tav_AudioObject* b = player->Play(Clip("Sound_Coin"), false);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(a, b);
  // Voices whose clip has ended leave playAudios and wait in hideAudios. The next Play takes one
  // of the two from there, which leaves one behind.
  harness->Advance(3.0);  // both short clips are over
  EXPECT_TRUE(player->playAudios.empty());
  Tav_AudioObject* c = player->Play(Clip("Sound_Button"), false);
  EXPECT_TRUE(c == a || c == b);
  // The lists hold smart pointers and Play gives out a plain one, so the manager keeps ownership
  // and callers must not delete a voice.
  EXPECT_EQ(c, player->playAudios.back().get());
  EXPECT_EQ(player->hideAudios.size(), 1u);
}

TEST_F(ToolkitTest, PlayOnlyOnceRestartsTheSameVoice) {
  auto* player = Tav_AudioManager::inter();
  Tav_AudioObject* a = player->Play(Clip("Music_LOBBY"), false, true);
  // The third argument makes Play look for a voice that already has this clip. Without it, as in
  // the pooling test, each call made while others play takes a voice of its own.
  Tav_AudioObject* b = player->Play(Clip("Music_LOBBY"), false, true);
  EXPECT_EQ(a, b);
  EXPECT_EQ(player->playAudios.size(), 1u);
}

TEST_F(ToolkitTest, AStoredSoundOffSilencesToolkitEffects) {
  // The switch is stored as the text "True", written here directly as an earlier session would
  // have left it. Play then returns null, so a null voice is a normal answer and not just a sign
  // of a missing clip.
  engine::Prefs::SetString("AudionSetting_SoundOff", "True");
  EXPECT_EQ(Tav_AudioManager::inter()->Play(Clip("Sound_Button"), false), nullptr);
  Tav_AudioManager::SetSoundOff(false);
  EXPECT_NE(Tav_AudioManager::inter()->Play(Clip("Sound_Button"), false), nullptr);
}

TEST_F(ToolkitTest, ClipsByNameComeFromTheToolkitFolders) {
  auto* player = Tav_AudioManager::inter();
  Tav_AudioObject* effect = player->Play(std::string("Sound_Coin"));
  ASSERT_NE(effect, nullptr) << "Sound/Sound_Coin";
  EXPECT_TRUE(effect->isPlaying());
  EXPECT_FALSE(effect->isMusice);
  // The second argument picks the folder as well as the kind: true looks among the music and marks
  // the voice with isMusice. The same name without it is searched among the effects and not found.
  Tav_AudioObject* music = player->Play(std::string("Music_forest"), true);
  ASSERT_NE(music, nullptr) << "Musice/Music_forest";
  EXPECT_TRUE(music->isMusice);
  EXPECT_EQ(music->audioClip->name(), "Music_forest");
  // This check has to stand before the lookup that is meant to fail, since that one logs this very
  // text.
  EXPECT_FALSE(engine::Log::CapturedContains("Not Found Audion:"));
  EXPECT_EQ(player->Play(std::string("Music_forest")), nullptr) << "a track is no effect";
  EXPECT_TRUE(engine::Log::CapturedContains("Not Found Audion:Music_forest"));
}

TEST_F(ToolkitTest, AWheelOfFourStartsStraightAboveAndGoesClockwise) {
  auto* root = engine::GameObject::Create("Wheel", "RectTransform");
  // The wheel stays switched off until its four children and the radius are in place, so the first
  // layout already sees the final state.
  root->SetActive(false);
  std::vector<engine::Transform*> kids;
  for (int i = 0; i < 4; ++i) {
    auto* c = engine::GameObject::Create("Slot" + std::to_string(i), "RectTransform");
    c->transform()->SetParent(root->transform(), false);
    kids.push_back(c->transform());
  }
  auto* wheel = root->AddComponent<Tav_WheelLayoutGroup>();
  wheel->m_radius = 100;
  root->SetActive(true);
  harness->Step();
  // Slot i stands at i * 90 degrees clockwise from the top, at x = 100 sin and y = 100 cos of that
  // angle. Slot 1 is thus at (100, 0), on the right.
  const engine::Vector3 at[] = {{0, 100, 0}, {100, 0, 0}, {0, -100, 0}, {-100, 0, 0}};
  const float turned[] = {0, 270, 180, 90};  // -0, -90, -180, -270 read back in [0, 360)
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(glm::length(kids[std::size_t(i)]->localPosition() - at[i]), 0.f, 1e-3f) << "slot " << i;
    // Adding a full turn before fmod makes both spellings of an angle equal: -90 and 270 each end
    // up as 270.
    EXPECT_NEAR(std::fmod(kids[std::size_t(i)]->localEulerAngles().z + 360.f, 360.f), turned[i], 1e-2f) << "slot " << i;
  }
}
