/*
 * Shares finished layouts between equal settings and keeps the most recently used ones. The list
 * owns the entries with the oldest in front, and the map finds an entry's list node by its
 * settings, so both must change together.
 */
#include "platform/engine/ui/TextLayoutCache.h"

#include <functional>
#include <string_view>

#include "platform/engine/ui/TextShaper.h"

namespace engine::ui {
namespace {

void Combine(size_t& seed, size_t value) { seed ^= value + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2); }

}  // namespace

// At least one entry is kept, because Get() reads the list's front when full and a capacity of 0
// would make it do so on an empty list.
TextLayoutCache::TextLayoutCache(TextShaper& shaper, size_t capacity)
    : shaper_(shaper), capacity_(capacity > 0 ? capacity : 1) {}

TextLayoutCache& TextLayoutCache::Default() {
  static TextLayoutCache cache(TextShaper::Default());
  return cache;
}

size_t TextLayoutCache::Hash::operator()(const TextSettings& s) const {
  size_t seed = std::hash<std::string_view>()(s.text);
  std::hash<float> f;
  Combine(seed, std::hash<const void*>()(s.font.get()));
  Combine(seed, f(s.fontSize));
  Combine(seed, f(s.lineSpacing));
  // Packs small values into separate bits: alignment reaches 8 and needs the four bits from 4 to
  // 7.
  Combine(seed, static_cast<size_t>(s.fontStyle) | static_cast<size_t>(s.alignment) << 4 |
                    static_cast<size_t>(s.horizontalOverflow) << 8 | static_cast<size_t>(s.verticalOverflow) << 9 |
                    static_cast<size_t>(s.richText) << 10);
  for (float c : {s.color.r, s.color.g, s.color.b, s.color.a}) Combine(seed, f(c));
  Combine(seed, f(s.size.x));
  Combine(seed, f(s.size.y));
  return seed;
}

std::shared_ptr<const TextLayout> TextLayoutCache::Get(const TextSettings& settings) {
  if (auto it = map_.find(settings); it != map_.end()) {
    // Splicing marks the entry as newest without invalidating the iterators in the map.
    lru_.splice(lru_.end(), lru_, it->second);
    return it->second->second;
  }
  auto layout = TextLayout::Build(settings, shaper_);
  ++buildCount_;
  if (map_.size() >= capacity_) {
    // Must precede pop_front, since the key lives in that node. Holders of the evicted layout keep
    // it alive.
    map_.erase(lru_.front().first);
    lru_.pop_front();
  }
  lru_.emplace_back(settings, layout);
  map_.emplace(settings, std::prev(lru_.end()));
  return layout;
}

void TextLayoutCache::Clear() {
  map_.clear();
  lru_.clear();
}

}  // namespace engine::ui
