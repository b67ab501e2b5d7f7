#pragma once
// Vectors, quaternions, colours and the scalar helpers the game uses, on glm.
//
// Frame: left-handed, +X right, +Y up, +Z forward. Euler angles are degrees applied about Z,
// then X, then Y (R = Ry * Rx * Rz), and read back in [0, 360).
#include <cstdint>
#include <random>
#include <string_view>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4x4 = glm::mat4;

namespace vec3 {
inline constexpr Vector3 zero{0, 0, 0};
inline constexpr Vector3 one{1, 1, 1};
inline constexpr Vector3 up{0, 1, 0};
inline constexpr Vector3 down{0, -1, 0};
inline constexpr Vector3 right{1, 0, 0};
inline constexpr Vector3 left{-1, 0, 0};
inline constexpr Vector3 forward{0, 0, 1};
inline constexpr Vector3 back{0, 0, -1};
}  // namespace vec3

/// RGBA in 0..1.
struct Color {
  float r = 0, g = 0, b = 0, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
  static constexpr Color red() { return {1, 0, 0, 1}; }
  static constexpr Color green() { return {0, 1, 0, 1}; }
  static constexpr Color blue() { return {0, 0, 1, 1}; }
  static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }
  /// The engine's yellow (1, 0.92, 0.016).
  static constexpr Color yellow() { return {1, 0.92f, 0.016f, 1}; }
  /// Parses "#rgb", "#rrggbb" or "#rrggbbaa" (the "#" is optional); false on bad text.
  static bool TryParseHtml(std::string_view text, Color& out);
  static Color Lerp(const Color& a, const Color& b, float t);
  Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
  Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  Color operator-(const Color& o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
  bool operator==(const Color&) const = default;
};

namespace quat {
Quaternion Identity();
/// Rotation from Euler degrees (Z, then X, then Y).
Quaternion Euler(float x, float y, float z);
inline Quaternion Euler(const Vector3& e) { return Euler(e.x, e.y, e.z); }
/// Euler degrees of a rotation, each in [0, 360).
Vector3 ToEuler(const Quaternion& q);
Quaternion AngleAxis(float degrees, const Vector3& axis);
Quaternion FromToRotation(const Vector3& from, const Vector3& to);
/// Rotation whose +Z looks along `forward` with +Y as close to `up` as possible.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = vec3::up);
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);
/// Angle in degrees between two rotations.
float Angle(const Quaternion& a, const Quaternion& b);
Quaternion Inverse(const Quaternion& q);
}  // namespace quat

namespace vec {
float Angle(const Vector3& a, const Vector3& b);
float Distance(const Vector3& a, const Vector3& b);
Vector3 Normalize(const Vector3& v);  // zero stays zero
float Magnitude(const Vector3& v);
Vector3 Lerp(const Vector3& a, const Vector3& b, float t);
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta);
Vector3 Project(const Vector3& v, const Vector3& normal);
Vector3 ProjectOnPlane(const Vector3& v, const Vector3& normal);
float Distance(const Vector2& a, const Vector2& b);
Vector2 Lerp(const Vector2& a, const Vector2& b, float t);
}  // namespace vec

/// Scalar helpers.
namespace mathf {
inline constexpr float PI = 3.14159265358979f;
inline constexpr float Deg2Rad = PI / 180.f;
inline constexpr float Rad2Deg = 57.29578f;
inline constexpr float Epsilon = 1.401298e-45f;
float Clamp(float v, float lo, float hi);
int Clamp(int v, int lo, int hi);
float Clamp01(float v);
float Lerp(float a, float b, float t);
float LerpUnclamped(float a, float b, float t);
float InverseLerp(float a, float b, float v);
float MoveTowards(float current, float target, float maxDelta);
/// t - floor(t / length) * length.
float Repeat(float t, float length);
/// length - |repeat(t, 2 length) - length|.
float PingPong(float t, float length);
float DeltaAngle(float current, float target);
float LerpAngle(float a, float b, float t);
bool Approximately(float a, float b);
int RoundToInt(float v);  // halves to even
int FloorToInt(float v);
int CeilToInt(float v);
float Sign(float v);  // 1 for zero, like the engine the game was written against
/// Rounds to `digits` decimals with halves to even.
double Round(double value, int digits);
/// Critically damped spring toward `target`; `velocity` carries over between calls. Single precision,
/// following the standard formula; overshoot snaps to the target with zero velocity.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = 3.402823e38f);
}  // namespace mathf

/// Random numbers: integers in [min, max), floats in [min, max] inclusive.
class Random {
 public:
  static int Range(int minInclusive, int maxExclusive);
  static float Range(float minInclusive, float maxInclusive);
  /// 0..1 inclusive.
  static float value();
  static Vector3 insideUnitSphere();
  static Vector2 insideUnitCircle();
  static void InitState(uint32_t seed);

  /// A seeded generator of its own: the same seed gives the same sequence.
  class Generator {
   public:
    explicit Generator(uint32_t seed) : engine_(seed) {}
    int Range(int minInclusive, int maxExclusive);
    float Range(float minInclusive, float maxInclusive);

   private:
    std::mt19937 engine_;
  };
};

}  // namespace engine
