/*
 * Keeps active projectors in a live list and builds the matrix that maps world points into a
 * projector's clip space. The lens fields feed that matrix, and registration makes them and the
 * material loadable by name.
 */
#include "platform/engine/render/Projector.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/Reflection.h"
#include "platform/engine/Transform.h"
#include "platform/engine/render/GLFrame.h"
#include "platform/engine/render/LiveList.h"
#include "platform/engine/render/Material.h"

namespace engine {

Projector::~Projector() { LiveList<Projector>::Get().Remove(this); }
void Projector::OnEnable() { LiveList<Projector>::Get().Add(this); }
void Projector::OnDisable() { LiveList<Projector>::Get().Remove(this); }

Matrix4x4 Projector::viewProjectionMatrix() const {
  Transform* t = transform();
  // Only position and rotation go in, so scaling the object does not stretch the projection.
  Matrix4x4 toWorld = glm::translate(Matrix4x4(1.f), t->position()) * glm::mat4_cast(t->rotation());
  Matrix4x4 proj = orthographic_ ? gl::Orthographic(orthographicSize_, aspectRatio_, near_, far_)
                                 : gl::Perspective(fieldOfView_, aspectRatio_, near_, far_);
  // Read from right to left: world to projector space, then to the OpenGL frame, then the lens.
  // The order cannot be swapped.
  return proj * gl::FromEngineFrame() * glm::inverse(toWorld);
}

ENGINE_REGISTER_COMPONENT(Projector, [](auto& t) {
  t.template Base<Component>()
      .Field("nearClipPlane", &Projector::near_)
      .Field("farClipPlane", &Projector::far_)
      .Field("fieldOfView", &Projector::fieldOfView_)
      .Field("aspectRatio", &Projector::aspectRatio_)
      .Field("orthographic", &Projector::orthographic_)
      .Field("orthographicSize", &Projector::orthographicSize_)
      .Field("ignoreLayers", &Projector::ignoreLayers_)
      .Field("material", &Projector::material_);
});

}  // namespace engine
