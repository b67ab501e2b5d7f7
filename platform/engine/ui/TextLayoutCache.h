#pragma once
// Keeps recent layouts so that a text asked again with the same settings is not laid out again.
#include <cstddef>
#include <list>
#include <memory>
#include <unordered_map>

#include "platform/engine/ui/TextLayout.h"

namespace engine::ui {

class TextShaper;

/// Least-recently-used cache of layouts by settings. Main thread only.
class TextLayoutCache {
 public:
  explicit TextLayoutCache(TextShaper& shaper, size_t capacity = 512);

  /// The cache every text shares, over TextShaper::Default().
  static TextLayoutCache& Default();

  /// The layout of `settings`, built on a miss.
  std::shared_ptr<const TextLayout> Get(const TextSettings& settings);

  size_t size() const { return map_.size(); }
  /// Layouts built (misses), for tests and benchmarks.
  uint64_t buildCount() const { return buildCount_; }
  void Clear();

 private:
  struct Hash {
    size_t operator()(const TextSettings& s) const;
  };
  using Entry = std::pair<TextSettings, std::shared_ptr<const TextLayout>>;

  TextShaper& shaper_;
  size_t capacity_;
  std::list<Entry> lru_;  // least recently used first
  std::unordered_map<TextSettings, std::list<Entry>::iterator, Hash> map_;
  uint64_t buildCount_ = 0;
};

}  // namespace engine::ui
