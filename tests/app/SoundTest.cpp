// Effects with the 0.5 s repeat window, the loop source, the music and the two switches.
#include "app/sound/AudioManager.h"
#include "app/events/EventTriggerListener.h"
#include "platform/engine/audio/AudioOutput.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Objects.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Time.h"
#include "tests/app/AppFixture.h"

namespace {
// Hears what the sources start, so the test can tell which sounds were played.
class RecordingOutput : public engine::AudioOutput {
 public:
  // Name and loop flag are enough to tell the three sources apart: looped starts are left out of
  // the effects, and music is recognised by its clip name.
  struct Started {
    std::string clip;
    bool loop;
  };
  // The list is static because the recorder is handed over to the engine as a unique_ptr, so the
  // test keeps no pointer to it. It therefore outlives a single test and has to be cleared in
  // SetUp.
  static std::vector<Started>& Starts() {
    static std::vector<Started> starts;
    return starts;
  }
  void Start(Voice, const engine::AudioClip& clip, double, float, bool loop) override {
    Starts().push_back({clip.name(), loop});
  }
  void Stop(Voice) override {}
  void SetPaused(Voice, bool) override {}
  void SetVolume(Voice, float) override {}
};

class SoundTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    // The order matters: the old starts are cleared, then the recorder goes in, and then the
    // prefab is created, so that whatever it starts is already heard. AudioManager::instance is
    // read after that, once the prefab's manager exists.
    RecordingOutput::Starts().clear();
    engine::AudioOutput::Install(std::make_unique<RecordingOutput>());
    engine::Instantiate(engine::Resources::Load<engine::GameObject>("LoadingOnce/LoadingOnce"));
    audio = AudioManager::instance;
    ASSERT_NE(audio, nullptr);
    ASSERT_NE(audio->_soundAudioSource, nullptr);
  }
  void TearDown() override {
    // The recorder is taken out before the base teardown, so sources that are still active end on
    // a silent output.
    engine::AudioOutput::Install(std::make_unique<engine::SilentAudioOutput>());
    AppTest::TearDown();
  }
  /// The effects started on the one-shot source (loops and music are told apart by name).
  static std::vector<std::string> Played() {
    std::vector<std::string> out;
    for (auto& s : RecordingOutput::Starts())
      if (!s.loop && s.clip.rfind("Sound", 0) == 0) out.push_back(s.clip);
    return out;
  }
  static int Starts(const std::string& clip) {
    int n = 0;
    // The comparison adds 1 or 0. Looped starts count here too, unlike in Played, which is what
    // the music tests need.
    for (auto& s : RecordingOutput::Starts()) n += s.clip == clip;
    return n;
  }
  AudioManager* audio = nullptr;
};
using Names = std::vector<std::string>;
}  // namespace

TEST_F(SoundTest, ARepeatInsideTheWindowIsDroppedAnotherEffectIsNot) {
  audio->PlayEffect(SoundType::Sound_Button);
  audio->PlayEffect(SoundType::Sound_Button);
  EXPECT_EQ(Played(), Names{"Sound_Button"});
  audio->PlayEffect(SoundType::Sound_Coin);
  // The window holds just the last effect. The coin has taken the button's place in it, so this
  // button sounds at once, and four calls give three starts.
  audio->PlayEffect(SoundType::Sound_Button);
  EXPECT_EQ(Played(), (Names{"Sound_Button", "Sound_Coin", "Sound_Button"}));
}

TEST_F(SoundTest, TheWindowRunsFreelyAndClearsWithin500ms) {
  audio->PlayEffect(SoundType::Sound_Button);
  // 0.55 s is longer than one whole window, so a clearing falls inside it wherever the window
  // stood when the first effect was played.
  harness->Advance(0.55);
  audio->PlayEffect(SoundType::Sound_Button);
  EXPECT_EQ(Played(), (Names{"Sound_Button", "Sound_Button"}));
}

TEST_F(SoundTest, WithTimeStoppedTheWindowNeverClears) {
  // The window is timed on scaled time: two seconds are four windows long, yet at scale 0 the
  // repeat is still dropped. The scale is global, so it is put back to 1 at the end.
  engine::Time::SetTimeScale(0);
  audio->PlayEffect(SoundType::Sound_Button);
  harness->Advance(2.0);
  audio->PlayEffect(SoundType::Sound_Button);
  EXPECT_EQ(Played(), Names{"Sound_Button"});
  engine::Time::SetTimeScale(1);
}

TEST_F(SoundTest, EffectsByNameUseTheSameWindow) {
  audio->PlayEffect("Sound_Points_7");
  // The name and the enum value lead to the same clip, so the second call counts as a repeat of
  // the first.
  audio->PlayEffect(SoundType::Sound_Points_7);
  EXPECT_EQ(Played(), Names{"Sound_Points_7"});
}

TEST_F(SoundTest, SoundSwitchedOffPlaysNothingAndReplaysNothingLater) {
  // Requests made while the switch is off are dropped and not queued. The loop therefore stays
  // silent after switching on, until it is asked for again.
  audio->SetIsSoundVolumeOn(false);
  audio->PlayEffect(SoundType::Sound_Button);
  audio->PlayLoopEffect(SoundType::Sound_Breath);
  audio->SetIsSoundVolumeOn(true);
  EXPECT_TRUE(Played().empty());
  EXPECT_FALSE(audio->_soundLoopAudioSource->isPlaying());
  audio->PlayLoopEffect(SoundType::Sound_Breath);
  EXPECT_TRUE(audio->_soundLoopAudioSource->isPlaying());
  EXPECT_TRUE(audio->_soundLoopAudioSource->loop());
}

TEST_F(SoundTest, MusicSwitchedOffStillPlaysButSilently) {
  // Music differs from effects here: the track starts and runs at volume 0, so switching on makes
  // it audible without another play call.
  audio->SetIsMusicVolumeOn(false);
  audio->PlayBackGroundMusic(MusicType::Music_LOBBY, true);
  EXPECT_TRUE(audio->_musicAudioSource->isPlaying());
  EXPECT_EQ(audio->_musicAudioSource->volume(), 0.f);
  audio->SetIsMusicVolumeOn(true);
  EXPECT_EQ(audio->_musicAudioSource->volume(), 1.f);
}

TEST_F(SoundTest, TheSameTrackGoesOnAndRestartsOnlyAfterAStop) {
  audio->PlayBackGroundMusic(MusicType::Music_LOBBY, true);
  harness->Advance(1.0);
  audio->PlayBackGroundMusic(MusicType::Music_LOBBY, true);
  // The second request names the track that is already playing and leaves it alone, so the
  // position reached after one second is kept.
  EXPECT_EQ(Starts("Music_LOBBY"), 1);
  // Stopping mutes the source and takes its loop flag away. The next request has to start the same
  // clip anew and lift the mute, or the track would run unheard.
  audio->StopPlayGamingMusic();
  EXPECT_TRUE(audio->_musicAudioSource->mute());
  EXPECT_FALSE(audio->_musicAudioSource->loop());
  audio->PlayBackGroundMusic(MusicType::Music_LOBBY, true);
  EXPECT_EQ(Starts("Music_LOBBY"), 2);
  EXPECT_FALSE(audio->_musicAudioSource->mute());
}

TEST_F(SoundTest, TwoQuickClicksRunTheActionTwiceWithOneClickSound) {
  auto* go = engine::GameObject::Create("Button_Test", "RectTransform");
  auto* button = go->AddComponent<engine::ui::Button>();
  int runs = 0;
  EventTriggerListener::OnClickAddListener(button, [&] { ++runs; });
  // Both clicks fall in the same moment, so the repeat window swallows the second sound. The
  // action does not pass through that window and runs twice.
  button->onClick().Invoke();
  button->onClick().Invoke();
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(Played(), Names{"Sound_Button"});
}

TEST_F(SoundTest, ASilentWiringAndAMissingButton) {
  auto* go = engine::GameObject::Create("Button_Equip", "RectTransform");
  auto* button = go->AddComponent<engine::ui::Button>();
  int runs = 0;
  // The three wirings add up to the expected 11: the silent one gives 1, the null button is
  // ignored, and the last passes its bound argument 10. A null that was wired after all would give
  // 12.
  EventTriggerListener::OnClickAddListener(button, [&] { ++runs; }, false);
  EventTriggerListener::OnClickAddListener(nullptr, [&] { ++runs; });
  EventTriggerListener::OnClickAddListener<int>(button, std::function<void(int)>([&](int n) { runs += n; }), 10);
  button->onClick().Invoke();
  EXPECT_EQ(runs, 11);
  EXPECT_EQ(Played(), Names{"Sound_Button"}) << "only the second wiring asked for the sound";
}
