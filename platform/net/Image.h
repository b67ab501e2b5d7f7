#pragma once
// Decoded pictures: 8-bit RGBA pixels, rows from the top. The render layer turns them into textures.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace net {

struct Image {
  int width = 0;
  int height = 0;
  /// width * height * 4 bytes, RGBA, first row at the top.
  std::vector<uint8_t> pixels;

  /// Decodes PNG or JPEG bytes; nullopt (and `error`) for anything else, or broken data.
  static std::optional<Image> Decode(std::string_view bytes, std::string* error = nullptr);
  /// The picture as PNG bytes; empty when the image has no pixels.
  std::string EncodePng() const;
};

}  // namespace net
