#pragma once
// Rebuilds layouts that changed: groups and fitters mark their root dirty, and the frame's layout
// step rebuilds only those roots (or a caller forces one at once).
#include <cstdint>

namespace engine::ui {

class RectTransform;

class LayoutRebuilder {
 public:
  /// Marks the layout that `rect` takes part in (the topmost group above it, or its own fitter).
  static void MarkLayoutForRebuild(RectTransform* rect);
  /// Lays `root` and everything it controls out now.
  static void ForceRebuildLayoutImmediate(RectTransform* root);
  /// The frame's layout step: notices groups whose size or children changed, then rebuilds every
  /// dirty root.
  static void RebuildDirty();
  /// Roots rebuilt so far (tests and benchmarks).
  static uint64_t rebuildCount();
  /// Forgets pending work (engine reset).
  static void Reset();
};

}  // namespace engine::ui
