/*
 * Sets up a projected shadow once, in Start, from a render texture, the projector already on the
 * object and a camera added beside it. The camera renders into the texture and the projector's
 * material samples it, so the texture, owned here, is what links the two. The size and layer
 * fields are read only in Start and must be set before it runs.
 */
#include "app/effects/ProjectorShadow.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/Projector.h"
#include "platform/engine/render/RenderTexture.h"
#include "platform/engine/render/Shader.h"

ENGINE_REGISTER_COMPONENT(ProjectorShadow, [](auto& t) {
  t.template Base<engine::Component>()
      .Field("mProjectorSize", &ProjectorShadow::mProjectorSize)
      .Field("mLayerCaster", &ProjectorShadow::mLayerCaster)
      .Field("mLayerIgnoreReceiver", &ProjectorShadow::mLayerIgnoreReceiver);
});

// Constructor and destructor are defined here because the header only forward-declares
// RenderTexture, and unique_ptr needs the complete type to delete it.
ProjectorShadow::ProjectorShadow() = default;
ProjectorShadow::~ProjectorShadow() = default;

void ProjectorShadow::Start() {
  mShadowRT_ = std::make_unique<engine::RenderTexture>(1024, 1024, 0, engine::RenderTextureFormat::R8);
  mShadowRT_->SetName("ShadowRT");
  mShadowRT_->SetAntiAliasing(1);
  mShadowRT_->SetFilterMode(engine::FilterMode::Bilinear);
  mShadowRT_->SetWrapMode(engine::TextureWrapMode::Clamp);

  mProjector = gameObject()->GetComponent<engine::Projector>();
  // The texture already exists at this point, so after this early return mShadowRT() is set while
  // mShadowCam stays empty.
  if (!mProjector) {
    engine::Log::Warning("ProjectorShadow: no projector on " + gameObject()->name());
    return;
  }
  mProjector->SetOrthographic(true);
  mProjector->SetOrthographicSize(mProjectorSize);
  mProjector->SetIgnoreLayers(mLayerIgnoreReceiver);
  if (engine::Material* material = mProjector->material()) material->SetTexture("_ShadowTex", mShadowRT_.get());

  engine::Camera* cam = gameObject()->AddComponent<engine::Camera>();
  cam->SetClearFlags(engine::CameraClearFlags::SolidColor);
  cam->SetBackgroundColor(engine::Color::black());
  cam->SetOrthographic(true);
  cam->SetOrthographicSize(mProjectorSize);
  cam->SetDepth(-100);
  // Size and clip planes are the projector's own, so the texture covers the same volume that it is
  // projected through.
  cam->SetNearClipPlane(mProjector->nearClipPlane());
  cam->SetFarClipPlane(mProjector->farClipPlane());
  cam->SetCullingMask(mLayerCaster);
  cam->SetDepthTextureMode(engine::DepthTextureMode::None);
  cam->SetRenderingPath(engine::RenderingPath::Forward);
  cam->SetTargetTexture(mShadowRT_.get());
  cam->SetReplacementShader(engine::Shader::Find("ProjectorShadow/ShadowCaster"), "RenderType");
  mShadowCam = cam;
}
