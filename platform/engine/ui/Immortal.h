#pragma once
// A process-wide value that is never destroyed, for registries that objects still reach from
// their destructors while statics go away at exit (the world's objects die last).
#include <new>
#include <utility>

namespace engine::ui {

template <class T>
class Immortal {
 public:
  template <class... Args>
  explicit Immortal(Args&&... args) {
    new (storage_) T(std::forward<Args>(args)...);
  }
  Immortal(const Immortal&) = delete;
  Immortal& operator=(const Immortal&) = delete;
  T& get() { return *std::launder(reinterpret_cast<T*>(storage_)); }

 private:
  alignas(T) unsigned char storage_[sizeof(T)];
};

}  // namespace engine::ui
