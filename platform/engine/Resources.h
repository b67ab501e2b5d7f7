#pragma once
// Resources load by path from assets/resources/ (and the generated resources of the build).
// The extension is the loader's business; loads are cached; a missing resource gives none.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/engine/Object.h"

namespace engine {

class Resources {
 public:
  /// What a loader made: the object, and its ownership unless the world owns it (templates).
  struct Loaded {
    Object* object = nullptr;
    std::unique_ptr<Object> owned;
  };
  /// Makes the object for a file found at `file` (full path); `path` is the resource path.
  /// Leaves `object` null and sets `error` on failure.
  using Loader = std::function<Loaded(const std::string& file, const std::string& path, std::string& error)>;

  template <class T>
  static T* Load(std::string_view path) {
    return dynamic_cast<T*>(LoadUntyped(typeid(T), path));
  }
  /// Every resource of type T directly in `folder`, sorted by object name (ordinal).
  template <class T>
  static std::vector<T*> LoadAll(std::string_view folder) {
    std::vector<T*> out;
    for (Object* o : LoadAllUntyped(typeid(T), folder))
      if (T* t = dynamic_cast<T*>(o)) out.push_back(t);
    return out;
  }

  static Object* LoadUntyped(std::type_index type, std::string_view path);
  static std::vector<Object*> LoadAllUntyped(std::type_index type, std::string_view folder);
  /// Registers how files of the given extensions (".json", ".wav", ...) become objects of `type`.
  /// A type may load from several kinds of file, each with its own loader.
  /// Loaders that make a GameObject hand it to the caller, which keeps it as a template.
  static void RegisterLoader(std::type_index type, std::vector<std::string> extensions, Loader loader);
  /// Files of these extensions hold several resources (models): "<file path>/<part>" is loaded by
  /// loading the file, whose loader adds its parts with Add.
  static void RegisterContainer(std::vector<std::string> extensions);
  static bool HasLoader(std::type_index type);
  /// The full path of the first file for `path` with one of the extensions, or "".
  static std::string FindFile(std::string_view path, const std::vector<std::string>& extensions);
  /// Folders searched, in order.
  static std::vector<std::string> Roots();
  static void SetRoots(std::vector<std::string> roots);
  /// Forgets every cached load (engine reset).
  static void ClearCache();
  /// Keeps an object made elsewhere under a path, as if loaded (tests, generated content).
  static void Add(std::type_index type, std::string path, std::unique_ptr<Object> object);
  /// Keeps an object owned elsewhere under a path of another type (a Texture2D as a Texture).
  static void AddAlias(std::type_index type, std::string path, Object* object);

 private:
  static bool LoadFromContainer(const std::string& path);
};

}  // namespace engine
