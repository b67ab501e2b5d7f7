/*
 * Stores a texture as four bytes per pixel, bottom row first, and puts off costly work. Two steps
 * can be pending: settle_, which brings in size, format and pixels from a loader, and painter_,
 * which fills a buffer of known size. Settling comes first, since it may itself hand over a
 * painter. SetPixel and Fill leave the version alone, so a caller ends a batch of edits with
 * Apply.
 */
#include "platform/engine/render/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/engine/Files.h"
#include "platform/engine/ImageCodec.h"
#include "platform/engine/Log.h"

namespace engine {
namespace {
// Clamping first keeps the cast from wrapping; 0.5 becomes 127.5 and rounds to 128.
uint8_t ToByte(float v) { return uint8_t(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }

TextureFormat FormatOf(int channels) {
  return channels == 4 ? TextureFormat::RGBA32 : channels == 1 ? TextureFormat::Alpha8 : TextureFormat::RGB24;
}

// Decoded rows top-down into a texture's rows bottom-up.
void CopyRowsFlipped(const DecodedImage& image, std::vector<uint8_t>& pixels) {
  const std::size_t row = std::size_t(image.width) * 4;
  pixels.resize(row * std::size_t(image.height));
  for (int y = 0; y < image.height; ++y)
    std::memcpy(&pixels[std::size_t(image.height - 1 - y) * row], &image.pixels[std::size_t(y) * row], row);
}
}  // namespace

Texture2D::Texture2D(int width, int height, TextureFormat format, bool mipChain)
    : Texture(std::max(width, 0), std::max(height, 0)),
      format_(format),
      mipChain_(mipChain),
      pixels_(std::size_t(std::max(width, 0)) * std::max(height, 0) * 4, 0) {}

std::unique_ptr<Texture2D> Texture2D::Painted(int width, int height, std::function<void(Texture2D&)> paint) {
  auto tex = std::make_unique<Texture2D>(0, 0);
  // The size is set here and not through the constructor, so no pixel buffer is allocated until
  // Paint runs.
  tex->width_ = std::max(width, 0);
  tex->height_ = std::max(height, 0);
  tex->painter_ = std::move(paint);
  return tex;
}

std::unique_ptr<Texture2D> Texture2D::Deferred(std::function<std::unique_ptr<Texture2D>()> load) {
  auto tex = std::make_unique<Texture2D>(0, 0);
  // The closure is stored in the texture it points at, so the raw pointer is valid whenever Settle
  // runs it.
  const Texture2D* self = tex.get();
  tex->settle_ = [self, load = std::move(load)] {
    std::unique_ptr<Texture2D> made = load();
    if (!made) return;
    // A nested deferral is settled first because the fields are then read directly. An unrun
    // painter moves across too, which works because it takes its target as an argument.
    made->Settle();
    self->width_ = made->width_;
    self->height_ = made->height_;
    self->format_ = made->format_;
    self->mipChain_ = made->mipChain_;
    self->pixels_ = std::move(made->pixels_);
    self->painter_ = std::move(made->painter_);
  };
  return tex;
}

void Texture2D::Paint() const {
  // The painter is detached before it runs: it may write through mutableData or SetPixel, whose
  // Realise call would otherwise start it again.
  auto paint = std::move(painter_);
  painter_ = nullptr;
  pixels_.assign(std::size_t(width_) * std::size_t(height_) * 4, 0);
  paint(const_cast<Texture2D&>(*this));
}

bool Texture2D::LoadImage(const std::vector<uint8_t>& bytes) {
  // The bytes may be another player's avatar: only the hardened decoders see them.
  auto image = DecodeImage(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  if (!image) return false;
  // Pending work is dropped after a successful decode, or it would later overwrite the new image;
  // a failed decode changes nothing.
  settle_ = nullptr;
  painter_ = nullptr;
  width_ = image->width;
  height_ = image->height;
  format_ = FormatOf(image->channels);
  CopyRowsFlipped(*image, pixels_);
  Touch();
  return true;
}

std::unique_ptr<Texture2D> Texture2D::FromFile(const std::string& file, std::string& error) {
  auto text = files::ReadFile(file);
  if (!text) {
    error = "cannot read " + file;
    return nullptr;
  }
  // A PNG is decoded the first time its pixels are read: a headless run, which never draws, reads
  // only its header. The header is checked now, so a file of another kind still fails here.
  if (auto header = ReadPngHeader(*text)) {
    // std::function needs a copyable closure, and the shared pointer lets copies share one set of
    // file bytes.
    auto bytes = std::make_shared<std::string>(std::move(*text));
    auto tex = Painted(header->width, header->height, [bytes, file](Texture2D& t) {
      std::string why;
      auto image = DecodeImage(*bytes, &why);
      if (image && image->width == t.width() && image->height == t.height())
        CopyRowsFlipped(*image, t.mutableData());
      else
        Log::Error(file + ": " + (image ? "the picture changed size" : why));
    });
    tex->format_ = FormatOf(header->channels);
    return tex;
  }
  auto tex = std::make_unique<Texture2D>(0, 0);
  if (!tex->LoadImage(std::vector<uint8_t>(text->begin(), text->end()))) {
    error = "not a PNG or JPEG image: " + file;
    return nullptr;
  }
  return tex;
}

Color Texture2D::GetPixel(int x, int y) const {
  Settle();
  if (width_ == 0 || height_ == 0) return Color::clear();
  Realise();
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  const uint8_t* p = &pixels_[(std::size_t(y) * width_ + x) * 4];
  return {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, p[3] / 255.f};
}

void Texture2D::SetPixel(int x, int y, const Color& c) {
  Settle();
  // Writes outside the texture are dropped, whereas GetPixel clamps to the nearest edge pixel.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  Realise();
  uint8_t* p = &pixels_[(std::size_t(y) * width_ + x) * 4];
  p[0] = ToByte(c.r);
  p[1] = ToByte(c.g);
  p[2] = ToByte(c.b);
  p[3] = ToByte(c.a);
}

void Texture2D::Fill(const Color& c) {
  Settle();
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) SetPixel(x, y, c);
}

}  // namespace engine
