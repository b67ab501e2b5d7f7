// Loaders for sound clips: ".wav" and ".ogg" files. Samples are decoded when first played.
#include "platform/engine/Resources.h"
#include "platform/engine/audio/AudioClip.h"

namespace engine {
namespace {
const bool g_loader [[maybe_unused]] = [] {
  Resources::RegisterLoader(typeid(AudioClip), {".wav", ".ogg"},
                            [](const std::string& file, const std::string&, std::string& error) {
                              Resources::Loaded out;
                              bool ogg = file.size() > 4 && file.compare(file.size() - 4, 4, ".ogg") == 0;
                              auto clip = ogg ? AudioClip::FromOggFile(file, error) : AudioClip::FromWavFile(file, error);
                              out.object = clip.get();
                              out.owned = std::move(clip);
                              return out;
                            });
  return true;
}();
}  // namespace
}  // namespace engine
