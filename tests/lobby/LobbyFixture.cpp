/*
 * Prepares stored settings and the asset path for a test, runs the game up to the lobby, and then
 * reads or presses what is on screen. Progress is stored before the start, and the map has to be
 * open before a level button can be looked up. The two stacks of windows are read through
 * UIMainController, with UnKnown as the answer while it does not exist. The asset path and
 * resource roots belong to the engine, not to the fixture, so they are saved and put back around a
 * test.
 */
#include "tests/lobby/LobbyFixture.h"

#include "app/utility/AppText.h"
#include "app/windows/CommonSecondLevelMenu.h"
#include "app/windows/UIMainController.h"
#include "app/windows/UIWindowManager.h"
#include "lobby/SingleGameLevel.h"
#include "lobby/SingleLevelButton.h"
#include "lobby/SingleLevelContainer.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Resources.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/ui/TestPointer.h"
#include "platform/engine/ui/Text.h"

void LobbyTest::SetUp() {
  FlowTest::SetUp();
  assetsPath_ = engine::Application::assetsPath();
}

// Empty savedRoots_ means the level scenes were never switched, so the roots are left alone.
void LobbyTest::TearDown() {
  FlowTest::TearDown();
  engine::Application::SetAssetsPath(assetsPath_);
  if (!savedRoots_.empty()) engine::Resources::SetRoots(savedRoots_);
  savedRoots_.clear();
}

// The scene's name alone is not enough: tests use the window stack at once, so this also waits for
// a controller with a window on top.
bool LobbyTest::StartInLobby() {
  if (!harness->LoadScene("Splash")) return false;
  return StepUntil([] {
    return engine::SceneManager::GetActiveScene().name == "Lobby" && UIMainController::instance &&
           UIMainController::instance->GetCurrentUIType() != UIType::UnKnown;
  });
}

UIBaseWindow* LobbyTest::RawWindow(UIType type) { return UIWindowManager::GetInstance().GetWindow(type); }

std::string LobbyTest::AppTextOf(int id) { return AppText(id); }

UIType LobbyTest::MainTop() const {
  return UIMainController::instance ? UIMainController::instance->GetCurrentUIType() : UIType::UnKnown;
}

UIType LobbyTest::DialogTop() const {
  return UIMainController::instance ? UIMainController::instance->GetCurrentHTTPUIType() : UIType::UnKnown;
}

// The top dialog's type is checked first, since Window() would build a missing dialog just to read
// it.
std::string LobbyTest::DialogText() {
  if (DialogTop() != UIType::CommonSecondLevelMenu) return "";
  auto* d = Window<CommonSecondLevelMenu>(UIType::CommonSecondLevelMenu);
  return d && d->_txt_Content ? d->_txt_Content->text() : "";
}

bool LobbyTest::Click(const std::string& name) { return engine::ui::TestPointer::Click(name); }

// True means that the press and release were sent, not that the element reacted.
bool LobbyTest::Click(engine::GameObject* element) {
  if (!element) return false;
  auto point = engine::ui::TestPointer::ScreenPoint(*element);
  if (!point) return false;
  engine::ui::TestPointer::Down(*point);
  engine::ui::TestPointer::Up(*point);
  return true;
}

// Level 4 unfinished stores "1_2_3", and finished stores "1_2_3_1". Level 1 unfinished stores an
// empty string.
void LobbyTest::SetProgress(int level, bool finished) {
  std::string medals;
  const int count = finished ? level : level - 1;
  for (int i = 0; i < count; ++i) medals += (i ? "_" : "") + std::to_string(i % 3 + 1);
  engine::Prefs::SetInt("LocalLevelIndex", level);
  engine::Prefs::SetString("SingleLevelStarState", medals);
}

// Needs StartInLobby() first, as the controller is used without a null check.
void LobbyTest::OpenMap() {
  UIMainController::instance->Push(UIType::SingeGameLevel);
  harness->Step();
}

// Containers hold 20 levels each, counted from zero: level 20 is block 0, slot 19, and level 25 is
// block 1, slot 4.
SingleLevelButton* LobbyTest::LevelButton(int level) {
  SingleGameLevel* map = SingleGameLevel::instance.get();
  if (!map || level < 1) return nullptr;
  const std::size_t block = std::size_t(level - 1) / 20, slot = std::size_t(level - 1) % 20;
  if (block >= map->_singleLevelContainers.size() || !map->_singleLevelContainers[block]) return nullptr;
  auto& slots = map->_singleLevelContainers[block]->_levelItems;
  if (slot >= slots.size() || !slots[slot]) return nullptr;
  return slots[slot]->GetComponentInChildren<SingleLevelButton>(true);
}

void LobbyTest::UseFixtureLevelScenes() {
  if (engine::SceneManager::Exists("Scene1")) return;
  // Resources stay where they are; only scenes come from the fixture folder.
  savedRoots_ = engine::Resources::Roots();
  engine::Resources::SetRoots(savedRoots_);
  engine::Application::SetAssetsPath(LONGSHOT_SOURCE_DIR "/tests/lobby/fixtures");
}
