#pragma once
// Loads font files once and resolves the font names that templates use to our families.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

struct FT_LibraryRec_;

namespace engine::ui {

class Font;
class FontFace;

/// A font file and the face inside it (collections such as .ttc hold several).
struct FontFile {
  std::string path;
  int index = 0;
};

/// The process's fonts. `Default()` knows the families in platform/engine/ui/Fonts.md; tests may
/// build their own library. Main thread only.
class FontLibrary {
 public:
  /// An empty library (no families).
  FontLibrary();
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  /// The shared library with the standard families and names registered.
  static FontLibrary& Default();
  /// The family used when a text names none or an unknown one.
  static constexpr std::string_view kDefaultFontName = "DejaVu Sans";

  /// Registers (or replaces) a family. Its files load when the family first needs them (see
  /// Font); those that fail are logged and skipped.
  std::shared_ptr<const Font> RegisterFamily(const std::string& name, const std::vector<FontFile>& regular,
                                             const std::vector<FontFile>& bold);
  /// Makes `alias` another name for the family `name` (case-insensitive, like every lookup).
  void RegisterAlias(const std::string& alias, const std::string& name);

  /// The family of that name or alias; null when there is none.
  std::shared_ptr<const Font> Find(std::string_view name) const;
  /// The family of that name, or the default family (an unknown name warns once).
  std::shared_ptr<const Font> Resolve(std::string_view name);

  /// The face of a file, loaded on first use and shared; null when it cannot be loaded.
  std::shared_ptr<const FontFace> Face(const FontFile& file);

 private:
  // FreeType and the loaded faces, shared with the families' loaders (a family may outlive us).
  struct Faces {
    std::shared_ptr<FT_LibraryRec_> freetype;  // started by the first Get
    bool freetypeTried = false;
    std::map<std::string, std::shared_ptr<const FontFace>> loaded;  // "path#index"
    std::shared_ptr<const FontFace> Get(const FontFile& file);
  };
  std::shared_ptr<Faces> faces_;
  std::map<std::string, std::shared_ptr<const Font>> families_;   // lower-case name
  std::map<std::string, std::string> aliases_;                    // lower-case alias -> name
  std::set<std::string> warned_;
};

}  // namespace engine::ui
