/*
 * Turns anything a callback throws into one error log entry, so that the caller carries on and
 * learns of the failure from a false result.
 */
#include "platform/engine/HookGuard.h"

#include <exception>
#include <string>

#include "platform/engine/Log.h"

namespace engine {

void LogCurrentException(std::string_view where) {
  std::string what = "unknown exception";
  try {
    // Rethrows the exception being handled to learn its type; with none in flight this would call
    // std::terminate.
    throw;
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
  }
  Log::Error(std::string(where) + ": " + what);
}

bool GuardCall(std::string_view where, const std::function<void()>& fn) {
  try {
    fn();
    return true;
  } catch (...) {
    LogCurrentException(where);
    return false;
  }
}

}  // namespace engine
