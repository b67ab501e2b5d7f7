#pragma once
// A fresh game for each round test: clean data directory, cloud stand-ins reset, the 750 x 1334
// screen, the log captured; `player` drives it.
#include <memory>

#include <gtest/gtest.h>

#include "platform/engine/Harness.h"
#include "tests/round/driver/ScriptedPlayer.h"

namespace roundtest {

class RoundTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  /// Reaches the lobby, then plays `level` up to its first shot.
  void EnterLevel(int level);

  std::unique_ptr<engine::testing::Harness> harness;
  std::unique_ptr<ScriptedPlayer> player;

 private:
  std::string streamingFolder_;
};

}  // namespace roundtest
