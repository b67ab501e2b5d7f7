#pragma once
// The one place where our left-handed frame (+X right, +Y up, +Z forward, cameras look along +Z)
// meets OpenGL's right-handed one (cameras look along -Z). Everything else stays in our frame.
//
// Mirroring Z also mirrors winding: our triangles wind clockwise seen from the front, and after the
// conversion they still do in OpenGL's frame, so a GL backend sets glFrontFace(GL_CW).
#include "platform/engine/Math.h"

namespace engine::gl {

/// Maps a point in our camera space to OpenGL's eye space (Z mirrored).
Matrix4x4 FromEngineFrame();
/// OpenGL clip-space projections (NDC z in [-1, 1]) for an eye space looking along -Z.
Matrix4x4 Perspective(float verticalFovDegrees, float aspect, float nearPlane, float farPlane);
Matrix4x4 Orthographic(float halfHeight, float aspect, float nearPlane, float farPlane);
/// The front face winding a GL backend must declare (true: clockwise).
inline constexpr bool kFrontFaceClockwise = true;

}  // namespace engine::gl
