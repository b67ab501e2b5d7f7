#pragma once
// A texture whose pixels live in memory: decoded from PNG/JPEG files or painted by code.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/render/Texture.h"

namespace engine {

enum class TextureFormat { RGBA32 = 4, RGB24 = 3, Alpha8 = 1, R8 = 63 };

class Texture2D : public Texture {
 public:
  Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32, bool mipChain = false);

  /// A texture whose pixels `paint` fills the first time they are read or written: a headless
  /// run, which never draws, never pays for painting them.
  static std::unique_ptr<Texture2D> Painted(int width, int height, std::function<void(Texture2D&)> paint);
  /// A texture that takes the size and pixels of the one `load` makes the first time any of
  /// them is read: a texture file loaded as a resource is read when first drawn or measured.
  /// When `load` gives none, the texture is empty (0 x 0). Sampling state is this texture's own.
  static std::unique_ptr<Texture2D> Deferred(std::function<std::unique_ptr<Texture2D>()> load);
  /// Decodes a PNG or JPEG file; nullptr (and `error`) when it cannot.
  static std::unique_ptr<Texture2D> FromFile(const std::string& file, std::string& error);
  /// Replaces size and pixels with a decoded PNG/JPEG; false when the bytes are not an image.
  bool LoadImage(const std::vector<uint8_t>& bytes);

  TextureFormat format() const {
    Settle();
    return format_;
  }
  bool mipChain() const {
    Settle();
    return mipChain_;
  }
  /// Pixel (x, y) from the lower-left corner; clamped at the edges.
  Color GetPixel(int x, int y) const;
  void SetPixel(int x, int y, const Color& c);
  void Fill(const Color& c);
  /// Marks the pixels changed (a backend uploads them again).
  void Apply() { Touch(); }
  /// RGBA8 rows from the bottom row up (what glTexImage2D takes).
  const std::vector<uint8_t>& data() const {
    Realise();
    return pixels_;
  }
  std::vector<uint8_t>& mutableData() {
    Realise();
    return pixels_;
  }

 private:
  /// Runs a pending painter.
  void Realise() const {
    Settle();
    if (painter_) Paint();
  }
  void Paint() const;
  mutable TextureFormat format_;
  mutable bool mipChain_;
  mutable std::vector<uint8_t> pixels_;
  mutable std::function<void(Texture2D&)> painter_;
};

}  // namespace engine
