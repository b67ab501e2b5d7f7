#pragma once
// One run of a transaction's handler, as every backend makes it.
#include "platform/cloud/DatabaseBackend.h"

namespace cloud {

/// Runs `fn` on `seen` (the value at `path`). Returns false after telling `done` of a throw, an abort
/// (with `onAbort` as the snapshot) or a value that cannot be stored; otherwise `proposed` holds the
/// value to commit.
bool RunTransactionHandler(const DatabaseBackend::TransactionFunction& fn, const Path& path, const NodePtr& seen,
                           DataSnapshot onAbort, const DatabaseBackend::TransactionCompletion& done,
                           NodePtr& proposed);

}  // namespace cloud
