// Writes the fuzz targets' binary seeds into <folder>/<target>/: small pictures of every kind the
// decoders take, inputs too deep to keep as text, and the minimised inputs of faults found so far.
//   fuzz_make_seeds <folder>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <png.h>

namespace {
namespace fs = std::filesystem;
fs::path g_root;

void Write(const std::string& target, const std::string& name, const std::string& bytes) {
  fs::create_directories(g_root / target);
  std::ofstream(g_root / target / name, std::ios::binary) << bytes;
}

std::vector<unsigned char> Pattern(int w, int h, int channels, int bytesPerChannel = 1) {
  std::vector<unsigned char> p(std::size_t(w) * h * channels * bytesPerChannel);
  for (std::size_t i = 0; i < p.size(); ++i) p[i] = static_cast<unsigned char>(i * 37 + i / 7);
  return p;
}

std::string Png(int w, int h, png_uint_32 format, const void* colormap = nullptr, int colors = 0) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(w);
  image.height = png_uint_32(h);
  image.format = format;
  image.colormap_entries = png_uint_32(colors);
  int bytes = (format & PNG_FORMAT_FLAG_LINEAR) ? 2 : 1;
  auto pixels = Pattern(w, h, (format & PNG_FORMAT_FLAG_COLORMAP) ? 1 : int(PNG_IMAGE_PIXEL_CHANNELS(format)), bytes);
  if (format & PNG_FORMAT_FLAG_COLORMAP)
    for (auto& p : pixels) p = static_cast<unsigned char>(p % colors);
  png_alloc_size_t size = 0;
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, colormap)) return {};
  std::string out(size, '\0');
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, colormap)) return {};
  out.resize(size);
  return out;
}

std::string Jpeg(int w, int h, J_COLOR_SPACE space, int components, bool progressive) {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr errors;
  cinfo.err = jpeg_std_error(&errors);
  jpeg_create_compress(&cinfo);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = JDIMENSION(w);
  cinfo.image_height = JDIMENSION(h);
  cinfo.input_components = components;
  cinfo.in_color_space = space;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 80, TRUE);
  if (progressive) jpeg_simple_progression(&cinfo);
  jpeg_start_compress(&cinfo, TRUE);
  auto pixels = Pattern(w, h, components);
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row = pixels.data() + std::size_t(cinfo.next_scanline) * std::size_t(w) * std::size_t(components);
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  std::string out(reinterpret_cast<const char*>(buffer), size);
  jpeg_destroy_compress(&cinfo);
  std::free(buffer);
  return out;
}

std::string Nested(int levels, const std::string& open, const std::string& inner, const std::string& close) {
  std::string s;
  s.reserve(levels * (open.size() + close.size()) + inner.size());
  for (int i = 0; i < levels; ++i) s += open;
  s += inner;
  for (int i = 0; i < levels; ++i) s += close;
  return s;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz_make_seeds <folder>\n");
    return 2;
  }
  g_root = argv[1];

  const unsigned char palette[] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 0};
  Write("images", "rgba.png", Png(8, 8, PNG_FORMAT_RGBA));
  Write("images", "rgb.png", Png(7, 5, PNG_FORMAT_RGB));
  Write("images", "grey.png", Png(5, 3, PNG_FORMAT_GRAY));
  Write("images", "grey-alpha.png", Png(4, 4, PNG_FORMAT_GA));
  Write("images", "linear-16bit.png", Png(3, 3, PNG_FORMAT_LINEAR_RGB_ALPHA));
  Write("images", "palette.png", Png(6, 6, PNG_FORMAT_RGB_COLORMAP, palette, 4));
  Write("images", "rgb.jpg", Jpeg(16, 8, JCS_RGB, 3, false));
  Write("images", "grey.jpg", Jpeg(9, 9, JCS_GRAYSCALE, 1, false));
  Write("images", "progressive.jpg", Jpeg(16, 16, JCS_RGB, 3, true));
  Write("images", "cmyk.jpg", Jpeg(8, 8, JCS_CMYK, 4, false));
  // Huffman counts that add up past 256 values (wrote past the table in an earlier decoder).
  Write("images", "huffman-counts.jpg", std::string("\xff\xd8\xff\xc4\x01\x05\x01\xff\x21", 9));

  // A launch link given as two arguments (arguments are separated by NUL bytes).
  Write("url", "two-arguments.bin", std::string("--url\0longshot://challenge?id=-N1a2b3&from=Ann%20B", 50));

  // A store file 40,000 levels deep (overflowed the stack at every start).
  Write("cloud_store", "deep.json", "{\"data\":" + Nested(40000, "[", "1", "]") + "}");
  // A value 25,000 levels deep, as a client could once write it.
  Write("records", "deep.json", Nested(25000, "{\"a\":", "1", "}"));
  // Children nested far past any template.
  Write("templates", "deep-children.json", Nested(2000, "{\"name\":\"K\",\"children\":[", "", "]}"));
  // A model whose extras nest 40,000 levels deep (the model reader walks them recursively).
  Write("gltf", "deep-extras.gltf", "{\"asset\":{\"version\":\"2.0\"},\"extras\":" + Nested(40000, "[", "1", "]") + "}");
  // A model whose 10,000 nodes hang in one chain (the hierarchy's walks overflowed the stack).
  std::string chain = "{\"asset\":{\"version\":\"2.0\"},\"scenes\":[{\"nodes\":[0]}],\"nodes\":[";
  for (int i = 0; i < 9999; ++i) chain += "{\"children\":[" + std::to_string(i + 1) + "]},";
  Write("gltf", "node-chain.gltf", chain + "{}]}");
  // Text that is not UTF-8 (made saving throw out of the frame).
  Write("prefs", "not-utf8.json", "{\"version\":1,\"values\":{\"Name\":{\"s\":\"\xff\xfe\"}}}");
  return 0;
}
