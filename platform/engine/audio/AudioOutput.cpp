#include "platform/engine/audio/AudioOutput.h"

namespace engine {
namespace {
std::unique_ptr<AudioOutput>& Slot() {
  // Never destroyed: sources still stop their voices while the process exits.
  union Holder {
    std::unique_ptr<AudioOutput> output;
    Holder() : output(std::make_unique<SilentAudioOutput>()) {}
    ~Holder() {}
  };
  static Holder holder;
  return holder.output;
}
}  // namespace

AudioOutput& AudioOutput::Current() { return *Slot(); }
void AudioOutput::Install(std::unique_ptr<AudioOutput> output) {
  Slot() = output ? std::move(output) : std::make_unique<SilentAudioOutput>();
}

}  // namespace engine
