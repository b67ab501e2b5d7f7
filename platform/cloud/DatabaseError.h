#pragma once
// Why a database call or listener failed.
#include <string>

namespace cloud {

enum class DatabaseErrorCode {
  None = 0,
  OperationFailed,     // the service refused or failed the call
  Disconnected,        // the service could not be reached
  InvalidPath,         // a path segment was refused before anything was sent
  InvalidValue,        // the value cannot be stored (bad key, not JSON, not finite)
  TransactionAborted,  // the handler aborted
  MaxRetries,          // the transaction lost too many times in a row
  Cancelled,
};

/// Carried by every listener event and failed task; no error when `code` is None.
struct DatabaseError {
  DatabaseErrorCode code = DatabaseErrorCode::None;
  std::string message;

  explicit operator bool() const { return code != DatabaseErrorCode::None; }
  static DatabaseError Make(DatabaseErrorCode code, std::string message) { return {code, std::move(message)}; }
};

}  // namespace cloud
