// Loaders for sound clips: ".wav" and ".ogg" files.
#include "platform/engine/Files.h"
#include "platform/engine/Resources.h"
#include "platform/engine/audio/AudioClip.h"

namespace engine {
namespace {
const bool g_loader [[maybe_unused]] = [] {
  Resources::RegisterLoader(typeid(AudioClip), {".wav", ".ogg"},
                            [](const std::string& file, const std::string&, std::string& error) {
                              Resources::Loaded out;
                              auto text = files::ReadFile(file);
                              if (!text) {
                                error = "cannot read " + file;
                                return out;
                              }
                              std::vector<uint8_t> bytes(text->begin(), text->end());
                              bool ogg = file.size() > 4 && file.compare(file.size() - 4, 4, ".ogg") == 0;
                              auto clip = ogg ? AudioClip::FromOgg(bytes, error) : AudioClip::FromWav(bytes, error);
                              out.object = clip.get();
                              out.owned = std::move(clip);
                              return out;
                            });
  return true;
}();
}  // namespace
}  // namespace engine
