/*
 * Keeps a group's levels in the order they were added: AddLevel turns away null and a level
 * already held, and an index out of range gives none or removes nothing.
 */
#include "legacy/GameLevelGroup.h"

#include <algorithm>

#include "legacy/GameLevel.h"
#include "platform/engine/Reflection.h"

GameLevel* GameLevelGroup::GetLevel(int i) const {
  if (i < 0 || i >= levelCount()) return nullptr;
  return m_levels[std::size_t(i)].get();
}

bool GameLevelGroup::isUnlock() const {
  GameLevel* first = GetLevel(0);
  if (!first) return false;
  // The stored values are read again on every call, so an unlock written since the last load
  // counts here. An empty first slot has already answered false, like an empty group.
  first->LoadData();
  return first->isUnlock();
}

void GameLevelGroup::AddLevel(GameLevel* level) {
  if (!level) return;
  for (const auto& l : m_levels)
    if (l.get() == level) return;
  m_levels.emplace_back(level);
}

void GameLevelGroup::RemoveLevel(GameLevel* level) {
  std::erase_if(m_levels, [level](const engine::Ref<GameLevel>& l) { return l.get() == level; });
}

void GameLevelGroup::RemoveLevelAt(int i) {
  if (i >= 0 && i < levelCount()) m_levels.erase(m_levels.begin() + i);
}

ENGINE_REGISTER_RECORD(GameLevelGroup, [](auto& r) {
  r.Field("name", &GameLevelGroup::name)
      .Field("m_ID", &GameLevelGroup::m_ID)
      .Field("m_levels", &GameLevelGroup::m_levels)
      .Field("m_sceneName", &GameLevelGroup::m_sceneName)
      .Field("m_isInGame", &GameLevelGroup::m_isInGame);
});
