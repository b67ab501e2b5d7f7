/*
 * Works out the time left, at least 0, with no level counting as a limit of 0; after 12.7 of 60
 * seconds the whole-second form gives 48, the float form 47.3.
 */
#include "legacy/GamingData.h"

#include <algorithm>

#include "legacy/GameLevel.h"

int GamingData::gameTimeLeft() const { return std::max(0, (gameLevel ? gameLevel->timeLimit() : 0) - gameTime()); }

float GamingData::gameTimeFloatLeft() const {
  return std::max(0.f, float(gameLevel ? gameLevel->timeLimit() : 0) - gameTimeFloat);
}
