// Pictures from outside: other players' avatars and downloaded images, decoded for the UI.
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/engine/ImageCodec.h"
#include "platform/engine/render/Texture2D.h"
#include "platform/net/Image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::string error;
  auto image = engine::DecodeImage(bytes, &error);
  if (image) {
    if (image->width <= 0 || image->height <= 0 || image->width > engine::kMaxImageSide ||
        image->height > engine::kMaxImageSide || image->channels < 1 || image->channels > 4 ||
        image->pixels.size() != std::size_t(image->width) * std::size_t(image->height) * 4)
      std::abort();
  } else if (error.empty()) {
    std::abort();  // a refusal always says why
  }
  // The avatar path: bytes to a texture.
  engine::Texture2D texture(2, 2);
  bool loaded = texture.LoadImage(std::vector<uint8_t>(data, data + size));
  if (loaded != bool(image)) std::abort();
  if (loaded && (texture.width() != image->width || texture.height() != image->height)) std::abort();
  // The web layer's copy.
  if (bool(net::Image::Decode(bytes)) != bool(image)) std::abort();
  return 0;
}
