/*
 * Builds the level picker once in Awake: a grid for each group that is in the game, filled with an
 * icon per level, after which the last unlocked icon is selected. Icon clicks go to Select, which
 * ignores locked icons and otherwise moves the marker and refreshes the number and star scores.
 * lastUnlockIcon doubles as the current selection: Select overwrites it, selectedLevel reads it,
 * and Play hands that level to GameController before loading its scene.
 */
#include "legacy/windows/UI_GameLevelListUI.h"

#include <string>
#include <utility>
#include <vector>

#include "app/widgets/GUI_Button.h"
#include "legacy/GameController.h"
#include "legacy/GameLevel.h"
#include "legacy/GameLevelManager.h"
#include "legacy/windows/UI_GameLevel_LevelIcon.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Objects.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/GridLayoutGroup.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

void UI_GameLevelListUI::Awake() {
  UI_RangeWindow::Awake();
  GameLevelManager* table = GameLevelManager::Table();
  if (table) levelManager = table;
  if (playButton) playButton->SetNewListener([this](engine::GameObject*) { Play(); });
  if (!levelManager || !levelRoot || !levelIcon) return;
  const float w = float(std::max(1, engine::Screen::width())), h = float(std::max(1, engine::Screen::height()));
  // The horizontal gap scales with the screen's aspect and is 140 at 9:16: 1080x1920 gives 0.5625
  // / 0.5625 * 140 = 140, while 1536x2048 gives 0.75 / 0.5625 * 140, about 187. The floor of 1 on
  // both sizes keeps the division away from zero.
  const engine::Vector2 spacing{(w / h) / 0.5625f * 140.f, 140.f};
  // The grids first, each a copy of the empty first one, then their buttons.
  std::vector<std::pair<int, engine::Transform*>> grids;
  for (int g = 0; g < levelManager->groupCount(); ++g) {
    GameLevelGroup* group = levelManager->GetGroup(g);
    if (!group || !group->isInGame()) continue;
    // The first group that passes the check takes levelRoot itself, whatever its number. Copies
    // must be made before any icon is added, or they would carry the first group's icons along.
    engine::Transform* grid = grids.empty() ? levelRoot.get()
                                            : engine::Instantiate(levelRoot->gameObject(), levelGroupRoot.get(), false)->transform();
    // The group number is kept with its grid because skipped groups shift the positions: with only
    // groups 0 and 2 in the game, the second grid belongs to group 2.
    grids.emplace_back(g, grid);
  }
  for (auto [g, grid] : grids) {
    GameLevelGroup* group = levelManager->GetGroup(g);
    grid->gameObject()->SetName("Group" + std::to_string(g));
    if (auto* layout = grid->gameObject()->GetComponent<engine::ui::GridLayoutGroup>()) layout->SetSpacing(spacing);
    engine::Transform* cells = grid;
    // Icons go under the "Levels" child when the grid has one, otherwise straight into the grid.
    if (engine::Transform* c = grid->Find("Levels")) {
      cells = c;
      if (auto* layout = c->gameObject()->GetComponent<engine::ui::GridLayoutGroup>()) layout->SetSpacing(spacing);
    }
    if (engine::Transform* title = grid->Find("Title"))
      if (auto* text = title->gameObject()->GetComponent<engine::ui::Text>()) text->SetText(group->name);
    for (int l = 0; l < group->levelCount(); ++l) {
      GameLevel* level = group->GetLevel(l);
      if (!level) continue;
      UI_GameLevel_LevelIcon* icon = engine::Instantiate(levelIcon.get(), cells, false);
      icon->gameObject()->SetName("Level" + std::to_string(level->levelID() + 1));
      icon->SetLevel(level);
      if (icon->button) icon->button->SetNewListener([this, icon](engine::GameObject*) { Select(icon); });
      icons.emplace_back(icon);
      // Overwritten at each unlocked level, so the last one in table order wins. With none
      // unlocked, lastUnlockIcon stays empty and the closing Select returns at once.
      if (icon->unlocked()) {
        lastUnlockIcon = icon;
        unlockGroupID = g;
      }
    }
  }
  currentGroupID = unlockGroupID;
  Select(lastUnlockIcon.get());
}

void UI_GameLevelListUI::Select(UI_GameLevel_LevelIcon* icon) {
  if (!icon || !icon->unlocked() || !icon->m_Level) return;
  lastUnlockIcon = icon;
  GameLevel* level = icon->m_Level.get();
  currentGroupID = level->myGroupID();
  // One marker is moved from icon to icon; its positions are cleared so that no offset from the
  // previous place remains.
  if (lastFlash) {
    lastFlash->SetParent(icon->transform(), false);
    lastFlash->SetAsFirstSibling();
    lastFlash->SetLocalPosition({0, 0, 0});
    lastFlash->SetAnchoredPosition({0, 0});
  }
  if (levelName) levelName->SetText("Level:" + std::to_string(level->levelID() + 1));
  // Slot i shows the score for i + 1 stars, so slot 0 asks for GetStarScore(1).
  for (std::size_t i = 0; i < starScoreText.size(); ++i)
    if (starScoreText[i]) starScoreText[i]->SetText(std::to_string(level->GetStarScore(int(i) + 1)));
}

GameLevel* UI_GameLevelListUI::selectedLevel() const {
  return lastUnlockIcon ? lastUnlockIcon->m_Level.get() : nullptr;
}

void UI_GameLevelListUI::Play() {
  GameLevel* level = selectedLevel();
  if (!level) return;
  // Held statically, so the choice does not depend on this window outliving the scene change.
  GameController::chosenLevel = level;
  std::string scene = level->loadSceneName();
  engine::SceneManager::LoadScene(scene.empty() ? "Scene01" : scene);
}

ENGINE_REGISTER_COMPONENT(UI_GameLevelListUI, [](auto& t) {
  t.template Base<engine::Behaviour>()
      .Field("levelIcon", &UI_GameLevelListUI::levelIcon)
      .Field("levelGroupRoot", &UI_GameLevelListUI::levelGroupRoot)
      .Field("levelRoot", &UI_GameLevelListUI::levelRoot)
      .Field("lastFlash", &UI_GameLevelListUI::lastFlash)
      .Field("levelName", &UI_GameLevelListUI::levelName)
      .Field("starScoreText", &UI_GameLevelListUI::starScoreText)
      .Field("playButton", &UI_GameLevelListUI::playButton);
});
