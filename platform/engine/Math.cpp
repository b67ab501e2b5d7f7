/*
 * Implements the colour, rotation, vector, scalar and random helpers on glm's float types. The
 * static Random calls share one process-wide engine while a Generator owns its own, and both go
 * through the same two range helpers. Degenerate input such as a zero axis or direction is caught
 * early and answered with identity, zero or the target instead of a division by zero. Angles come
 * in and go out in degrees and are radians only around trigonometric calls.
 */
#include "platform/engine/Math.h"

#include <algorithm>
#include <cfenv>
#include <cmath>

#include <glm/gtx/quaternion.hpp>

namespace engine {
namespace {
float Wrap360(float deg) {
  float r = std::fmod(deg, 360.f);
  if (r < 0) r += 360.f;
  // Adding 360 to a tiny negative such as -1e-9 rounds to exactly 360, which would fall outside
  // [0, 360).
  if (r >= 360.f) r = 0;
  return r;
}
std::mt19937& GlobalEngine() {
  static std::mt19937 e{std::random_device{}()};
  return e;
}
int IntRange(std::mt19937& e, int lo, int hi) {
  // An empty or reversed range gives lo without a draw, leaving the sequence where it was. The
  // distribution includes both ends, hence hi - 1 below.
  if (hi <= lo) return lo;
  return std::uniform_int_distribution<int>(lo, hi - 1)(e);
}
float FloatRange(std::mt19937& e, float lo, float hi) {
  float u = float(double(e()) / double(std::mt19937::max()));
  return lo + (hi - lo) * u;
}
}  // namespace

bool Color::TryParseHtml(std::string_view text, Color& out) {
  if (!text.empty() && text.front() == '#') text.remove_prefix(1);
  auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  // Every digit is checked before any is decoded, so `byte` never sees the -1, and `out` stays
  // untouched on failure.
  for (char c : text)
    if (hex(c) < 0) return false;
  auto byte = [&](std::size_t i) { return float(hex(text[i]) * 16 + hex(text[i + 1])) / 255.f; };
  if (text.size() == 3 || text.size() == 4) {
    float ch[4] = {1, 1, 1, 1};
    // Times 17 doubles the digit: 'a' is 10, and 170 is 0xaa. Alpha keeps its 1 when only three
    // digits are given.
    for (std::size_t i = 0; i < text.size(); ++i) ch[i] = float(hex(text[i]) * 17) / 255.f;
    out = {ch[0], ch[1], ch[2], ch[3]};
    return true;
  }
  if (text.size() == 6 || text.size() == 8) {
    out = {byte(0), byte(2), byte(4), text.size() == 8 ? byte(6) : 1.f};
    return true;
  }
  return false;
}

Color Color::Lerp(const Color& a, const Color& b, float t) {
  t = mathf::Clamp01(t);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

namespace quat {
Quaternion Identity() { return Quaternion(1, 0, 0, 0); }

Quaternion Euler(float x, float y, float z) {
  Quaternion qx = glm::angleAxis(glm::radians(x), glm::vec3(1, 0, 0));
  Quaternion qy = glm::angleAxis(glm::radians(y), glm::vec3(0, 1, 0));
  Quaternion qz = glm::angleAxis(glm::radians(z), glm::vec3(0, 0, 1));
  return glm::normalize(qy * qx * qz);
}

Vector3 ToEuler(const Quaternion& q) {
  glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  auto M = [&](int r, int c) { return m[c][r]; };
  // With R = Ry * Rx * Rz, row 1, column 2 holds -sin(x). The accessor above is needed because glm
  // indexes by column first.
  float sx = -M(1, 2);
  float x, y, z;
  if (std::fabs(sx) < 0.9999995f) {
    x = std::asin(std::clamp(sx, -1.f, 1.f));
    y = std::atan2(M(0, 2), M(2, 2));
    z = std::atan2(M(1, 0), M(1, 1));
  } else {
    // At x = 90 or -90 degrees, Y and Z turn about the same axis and can't be told apart, so z is
    // set to 0 and y carries both: Euler(90, 50, 20) reads back as (90, 30, 0).
    x = sx > 0 ? mathf::PI / 2 : -mathf::PI / 2;
    z = 0;
    y = std::atan2(-M(2, 0), M(0, 0));
  }
  return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

Quaternion AngleAxis(float degrees, const Vector3& axis) {
  float len = glm::length(axis);
  if (len < 1e-9f) return Identity();
  return glm::angleAxis(glm::radians(degrees), axis / len);
}

Quaternion FromToRotation(const Vector3& from, const Vector3& to) {
  float a = glm::length(from), b = glm::length(to);
  if (a < 1e-9f || b < 1e-9f) return Identity();
  return glm::rotation(from / a, to / b);
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
  float len = glm::length(forward);
  if (len < 1e-9f) return Identity();
  Vector3 f = forward / len;
  Vector3 u = up;
  // An up parallel to f spans no plane with it. World up replaces it, or world forward when f
  // itself is nearly vertical, so looking straight up with the default up uses +Z.
  if (glm::length(glm::cross(u, f)) < 1e-6f) u = std::fabs(f.y) < 0.9f ? vec3::up : vec3::forward;
  return glm::normalize(glm::quatLookAtLH(f, u));
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
  return glm::normalize(glm::slerp(a, b, mathf::Clamp01(t)));
}
Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t) {
  t = mathf::Clamp01(t);
  Quaternion bb = glm::dot(a, b) < 0 ? -b : b;
  return glm::normalize(Quaternion(a.w + (bb.w - a.w) * t, a.x + (bb.x - a.x) * t, a.y + (bb.y - a.y) * t,
                                   a.z + (bb.z - a.z) * t));
}
float Angle(const Quaternion& a, const Quaternion& b) {
  float d = std::min(std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.f);
  // Rotations closer than about 0.16 degrees count as equal. RotateTowards then returns `to`
  // outright and doesn't divide by zero.
  return d > 0.999999f ? 0.f : glm::degrees(std::acos(d) * 2.f);
}
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
  float angle = Angle(from, to);
  if (angle == 0) return to;
  return glm::normalize(glm::slerp(from, to, std::min(1.f, maxDegrees / angle)));
}
Quaternion Inverse(const Quaternion& q) { return glm::inverse(q); }
}  // namespace quat

namespace vec {
float Angle(const Vector3& a, const Vector3& b) {
  float d = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
  if (d < 1e-15f) return 0;
  return glm::degrees(std::acos(std::clamp(glm::dot(a, b) / d, -1.f, 1.f)));
}
float Distance(const Vector3& a, const Vector3& b) { return glm::length(a - b); }
Vector3 Normalize(const Vector3& v) {
  float l = glm::length(v);
  return l > 1e-5f ? v / l : Vector3(0);
}
float Magnitude(const Vector3& v) { return glm::length(v); }
Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * mathf::Clamp01(t); }
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta) {
  Vector3 d = target - current;
  float l = glm::length(d);
  // Snapping avoids overshoot. The l == 0 test matters for a negative maxDelta, where the first
  // test fails and the step would divide by zero.
  if (l <= maxDelta || l == 0) return target;
  return current + d / l * maxDelta;
}
// Dividing by the squared length lets n have any length. A near-zero n projects to zero, so
// ProjectOnPlane then returns v unchanged.
Vector3 Project(const Vector3& v, const Vector3& n) {
  float nn = glm::dot(n, n);
  return nn < 1e-15f ? Vector3(0) : n * (glm::dot(v, n) / nn);
}
Vector3 ProjectOnPlane(const Vector3& v, const Vector3& n) { return v - Project(v, n); }
float Distance(const Vector2& a, const Vector2& b) { return glm::length(a - b); }
Vector2 Lerp(const Vector2& a, const Vector2& b, float t) { return a + (b - a) * mathf::Clamp01(t); }
}  // namespace vec

namespace mathf {
float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
float Clamp01(float v) { return Clamp(v, 0.f, 1.f); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
float InverseLerp(float a, float b, float v) { return a == b ? 0.f : Clamp01((v - a) / (b - a)); }
float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + Sign(target - current) * maxDelta;
}
float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.f, length); }
float PingPong(float t, float length) {
  t = Repeat(t, length * 2.f);
  return length - std::fabs(t - length);
}
// The result lies in (-180, 180]: from 10 to 350, Repeat gives 340, which becomes -20.
float DeltaAngle(float current, float target) {
  float d = Repeat(target - current, 360.f);
  if (d > 180.f) d -= 360.f;
  return d;
}
float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
bool Approximately(float a, float b) {
  // The tolerance is a millionth of the larger magnitude. The tiny Epsilon term keeps it above
  // zero, without which 0 and 0 would fail the strict comparison.
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8);
}
int RoundToInt(float v) { return int(std::nearbyint(v)); }
int FloorToInt(float v) { return int(std::floor(v)); }
int CeilToInt(float v) { return int(std::ceil(v)); }
float Sign(float v) { return v >= 0 ? 1.f : -1.f; }

double Round(double value, int digits) {
  double scale = std::pow(10.0, digits);
  double scaled = value * scale;
  // Guard the representation error of values such as 2.0005 so that a true half rounds to even.
  double r = std::nearbyint(scaled);
  // 2.0005 at 3 digits scales to about 2000.5, so the even 2000 is taken and the result is 2. For
  // -2.5 at 0 digits, floor gives -3, which is odd, so -2 is taken.
  if (std::fabs(std::fabs(scaled - std::trunc(scaled)) - 0.5) < 1e-9) {
    double lower = std::floor(scaled), upper = lower + 1;
    r = std::fmod(lower, 2.0) == 0 ? lower : upper;
  }
  return r / scale;
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime, float maxSpeed) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.f / smoothTime;
  float x = omega * deltaTime;
  float e = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float originalTarget = target;
  float maxChange = maxSpeed * smoothTime;
  change = Clamp(change, -maxChange, maxChange);
  // Moves the working target to within maxChange of current, which limits the speed;
  // originalTarget is kept for the overshoot test.
  target = current - change;
  float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * e;
  float output = target + (change + temp) * e;
  if ((originalTarget - current > 0.f) == (output > originalTarget)) {
    output = originalTarget;
    velocity = deltaTime > 0 ? (output - originalTarget) / deltaTime : 0.f;
  }
  return output;
}
}  // namespace mathf

int Random::Range(int lo, int hi) { return IntRange(GlobalEngine(), lo, hi); }
float Random::Range(float lo, float hi) { return FloatRange(GlobalEngine(), lo, hi); }
float Random::value() { return FloatRange(GlobalEngine(), 0.f, 1.f); }
Vector3 Random::insideUnitSphere() {
  // Draws points in the enclosing cube until one falls inside the sphere, about 52% of tries, so a
  // call consumes a varying number of values from the shared engine.
  for (;;) {
    Vector3 v{Range(-1.f, 1.f), Range(-1.f, 1.f), Range(-1.f, 1.f)};
    if (glm::dot(v, v) <= 1.f) return v;
  }
}
Vector2 Random::insideUnitCircle() {
  for (;;) {
    Vector2 v{Range(-1.f, 1.f), Range(-1.f, 1.f)};
    if (glm::dot(v, v) <= 1.f) return v;
  }
}
void Random::InitState(uint32_t seed) { GlobalEngine().seed(seed); }
int Random::Generator::Range(int lo, int hi) { return IntRange(engine_, lo, hi); }
float Random::Generator::Range(float lo, float hi) { return FloatRange(engine_, lo, hi); }

}  // namespace engine
