/*
 * Routes start-up events through one shared record of replaceable callbacks, so the code that
 * raises an event needs no reference to its handler. Each setter overwrites the previous handler,
 * and an empty function clears it. With no handler set, a finished read advances the loading step,
 * a timed-out sync reads the local save, and a loading fault is dropped.
 */
#include "data/StartupLink.h"

#include "data/DbManager.h"
#include "data/GamePlayData.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"

namespace {
struct Links {
  std::function<void()> addLoadingStep;
  std::function<void()> dataReadFinished;
  std::function<void()> syncTimedOut;
  engine::Ref<DbManager> dbManager;
  std::function<void(const DbLoadResult&)> loadingDataWrong;
};
// Built on first call, so a setter run during static initialisation still finds it ready.
Links& links() {
  static Links l;
  return l;
}
// Empties all the links on an engine reset, so no handler set before it is called afterwards.
[[maybe_unused]] const bool reset = engine::Engine::AddResetHook([] { links() = Links{}; });
}  // namespace

void StartupLink::AddLoadingStep() {
  if (links().addLoadingStep) {
    auto step = links().addLoadingStep;  // a step may replace the link
    step();
  } else {
    engine::Log::Warning("AddLoadingStep: no start-up loader");
  }
}

void StartupLink::SetAddLoadingStep(std::function<void()> addLoadingStep) {
  links().addLoadingStep = std::move(addLoadingStep);
}

void StartupLink::DataReadFinished() {
  if (links().dataReadFinished) {
    // Run from a copy: a handler that installs another would otherwise destroy itself mid-call.
    auto handler = links().dataReadFinished;
    handler();
  } else {
    AddLoadingStep();
  }
}

void StartupLink::SetDataReadFinished(std::function<void()> handler) { links().dataReadFinished = std::move(handler); }

void StartupLink::ReportSyncTimedOut() {
  if (links().syncTimedOut) {
    auto handler = links().syncTimedOut;
    handler();
  } else {
    GamePlayData::Instance().ReadDataFromLocalOrCloud(false);
  }
}

void StartupLink::SetSyncTimedOutHandler(std::function<void()> handler) { links().syncTimedOut = std::move(handler); }

DbManager* StartupLink::dbManager() { return links().dbManager.get(); }

void StartupLink::SetDbManager(DbManager* manager) { links().dbManager = manager; }

void StartupLink::ReportLoadingDataWrong(const DbLoadResult& result) {
  if (links().loadingDataWrong) links().loadingDataWrong(result);
}

void StartupLink::SetLoadingDataWrongHandler(std::function<void(const DbLoadResult&)> handler) {
  links().loadingDataWrong = std::move(handler);
}
