#pragma once
// A fresh engine with the game's resources, plus test windows that record their hooks.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/windows/UIBaseWindow.h"
#include "platform/engine/Harness.h"

/// Window whose hooks append "<type>.<hook>" to Hooks().
class RecordingWindow : public UIBaseWindow {
 public:
  static std::vector<std::string>& Hooks();
  void OnWindowEnable() override { Note("Enable"); }
  void OnWindwoDisable() override { Note("Disable"); }
  void OnWindowEnter() override { Note("Enter"); }
  void OnWindowExit() override { Note("Exit"); }

 private:
  void Note(const char* hook);
};

class AppTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  /// Uses the recording windows instead of the game's own for the types that have one.
  void UseRecordingWindows();
  bool StepUntil(const std::function<bool()>& done, int maxFrames = 600);

  std::unique_ptr<engine::testing::Harness> harness;

 private:
  std::vector<std::string> savedRoots_;
};
