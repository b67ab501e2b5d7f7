#include "platform/engine/backend/sdl_gl/GlRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <vector>

#include "platform/engine/HookGuard.h"
#include "platform/engine/Input.h"
#include "platform/engine/backend/sdl_gl/GlResources.h"
#include "platform/engine/backend/sdl_gl/SceneRenderer.h"
#include "platform/engine/backend/sdl_gl/UiRenderer.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/LiveList.h"
#include "platform/engine/render/Rect.h"
#include "platform/engine/ui/Mask.h"

namespace engine::gl {
namespace {

// A screen camera that clears colour and depth over the whole screen (its viewport and its
// scissor part): nothing drawn to the screen before it shows.
bool FillsScreen(const Camera& c) {
  if (c.targetTexture()) return false;
  const Rect& r = c.rect();
  const Rect& part = c.scissorRect();
  return r.x <= 0 && r.y <= 0 && r.x + r.width >= 1 && r.y + r.height >= 1 && part.x <= 0 && part.y <= 0 &&
         part.x + part.width >= 1 && part.y + part.height >= 1 &&
         (c.clearFlags() == CameraClearFlags::Skybox || c.clearFlags() == CameraClearFlags::SolidColor);
}

}  // namespace

GlRenderer::GlRenderer() = default;

GlRenderer::~GlRenderer() { Camera::SetRenderHook(nullptr); }

std::unique_ptr<GlRenderer> GlRenderer::Create(std::string& error) {
  std::unique_ptr<GlRenderer> r(new GlRenderer());
  r->resources_ = std::make_unique<GlResources>();
  r->scene_ = std::make_unique<SceneRenderer>();
  r->ui_ = std::make_unique<UiRenderer>();
  if (!r->scene_->Init(*r->resources_, error) || !r->ui_->Init(*r->resources_, error)) return nullptr;
  GlRenderer* self = r.get();
  Camera::SetRenderHook([self](Camera& c) { self->RenderCamera(c); });
  return r;
}

void GlRenderer::RenderCamera(Camera& camera) {
  scene_->RenderCamera(camera, width_ > 0 ? width_ : Input::screenWidth(), height_ > 0 ? height_ : Input::screenHeight());
}

void GlRenderer::RenderFrame(int width, int height) {
  width_ = width;
  height_ = height;
  resources_->Collect();
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  glStencilMask(0xFF);
  std::vector<Camera*> cameras = Camera::allCameras();
  // Under a full-screen opaque window nothing drawn to the screen shows: only the cameras that
  // fill render textures (which the window may show) draw.
  const bool underCover = ui_->FindCover(width, height);
  if (underCover)
    cameras.erase(std::remove_if(cameras.begin(), cameras.end(), [](Camera* c) { return !c->targetTexture(); }),
                  cameras.end());
  // Nor does what a later screen camera paints over in full (the bullet's over the range's).
  for (std::size_t i = cameras.size(); i-- > 0;)
    if (FillsScreen(*cameras[i])) {
      auto hidden = cameras.begin() + std::ptrdiff_t(i);
      cameras.erase(std::remove_if(cameras.begin(), hidden, [](Camera* c) { return !c->targetTexture(); }), hidden);
      break;
    }
  // Nothing to clear when the first camera on the screen covers it all and fills its colour (a
  // full-screen clear costs software GL a pass). Under the window's cover the colour is painted
  // over and nothing tests depth; only a mask needs the stencil clear.
  Camera* first = nullptr;
  for (Camera* c : cameras)
    if (!c->targetTexture()) {
      first = c;
      break;
    }
  const bool covered = first && FillsScreen(*first);
  if (underCover) {
    if (!LiveList<ui::Mask>::Get().items().empty()) glClear(GL_STENCIL_BUFFER_BIT);
  } else if (!covered) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  }
  // Once the whole screen is cleared, a later depth-only camera may clear just where it draws,
  // unless a camera after it keeps the depth.
  bool screenCleared = !covered;
  for (std::size_t i = 0; i < cameras.size(); ++i) {
    Camera* c = cameras[i];
    bool laterKeepsDepth = false;
    for (std::size_t j = i + 1; j < cameras.size(); ++j)
      laterKeepsDepth |= !cameras[j]->targetTexture() && cameras[j]->clearFlags() == CameraClearFlags::Nothing;
    scene_->SetDepthClearToDrawn(screenCleared && !laterKeepsDepth && !c->targetTexture());
    GuardCall("camera render", [&] { scene_->RenderCamera(*c, width, height); });
    screenCleared |= FillsScreen(*c);
  }
  scene_->SetDepthClearToDrawn(false);  // cameras drawn on demand clear all they are asked to
  GuardCall("ui render", [&] { ui_->Render(width, height); });
}

}  // namespace engine::gl
