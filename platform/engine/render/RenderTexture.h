#pragma once
// A texture that cameras draw into (the scope's view, the projector's shadow map).
#include "platform/engine/render/Texture.h"

namespace engine {

enum class RenderTextureFormat { ARGB32 = 0, Depth = 1, R8 = 16, Default = 7 };

class RenderTexture : public Texture {
 public:
  /// `depthBits` is 0, 16 or 24.
  RenderTexture(int width, int height, int depthBits = 24, RenderTextureFormat format = RenderTextureFormat::ARGB32);

  int depth() const { return depth_; }
  RenderTextureFormat format() const { return format_; }
  int antiAliasing() const { return antiAliasing_; }
  void SetAntiAliasing(int samples) { antiAliasing_ = samples; }
  bool useMipMap() const { return useMipMap_; }
  void SetUseMipMap(bool on) { useMipMap_ = on; }

  /// The GPU side exists once created (a backend allocates it; headless only keeps the flag).
  bool Create();
  void Release();
  bool IsCreated() const { return created_; }
  /// A camera drew into it (the backend bumps the version so samplers refresh).
  void MarkRendered() { Touch(); }

  /// The texture that reads and blits go to; nullptr for the screen.
  static RenderTexture* active();
  static void SetActive(RenderTexture* texture);

 private:
  int depth_;
  RenderTextureFormat format_;
  int antiAliasing_ = 1;
  bool useMipMap_ = false;
  bool created_ = false;
};

}  // namespace engine
