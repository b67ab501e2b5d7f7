/*
 * Holds the scores and wins of one side of a battle, with round access checked against kRounds in
 * one place, and draws a name for it. Setters ignore a round out of range.
 */
#include "legacy/ShootingPlayer.h"

#include "platform/engine/Math.h"
#include "platform/engine/render/Sprite.h"

const std::array<const char*, 30>& ShootingPlayer::RandomNames() {
  static const std::array<const char*, 30> names = {
      "John",   "Michelle", "Amy",      "Kim",     "Mary",   "David",  "Sunny",   "James",    "Maria", "Michael",
      "Sarah",  "Robert",   "Lily",     "William", "Jessica", "Paul",  "Crystal", "Peter",    "Jennifer", "George",
      "Rachel", "Thomas",   "Lisa",     "Daniel",  "Elizabeth", "Kevin", "Angela", "Richard", "Emily", "Charles"};
  return names;
}

ShootingPlayer::RoundData* ShootingPlayer::GetRoundData(int i) {
  if (i < 0 || i >= kRounds) return nullptr;
  return &rounds[std::size_t(i)];
}

bool ShootingPlayer::GetRoundWin(int i) const { return i >= 0 && i < kRounds && rounds[std::size_t(i)].isWin; }

void ShootingPlayer::SetRoundWin(int i) {
  if (RoundData* r = GetRoundData(i)) r->isWin = true;
}

void ShootingPlayer::SetRoundScore(int i, int s) {
  // Adds rather than replaces: shots of 9 and 10 in one round make 19.
  if (RoundData* r = GetRoundData(i)) r->score += s;
}

void ShootingPlayer::SetRandomName() {
  // The index must stay within 0 to 29, so this relies on Range leaving out its upper bound.
  playerName = RandomNames()[std::size_t(engine::Random::Range(0, int(RandomNames().size())))];
}
