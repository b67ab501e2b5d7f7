#pragma once
// Decoding pictures that may come from anywhere (other players' avatars, downloaded files) with
// the field's hardened decoders, libpng and libjpeg-turbo.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// A decoded picture: 8-bit RGBA, first row at the top.
struct DecodedImage {
  int width = 0;
  int height = 0;
  /// Channels the file holds: 1 grey, 2 grey and alpha, 3 colour, 4 colour and alpha.
  int channels = 0;
  /// width * height * 4 bytes.
  std::vector<uint8_t> pixels;
};

/// The widest or tallest picture accepted; a damaged header may claim any size.
inline constexpr int kMaxImageSide = 16384;
/// The most pixels accepted (what a 8192 x 4096 picture has), so a short file cannot make the
/// decoder reserve gigabytes.
inline constexpr int64_t kMaxImagePixels = int64_t(8192) * 4096;

/// What a PNG's header says: its size and channels, with no pixel decoded.
struct ImageHeader {
  int width = 0;
  int height = 0;
  int channels = 0;
};

/// Reads a PNG's header and checks its size as DecodeImage does; nullopt (and `error`) for bytes
/// that are not a PNG or claim a size out of range. The pixels may still be damaged.
std::optional<ImageHeader> ReadPngHeader(std::string_view bytes, std::string* error = nullptr,
                                         int maxSide = kMaxImageSide);

/// Decodes PNG or JPEG bytes. The size is checked from the header (against `maxSide` and
/// kMaxImagePixels) before any pixel is decoded; data cut short, damaged or of another kind gives
/// nullopt and `error`.
std::optional<DecodedImage> DecodeImage(std::string_view bytes, std::string* error = nullptr,
                                        int maxSide = kMaxImageSide);

}  // namespace engine
