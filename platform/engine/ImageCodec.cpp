/*
 * Decodes PNG and JPEG data held in memory into rows of 8-bit RGBA pixels without padding. The
 * leading bytes choose the decoder, and both decoders check the size given in the header before
 * they allocate the pixel buffer. Failures come back as nullopt with an optional message. libpng
 * reports them by return value, while libjpeg needs a jump out of its error handler, which is why
 * the JPEG path is split into a job, a runner and a wrapper that cleans up.
 */
#include "platform/engine/ImageCodec.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>

#include <jpeglib.h>
#include <jerror.h>
#include <png.h>

namespace engine {
namespace {

bool IsPng(std::string_view b) { return b.size() >= 8 && std::memcmp(b.data(), "\x89PNG\r\n\x1a\n", 8) == 0; }
bool IsJpeg(std::string_view b) { return b.size() >= 3 && std::memcmp(b.data(), "\xFF\xD8\xFF", 3) == 0; }

// Returns an empty string when the size is acceptable. The sides are tested before the product:
// once each is within a positive int limit, the product stays below 2^62 and cannot overflow 64
// bits.
std::string SizeProblem(uint64_t width, uint64_t height, int maxSide) {
  if (width == 0 || height == 0) return "image has no pixels";
  if (width > uint64_t(maxSide) || height > uint64_t(maxSide))
    return "image size out of range (more than " + std::to_string(maxSide) + " pixels a side)";
  if (width * height > uint64_t(kMaxImagePixels)) return "image size out of range (too many pixels)";
  return {};
}

std::optional<DecodedImage> Fail(std::string* error, std::string why) {
  if (error) *error = std::move(why);
  return std::nullopt;
}

std::optional<DecodedImage> DecodePng(std::string_view bytes, std::string* error, int maxSide) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
    return Fail(error, std::string("bad PNG image: ") + image.message);
  if (std::string problem = SizeProblem(image.width, image.height, maxSide); !problem.empty()) {
    png_image_free(&image);
    return Fail(error, problem);
  }
  DecodedImage out;
  out.width = int(image.width);
  out.height = int(image.height);
  // Records the channels of the source, not of the output: grey with alpha gives 1 + 1 = 2,
  // although the pixels take four bytes. It must be read before the format is overwritten below.
  out.channels = ((image.format & PNG_FORMAT_FLAG_COLOR) ? 3 : 1) + ((image.format & PNG_FORMAT_FLAG_ALPHA) ? 1 : 0);
  // Asks libpng to convert whatever the file holds to RGBA.
  image.format = PNG_FORMAT_RGBA;
  out.pixels.resize(std::size_t(out.width) * std::size_t(out.height) * 4);
  // A row stride of 0 means tightly packed rows, which matches the buffer size above.
  if (!png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr)) {
    std::string why = image.message;
    png_image_free(&image);
    return Fail(error, "bad PNG image: " + why);
  }
  return out;
}

// libjpeg reports errors by calling error_exit, which must not return: it jumps back to RunJpeg.
struct JpegErrors {
  // Must stay the first member: libjpeg only knows this part, and JpegErrorExit casts its address
  // back to the whole struct.
  jpeg_error_mgr manager;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void JpegErrorExit(j_common_ptr cinfo) {
  auto* errors = reinterpret_cast<JpegErrors*>(cinfo->err);
  errors->manager.format_message(cinfo, errors->message);
  std::longjmp(errors->jump, 1);
}

void JpegMessage(j_common_ptr cinfo, int level) {
  // Data that ends early is padded by the library and decodes to a grey tail: refuse it. Other
  // warnings (stray bytes between markers, common in camera files) leave a whole picture.
  if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF) JpegErrorExit(cinfo);
}

// What the decoder needs across the jump back: nothing here has a destructor, so jumping past the
// library's frames is sound, and it lives outside the frame that calls setjmp.
struct JpegJob {
  jpeg_decompress_struct cinfo;
  JpegErrors errors;
  bool cmyk = false;
};

// Expects a zeroed cinfo and never destroys it; the caller does that on success and failure alike.
// The message and pixels go to the caller's objects, which remain valid after a jump.
bool RunJpeg(JpegJob& job, std::string_view bytes, int maxSide, DecodedImage& out, std::string& why) {
  jpeg_decompress_struct& cinfo = job.cinfo;
  cinfo.err = jpeg_std_error(&job.errors.manager);
  job.errors.manager.error_exit = JpegErrorExit;
  job.errors.manager.emit_message = JpegMessage;
  job.errors.message[0] = '\0';
  // Returns 0 when first called and 1 when JpegErrorExit jumps here. It has to come before
  // jpeg_create_decompress, since that call can already report an error.
  if (setjmp(job.errors.jump)) {
    why = job.errors.message;
    return false;
  }
  jpeg_create_decompress(&cinfo);
  // Progressive files keep every coefficient until the end; bound what that may take.
  cinfo.mem->max_memory_to_use = 256L << 20;
  jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&cinfo, TRUE);
  why = SizeProblem(cinfo.image_width, cinfo.image_height, maxSide);
  if (!why.empty()) return false;
  job.cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
  // libjpeg does not convert CMYK to RGB, so such files are read as CMYK and converted below. Both
  // layouts take four bytes a pixel, so one buffer serves for both.
  cinfo.out_color_space = job.cmyk ? JCS_CMYK : JCS_EXT_RGBA;
  jpeg_start_decompress(&cinfo);
  out.width = int(cinfo.output_width);
  out.height = int(cinfo.output_height);
  // CMYK sources count as 3, because their pixels end up as colour.
  out.channels = cinfo.num_components == 1 ? 1 : 3;
  out.pixels.resize(std::size_t(out.width) * std::size_t(out.height) * 4);
  while (cinfo.output_scanline < cinfo.output_height) {
    // Decodes straight into the row's final place. output_scanline moves on with each row read,
    // which ends the loop.
    JSAMPROW row = out.pixels.data() + std::size_t(cinfo.output_scanline) * std::size_t(out.width) * 4;
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  if (job.cmyk) {
    // Files with an Adobe marker store CMYK inverted, which is what nearly every CMYK file is.
    bool inverted = cinfo.saw_Adobe_marker;
    for (std::size_t i = 0; i < out.pixels.size(); i += 4) {
      int c = out.pixels[i], m = out.pixels[i + 1], y = out.pixels[i + 2], k = out.pixels[i + 3];
      // After this step 255 means no ink in either kind of file. Stored c = 0 and k = 127 become
      // 255 and 128, and red is 255 * 128 / 255 = 128.
      if (!inverted) c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
      out.pixels[i] = uint8_t(c * k / 255);
      out.pixels[i + 1] = uint8_t(m * k / 255);
      out.pixels[i + 2] = uint8_t(y * k / 255);
      out.pixels[i + 3] = 255;
    }
  }
  return true;
}

std::optional<DecodedImage> DecodeJpeg(std::string_view bytes, std::string* error, int maxSide) {
  auto job = std::make_unique<JpegJob>();
  // Zeroing leaves a null memory manager, which jpeg_destroy_decompress accepts if creation fails
  // early.
  std::memset(&job->cinfo, 0, sizeof job->cinfo);
  DecodedImage out;
  std::string why;
  bool ok = RunJpeg(*job, bytes, maxSide, out, why);
  jpeg_destroy_decompress(&job->cinfo);
  if (!ok) return Fail(error, "bad JPEG image: " + why);
  return out;
}

}  // namespace

// Applies the same size limits as a full decode but reads no pixels, so damaged pixel data can go
// unnoticed here.
std::optional<ImageHeader> ReadPngHeader(std::string_view bytes, std::string* error, int maxSide) {
  auto fail = [&](std::string why) {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  if (!IsPng(bytes)) return fail("not a PNG image");
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
    return fail(std::string("bad PNG image: ") + image.message);
  ImageHeader out{int(image.width), int(image.height),
                  ((image.format & PNG_FORMAT_FLAG_COLOR) ? 3 : 1) + ((image.format & PNG_FORMAT_FLAG_ALPHA) ? 1 : 0)};
  std::string problem = SizeProblem(image.width, image.height, maxSide);
  // The header read leaves libpng state allocated, so it is released before either outcome is
  // returned.
  png_image_free(&image);
  if (!problem.empty()) return fail(problem);
  return out;
}

std::optional<DecodedImage> DecodeImage(std::string_view bytes, std::string* error, int maxSide) {
  if (IsPng(bytes)) return DecodePng(bytes, error, maxSide);
  if (IsJpeg(bytes)) return DecodeJpeg(bytes, error, maxSide);
  return Fail(error, "not a PNG or JPEG image");
}

}  // namespace engine
