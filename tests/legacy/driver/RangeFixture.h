#pragma once
// A fresh range for each test: a clean data directory, the 750 x 1334 screen, the device clock
// fixed at a known date, the log captured; `player` drives it.
#include <memory>

#include <gtest/gtest.h>

#include "platform/engine/DateTime.h"
#include "platform/engine/Harness.h"
#include "tests/legacy/driver/RangePlayer.h"

namespace rangetest {

class RangeTest : public ::testing::Test {
 protected:
  /// The device clock at the start of every test (UTC; the local zone is UTC too).
  static engine::DateTime StartTime() { return engine::DateTime(2024, 3, 4, 9, 0, 0, 0, engine::DateTimeKind::Utc); }

  void SetUp() override;
  void TearDown() override;
  /// Log lines captured so far that contain `text`.
  int LogLinesWith(const std::string& text) const;

  std::unique_ptr<engine::testing::Harness> harness;
  std::unique_ptr<RangePlayer> player;
};

}  // namespace rangetest
