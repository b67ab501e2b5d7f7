/*
 * Hands out ids from one atomic counter and ends liveness on destruction.
 */
#include "platform/engine/Object.h"

#include <atomic>

namespace engine {
namespace {
std::atomic<int64_t> g_nextId{1};
}

Object::Object() : id_(g_nextId++), slot_(std::make_shared<ObjectSlot>()) {}

Object::~Object() { slot_->alive = false; }

}  // namespace engine
