#pragma once
// Base of every image the renderer samples: size and sampling state.
#include <cstdint>

#include "platform/engine/Object.h"

namespace engine {

enum class FilterMode { Point = 0, Bilinear = 1, Trilinear = 2 };
enum class TextureWrapMode { Repeat = 0, Clamp = 1, Mirror = 2 };

class Texture : public Object {
 public:
  Texture(int width, int height) : width_(width), height_(height) {}
  int width() const { return width_; }
  int height() const { return height_; }
  FilterMode filterMode() const { return filterMode_; }
  void SetFilterMode(FilterMode m) { filterMode_ = m; }
  TextureWrapMode wrapMode() const { return wrapMode_; }
  void SetWrapMode(TextureWrapMode m) { wrapMode_ = m; }
  /// Grows whenever the contents change, so a backend knows when to upload again.
  uint64_t version() const { return version_; }

 protected:
  void Touch() { ++version_; }
  int width_, height_;

 private:
  FilterMode filterMode_ = FilterMode::Bilinear;
  TextureWrapMode wrapMode_ = TextureWrapMode::Repeat;
  uint64_t version_ = 1;
};

}  // namespace engine
