/*
 * Holds one level's settings and keeps the player's stars, best score and unlock in Prefs. The
 * keys are made of the level's group and its place in that group, so both must be set before
 * anything is loaded or saved. LoadData copies the stored values into the members, and SetStar and
 * SetBestScore write only what beats them. UnlockNextLevel stores its mark under the following
 * level's key.
 */
#include "legacy/GameLevel.h"

#include <string>

#include "legacy/GameLevelManager.h"
#include "legacy/ShootingTargetSetting.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Reflection.h"

std::string GameLevel::KeySuffix() const {
  // Group 2, level 3 gives GroupID2LevelID3. Renumbering levels or changing this text cuts players
  // off from their saved progress.
  return "GroupID" + std::to_string(m_myGroupID) + "LevelID" + std::to_string(m_levelInGroupID);
}
std::string GameLevel::StarKey() const { return "StarCount:" + KeySuffix(); }
std::string GameLevel::UnlockKey() const { return "LevelUnlock:" + KeySuffix(); }
std::string GameLevel::BestScoreKey() const { return "LevelBestScore:" + KeySuffix(); }

void GameLevel::LoadData() {
  GetStar();
  GetUnlock();
  GetBestScore();
}

void GameLevel::GetStar() { getStarCount = engine::Prefs::GetInt(StarKey(), 0); }
void GameLevel::GetUnlock() { m_isPlayerUnlock = engine::Prefs::GetString(UnlockKey(), "") == "True"; }
void GameLevel::GetBestScore() { m_bestScore = engine::Prefs::GetInt(BestScoreKey(), 0); }

int GameLevel::GetStarScore(int n) const {
  // A level with only two scores answers 0 for the third star, which a score of 0 already reaches.
  if (n < 1 || n > 3 || std::size_t(n) > starScores.size()) return 0;
  return starScores[std::size_t(n - 1)];
}

void GameLevel::SetStar(int n) {
  if (n <= getStarCount) return;
  getStarCount = n;
  engine::Prefs::SetInt(StarKey(), n);
}

bool GameLevel::SetBestScore(int score) {
  if (m_bestScore >= score) return false;
  m_bestScore = score;
  engine::Prefs::SetInt(BestScoreKey(), score);
  return true;
}

// Changes only the stored value; m_isPlayerUnlock follows at the next GetUnlock.
void GameLevel::Unlock() { engine::Prefs::SetString(UnlockKey(), "True"); }

GameLevel* GameLevel::GetNextLevel() const {
  GameLevelManager* manager = m_levelManager.get();
  if (!manager) return nullptr;
  if (GameLevelGroup* group = manager->GetGroup(m_myGroupID))
    if (GameLevel* next = group->GetLevel(m_levelInGroupID + 1)) return next;
  // Past the end of a group comes level 0 of the group whose ID is one higher; when there is no
  // such group, there is no next level.
  if (GameLevelGroup* nextGroup = manager->GetGroup(m_myGroupID + 1)) return nextGroup->GetLevel(0);
  return nullptr;
}

void GameLevel::UnlockNextLevel() {
  if (GameLevel* next = GetNextLevel()) next->Unlock();
}

bool GameLevel::isUnlock() {
  // Follow the premises to the first level that has none; a chain that loops (authoring error)
  // is taken as locked rather than followed for ever.
  GameLevel* level = this;
  for (int steps = 0; level->m_unlockPremise; ++steps) {
    if (steps > 256) return false;
    level = level->m_unlockPremise.get();
    // Reloaded so that an unlock stored since the last load is seen. The flags of the level at the
    // end of the chain decide, not those of the level asked.
    level->LoadData();
  }
  return level->m_isUnlock || level->m_isPlayerUnlock;
}

std::string GameLevel::groupSceneName() const {
  GameLevelManager* manager = m_levelManager.get();
  if (!manager) return "";
  GameLevelGroup* group = manager->GetGroup(m_myGroupID);
  return group ? group->m_sceneName : "";
}

std::string GameLevel::loadSceneName() const {
  if (!m_sceneName.empty()) return m_sceneName;
  return groupSceneName();
}

ENGINE_REGISTER_ENUM(ShootingGameMode, {{"Bullet", 0}, {"TimeGame", 1}, {"Battle", 2}});

// The group and level numbers are not among the registered fields, so reading a level from data
// does not set them.
ENGINE_REGISTER_COMPONENT(GameLevel, [](auto& t) {
  t.template Base<engine::Component>()
      .Field("m_isUnlock", &GameLevel::m_isUnlock)
      .Field("m_gameMode", &GameLevel::m_gameMode)
      .Field("starScores", &GameLevel::starScores)
      .Field("m_levelID", &GameLevel::m_levelID)
      .Field("m_unlockPremise", &GameLevel::m_unlockPremise)
      .Field("m_levelName", &GameLevel::m_levelName)
      .Field("m_sceneName", &GameLevel::m_sceneName)
      .Field("m_bulletLimit", &GameLevel::m_bulletLimit)
      .Field("m_timeLimit", &GameLevel::m_timeLimit)
      .Field("m_targetDistance", &GameLevel::m_targetDistance)
      .Field("m_targetSetting", &GameLevel::m_targetSetting)
      .Field("m_haveWind", &GameLevel::m_haveWind)
      .Field("m_minWindIntensity", &GameLevel::m_minWindIntensity)
      .Field("m_maxWindIntensity", &GameLevel::m_maxWindIntensity);
});
