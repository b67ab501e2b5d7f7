#pragma once
// A fresh device for each test: new data folder, empty cloud store, signed out, a stand-in for
// the start-up loader that counts its steps, and helpers that run frames until work is done.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/DbManager.h"
#include "platform/engine/Harness.h"

class DataFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  /// Runs frames until `done` holds (at most `maxFrames`); false when it never did.
  bool StepUntil(const std::function<bool()>& done, int maxFrames = 3000);
  /// A persistent start-up object carrying the database component, as the start-up resource does.
  DbManager* CreateDbManager();
  /// Copies and opens the shipped database, then reads every table (loader step 0).
  void LoadShippedTables();
  /// Creates a database file from SQL text in the data folder and opens it as the configuration
  /// database without the copy (for data that the shipped file never holds).
  void OpenDatabaseFromSql(const std::string& sql);

  /// The loader stand-in: step numbers in the order they ran. Step 0 reads the tables.
  std::vector<int> steps;
  int nextStep = 0;
  int dataWrongReports = 0;
  DbLoadResult lastDataWrong;

  std::unique_ptr<engine::testing::Harness> harness;
  DbManager* db = nullptr;
};
