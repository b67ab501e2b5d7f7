#pragma once
// The enabled components of one kind, in the order they went live; the systems that tick or draw
// them walk this list instead of the whole scene.
#include <algorithm>
#include <vector>

namespace engine {

template <class T>
class LiveList {
 public:
  static LiveList& Get() {
    // Never destroyed: components still leave the list while the process exits.
    union Holder {
      LiveList list;
      Holder() : list() {}
      ~Holder() {}
    };
    static Holder holder;
    return holder.list;
  }
  void Add(T* item) {
    if (std::find(items_.begin(), items_.end(), item) == items_.end()) items_.push_back(item);
  }
  void Remove(T* item) {
    auto it = std::find(items_.begin(), items_.end(), item);
    if (it != items_.end()) items_.erase(it);
  }
  bool Contains(const T* item) const { return std::find(items_.begin(), items_.end(), item) != items_.end(); }
  /// A copy, so that callbacks may enable or disable members while the caller walks it.
  std::vector<T*> Snapshot() const { return items_; }
  const std::vector<T*>& items() const { return items_; }

 private:
  std::vector<T*> items_;
};

}  // namespace engine
