/*
 * Runs a transaction handler once and sorts its outcome. On a false return `done` has been called
 * once and `proposed` is untouched; on true `done` has not been called, and reporting the result
 * is left to the caller.
 */
#include "platform/cloud/TransactionHandler.h"

#include <exception>
#include <optional>

#include "platform/cloud/MutableData.h"
#include "platform/engine/HookGuard.h"

namespace cloud {

bool RunTransactionHandler(const DatabaseBackend::TransactionFunction& fn, const Path& path, const NodePtr& seen,
                           DataSnapshot onAbort, const DatabaseBackend::TransactionCompletion& done,
                           NodePtr& proposed) {
  MutableData data(path.key(), seen);
  // TransactionResult has no default constructor, so the optional lets it be declared outside the
  // try block.
  std::optional<TransactionResult> result;
  try {
    result = fn(data);
  } catch (const std::exception& e) {
    engine::LogCurrentException("transaction handler");
    done(DatabaseError::Make(DatabaseErrorCode::OperationFailed, std::string("Transaction handler threw: ") + e.what()),
         false, {});
    return false;
  }
  if (!result->isSuccess()) {
    done(DatabaseError::Make(DatabaseErrorCode::TransactionAborted, "The transaction was aborted."), false,
         std::move(onAbort));
    return false;
  }
  // The handler reported success, but its data carries an error, so no value is proposed.
  if (!result->error().empty()) {
    done(DatabaseError::Make(DatabaseErrorCode::InvalidValue, result->error()), false, {});
    return false;
  }
  proposed = result->node();
  return true;
}

}  // namespace cloud
