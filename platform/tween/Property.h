#pragma once
// A value a tween can animate on something the tween library does not know (UI anchored positions,
// graphic colours, a camera's field of view): how to read it, how to write it, and whose it is.
#include <functional>

#include "platform/engine/Object.h"

namespace tween {

template <class T>
struct Property {
  std::function<T()> get;
  std::function<void(const T&)> set;
  /// The object `get` and `set` reach into: the tween ends silently once it is destroyed. Leave it
  /// empty only for values that outlive every tween on them.
  engine::Object* owner = nullptr;
  explicit operator bool() const { return get && set; }
};

}  // namespace tween
