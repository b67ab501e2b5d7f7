#pragma once
// Base of every image the renderer samples: size and sampling state.
#include <cstdint>
#include <functional>

#include "platform/engine/Object.h"

namespace engine {

enum class FilterMode { Point = 0, Bilinear = 1, Trilinear = 2 };
enum class TextureWrapMode { Repeat = 0, Clamp = 1, Mirror = 2 };

class Texture : public Object {
 public:
  Texture(int width, int height) : width_(width), height_(height) {}
  int width() const {
    Settle();
    return width_;
  }
  int height() const {
    Settle();
    return height_;
  }
  FilterMode filterMode() const { return filterMode_; }
  void SetFilterMode(FilterMode m) { filterMode_ = m; }
  TextureWrapMode wrapMode() const { return wrapMode_; }
  void SetWrapMode(TextureWrapMode m) { wrapMode_ = m; }
  /// Grows whenever the contents change, so a backend knows when to upload again.
  uint64_t version() const { return version_; }

 protected:
  void Touch() { ++version_; }
  /// Runs a pending read of the texture's file (Texture2D::Deferred), which gives its size.
  void Settle() const {
    if (settle_) {
      auto settle = std::move(settle_);
      settle_ = nullptr;
      settle();
    }
  }
  mutable std::function<void()> settle_;
  mutable int width_, height_;

 private:
  FilterMode filterMode_ = FilterMode::Bilinear;
  TextureWrapMode wrapMode_ = TextureWrapMode::Repeat;
  uint64_t version_ = 1;
};

}  // namespace engine
