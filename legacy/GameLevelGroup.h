#pragma once
// An ordered group of range levels sharing a scene; groups not "in game" stay out of the level list.
#include <string>
#include <vector>

#include "platform/engine/Object.h"

class GameLevel;
class GameLevelManager;

struct GameLevelGroup {
  std::string name;
  engine::Ref<GameLevelManager> m_levelManager;
  int m_ID = 0;
  std::vector<engine::Ref<GameLevel>> m_levels;
  std::string m_sceneName;
  /// Shown in the level list.
  bool m_isInGame = true;

  int levelCount() const { return int(m_levels.size()); }
  /// Level i, or none.
  GameLevel* GetLevel(int i) const;
  const std::string& sceneName() const { return m_sceneName; }
  bool isInGame() const { return m_isInGame; }
  /// False for an empty group, else whether its first level is unlocked.
  bool isUnlock() const;
  /// Appends a level not yet in the group.
  void AddLevel(GameLevel* level);
  void RemoveLevel(GameLevel* level);
  void RemoveLevelAt(int i);
};
