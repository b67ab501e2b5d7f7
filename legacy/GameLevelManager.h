#pragma once
// The range's level table: ordered groups of levels and the computer players' names. It is a
// resource loaded once and kept for the whole run ("Range/LevelTable"), so a level chosen in the
// menu is still the same object when its scene has loaded.
#include <string>
#include <vector>

#include "legacy/GameLevelGroup.h"
#include "platform/engine/Component.h"

class GameLevelManager : public engine::Component {
 public:
  static constexpr const char* kResourcePath = "Range/LevelTable";

  std::vector<GameLevelGroup> m_groups;
  std::vector<std::string> aiNames;

  /// The shipped table, loaded on first use, with every level tied to its group and place.
  static GameLevelManager* Table();

  int groupCount() const { return int(m_groups.size()); }
  /// Group i, or none.
  GameLevelGroup* GetGroup(int i);
  /// One text per group: its name, or "Unnamed".
  std::vector<std::string> groupNames() const;
  /// Appends an empty group shown in the level list.
  GameLevelGroup& AddGroup();
  void RemoveGroup(const GameLevelGroup* group);
  /// Ties every level to this manager, its group index and its place in the group.
  void LinkLevels();
};
