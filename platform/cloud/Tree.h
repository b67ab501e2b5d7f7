#pragma once
// Writing into a tree of shared nodes: what the embedded store, the local server and the network
// client's mirror of a listened location all do with a write.
#include <cstdint>

#include "platform/cloud/Node.h"
#include "platform/cloud/Path.h"

namespace cloud {

/// Puts the prepared `value` (null removes) at `path` below `root`, copying only nodes that someone
/// else still holds and keeping the old nodes wherever the new value equals them, so versions change
/// only where the value did. Nodes on the way get `version`. False when nothing changed.
bool WriteAt(NodePtr& root, const Path& path, NodePtr value, uint64_t version);

}  // namespace cloud
