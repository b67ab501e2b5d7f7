#pragma once
// What the data code needs of the start-up loader (LoadingOnces, in the app layer above this
// library). The loader plugs itself in when it is created; until then advancing does nothing.
#include <functional>

#include "data/DbLoadResult.h"

class DbManager;

class StartupLink {
 public:
  /// LoadingOnces.AddLoadingStep: the next loader step. Exceptions of the step reach the caller.
  static void AddLoadingStep();
  static void SetAddLoadingStep(std::function<void()> addLoadingStep);

  /// The start-up data read is done (the local read, or the cloud-save sync at a sign-in): the
  /// loader goes past its sign-in step, once. Without a handler of its own it advances as
  /// AddLoadingStep does.
  static void DataReadFinished();
  static void SetDataReadFinished(std::function<void()> handler);

  /// The cloud-save sync got no answer within the sign-in's time limit: the loader offers the
  /// offline prompt (play offline on this device's save, or try again). Without a handler the
  /// model is filled from this device's save at once.
  static void ReportSyncTimedOut();
  static void SetSyncTimedOutHandler(std::function<void()> handler);

  /// LoadingOnces.dbManager: the database component, registered when it is created.
  static DbManager* dbManager();
  static void SetDbManager(DbManager* manager);

  /// LoadingOnces.LoadingDataWrong = 1: the configuration database could not be copied, opened
  /// or read; the loader stops and the start-up screen shows `result.PlayerMessage`.
  static void ReportLoadingDataWrong(const DbLoadResult& result);
  static void SetLoadingDataWrongHandler(std::function<void(const DbLoadResult&)> handler);
};
