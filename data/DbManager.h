#pragma once
// Copies the shipped configuration database to writable storage at every start and holds the
// open connection for the rest of the run. Lives on the persistent start-up object.
#include <memory>
#include <string>
#include <string_view>

#include "data/DbConnection.h"
#include "data/DbLoadResult.h"
#include "platform/engine/Behaviour.h"

class DbManager : public engine::Behaviour {
 public:
  static constexpr const char* DbName = "KeldraData.db";

  /// Registers itself with the start-up loader.
  void Awake() override;
  void OnDestroy() override;

  /// Starts the copy-and-open routine; returns at once. On success the loader advances (which at
  /// step 0 reads the tables inside the routine); any failure, that reading included, stops the
  /// loader with a message for the player (see loadResult()).
  void LoadGameData();
  /// The open connection; none before the routine has opened it.
  DbConnection* SqlDbManager() const { return sqlDbManager.get(); }
  /// The outcome of the last routine; not successful while it runs.
  const DbLoadResult& loadResult() const { return loadResult_; }
  bool loading() const { return loading_; }

  /// Writes `bytes` over the copy in writable storage and opens it (throws on failure).
  void CopyAndOpen(std::string_view bytes);
  /// Where the copy goes.
  static std::string TargetPath();
  /// Where the shipped file is read from (a file:// address).
  static std::string SourceUrl();
  /// What the player is told when the game data cannot be loaded, in the device's language.
  static std::string FailureMessage();
  /// What the player is told when the data folder cannot be written, in the device's language.
  static std::string StorageFailureMessage();

 private:
  engine::Routine LoadGameDataRoutine();
  void Fail(const std::string& error, std::string playerMessage);

  std::unique_ptr<DbConnection> sqlDbManager;
  DbLoadResult loadResult_;
  bool loading_ = false;
};
