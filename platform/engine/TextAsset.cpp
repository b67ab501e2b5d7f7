/*
 * Registers, during static initialisation, the loader that turns .txt and .json resources into
 * TextAsset objects. The loader reads the whole file and hands back the asset together with its
 * ownership.
 */
#include "platform/engine/TextAsset.h"

#include "platform/engine/Files.h"
#include "platform/engine/Resources.h"

namespace engine {
namespace {
const bool g_loader [[maybe_unused]] = [] {
  Resources::RegisterLoader(typeid(TextAsset), {".txt", ".json"},
                            [](const std::string& file, const std::string&, std::string& error) {
                              Resources::Loaded out;
                              auto text = files::ReadFile(file);
                              if (!text) {
                                // An empty result together with the error text reports the
                                // failure.
                                error = "cannot read " + file;
                                return out;
                              }
                              // Searching backwards from position 0 can match only at the start,
                              // so this is a prefix test.
                              if (text->rfind("\xEF\xBB\xBF", 0) == 0) text->erase(0, 3);
                              auto asset = std::make_unique<TextAsset>(std::move(*text));
                              // The raw pointer is taken before the move empties the unique_ptr.
                              out.object = asset.get();
                              out.owned = std::move(asset);
                              return out;
                            });
  return true;
}();
}  // namespace
}  // namespace engine
