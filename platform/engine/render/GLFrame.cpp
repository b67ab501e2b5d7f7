/*
 * Builds the matrices that take engine camera space to OpenGL clip space: FromEngineFrame flips Z
 * first, then one of the two projections is applied.
 */
#include "platform/engine/render/GLFrame.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine::gl {

Matrix4x4 FromEngineFrame() { return glm::scale(Matrix4x4(1.f), Vector3(1, 1, -1)); }

Matrix4x4 Perspective(float fov, float aspect, float n, float f) {
  return glm::perspectiveRH_NO(glm::radians(fov), aspect, n, f);
}

Matrix4x4 Orthographic(float halfHeight, float aspect, float n, float f) {
  float w = halfHeight * aspect;
  return glm::orthoRH_NO(-w, w, -halfHeight, halfHeight, n, f);
}

}  // namespace engine::gl
