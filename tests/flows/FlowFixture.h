#pragma once
// A fresh run of the game from the first scene: clean data directory, cloud stand-ins reset, the
// log captured so the loader's lines can be checked in order.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/Harness.h"

class FlowTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  /// Steps frames until `done` holds (or `maxFrames` pass); completions from worker threads are
  /// given a moment to arrive.
  bool StepUntil(const std::function<bool()>& done, int maxFrames = 3000);
  /// The captured log lines that are among `wanted`, in the order they were written.
  std::vector<std::string> LinesAmong(const std::vector<std::string>& wanted) const;
  bool InLobby() const;
  void StartGame();

  std::unique_ptr<engine::testing::Harness> harness;

 private:
  std::string streamingFolder_;
};
