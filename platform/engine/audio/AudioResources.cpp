// Loaders for sound clips: ".wav" and ".ogg" files. A clip's file is opened when the clip is
// first played or measured, and its samples decoded when first played: the game loads every
// clip at start and plays a few of them.
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/audio/AudioClip.h"

namespace engine {
namespace {
const bool g_loader [[maybe_unused]] = [] {
  Resources::RegisterLoader(typeid(AudioClip), {".wav", ".ogg"},
                            [](const std::string& file, const std::string&, std::string&) {
                              Resources::Loaded out;
                              bool ogg = file.size() > 4 && file.compare(file.size() - 4, 4, ".ogg") == 0;
                              auto clip = AudioClip::Deferred([file, ogg] {
                                std::string error;
                                auto opened = ogg ? AudioClip::FromOggFile(file, error) : AudioClip::FromWavFile(file, error);
                                if (!opened) Log::Error("sound " + file + " not played: " + error);
                                return opened;
                              });
                              out.object = clip.get();
                              out.owned = std::move(clip);
                              return out;
                            });
  return true;
}();
}  // namespace
}  // namespace engine
