/*
 * Turns a type and a resource path into one shared object, loading it from disk on first use and
 * serving it from a cache afterwards. Loaders and container extensions are registered first; a
 * load then checks the cache, searches the root folders for a file, and hands that file to the
 * loader whose extension fits. Failures are cached too, so a bad path is searched and logged once
 * until the cache is cleared or an object is put under it. Loaders, roots and cache share one
 * state object, and nothing here locks it.
 */
#include "platform/engine/Resources.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <set>

#include "platform/engine/Application.h"
#include "platform/engine/Files.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/ObjectFile.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/World.h"

#ifndef LONGSHOT_GENERATED_DIR
#define LONGSHOT_GENERATED_DIR "generated"
#endif

namespace engine {
namespace {
struct LoaderEntry {
  std::vector<std::string> extensions;
  Resources::Loader loader;
};
// Every way a type loads, in registration order; each file extension belongs to one of them.
struct LoaderSet {
  std::vector<LoaderEntry> entries;
  std::vector<std::string> Extensions() const {
    std::vector<std::string> all;
    for (auto& e : entries) all.insert(all.end(), e.extensions.begin(), e.extensions.end());
    return all;
  }
  // The longest matching extension wins, whatever the registration order: with ".json" and
  // ".anim.json" registered, "run.anim.json" goes to the second. The pointer points into
  // `entries`, so registering another loader for the type can invalidate it.
  const Resources::Loader* For(const std::string& file) const {
    const Resources::Loader* best = nullptr;
    std::size_t bestLength = 0;
    for (auto& e : entries)
      for (auto& ext : e.extensions)
        if (file.size() >= ext.size() && ext.size() > bestLength &&
            file.compare(file.size() - ext.size(), ext.size(), ext) == 0) {
          best = &e.loader;
          bestLength = ext.size();
        }
    return best;
  }
};
// `owned` stays empty for templates and aliases, whose lifetime is decided elsewhere. `object`
// reads as null once its target is destroyed, which is how a stale entry is told from a missing
// one.
struct CacheEntry {
  Ref<Object> object;
  std::unique_ptr<Object> owned;
  bool missing = false;
};
struct State {
  std::map<std::type_index, LoaderSet> loaders;
  std::vector<std::string> containers;  // extensions of files that hold several resources
  std::map<std::pair<std::type_index, std::string>, CacheEntry> cache;
  std::vector<std::string> roots;
  bool rootsSet = false;
};
// A function-local static, because loaders are registered during static initialisation and the
// state must exist whenever the first of them runs.
State& S() {
  static State s;
  return s;
}

// Strips slashes at both ends only: "/Music/Click/" becomes "Music/Click", but a doubled slash
// inside stays and makes a different cache key.
std::string Normalise(std::string_view path) {
  std::string p(path);
  while (!p.empty() && p.front() == '/') p.erase(p.begin());
  while (!p.empty() && p.back() == '/') p.pop_back();
  return p;
}

// Resource paths come from content and from the game; keep them inside the resource folders.
bool SafePath(const std::string& p) {
  // Refuses two dots anywhere, so a name such as "a..b" is rejected as well.
  if (p.find("..") != std::string::npos) return false;
  return p.find('\\') == std::string::npos;
}

// Registers templates at start-up. Exceptions become the error text, and `owned` is left empty
// because the world owns the object.
const bool g_templateLoader [[maybe_unused]] = [] {
  Resources::RegisterLoader(typeid(GameObject), {".json"},
                            [](const std::string& file, const std::string&, std::string& error) {
                              Resources::Loaded out;
                              try {
                                auto tops = LoadObjectFile(file, false);
                                out.object = tops.empty() ? nullptr : tops.front();
                              } catch (const std::exception& e) {
                                error = e.what();
                              }
                              return out;
                            });
  return true;
}();
}  // namespace

// Until SetRoots is called the defaults are rebuilt on each call, so a later change of the assets
// path is picked up. Earlier roots win over later ones.
std::vector<std::string> Resources::Roots() {
  State& s = S();
  if (!s.rootsSet) {
    s.roots = {files::Join(Application::assetsPath(), "resources"), files::Join(LONGSHOT_GENERATED_DIR, "resources")};
  }
  return s.roots;
}
void Resources::SetRoots(std::vector<std::string> roots) {
  S().roots = std::move(roots);
  S().rootsSet = true;
}

void Resources::RegisterLoader(std::type_index type, std::vector<std::string> extensions, Loader loader) {
  // With {".png", ".jpg"} registered, adding ".png" again leaves the old entry with ".jpg" and
  // puts the new one last, so ".jpg" is now searched first.
  auto& entries = S().loaders[type].entries;
  // An extension registered again moves to the new loader.
  for (auto& e : entries)
    std::erase_if(e.extensions, [&](const std::string& x) {
      return std::find(extensions.begin(), extensions.end(), x) != extensions.end();
    });
  std::erase_if(entries, [](const LoaderEntry& e) { return e.extensions.empty(); });
  entries.push_back({std::move(extensions), std::move(loader)});
}
void Resources::RegisterContainer(std::vector<std::string> extensions) {
  auto& c = S().containers;
  for (auto& e : extensions)
    if (std::find(c.begin(), c.end(), e) == c.end()) c.push_back(e);
}
bool Resources::HasLoader(std::type_index type) { return S().loaders.count(type) != 0; }

std::string Resources::FindFile(std::string_view path, const std::vector<std::string>& extensions) {
  std::string p = Normalise(path);
  if (p.empty() || !SafePath(p)) return {};
  // Root outranks extension: a file in the first root with the last extension beats one in the
  // second root with the first. LoadAllUntyped ranks its files the same way and must stay in step.
  for (const std::string& root : Roots())
    for (const std::string& ext : extensions) {
      std::string f = files::Join(root, p + ext);
      if (files::Exists(f)) return f;
    }
  return {};
}

namespace {
// Loads `file` with `loader` as the resource at `key`'s path (normalised) and caches it.
Object* LoadFound(const std::pair<std::type_index, std::string>& key, const Resources::Loader* loader,
                  const std::string& file) {
  State& s = S();
  const std::string& path = key.second;
  std::string error;
  Resources::Loaded loaded = loader ? (*loader)(file, path, error) : Resources::Loaded{};
  if (!loaded.object) {
    Log::Error("cannot load resource '" + path + "': " + error);
    s.cache[key].missing = true;
    return nullptr;
  }
  // "Music/Click" gives "Click"; a path without a slash is used whole.
  std::string name = path.substr(path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1);
  loaded.object->SetName(name);
  CacheEntry& e = s.cache[key];
  e.object = loaded.object;
  e.owned = std::move(loaded.owned);
  return loaded.object;
}

// The cached object for `key`: found (in `out`), known to be missing, or still to be loaded.
enum class Cached { Found, Missing, No };
// `out` is written only for Found, so callers start it at null and can treat Missing as a null
// result.
Cached LookUp(const std::pair<std::type_index, std::string>& key, Object*& out) {
  State& s = S();
  auto it = s.cache.find(key);
  if (it == s.cache.end()) return Cached::No;
  if (it->second.object) {
    out = it->second.object.get();
    return Cached::Found;
  }
  if (it->second.missing) return Cached::Missing;
  s.cache.erase(it);  // a cached object that has been destroyed is loaded again
  return Cached::No;
}
}  // namespace

Object* Resources::LoadUntyped(std::type_index type, std::string_view rawPath) {
  State& s = S();
  std::string path = Normalise(rawPath);
  auto key = std::make_pair(type, path);
  Object* found = nullptr;
  if (LookUp(key, found) != Cached::No) return found;
  auto lit = s.loaders.find(type);
  // Not cached as missing, so the same path can load once a loader for the type is registered.
  if (lit == s.loaders.end()) {
    Log::Warning("no loader for the type asked of resource '" + path + "'");
    return nullptr;
  }
  std::string file = FindFile(path, lit->second.Extensions());
  // The container is loaded for its side effect of adding parts to the cache, hence the second
  // lookup. If this part is not among them, the path is recorded as missing below.
  if (file.empty() && LoadFromContainer(path)) {
    if (auto it = s.cache.find(key); it != s.cache.end() && it->second.object) return it->second.object.get();
  }
  if (file.empty()) {
    Log::Warning("Resource not found: " + path);
    s.cache[key].missing = true;
    return nullptr;
  }
  return LoadFound(key, lit->second.For(file), file);
}

std::vector<Object*> Resources::LoadAllUntyped(std::type_index type, std::string_view rawFolder) {
  State& s = S();
  std::string folder = Normalise(rawFolder);
  std::vector<Object*> out;
  auto lit = s.loaders.find(type);
  if (lit == s.loaders.end() || !SafePath(folder)) return out;
  const std::vector<std::string> extensions = lit->second.Extensions();
  // Each name once, from the file Load would take (the first root, then the first extension),
  // found in one pass over each folder rather than by probing for every name.
  struct Pick {
    std::size_t root, extension;
    std::string file;
  };
  std::map<std::string, Pick> stems;
  std::vector<std::string> roots = Roots();
  for (std::size_t r = 0; r < roots.size(); ++r) {
    std::string dir = folder.empty() ? roots[r] : files::Join(roots[r], folder);
    for (std::string& fname : files::ListFiles(dir)) {
      for (std::size_t x = 0; x < extensions.size(); ++x) {
        const std::string& ext = extensions[x];
        // A file whose whole name is the extension has no stem and is skipped.
        if (fname.size() <= ext.size() || fname.compare(fname.size() - ext.size(), ext.size(), ext) != 0) continue;
        // The full path must be built before `fname` is cut down to its stem.
        Pick pick{r, x, files::Join(dir, fname)};
        fname.resize(fname.size() - ext.size());
        auto [it, added] = stems.try_emplace(std::move(fname), std::move(pick));
        // try_emplace leaves `pick` unmoved when the stem already exists, so it can still be used
        // here. Pairs compare root first: (0, 1) replaces (1, 0).
        if (!added && std::pair(r, x) < std::pair(it->second.root, it->second.extension)) it->second = std::move(pick);
        break;
      }
    }
  }
  for (const auto& [stem, pick] : stems) {
    // Built in the form Normalise gives, so these entries are shared with single loads.
    auto key = std::make_pair(type, folder.empty() ? stem : folder + "/" + stem);
    Object* o = nullptr;
    if (LookUp(key, o) == Cached::No) o = LoadFound(key, lit->second.For(pick.file), pick.file);
    if (o) out.push_back(o);
  }
  // Sorts by the object's current name, which may differ from the stem if it was renamed after
  // loading.
  std::stable_sort(out.begin(), out.end(), [](Object* a, Object* b) { return a->name() < b->name(); });
  return out;
}

// "Models/Man/Idle" may be a part of the model file "Models/Man": loading the file adds its parts.
bool Resources::LoadFromContainer(const std::string& path) {
  auto slash = path.find_last_of('/');
  if (slash == std::string::npos || S().containers.empty()) return false;
  std::string parent = path.substr(0, slash);
  if (FindFile(parent, S().containers).empty()) return false;
  auto key = std::make_pair(std::type_index(typeid(GameObject)), parent);
  // A parent already loaded has added its parts, and one known to be missing has none, so neither
  // is tried again. A destroyed parent is reloaded.
  if (auto it = S().cache.find(key); it != S().cache.end() && (it->second.object || it->second.missing)) return false;
  return LoadUntyped(typeid(GameObject), parent) != nullptr;
}

// Destroys the objects the cache owns, so plain pointers to them from earlier loads dangle.
// Loaders, containers and roots are kept.
void Resources::ClearCache() { S().cache.clear(); }

// Replaces whatever was under the path, destroying an object the entry owned, and lifts an earlier
// missing mark.
void Resources::Add(std::type_index type, std::string path, std::unique_ptr<Object> object) {
  CacheEntry& e = S().cache[{type, Normalise(path)}];
  e.object = object.get();
  e.owned = std::move(object);
  e.missing = false;
}

// The cache takes no ownership: once the owner destroys the object, the next lookup drops the
// entry and tries to load from a file.
void Resources::AddAlias(std::type_index type, std::string path, Object* object) {
  CacheEntry& e = S().cache[{type, Normalise(path)}];
  e.object = object;
  e.owned.reset();
  e.missing = false;
}

}  // namespace engine
