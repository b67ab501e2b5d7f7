/*
 * Loads the level table once and gives each level a link back to it and its group and place
 * numbers, from which the level's storage keys are made. Table does this linking before it hands
 * the table out, and RemoveGroup repeats it because the groups behind the removed one move down.
 */
#include "legacy/GameLevelManager.h"

#include <algorithm>

#include "legacy/GameLevel.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Resources.h"

GameLevelManager* GameLevelManager::Table() {
  // The resource cache keeps the table for the run; an engine reset drops it with the cache.
  static engine::Ref<GameLevelManager> table;
  if (table) return table.get();
  auto* go = engine::Resources::Load<engine::GameObject>(kResourcePath);
  GameLevelManager* m = go ? go->GetComponent<GameLevelManager>() : nullptr;
  // A failed load is logged but not remembered, so the next call tries again.
  if (!m) {
    engine::Log::Error(std::string("The range's level table is missing: ") + kResourcePath);
    return nullptr;
  }
  m->LinkLevels();
  table = m;
  return m;
}

void GameLevelManager::LinkLevels() {
  for (std::size_t g = 0; g < m_groups.size(); ++g) {
    GameLevelGroup& group = m_groups[g];
    group.m_levelManager = this;
    for (std::size_t l = 0; l < group.m_levels.size(); ++l) {
      GameLevel* level = group.m_levels[l].get();
      // An empty slot is skipped but still uses up its index: in a group of level, empty, level,
      // the last one gets place 2.
      if (!level) continue;
      level->m_levelManager = this;
      level->SetMyGroupID(int(g));
      level->SetLevelInGroupID(int(l));
    }
  }
}

GameLevelGroup* GameLevelManager::GetGroup(int i) {
  if (i < 0 || i >= groupCount()) return nullptr;
  return &m_groups[std::size_t(i)];
}

std::vector<std::string> GameLevelManager::groupNames() const {
  std::vector<std::string> out;
  for (const GameLevelGroup& g : m_groups) out.push_back(g.name.empty() ? "Unnamed" : g.name);
  return out;
}

// The reference holds only until m_groups next grows or loses a group.
GameLevelGroup& GameLevelManager::AddGroup() {
  GameLevelGroup& g = m_groups.emplace_back();
  g.m_levelManager = this;
  g.m_ID = int(m_groups.size()) - 1;
  g.m_isInGame = true;
  return g;
}

void GameLevelManager::RemoveGroup(const GameLevelGroup* group) {
  // Groups are matched by address, so `group` must point into m_groups; a copy removes nothing.
  std::erase_if(m_groups, [group](const GameLevelGroup& g) { return &g == group; });
  LinkLevels();
}

ENGINE_REGISTER_COMPONENT(GameLevelManager, [](auto& t) {
  t.template Base<engine::Component>().Field("m_groups", &GameLevelManager::m_groups).Field("aiNames", &GameLevelManager::aiNames);
});
