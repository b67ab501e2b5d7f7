/*
 * Converts between encoded picture bytes and RGBA pixels: decoding goes through the engine's
 * codec, encoding through stb_image_write, which hands its output to a callback instead of a file.
 */
#include "platform/net/Image.h"

// Internal linkage, so another layer may embed its own copy of the encoder.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

#include "platform/engine/ImageCodec.h"

namespace net {
namespace {
void Append(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data), size_t(size));
}
}  // namespace

std::optional<Image> Image::Decode(std::string_view bytes, std::string* error) {
  auto decoded = engine::DecodeImage(bytes, error);
  if (!decoded) return std::nullopt;
  Image image;
  image.width = decoded->width;
  image.height = decoded->height;
  image.pixels = std::move(decoded->pixels);
  return image;
}

std::string Image::EncodePng() const {
  std::string out;
  // The encoder reads height rows of width * 4 bytes, so the buffer must match exactly: a 2 x 3
  // image needs 24.
  if (width <= 0 || height <= 0 || pixels.size() != size_t(width) * size_t(height) * 4) return out;
  // Append may already have added some bytes when the encoder fails, hence the clear.
  if (!stbi_write_png_to_func(Append, &out, width, height, 4, pixels.data(), width * 4)) out.clear();
  return out;
}

}  // namespace net
