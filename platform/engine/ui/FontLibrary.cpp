#include "platform/engine/ui/FontLibrary.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cctype>

#include "platform/engine/Log.h"
#include "platform/engine/ui/Font.h"
#include "platform/engine/ui/FontFace.h"

namespace engine::ui {
namespace {

// Debian's font packages (fonts-dejavu-core, fonts-wqy-zenhei); scripts/deps.sh installs them.
constexpr const char* kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kDejaVuSansBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr const char* kZenHei = "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc";

std::string Lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

}  // namespace

FontLibrary::FontLibrary() : faces_(std::make_shared<Faces>()) {}

FontLibrary::~FontLibrary() = default;

FontLibrary& FontLibrary::Default() {
  // Fonts and faces are shared, so a text that outlives this at exit still holds what it draws with.
  static FontLibrary library;
  static const bool registered = [] {
    // DejaVu covers Latin and Arabic; WenQuanYi Zen Hei fills in Chinese, in faked bold
    // when bold (it has no bold face).
    library.RegisterFamily(std::string(kDefaultFontName), {{kDejaVuSans, 0}, {kZenHei, 0}},
                           {{kDejaVuSansBold, 0}});
    library.RegisterFamily("WenQuanYi Zen Hei", {{kZenHei, 0}, {kDejaVuSans, 0}}, {});
    // Names the templates use for the game's text.
    for (const char* alias : {"Arial", "Default", "DejaVuSans"}) library.RegisterAlias(alias, "DejaVu Sans");
    return true;
  }();
  (void)registered;
  return library;
}

std::shared_ptr<const FontFace> FontLibrary::Faces::Get(const FontFile& file) {
  std::string key = file.path + "#" + std::to_string(file.index);
  auto it = loaded.find(key);
  if (it != loaded.end()) return it->second;
  // FreeType starts with the first face: a run that never draws text (headless) never starts it.
  if (!freetypeTried) {
    freetypeTried = true;
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) == 0)
      freetype = std::shared_ptr<FT_LibraryRec_>(lib, [](FT_LibraryRec_* l) { FT_Done_FreeType(l); });
    else
      Log::Error("Font: FreeType failed to start");
  }
  std::shared_ptr<const FontFace> face = FontFace::Load(freetype, file.path, file.index);
  loaded.emplace(key, face);  // a failure is remembered too, so it is logged once
  return face;
}

std::shared_ptr<const FontFace> FontLibrary::Face(const FontFile& file) { return faces_->Get(file); }

std::shared_ptr<const Font> FontLibrary::RegisterFamily(const std::string& name,
                                                        const std::vector<FontFile>& regular,
                                                        const std::vector<FontFile>& bold) {
  auto loaders = [this](const std::vector<FontFile>& files) {
    std::vector<Font::FaceLoader> out;
    for (const auto& file : files) out.push_back([faces = faces_, file] { return faces->Get(file); });
    return out;
  };
  auto font = std::make_shared<const Font>(name, loaders(regular), loaders(bold));
  families_[Lower(name)] = font;
  return font;
}

void FontLibrary::RegisterAlias(const std::string& alias, const std::string& name) {
  aliases_[Lower(alias)] = Lower(name);
}

std::shared_ptr<const Font> FontLibrary::Find(std::string_view name) const {
  std::string key = Lower(name);
  if (auto a = aliases_.find(key); a != aliases_.end()) key = a->second;
  auto it = families_.find(key);
  return it == families_.end() ? nullptr : it->second;
}

std::shared_ptr<const Font> FontLibrary::Resolve(std::string_view name) {
  if (!name.empty()) {
    if (auto font = Find(name)) return font;
    if (warned_.insert(std::string(name)).second) {
      Log::Warning("Font: unknown font \"" + std::string(name) + "\", using " + std::string(kDefaultFontName));
    }
  }
  return Find(kDefaultFontName);
}

}  // namespace engine::ui
