// From the first scene through the six loader steps into the lobby, for each way sign-in goes.
#include <algorithm>
#include <filesystem>

#include "app/sound/AudioManager.h"
#include "app/events/EventDispatcher.h"
#include "app/startup/LoadingOnces.h"
#include "app/windows/UIMainController.h"
#include "data/GameConfig.h"
#include "data/GamePlayData.h"
#include "data/GamePlayDataManager.h"
#include "platform/cloud/App.h"
#include "platform/cloud/Auth.h"
#include "platform/cloud/Database.h"
#include "platform/cloud/Fault.h"
#include "platform/engine/Application.h"
#include "platform/engine/Files.h"
#include "platform/os/System.h"
#include "social/PersonaLoomManager.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/ui/TestPointer.h"
#include "platform/engine/ui/Text.h"
#include "tests/flows/FlowFixture.h"

namespace {
// These lines and kStepLines are listed in the order they must be logged; the tests compare whole
// vectors, so the order here is part of what is checked.
const std::vector<std::string> kStartLines = {"Init LoadingOnces", "Init LoadingOnces LoadingOnce", "LoadingOnces",
                                              "Init GamePlayData"};
const std::vector<std::string> kStepLines = {"LoadingStep Num 0", "LoadingStep Num 1", "LoadingStep Num 2",
                                             "LoadingStep Num 3", "LoadingStep Num 4", "LoadingStep Num 5"};

// Takes `a` by value and appends to that copy, so the shared constants stay unchanged.
std::vector<std::string> Concat(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// An inactive prompt, or one under an inactive parent, counts as not shown, just like a missing
// one.
bool PromptShown() {
  engine::GameObject* plane = engine::GameObject::Find("OffLineTipPlane");
  return plane && plane->activeInHierarchy();
}
}  // namespace

// "DeservedOnline" is left unset here; that flag alone separates this start from the online one in
// the next test.
TEST_F(FlowTest, WithoutTheOnlineFlagTheGameStartsOfflineOnLocalData) {
  StartGame();
  ASSERT_TRUE(StepUntil([&] { return InLobby(); })) << "never reached the lobby";
  EXPECT_TRUE(GamePlayData::Instance().IsOffline());
  EXPECT_EQ(cloud::Auth::DefaultInstance().currentUser(), nullptr) << "no sign-in is attempted";
  // LinesAmong drops unrelated lines but keeps repeats. Equality therefore needs all ten lines,
  // four at start and six for the steps, each exactly once and in this order; a step run twice
  // would make eleven and fail.
  EXPECT_EQ(LinesAmong(Concat(kStartLines, kStepLines)), Concat(kStartLines, kStepLines));
  EXPECT_FALSE(engine::Log::CapturedContains("Fail to Login"));
}

TEST_F(FlowTest, WithTheOnlineFlagTheGameSignsInAndSyncsBeforeTheStore) {
  engine::Prefs::SetInt("DeservedOnline", 1);
  StartGame();
  ASSERT_TRUE(StepUntil([&] { return InLobby(); })) << "never reached the lobby";
  EXPECT_FALSE(GamePlayData::Instance().IsOffline());
  ASSERT_NE(cloud::Auth::DefaultInstance().currentUser(), nullptr);
  EXPECT_EQ(LinesAmong(Concat(kStartLines, kStepLines)), Concat(kStartLines, kStepLines));
  EXPECT_FALSE(PromptShown());
}

TEST_F(FlowTest, ASignInThatUploadsTheLocalSaveCommitsTheLeaderboardScore) {
  // A local save that never reached the cloud: level 9 (eight levels medalled), 4 duels won, version 3.
  engine::Prefs::SetInt("DeservedOnline", 1);
  // The prefs must be written before StartGame, since the game loads its local save while
  // starting. Version 3 is what the test later expects to find in the cloud.
  engine::Prefs::SetInt("PlayDataVersion", 3);
  engine::Prefs::SetInt("LocalLevelIndex", 9);
  // Eight medal values joined by underscores, one for each level finished before level 9.
  engine::Prefs::SetString("SingleLevelStarState", "1_2_3_1_2_3_1_2");
  engine::Prefs::SetInt("NetWorkWinNum", 4);
  StartGame();
  ASSERT_TRUE(StepUntil([&] { return InLobby(); })) << "never reached the lobby";
  ASSERT_NE(cloud::Auth::DefaultInstance().currentUser(), nullptr);

  const std::string device = engine::Application::deviceUniqueIdentifier();
  // A read completes over later frames, so the lambda steps the game until the task is done. It
  // uses EXPECT_TRUE because the fatal ASSERT macros return without a value and can't be used in a
  // function that returns one.
  auto read = [&](const std::string& path) {
    auto task = cloud::Database::DefaultInstance()->GetReference(path).GetValueAsync();
    EXPECT_TRUE(StepUntil([&] { return task->isDone(); }));
    return task->result();
  };
  EXPECT_EQ(read("Users/" + device + "/Data/Version").value().int64Value(), 3) << "the save was uploaded";
  const std::string board = "Leaderboard/total_level/";
  auto global = read(board + "GLOBAL/" + device);
  ASSERT_TRUE(global.exists()) << "no score on the global board";
  // The committed score is the level index plus the duels won, 9 + 4 = 13, and the same sum goes
  // to both boards.
  EXPECT_EQ(global.value().int64Value(), 9 + 4);
  // The country board has the same layout as the global one, with the region in place of GLOBAL.
  auto country = read(board + engine::Application::region() + "/" + device);
  ASSERT_TRUE(country.exists()) << "no score on the country board";
  EXPECT_EQ(country.value().int64Value(), 9 + 4);
}

TEST_F(FlowTest, TheLobbyPlaysItsMusicAndKeepsItAcrossAWindowOnTop) {
  StartGame();
  ASSERT_TRUE(StepUntil([&] { return InLobby(); })) << "never reached the lobby";
  engine::GameObject* musicObject = engine::GameObject::Find("AudioSource_Music");
  ASSERT_NE(musicObject, nullptr);
  auto* music = musicObject->GetComponent<engine::AudioSource>();
  ASSERT_NE(music, nullptr);
  // Evaluated afresh at each call, so the same check serves before and after the window change. It
  // covers the clip, looping and mute as well as playing, because a source can play the wrong clip
  // or play muted.
  auto playingLobbyMusic = [&] {
    return music->isPlaying() && music->clip() && music->clip()->name() == "Music_LOBBY" && music->loop() &&
           !music->mute();
  };
  EXPECT_TRUE(playingLobbyMusic());

  // Another window over the lobby and back: the lobby starts its music again when stopped.
  UIMainController::instance->Push(UIType::ShopPlane);
  harness->Step();
  // The music is stopped while the shop covers the lobby. Otherwise it would simply still be
  // playing after the Pop, and the test couldn't tell whether the lobby starts it again.
  AudioManager::instance->StopPlayGamingMusic();
  EXPECT_FALSE(music->isPlaying());
  UIMainController::instance->Pop();
  harness->Step();
  EXPECT_TRUE(playingLobbyMusic());
}

TEST_F(FlowTest, AStartLogsNoWarningAndSceneTextsFollowTheLanguage) {
  StartGame();
  ASSERT_TRUE(StepUntil([&] { return InLobby(); })) << "never reached the lobby";
  harness->Advance(2.0);  // the bars have fetched what they show
  // Checks every captured line rather than searching for one, so a single warning or error
  // anywhere in the start fails the test and prints its text.
  for (const auto& line : engine::Log::Captured())
    EXPECT_LT(line.level, engine::LogLevel::Warning) << line.text;

  engine::GameObject* fight = engine::GameObject::Find("Button_Fight");
  ASSERT_NE(fight, nullptr);
  auto* label = fight->transform()->Find("Content/Text_Label")->gameObject()->GetComponent<engine::ui::Text>();
  // Pairs a language number with the label it must give. English comes last, so the label has to
  // change on each call, including back from another language.
  const std::pair<int, const char*> languages[] = {{2, "对战"}, {3, "قتال"}, {1, "Fight"}};
  for (auto [language, text] : languages) {
    // No frame is stepped before the label is read, so the change must reach texts already in the
    // scene within this call.
    LoadingOnces::Instance->ChangeLanguage(language);
    EXPECT_EQ(label->text(), text);
  }
}

TEST_F(FlowTest, TheStoredSoundSwitchesReachTheSoundPlayer) {
  // Switched off before the start: the lobby music plays silently from the first frame.
  engine::Prefs::SetInt("IsMusicOn", 0);
  StartGame();
  ASSERT_TRUE(StepUntil([&] { return InLobby(); })) << "never reached the lobby";
  auto source = [](const char* name) { return engine::GameObject::Find(name)->GetComponent<engine::AudioSource>(); };
  engine::AudioSource* music = source("AudioSource_Music");
  engine::AudioSource* sound = source("AudioSource_Sound");
  // Switching music off sets the volume to 0 but leaves the source playing, so it can become
  // audible again without a restart.
  ASSERT_TRUE(music->isPlaying());
  EXPECT_EQ(music->volume(), 0.f);
  EXPECT_EQ(sound->volume(), 1.f);

  struct Case {
    // `sound` is stored under "lobbyMusic", which in spite of its key drives the sound sources and
    // not the music; `both` is the common switch over the two.
    int music, sound, both;
    float musicVolume, soundVolume;
  };
  // A source is audible only when its own switch and the common one are both on. In the second row
  // music 0 silences the music alone, giving volumes 0 and 1; in the fourth both own switches are
  // 1 but the common one is 0, so both volumes are 0.
  const Case cases[] = {{1, 1, 1, 1, 1}, {0, 1, 1, 0, 1}, {1, 0, 1, 1, 0}, {1, 1, 0, 0, 0}, {0, 0, 0, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "IsMusicOn " << c.music << " lobbyMusic " << c.sound
                                      << " musicAndParticle " << c.both);
    engine::Prefs::SetInt("IsMusicOn", c.music);
    engine::Prefs::SetInt("lobbyMusic", c.sound);
    engine::Prefs::SetInt("musicAndParticle", c.both);
    // The volumes are read straight after this with no frame in between, so the listeners have to
    // read the prefs and apply them during the call.
    EventDispatcher::GetInstance().GetEventManagerInstance().TriggerEvent("On_Sound_Vloume_Changed");
    EXPECT_EQ(music->volume(), c.musicVolume);
    EXPECT_EQ(sound->volume(), c.soundVolume);
    // The looping source follows the same switch as the one for single sounds.
    EXPECT_EQ(source("AudioSource_Sound_Loop")->volume(), c.soundVolume);
  }
}

TEST_F(FlowTest, TheStartUpObjectDrawsItsFrameRateOnlyWhenAsked) {
  StartGame();
  ASSERT_TRUE(StepUntil([&] { return InLobby(); })) << "never reached the lobby";
  ASSERT_NE(LoadingOnces::Instance, nullptr);
  // The label doesn't exist until the display is switched on, so null is the normal state here and
  // not a failed lookup.
  EXPECT_EQ(LoadingOnces::Instance->fpsLabel.text(), nullptr);
  GameConfig::isShowFps = true;
  harness->Advance(1.0);
  engine::ui::Text* label = LoadingOnces::Instance->fpsLabel.text();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text().rfind("FPS: ", 0), 0u) << label->text();
  EXPECT_EQ(label->fontSize(), 40);
  EXPECT_EQ(label->color(), engine::Color(1, 0.5f, 0, 1));
  GameConfig::isShowFps = false;
  // One frame after the switch goes off the label must be gone again, not merely empty.
  harness->Step();
  EXPECT_EQ(LoadingOnces::Instance->fpsLabel.text(), nullptr);
}

TEST_F(FlowTest, WithTheNetworkOffThePromptOffersRetryAndThenOfflinePlay) {
  engine::Prefs::SetInt("DeservedOnline", 1);
  engine::Application::SetReachabilityOverride(engine::NetworkReachability::NotReachable);
  StartGame();
  // LoadingStep() gives the step still to run: at 3 the lines for steps 0 to 2 are logged and
  // "LoadingStep Num 3" is not. The instance is tested first because it may not exist in the first
  // frames.
  ASSERT_TRUE(StepUntil([&] { return LoadingOnces::Instance && LoadingOnces::Instance->LoadingStep() == 3; }));
  double step2At = engine::Time::time();
  ASSERT_TRUE(StepUntil([&] { return PromptShown(); }, 120));
  EXPECT_NEAR(engine::Time::time() - step2At, 0.2, 0.05) << "the prompt comes 0.2 s after step 2";

  // Try again with the network still off: the prompt comes back.
  harness->Step(2);
  ASSERT_TRUE(engine::ui::TestPointer::Click("Button_Reconnect"));
  harness->Step(2);
  EXPECT_TRUE(engine::Log::CapturedContains("2"));
  EXPECT_TRUE(PromptShown());
  EXPECT_EQ(LoadingOnces::Instance->LoadingStep(), 3) << "the loader waits for the answer";

  // Offline play releases the loader from its wait at step 3. The line check below then shows that
  // the retry made no step run twice.
  ASSERT_TRUE(engine::ui::TestPointer::Click("Button_SureOffline"));
  ASSERT_TRUE(StepUntil([&] { return InLobby(); })) << "play offline goes on to the lobby";
  EXPECT_TRUE(GamePlayData::Instance().IsOffline());
  EXPECT_EQ(LinesAmong(Concat(kStartLines, kStepLines)), Concat(kStartLines, kStepLines));
}

TEST_F(FlowTest, ACloudInitialisationThatNeverAnswersEndsInThePromptAfterTheLimit) {
  engine::Prefs::SetInt("DeservedOnline", 1);
  // The fault is never lifted in this test, so the check made by the retry hangs as well.
  cloud::App::faults().Set(cloud::AppOperation::CheckDependencies, cloud::Fault::Hang());
  StartGame();
  ASSERT_TRUE(StepUntil([&] { return LoadingOnces::Instance && LoadingOnces::Instance->LoadingStep() == 3; }));
  double step2At = engine::Time::time();
  ASSERT_TRUE(StepUntil([&] { return PromptShown(); }, 60 * 20)) << "a hang is a failure";
  // The 0.2 s delay after step 2 is added to the 15 s limit, so the prompt is due 15.2 s after
  // step2At, give or take 0.1 s. The frame budget above must cover more than that.
  EXPECT_NEAR(engine::Time::time() - step2At, 0.2 + 15.0, 0.1);
  EXPECT_TRUE(engine::Log::CapturedContains("Fail to Login : wait too long!"));

  // Trying again while the module still has not answered waits the same limit once more.
  harness->Step(2);
  ASSERT_TRUE(engine::ui::TestPointer::Click("Button_Reconnect"));
  harness->Step(2);
  // Retrying takes the prompt down and starts a new wait. Without this check the StepUntil below
  // could succeed at once on the old prompt.
  EXPECT_FALSE(PromptShown());
  ASSERT_TRUE(StepUntil([&] { return PromptShown(); }, 60 * 20));

  ASSERT_TRUE(engine::ui::TestPointer::Click("Button_SureOffline"));
  ASSERT_TRUE(StepUntil([&] { return InLobby(); }));
  EXPECT_TRUE(GamePlayData::Instance().IsOffline());
  EXPECT_EQ(LinesAmong(kStepLines), kStepLines);
}

TEST_F(FlowTest, ASaveSyncWithoutAnAnswerEndsInThePromptAndTryingAgainGoesOnline) {
  engine::Prefs::SetInt("DeservedOnline", 1);
  // A local save at version 4, marked as synced before; the last read of this test looks for that
  // 4 in the cloud.
  engine::Prefs::SetInt("PlayDataVersion", 4);
  engine::Prefs::SetInt("CloudSaveSynced", 1);
  StartGame();
  // The save sync gets a client of the same store whose reads never answer; sign-in and profile
  // go on as usual.
  ASSERT_TRUE(StepUntil([&] { return GamePlayDataManager::Instance() && GamePlayDataManager::Instance()->Database; }));
  // The client has to be swapped before the sign-in starts the sync; later, the sync could already
  // have read through the original one and nothing would hang.
  ASSERT_FALSE(PersonaLoomManager::Instance()->IsUserLogined()) << "before the sign-in";
  auto db = cloud::Database::OpenEmbedded(engine::files::Join(engine::Application::persistentDataPath(), "cloud"));
  db->faults().Set(cloud::DatabaseOperation::Get, cloud::Fault::Hang());
  GamePlayDataManager::Instance()->Database = db;
  // A held read shows that the sync has asked the store, which is the moment the 15 s limit is
  // measured from. Counting from the start of the game would add the time for the earlier steps
  // and the sign-in.
  ASSERT_TRUE(StepUntil([&] { return db->heldCount() > 0; }, 120)) << "signed in, the sync waits";
  double askedAt = engine::Time::time();
  ASSERT_TRUE(StepUntil([&] { return PromptShown(); }, 60 * 20)) << "a sync that never answers is a failure";
  EXPECT_NEAR(engine::Time::time() - askedAt, 15.0, 0.2);
  EXPECT_EQ(LoadingOnces::Instance->LoadingStep(), 3) << "the loader waits for the player";

  // The late answer changes nothing; trying again syncs and goes on to the lobby, online.
  db->faults().ClearAll();
  db->ReleaseHeld();
  harness->Step(5);
  ASSERT_TRUE(engine::ui::TestPointer::Click("Button_Reconnect"));
  ASSERT_TRUE(StepUntil([&] { return InLobby(); }));
  EXPECT_FALSE(GamePlayData::Instance().IsOffline());
  harness->Advance(1.0);
  EXPECT_EQ(LinesAmong(kStepLines), kStepLines);
  // Reads back through the same client that had the fault, so the value comes from the store the
  // second sync used.
  auto read = db->GetReference("Users/" + engine::Application::deviceUniqueIdentifier() + "/Data/Version").GetValueAsync();
  ASSERT_TRUE(StepUntil([&] { return read->isDone(); }));
  EXPECT_EQ(read->result().value().int64Value(), 4) << "the save went up at the second try";
}

TEST_F(FlowTest, BackgroundTimeIsStoredMeasuredAndAnnounced) {
  // A fixed clock makes the time away depend on Advance(20) and not on how long the test runs.
  // TearDown returns to the system clock.
  engine::Clock::Set(engine::DateTime(2026, 3, 1, 12, 0, 0, 0, engine::DateTimeKind::Utc));
  StartGame();
  ASSERT_TRUE(StepUntil([&] { return InLobby(); }));
  std::vector<bool> raised;
  int key = 0;
  EventDispatcher::GetInstance().GetEventManagerInstance().AddEventListener(
      "On_Application_Run_InBackground", Listener<bool>(&key, [&](const bool& b) { raised.push_back(b); }));

  engine::Engine::Get().SetPaused(true);
  // Pausing stores a stamp that isn't 0. The default of 0 makes a missing key fail here, while the
  // -1 used after the resume tells a stored 0 from a missing key.
  EXPECT_NE(engine::Prefs::GetInt("GameRunInBackGround", 0), 0);
  engine::Clock::Advance(20);
  engine::Engine::Get().SetPaused(false);

  EXPECT_EQ(engine::Prefs::GetInt("GameRunInBackGround", -1), 0);
  EXPECT_NEAR(LoadingOnces::Instance->_runInBackGroundTime, 20.f, 1.f);
  // The event is raised once with true on the pause and once with false on the resume, in that
  // order.
  EXPECT_EQ(raised, (std::vector<bool>{true, false}));
}

TEST_F(FlowTest, AResumeWithNoStoredStampMeasuresNothing) {
  StartGame();
  ASSERT_TRUE(StepUntil([&] { return InLobby(); }));
  engine::Engine::Get().SetPaused(true);
  // Deletes the stamp between pause and resume. With no starting point the measured time must be
  // 0, not a span counted from a default value.
  engine::Prefs::DeleteKey("GameRunInBackGround");
  engine::Engine::Get().SetPaused(false);
  EXPECT_EQ(LoadingOnces::Instance->_runInBackGroundTime, 0.f);
}

TEST_F(FlowTest, LosingTheNetworkInTheLobbyGoesOfflineAndStaysSo) {
  engine::Prefs::SetInt("DeservedOnline", 1);
  StartGame();
  ASSERT_TRUE(StepUntil([&] { return InLobby(); }));
  ASSERT_FALSE(GamePlayData::Instance().IsOffline());
  engine::Application::SetReachabilityOverride(engine::NetworkReachability::NotReachable);
  harness->Step(2);
  EXPECT_TRUE(GamePlayData::Instance().IsOffline());
  engine::Application::SetReachabilityOverride(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
  harness->Step(2);
  // The game stays offline after the network returns; reachability is only a reason to leave
  // online play, not to resume it within the session.
  EXPECT_TRUE(GamePlayData::Instance().IsOffline());
}

namespace {
// Writes the remote configuration where the game looks for it, so it must run before StartGame.
// The version is pasted into the JSON unescaped and must not contain quotes or backslashes.
void ShipRemoteVersion(const std::string& version) {
  std::string file = engine::files::Join(engine::Application::persistentDataPath(), "remote_config.json");
  engine::files::WriteFileAtomic(file, R"({"cross_promotion_config": {"VersionId": ")" + version + R"("}})");
}

bool VersionDialogShown() {
  engine::GameObject* d = engine::GameObject::Find("VersionDialog");
  return d && d->activeInHierarchy();
}
}  // namespace

TEST_F(FlowTest, AnotherRemoteVersionAsksAndCancelGoesOnToTheLobby) {
  // This sorts below an ordinary version number and the dialog still comes up: a different version
  // is enough, it needn't be newer.
  ShipRemoteVersion("0.0.0-older");
  StartGame();
  ASSERT_TRUE(StepUntil([&] { return VersionDialogShown(); }, 300));
  // The question is logged at error level, which is why the test for equal versions can use the
  // absence of this line as proof that nothing was asked.
  EXPECT_TRUE(engine::Log::CapturedContains("UpdateVersion", engine::LogLevel::Error));
  EXPECT_EQ(LoadingOnces::Instance->LoadingStep(), 5) << "the loader waits on the dialog";
  ASSERT_TRUE(engine::ui::TestPointer::Click("Button_Quit"));
  EXPECT_FALSE(VersionDialogShown());
  ASSERT_TRUE(StepUntil([&] { return InLobby(); }));
}

TEST_F(FlowTest, ConfirmingTheUpdateOpensTheStoreAndStopsTheLoader) {
  ShipRemoteVersion("0.0.0-older");
  StartGame();
  ASSERT_TRUE(StepUntil([&] { return VersionDialogShown(); }, 300));
  ASSERT_TRUE(engine::ui::TestPointer::Click("Button_Sure"));
  // Two seconds give the loader time to go on if it were going to; only then does the missing
  // lobby show that it stopped.
  harness->Advance(2.0);
  EXPECT_FALSE(VersionDialogShown());
  EXPECT_FALSE(InLobby());
  // A fatal check, because calling back() on an empty list is undefined.
  ASSERT_FALSE(os::System::openedUrls().empty());
  EXPECT_NE(os::System::openedUrls().back().find(engine::Application::identifier()), std::string::npos);
}

TEST_F(FlowTest, TheSameRemoteVersionShowsNoDialog) {
  ShipRemoteVersion(engine::Application::version());
  StartGame();
  // Reaching the lobby without any click shows that no dialog held the loader up.
  ASSERT_TRUE(StepUntil([&] { return InLobby(); }));
  EXPECT_FALSE(engine::Log::CapturedContains("UpdateVersion", engine::LogLevel::Error));
}

TEST_F(FlowTest, AMissingConfigurationDatabaseIsToldToThePlayer) {
  // An existing but empty folder, so the database file is what is missing and not the folder. It
  // lies in the harness's data directory, and the redirection must come before StartGame.
  std::string empty = engine::files::Join(harness->dataDir(), "no-streaming");
  std::filesystem::create_directories(empty);
  engine::Application::SetStreamingAssetsFolder(empty);
  StartGame();
  // The result is left unchecked because the expectation two lines down tests the same value and
  // prints it on failure. The two extra frames let the message appear.
  StepUntil([&] { return LoadingOnces::Instance && LoadingOnces::Instance->LoadingDataWrong() == 1; }, 600);
  harness->Step(2);
  EXPECT_EQ(LoadingOnces::Instance->LoadingDataWrong(), 1);
  engine::GameObject* message = engine::GameObject::Find("Text_LoadingDataWrong");
  ASSERT_NE(message, nullptr) << "the message is shown";
  EXPECT_FALSE(message->GetComponent<engine::ui::Text>()->text().empty());
  // The loading text is expected to be found and yet inactive, so this lookup has to return
  // inactive objects too.
  ASSERT_NE(harness->Find("Text_Loading"), nullptr);
  EXPECT_FALSE(harness->Find("Text_Loading")->activeInHierarchy()) << "loading has stopped";
  EXPECT_FALSE(InLobby());
}
