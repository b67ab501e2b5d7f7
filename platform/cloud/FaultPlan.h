#pragma once
// Faults set per kind of operation, consumed call by call.
#include <map>

#include "platform/cloud/Fault.h"

namespace cloud {

template <class Operation>
class FaultPlan {
 public:
  /// Every later call of `op` gets `fault` (for `fault.times` calls when positive).
  void Set(Operation op, Fault fault) { faults_[op] = std::move(fault); }
  void Clear(Operation op) { faults_.erase(op); }
  void ClearAll() { faults_.clear(); }
  /// The fault for one call of `op` (Kind::None when there is none); counts the call.
  Fault Take(Operation op) {
    auto it = faults_.find(op);
    if (it == faults_.end()) return {};
    Fault f = it->second;
    if (it->second.times > 0 && --it->second.times == 0) faults_.erase(it);
    return f;
  }

 private:
  std::map<Operation, Fault> faults_;
};

}  // namespace cloud
