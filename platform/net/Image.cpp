#include "platform/net/Image.h"

// Internal linkage, so another layer may embed its own copy of the decoder.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

#include <climits>
#include <cstring>

namespace net {
namespace {
// A damaged header may claim any size; no picture the game shows comes near this.
constexpr int kMaxSide = 16384;

bool IsPng(std::string_view b) { return b.size() >= 8 && std::memcmp(b.data(), "\x89PNG\r\n\x1a\n", 8) == 0; }
bool IsJpeg(std::string_view b) { return b.size() >= 3 && std::memcmp(b.data(), "\xFF\xD8\xFF", 3) == 0; }

void Append(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data), size_t(size));
}
}  // namespace

std::optional<Image> Image::Decode(std::string_view bytes, std::string* error) {
  auto fail = [&](std::string why) -> std::optional<Image> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  if (!IsPng(bytes) && !IsJpeg(bytes)) return fail("not a PNG or JPEG image");
  if (bytes.size() > size_t(INT_MAX)) return fail("image data too large");
  auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
  int len = int(bytes.size());
  int w = 0, h = 0, channels = 0;
  if (!stbi_info_from_memory(data, len, &w, &h, &channels)) return fail(std::string("bad image: ") + stbi_failure_reason());
  if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) return fail("image size out of range");
  stbi_uc* pixels = stbi_load_from_memory(data, len, &w, &h, &channels, 4);
  if (!pixels) return fail(std::string("bad image: ") + stbi_failure_reason());
  Image image;
  image.width = w;
  image.height = h;
  image.pixels.assign(pixels, pixels + size_t(w) * size_t(h) * 4);
  stbi_image_free(pixels);
  return image;
}

std::string Image::EncodePng() const {
  std::string out;
  if (width <= 0 || height <= 0 || pixels.size() != size_t(width) * size_t(height) * 4) return out;
  if (!stbi_write_png_to_func(Append, &out, width, height, 4, pixels.data(), width * 4)) out.clear();
  return out;
}

}  // namespace net
