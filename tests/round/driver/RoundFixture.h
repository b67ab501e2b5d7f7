#pragma once
// A fresh game for each round test, as the whole-game flows start one (clean data directory,
// cloud stand-ins reset, the log captured), on the 750 x 1334 screen; `player` drives it.
#include <memory>

#include <gtest/gtest.h>

#include "tests/flows/FlowFixture.h"
#include "tests/round/driver/ScriptedPlayer.h"

namespace roundtest {

class RoundTest : public FlowTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  /// Reaches the lobby, then plays `level` up to its first shot.
  void EnterLevel(int level);

  std::unique_ptr<ScriptedPlayer> player;
};

}  // namespace roundtest
