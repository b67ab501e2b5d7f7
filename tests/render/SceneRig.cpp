/*
 * Works in two stages, each checking its objects and components before it uses them: first the
 * lens camera and the lens, then the two images. A missing image therefore returns false with the
 * camera already drawn and the texture already on the lens. The texture is owned here and handed
 * out as a raw pointer, so the rig has to outlive the drawing that uses it.
 */
#include "tests/render/SceneRig.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/RenderTexture.h"
#include "platform/engine/ui/Image.h"

namespace rendertest {

SceneRig::SceneRig() = default;
SceneRig::~SceneRig() = default;

bool SceneRig::Wire(int size) {
  engine::GameObject* cam = engine::GameObject::Find("LensCamera");
  engine::GameObject* lens = engine::GameObject::Find("Lens");
  if (!cam || !lens || !cam->GetComponent<engine::Camera>() || !lens->GetComponent<engine::MeshRenderer>()) return false;
  camera_ = cam->GetComponent<engine::Camera>();
  texture_ = std::make_unique<engine::RenderTexture>(size, size, 24);
  texture_->Create();
  // The target goes in before Render, so that this single draw lands in the texture.
  camera_->SetTargetTexture(texture_.get());
  camera_->Render();
  engine::RenderTexture::SetActive(texture_.get());
  lens->GetComponent<engine::MeshRenderer>()->material()->SetMainTexture(texture_.get());
  engine::GameObject* sliced = engine::GameObject::Find("ImageSliced");
  engine::GameObject* filled = engine::GameObject::Find("ImageFilled");
  if (!sliced || !filled || !sliced->GetComponent<engine::ui::Image>() || !filled->GetComponent<engine::ui::Image>())
    return false;
  sliced->GetComponent<engine::ui::Image>()->SetType(engine::ui::Image::Type::Sliced);
  filled->GetComponent<engine::ui::Image>()->SetType(engine::ui::Image::Type::Filled);
  return true;
}

}  // namespace rendertest
