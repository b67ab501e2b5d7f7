#include "tools/modelgen/RangeItems.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace modelgen {
namespace {

struct GunLook {
  float barrel;  // length ahead of the handguard
  vec4 furniture, metal, accent;
  bool woodHandguard;
};

const GunLook kGuns[kRangeGunCount] = {
    {0.16f, {0.12f, 0.12f, 0.13f, 1}, {0.2f, 0.21f, 0.23f, 1}, {0.55f, 0.56f, 0.58f, 1}, false},
    {0.2f, {0.62f, 0.52f, 0.36f, 1}, {0.16f, 0.16f, 0.17f, 1}, {0.62f, 0.52f, 0.36f, 1}, false},
    {0.28f, {0.38f, 0.4f, 0.3f, 1}, {0.26f, 0.27f, 0.29f, 1}, {0.45f, 0.28f, 0.15f, 1}, true},
};

constexpr float kBore = -0.036f;  // the barrel's axis below the rail's top

void RailTeeth(Mesh& m, int metal, float z0, float z1, float top) {
  for (float z = z0 + 0.006f; z < z1 - 0.004f; z += 0.01f) m.Append(Box({0.024f, 0.004f, 0.005f}, metal), Place({0, top + 0.001f, z}));
}

}  // namespace

Model RangeGun(int id) {
  const GunLook& g = kGuns[id - 1];
  Model model;
  const int root = model.AddNode("RangeGun" + std::to_string(id));
  const int mFurniture = model.AddMaterial({"Furniture", g.furniture, 0, 0.7f});
  const int mMetal = model.AddMaterial({"Metal", g.metal, 0.85f, 0.35f});
  const int mAccent = model.AddMaterial({"Accent", g.accent, g.woodHandguard ? 0.f : 0.6f, g.woodHandguard ? 0.55f : 0.4f});
  const int mDark = model.AddMaterial({"Bore", {0.03f, 0.03f, 0.03f, 1}, 0.5f, 0.6f});
  Mesh body;
  // Upper and lower receiver, the rail on top, the ejection port.
  body.Append(Box({0.034f, 0.03f, 0.24f}, mMetal), Place({0, -0.02f, 0.0f}));
  body.Append(Box({0.031f, 0.036f, 0.17f}, mMetal), Place({0, -0.052f, -0.015f}));
  body.Append(Box({0.023f, 0.008f, 0.3f}, mMetal), Place({0, -0.004f, 0.03f}));
  RailTeeth(body, mMetal, -0.12f, 0.18f, 0.0f);
  body.Append(Box({0.002f, 0.014f, 0.06f}, mDark), Place({0.0175f, -0.02f, 0.01f}));
  // Handguard: an eight-sided tube with cooling slots.
  const float hg0 = 0.12f, hg1 = 0.36f;
  body.Append(LatheZ({{0.024f, hg0}, {0.024f, hg1}, {0.02f, hg1 + 0.01f}}, 8, g.woodHandguard ? mAccent : mFurniture, true, {1}),
              Place({0, kBore, 0}, {0, 0, 22.5f}));
  for (float z = hg0 + 0.03f; z < hg1 - 0.02f; z += 0.045f)
    for (float side : {-1.f, 1.f}) body.Append(Box({0.002f, 0.01f, 0.025f}, mDark), Place({side * 0.0225f, kBore, z}));
  // Barrel with a muzzle brake.
  const float muzzle = hg1 + g.barrel;
  body.Append(LatheZ({{0.0095f, hg1}, {0.0085f, muzzle - 0.05f}}, 16, mMetal), Place({0, kBore, 0}));
  body.Append(LatheZ({{0.014f, muzzle - 0.05f}, {0.014f, muzzle}}, 16, mMetal), Place({0, kBore, 0}));
  for (int k = 0; k < 3; ++k)
    for (float side : {-1.f, 1.f}) body.Append(Box({0.003f, 0.016f, 0.008f}, mDark), Place({side * 0.013f, kBore, muzzle - 0.04f + 0.013f * k}));
  body.Append(Disc(0.006f, 12, mDark), Place({0, kBore, muzzle + 0.0005f}, {0, 180, 0}));
  // Pistol grip, trigger and guard, magazine.
  body.Append(Box({0.027f, 0.095f, 0.036f}, mFurniture), Place({0, -0.1f, -0.07f}, {-20, 0, 0}));
  body.Append(Box({0.006f, 0.004f, 0.05f}, mMetal), Place({0, -0.083f, -0.025f}));
  body.Append(Box({0.004f, 0.022f, 0.006f}, mAccent), Place({0, -0.072f, -0.02f}, {-10, 0, 0}));
  body.Append(Box({0.024f, 0.1f, 0.058f}, mMetal), Place({0, -0.115f, 0.035f}, {12, 0, 0}));
  body.Append(Box({0.027f, 0.01f, 0.062f}, mFurniture), Place({0, -0.165f, 0.047f}, {12, 0, 0}));
  // Buffer tube and an adjustable stock with its butt pad.
  body.Append(LatheZ({{0.0145f, -0.3f}, {0.0145f, -0.1f}}, 16, mMetal), Place({0, -0.03f, 0}));
  body.Append(Box({0.036f, 0.05f, 0.16f}, mFurniture), Place({0, -0.04f, -0.27f}));
  body.Append(Box({0.03f, 0.06f, 0.1f}, mFurniture), Place({0, -0.085f, -0.31f}, {-8, 0, 0}));
  body.Append(Box({0.038f, 0.11f, 0.016f}, mDark), Place({0, -0.065f, -0.355f}));
  if (id == 3) {
    // The long carbine stands on a folded bipod.
    for (float side : {-1.f, 1.f})
      body.Append(Cylinder(0.004f, 0.16f, 8, mMetal), Place({side * 0.012f, kBore - 0.03f, hg1 - 0.06f}, {78, 0, 0}));
  }
  model.AddMesh(model.AddNode("Body", root), std::move(body), "RangeGun" + std::to_string(id));
  model.AddNode("FirePosition", root, {0, kBore, muzzle});
  model.AddNode("RedDotMount", root, {0, 0.001f, 0.02f});
  return model;
}

Model RangeSight(int id) {
  Model model;
  const int root = model.AddNode("RangeSight" + std::to_string(id));
  const vec4 housing = id == 1 ? vec4{0.14f, 0.14f, 0.15f, 1} : id == 2 ? vec4{0.1f, 0.1f, 0.11f, 1} : vec4{0.3f, 0.31f, 0.28f, 1};
  const int mHousing = model.AddMaterial({"Housing", housing, 0.5f, 0.45f});
  const int mMount = model.AddMaterial({"Mount", {0.12f, 0.12f, 0.13f, 1}, 0.8f, 0.4f});
  const int mAccent = model.AddMaterial({"Accent", {0.75f, 0.12f, 0.08f, 1}, 0.3f, 0.4f});
  const int mRubber = model.AddMaterial({"Rubber", {0.06f, 0.06f, 0.06f, 1}, 0, 0.95f});
  Mesh body;
  // A clamp on the rail.
  body.Append(Box({0.03f, 0.008f, 0.05f}, mMount), Place({0, 0.004f, 0}));
  for (float side : {-1.f, 1.f}) body.Append(Box({0.004f, 0.012f, 0.04f}, mMount), Place({side * 0.015f, 0.002f, 0}));
  body.Append(Cylinder(0.004f, 0.006f, 10, mAccent), Place({0.019f, 0.004f, 0}, {0, 0, 90}));
  vec3 window{0, 0, 0};
  if (id == 1) {
    // An open reflex sight: a low body and a hood around a square of glass.
    const float w = 0.044f, h = 0.034f, t = 0.004f, cy = 0.034f;
    // The body and the dot's switch stay below the glass, so nothing stands in the eye's way.
    body.Append(Box({0.034f, 0.01f, 0.05f}, mHousing), Place({0, 0.009f, -0.004f}));
    body.Append(Box({w + 2 * t, t, 0.012f}, mHousing), Place({0, cy + h / 2 + t / 2, 0.012f}));
    body.Append(Box({w + 2 * t, t, 0.012f}, mHousing), Place({0, cy - h / 2 - t / 2, 0.012f}));
    for (float side : {-1.f, 1.f}) body.Append(Box({t, h, 0.012f}, mHousing), Place({side * (w / 2 + t / 2), cy, 0.012f}));
    body.Append(Box({0.008f, 0.006f, 0.01f}, mAccent), Place({0.021f, 0.01f, -0.012f}));  // the dot's switch
    window = {0, cy, 0.012f};
  } else {
    // A tube sight: a short tube with a rubber eye ring, its switch on the side.
    const float r = id == 2 ? 0.018f : 0.023f, half = id == 2 ? 0.03f : 0.045f, axis = r + 0.012f;
    body.Append(Box({0.022f, axis - r + 0.004f, 0.03f}, mMount), Place({0, (axis - r) / 2 + 0.004f, 0}));
    body.Append(LatheZ({{r * 0.92f, -half}, {r, -half + 0.004f}, {r, half - 0.004f}, {r * 1.08f, half - 0.002f}, {r * 1.08f, half}},
                       28, mHousing, false, {1, 2}),
                Place({0, axis, 0}));
    body.Append(LatheZ({{r * 1.04f, -half - 0.002f}, {r * 1.04f, -half + 0.008f}}, 28, mRubber), Place({0, axis, 0}));
    body.Append(Cylinder(0.007f, 0.012f, 14, mHousing), Place({r + 0.005f, axis, 0}, {0, 0, 90}));
    body.Append(Cylinder(0.006f, 0.01f, 14, mHousing), Place({0, axis + r + 0.004f, 0}));
    if (id == 3) body.Append(LatheZ({{r * 1.1f, half}, {r * 1.1f, half + 0.03f}}, 28, mHousing, false), Place({0, axis, 0}));
    window = {0, axis, -half + 0.006f};
  }
  model.AddMesh(model.AddNode("Body", root), std::move(body), "RangeSight" + std::to_string(id));
  model.AddNode("Window", root, window);
  return model;
}

Model RangeStand() {
  Model model;
  const int root = model.AddNode("RangeStand");
  // Rough wood and board are fully matte: their highlight (two colour levels at most) is not worth
  // shading per pixel.
  const int mWood = model.AddMaterial({"Wood", {0.52f, 0.36f, 0.2f, 1}, 0, 1.f});
  const int mBoard = model.AddMaterial({"Board", {0.82f, 0.76f, 0.62f, 1}, 0, 1.f});
  const int mIron = model.AddMaterial({"Iron", {0.2f, 0.2f, 0.21f, 1}, 0.7f, 0.5f});
  Mesh m;
  // Two posts driven into the ground, a cross bar at the top, the backing board behind the face.
  for (float side : {-1.f, 1.f}) {
    m.Append(Box({0.09f, 2.4f, 0.09f}, mWood), Place({side * 1.15f, 1.2f, 0.08f}));
    m.Append(Box({0.07f, 0.9f, 0.07f}, mWood), Place({side * 1.15f, 0.4f, 0.45f}, {-35, 0, 0}));
  }
  m.Append(Box({2.5f, 0.1f, 0.1f}, mWood), Place({0, 2.42f, 0.08f}));
  m.Append(Box({2.2f, 2.2f, 0.04f}, mBoard), Place({0, 1.3f, 0.06f}));
  for (float side : {-1.f, 1.f}) m.Append(Cylinder(0.012f, 0.14f, 8, mIron), Place({side * 0.6f, 2.4f, 0.02f}));
  model.AddMesh(model.AddNode("Body", root), std::move(m), "RangeStand");
  model.AddNode("Face", root, {0, 1.3f, 0.02f});
  return model;
}

namespace {

// Of the engine's quad (x and y from -0.5 to 0.5, facing -Z, texture points x + 0.5, y + 0.5) or
// disc (its 32 corners at radius 0.5 from angle 0), only where the red-dot mask
// (Range/Textures/RedDotMask, 256 texels) is not clear: the dark band at its rim (the outer 14
// texels of its radius) and the dot in the middle (22 texels across), a few texels spare for
// filtering. Its clear middle changed no pixel and cost software GL a blended texture fetch for
// every one.
Mesh LensMask(bool round, int mat) {
  constexpr float kTexel = 1.f / 256.f, kPi = 3.14159265f;
  constexpr int kSides = 32;
  // The square glass's outer edge passes outside the rim's circle, kept within the quad; the round
  // one keeps the disc's own edge.
  const float inner = 110 * kTexel, outer = round ? 0.5f : 130 * kTexel / std::cos(kPi / kSides), dot = 13 * kTexel;
  Mesh m;
  const vec3 n(0, 0, -1);
  auto add = [&](float x, float y) { return m.AddVertex({x, y, 0}, n, {x + 0.5f, y + 0.5f}); };
  auto tri = [&](uint32_t a, uint32_t b, uint32_t c) {
    if (glm::dot(glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]), n) < 0) std::swap(b, c);
    m.AddTriangle(mat, a, b, c);
  };
  std::vector<uint32_t> in, out;
  for (int s = 0; s < kSides; ++s) {
    const float a = 2 * kPi * float(s) / kSides;
    in.push_back(add(inner * std::cos(a), inner * std::sin(a)));
    out.push_back(add(std::clamp(outer * std::cos(a), -0.5f, 0.5f), std::clamp(outer * std::sin(a), -0.5f, 0.5f)));
  }
  for (int s = 0; s < kSides; ++s) {
    const int t = (s + 1) % kSides;
    tri(in[s], out[s], out[t]);
    tri(in[s], out[t], in[t]);
  }
  const uint32_t d0 = add(-dot, -dot), d1 = add(dot, -dot), d2 = add(dot, dot), d3 = add(-dot, dot);
  tri(d0, d1, d2);
  tri(d0, d2, d3);
  return m;
}

}  // namespace

Model RangeLensMask() {
  Model model;
  const int root = model.AddNode("RangeLensMask");
  const int mat = model.AddMaterial({"Mask", {1, 1, 1, 1}, 0, 1.f, true, true});
  model.AddMesh(model.AddNode("LensMask", root), LensMask(false, mat), "LensMask");
  model.AddMesh(model.AddNode("LensMaskRound", root), LensMask(true, mat), "LensMaskRound");
  return model;
}

}  // namespace modelgen
