/*
 * Keeps a created flag per texture and one shared reference to the active texture, which
 * SetActive() replaces and the engine's reset hook clears.
 */
#include "platform/engine/render/RenderTexture.h"

#include <algorithm>

#include "platform/engine/Engine.h"

namespace engine {
namespace {
Ref<RenderTexture>& Active() {
  static Ref<RenderTexture> active;
  return active;
}
const bool g_reset [[maybe_unused]] = Engine::AddResetHook([] { Active().reset(); });
}  // namespace

// Width and height are raised to at least 1, so 0 by -5 becomes 1 by 1.
RenderTexture::RenderTexture(int width, int height, int depthBits, RenderTextureFormat format)
    : Texture(std::max(width, 1), std::max(height, 1)), depth_(depthBits), format_(format) {}

bool RenderTexture::Create() {
  created_ = true;
  return true;
}
void RenderTexture::Release() { created_ = false; }

RenderTexture* RenderTexture::active() { return Active().get(); }
void RenderTexture::SetActive(RenderTexture* texture) { Active() = texture; }

}  // namespace engine
