#pragma once
// The running record of one range level: score, stars, shots, gold won, time, and in a battle the
// round and whose turn it is.
#include <memory>

#include "platform/engine/Object.h"

class GameLevel;
struct ShootingPlayer;

struct GamingData {
  engine::Ref<GameLevel> gameLevel;
  int starLevel = 0;
  int gameScore = 0;
  int fireCount = 0;
  int bounsGold = 0;
  /// Seconds since play began.
  float gameTimeFloat = 0;
  /// Engine time when play began.
  double gamingStartTime = 0;
  int roundCount = 0;
  bool isNewBestScore = false;
  std::shared_ptr<ShootingPlayer> currentPlayer;
  /// Shots taken in the battle round under way.
  int setFireCount = 0;

  int gameTime() const { return int(gameTimeFloat); }
  int gameTimeLeft() const;
  float gameTimeFloatLeft() const;
  int roundLeft() const { return roundCount >= 3 ? 0 : 3 - roundCount; }
};
