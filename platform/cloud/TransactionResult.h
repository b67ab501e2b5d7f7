#pragma once
// What a transaction handler returns: the new value, or abort.
#include "platform/cloud/MutableData.h"

namespace cloud {

class TransactionResult {
 public:
  /// Write the handler's data.
  static TransactionResult Success(const MutableData& data) {
    return TransactionResult(true, data.node(), data.error());
  }
  /// Write nothing; the transaction ends aborted.
  static TransactionResult Abort() { return TransactionResult(false, nullptr, {}); }

  bool isSuccess() const { return success_; }
  const NodePtr& node() const { return node_; }
  const std::string& error() const { return error_; }

 private:
  TransactionResult(bool success, NodePtr node, std::string error)
      : success_(success), node_(std::move(node)), error_(std::move(error)) {}
  bool success_;
  NodePtr node_;
  std::string error_;
};

}  // namespace cloud
