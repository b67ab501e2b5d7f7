/*
 * Fetches the shipped database through a web request, overwrites the copy in persistent storage
 * and opens it with SQLite. Awake puts the object into StartupLink, and LoadGameData starts a
 * routine that waits for the request and hands its bytes to CopyAndOpen. Success moves the
 * start-up loader on by a step; an exception ends in Fail, which fills loadResult_ and reports it.
 * The exception's type decides which of two messages the player gets, so a write error has its own
 * class.
 */
#include "data/DbManager.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "data/StartupLink.h"
#include "platform/engine/Application.h"
#include "platform/engine/Files.h"
#include "platform/engine/Log.h"
#include "platform/engine/Reflection.h"
#include "platform/net/WebRequest.h"

ENGINE_REGISTER_COMPONENT(DbManager, [](auto& t) { t.template Base<engine::Behaviour>(); });

void DbManager::Awake() { StartupLink::SetDbManager(this); }

void DbManager::OnDestroy() {
  // The link is cleared only while it still points here, so destroying an older manager leaves a
  // newer one registered.
  if (StartupLink::dbManager() == this) StartupLink::SetDbManager(nullptr);
}

std::string DbManager::TargetPath() {
  return engine::files::Join(engine::Application::persistentDataPath(), DbName);
}

std::string DbManager::SourceUrl() { return engine::Application::streamingAssetsPath() + "/" + DbName; }

namespace {
// The device's language among the three the game speaks.
enum class DeviceLanguage { English, Chinese, Arabic };
DeviceLanguage Device() {
  std::string language = engine::Application::systemLanguage();
  // Lower case lets a name such as "ChineseSimplified" match "chinese"; the unsigned char
  // parameter matters because tolower is undefined for negative values.
  std::transform(language.begin(), language.end(), language.begin(), [](unsigned char c) { return std::tolower(c); });
  if (language.find("chinese") != std::string::npos || language.find("china") != std::string::npos)
    return DeviceLanguage::Chinese;
  if (language.find("arabic") != std::string::npos) return DeviceLanguage::Arabic;
  return DeviceLanguage::English;
}

// The copy could not be written where the player's data is kept.
struct StorageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};
}  // namespace

std::string DbManager::FailureMessage() {
  switch (Device()) {
    case DeviceLanguage::Chinese: return "无法加载游戏数据。请重新启动游戏；如果问题仍然存在，请重新安装游戏。";
    case DeviceLanguage::Arabic: return "تعذّر تحميل بيانات اللعبة. أعد تشغيل اللعبة، وإذا استمرت المشكلة فأعد تثبيتها.";
    default: return "The game data could not be loaded. Please restart the game; if this keeps happening, reinstall it.";
  }
}

std::string DbManager::StorageFailureMessage() {
  switch (Device()) {
    case DeviceLanguage::Chinese:
      return "无法保存你的进度：游戏数据文件夹无法写入。请检查该文件夹的权限和剩余空间，然后重新启动游戏。";
    case DeviceLanguage::Arabic:
      return "لا يمكن حفظ تقدّمك: تعذّرت الكتابة في مجلد بيانات اللعبة. تحقّق من أذونات المجلد والمساحة المتاحة، ثم أعد "
             "تشغيل اللعبة.";
    default:
      return "Your progress cannot be saved: the game's data folder cannot be written. Check the folder's permissions "
             "and free space, then start the game again.";
  }
}

void DbManager::LoadGameData() {
  if (loading_) return;  // one copy at a time; the running routine reports for both calls
  StartRoutine("LoadGameData", LoadGameDataRoutine());
}

void DbManager::CopyAndOpen(std::string_view bytes) {
  // The old connection goes first, so its file is not open while it is overwritten. If a later
  // step throws, SqlDbManager() returns null.
  sqlDbManager.reset();
  // SQLite would take an empty file for an empty database; a shipped file is never empty.
  if (bytes.empty()) throw std::runtime_error(std::string(DbName) + " is empty");
  // A plain overwrite: a copy cut short by a crash is replaced at the next start anyway.
  if (!engine::files::WriteFile(TargetPath(), bytes)) throw StorageError("Cannot write " + TargetPath());
  sqlDbManager = std::make_unique<DbConnection>(TargetPath());
}

engine::Routine DbManager::LoadGameDataRoutine() {
  loading_ = true;
  // Clears the outcome of an earlier attempt, so nobody reads it during the wait.
  loadResult_ = {};
  engine::Log::Info("DbManager ReadLocal");
  auto request = net::WebRequest::Get(SourceUrl());
  co_await request;
  // Dropped before the outcome is handled, so a LoadGameData call made from a failure report
  // passes the loading_ check.
  loading_ = false;
  try {
    if (request->isNetworkError() || request->isHttpError())
      throw std::runtime_error("Cannot read " + SourceUrl() + ": " + request->error());
    CopyAndOpen(request->data());
    // Set before the loader advances, because that call may read the tables and throw; Fail then
    // turns the flag back.
    loadResult_.IsSuccess = true;
    StartupLink::AddLoadingStep();
  } catch (const StorageError& e) {
    // This handler has to stand before the std::exception one, which would otherwise catch
    // StorageError too.
    Fail(e.what(), StorageFailureMessage());
  } catch (const std::exception& e) {
    Fail(e.what(), FailureMessage());
  }
}

void DbManager::Fail(const std::string& error, std::string playerMessage) {
  loadResult_.IsSuccess = false;
  loadResult_.ErrorMessage = error;
  loadResult_.PlayerMessage = std::move(playerMessage);
  engine::Log::Error("DbManager: " + error);
  StartupLink::ReportLoadingDataWrong(loadResult_);
}
