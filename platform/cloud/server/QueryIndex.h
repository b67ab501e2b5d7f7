#pragma once
// The server keeps the same query indexes as the embedded store.
#include "platform/cloud/QueryIndex.h"

namespace cloud::server {
using cloud::QueryIndex;
}  // namespace cloud::server
