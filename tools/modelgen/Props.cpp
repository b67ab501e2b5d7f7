// Targets and props of the shooting range: turned shapes (bottles, balloons, fruit, a barrel, a
// clay saucer) and an extruded silhouette. Each stands on (or hangs from) its origin, +Y up.
#include "tools/modelgen/Props.h"

#include <cmath>

namespace modelgen {
namespace {

Model Single(const std::string& name, std::vector<Material> materials, Mesh mesh) {
  Model model;
  const int root = model.AddNode(name);
  for (auto& m : materials) model.AddMaterial(std::move(m));
  model.AddMesh(model.AddNode("Body", root), std::move(mesh), name);
  return model;
}

}  // namespace

Model Bottle() {
  // A brown beer bottle with a paper label and a crown cap; 0.25 tall. Even through the strongest
  // scope a bottle is at most a few dozen pixels across: twelve sides round it (eight round the cap)
  // draw the same outline as more, within a pixel.
  Mesh m = Lathe({{0.0f, 0.0f}, {0.029f, 0.0f}, {0.031f, 0.006f}, {0.031f, 0.15f}, {0.027f, 0.175f}, {0.013f, 0.205f},
                  {0.0115f, 0.235f}, {0.0125f, 0.24f}, {0.0125f, 0.243f}},
                 12, 0, false, {1, 2, 3, 6, 7});
  m.Append(Lathe({{0.0315f, 0.05f}, {0.0315f, 0.12f}}, 12, 1, false), mat4(1.f));
  m.Append(Lathe({{0.0132f, 0.242f}, {0.0135f, 0.25f}, {0, 0.251f}}, 8, 2, false, {1}), mat4(1.f));
  // The cap, a few pixels across, is painted on the glass (two draws instead of three); the paper
  // label keeps its own matte material.
  m.PaintParts({{0.36f, 0.2f, 0.07f, 1}, {0.92f, 0.86f, 0.62f, 1}, {0.75f, 0.72f, 0.2f, 1}}, {0, 1, 0});
  return Single("Bottle", {{"Glass", {1, 1, 1, 1}, 0.1f, 0.1f}, {"Label", {1, 1, 1, 1}, 0, 0.8f}}, std::move(m));
}

Model Balloon() {
  // A rubber balloon with its knot and a string hanging to the origin; its centre at 0.55. A balloon
  // is some 40 pixels across at rest and 110 through the strongest scope: 18 sides and 12 rows keep
  // its outline within a pixel of the round.
  std::vector<vec2> p;
  for (int k = 0; k <= 12; ++k) {
    float a = -1.5708f + 3.14159f * float(k) / 12.f;
    float r = 0.15f * std::cos(a) * (a < 0 ? 0.85f + 0.15f * (1 + std::sin(a)) : 1.f);
    float y = 0.55f + (a < 0 ? 0.2f : 0.17f) * std::sin(a);
    p.push_back({k == 0 || k == 12 ? 0.f : r, y});
  }
  Mesh m = Lathe(p, 18, 0, false);
  m.Append(Lathe({{0.0f, 0.33f}, {0.012f, 0.345f}, {0.008f, 0.356f}, {0.0f, 0.36f}}, 8, 0, false), mat4(1.f));
  m.Append(Cylinder(0.0012f, 0.33f, 6, 1), Place({0, 0.165f, 0}));
  // The string, a pixel wide, is painted on the rubber's material: one draw instead of two.
  m.PaintParts({{0.85f, 0.12f, 0.12f, 1}, {0.9f, 0.9f, 0.88f, 1}}, {0, 0});
  return Single("Balloon", {{"Rubber", {1, 1, 1, 1}, 0, 0.25f}}, std::move(m));
}

Model Barrel() {
  // A red oil drum with rolling hoops and a bung on its lid; 0.88 tall. A drum is some 40 pixels
  // across at rest and 110 through the strongest scope: 20 sides keep its outline within a pixel.
  Mesh m = Lathe({{0.28f, 0.0f}, {0.29f, 0.012f}, {0.29f, 0.868f}, {0.28f, 0.88f}}, 20, 0, true, {1, 2});
  // The hoops are a few pixels thick even scoped: four sides round their tube are plenty.
  for (float y : {0.29f, 0.59f}) m.Append(Torus(0.292f, 0.008f, 20, 4, 1), Place({0, y, 0}));
  m.Append(Torus(0.282f, 0.01f, 20, 4, 1), Place({0, 0.876f, 0}));
  m.Append(Cylinder(0.025f, 0.012f, 8, 1), Place({0.15f, 0.886f, 0.05f}));
  m.Append(Box({0.26f, 0.001f, 0.14f}, 2), Place({0, 0.44f, -0.2905f}, {0, 0, 0}, {1, 1, 1}));
  return Single("Barrel", {{"Paint", {0.72f, 0.13f, 0.09f, 1}, 0.4f, 0.45f}, {"Steel", {0.45f, 0.45f, 0.47f, 1}, 0.8f, 0.4f},
                           {"Warning", {0.95f, 0.8f, 0.1f, 1}, 0, 0.6f}},
                std::move(m));
}

Model Apple() {
  std::vector<vec2> p;
  for (int k = 0; k <= 16; ++k) {
    float a = -1.5708f + 3.14159f * float(k) / 16.f;
    float r = 0.045f * std::cos(a) * (1.0f + 0.08f * std::sin(a));
    float y = 0.042f + 0.042f * std::sin(a) - (k == 16 ? 0.008f : 0.f) - (k == 0 ? -0.004f : 0.f);
    p.push_back({k == 0 || k == 16 ? 0.f : r, y});
  }
  Mesh m = Lathe(p, 24, 0, false);
  m.Append(Cylinder(0.0025f, 0.025f, 6, 1), Place({0.002f, 0.085f, 0}, {0, 0, -12}));
  m.Append(Extrude({{0, 0}, {0.012f, 0.006f}, {0.028f, 0.0f}, {0.012f, -0.005f}}, {}, 0.001f, 2), Place({0.004f, 0.09f, 0}, {0, 30, 20}));
  return Single("Apple", {{"Peel", {0.78f, 0.1f, 0.08f, 1}, 0, 0.35f}, {"Stem", {0.35f, 0.22f, 0.1f, 1}, 0, 0.8f},
                          {"Leaf", {0.25f, 0.55f, 0.15f, 1}, 0, 0.6f}},
                std::move(m));
}

Model Orange() {
  Mesh m = Sphere(0.04f, 24, 0);
  Mesh placed;
  placed.Append(m, Place({0, 0.04f, 0}, {}, {1, 0.95f, 1}));
  placed.Append(Cylinder(0.005f, 0.004f, 8, 1), Place({0, 0.079f, 0}));
  return Single("Orange", {{"Peel", {0.95f, 0.55f, 0.08f, 1}, 0, 0.55f}, {"Stem", {0.3f, 0.4f, 0.15f, 1}, 0, 0.8f}},
                std::move(placed));
}

Model Watermelon() {
  Mesh m;
  m.Append(Sphere(0.15f, 28, 0), Place({0, 0.13f, 0}, {0, 0, 90}, {1.0f, 1.25f, 1.0f}));
  m.Append(Cylinder(0.006f, 0.02f, 6, 1), Place({0.19f, 0.13f, 0}, {0, 0, 90}));
  return Single("Watermelon", {{"Rind", {0.16f, 0.42f, 0.15f, 1}, 0, 0.4f}, {"Stem", {0.4f, 0.35f, 0.15f, 1}, 0, 0.8f}},
                std::move(m));
}

Model Saucer() {
  // A clay pigeon: a shallow dome with a ridged rim, 0.11 across. A saucer is some 30 pixels
  // across at rest and 80 through the strongest scope: 16 sides keep its rim within a pixel, and its
  // ridge is a few pixels thick.
  Mesh m = Lathe({{0.0f, 0.0f}, {0.045f, 0.0f}, {0.055f, 0.004f}, {0.055f, 0.012f}, {0.042f, 0.022f}, {0.02f, 0.028f},
                  {0.0f, 0.028f}},
                 16, 0, false, {1, 3});
  m.Append(Torus(0.03f, 0.003f, 16, 4, 1), Place({0, 0.025f, 0}));
  // Clay and ridge differ only in colour: painted, they are one draw.
  m.PaintParts({{0.95f, 0.45f, 0.1f, 1}, {0.2f, 0.2f, 0.2f, 1}}, {0, 0});
  return Single("Saucer", {{"Clay", {1, 1, 1, 1}, 0, 0.7f}}, std::move(m));
}

Model Figure() {
  // A range silhouette (head and shoulders on a body) cut from board: 0.65 wide, 1.7 tall, its
  // printed face towards -Z (the shooter) in its own material so a scene can print on it.
  std::vector<vec2> outline = {{-0.325f, 0.0f},  {0.325f, 0.0f},   {0.325f, 1.05f},  {0.3f, 1.18f},   {0.22f, 1.25f},
                               {0.1f, 1.28f},    {0.08f, 1.33f},   {0.11f, 1.42f},   {0.11f, 1.56f},  {0.08f, 1.65f},
                               {0.0f, 1.7f},     {-0.08f, 1.65f},  {-0.11f, 1.56f},  {-0.11f, 1.42f}, {-0.08f, 1.33f},
                               {-0.1f, 1.28f},   {-0.22f, 1.25f},  {-0.3f, 1.18f},   {-0.325f, 1.05f}};
  Mesh board = Extrude(outline, {}, 0.025f, 0, 1);
  // Extrude gives both faces one material: the back face goes to the edge material.
  Mesh m;
  m.positions = board.positions;
  m.normals = board.normals;
  m.uvs = board.uvs;
  for (std::size_t p = 0; p < board.parts.size(); ++p)
    for (std::size_t i = 0; i + 2 < board.parts[p].size(); i += 3) {
      uint32_t a = board.parts[p][i];
      bool back = board.materials[p] == 0 && m.normals[a].z > 0.5f;
      m.AddTriangle(back ? 1 : board.materials[p], a, board.parts[p][i + 1], board.parts[p][i + 2]);
    }
  return Single("Figure", {{"Face", {0.93f, 0.92f, 0.88f, 1}, 0, 0.9f}, {"Board", {0.3f, 0.3f, 0.32f, 1}, 0, 0.9f}},
                std::move(m));
}

Model SceneryShapes() {
  Model model;
  const int root = model.AddNode("Shapes");
  model.AddMaterial({"Plain", {0.5f, 0.5f, 0.5f, 1}, 0, 0.9f});
  // 16 around and 8 from pole to pole: a crown 200 pixels across strays under 2 pixels from round.
  model.AddMesh(model.AddNode("Ball", root), Sphere(0.5f, 16, 0), "Ball");
  // A far hill is a ball sunk two thirds into the ground: the dome keeps the ball's rings above
  // 0.19 (24 around, every 11.25 degrees from the top, as the engine's sphere) and leaves out the
  // buried rest, which every camera paid for under the ground.
  std::vector<vec2> dome;
  for (int ring = 6; ring >= 0; --ring) {
    const float a = float(ring) * 11.25f * 3.14159265f / 180.f;
    dome.push_back({ring == 0 ? 0.f : 0.5f * std::sin(a), 0.5f * std::cos(a)});
  }
  model.AddMesh(model.AddNode("Dome", root), Lathe(dome, 24, 0, false), "Dome");
  return model;
}

namespace {

// The scenery's colours, as its materials had them when each part was drawn on its own.
constexpr vec4 kBark{0.35f, 0.24f, 0.15f, 1}, kNeedles{0.16f, 0.36f, 0.2f, 1}, kNeedlesDark{0.1f, 0.27f, 0.16f, 1},
    kLeaves{0.3f, 0.5f, 0.2f, 1}, kLeavesDark{0.25f, 0.42f, 0.18f, 1};

/// A part of a tree: `shape` (sized as the engine's primitive of its kind) placed, scaled and painted.
void AddPart(Mesh& tree, Mesh shape, const vec3& position, const vec3& scale, const vec4& color) {
  shape.Paint(color);
  tree.Append(shape, Place(position, vec3(0), scale));
}

Mesh Trunk() { return Cylinder(0.5f, 2.f, 12, 0); }
Mesh Tier() { return Lathe({{0.5f, -0.5f}, {0.f, 0.5f}}, 12, 0); }

Model Tree(const std::string& name, Mesh mesh) {
  Model model;
  const int root = model.AddNode(name);
  model.AddMaterial({"Tree", {1, 1, 1, 1}, 0, 0.9f});
  model.AddMesh(model.AddNode("Tree", root), std::move(mesh), "Tree");
  return model;
}

}  // namespace

Model Pine() {
  Mesh m;
  AddPart(m, Trunk(), {0, 1, 0}, {0.35f, 1, 0.35f}, kBark);
  AddPart(m, Tier(), {0, 2.6f, 0}, {3.2f, 3, 3.2f}, kNeedles);
  AddPart(m, Tier(), {0, 4.1f, 0}, {2.4f, 2.6f, 2.4f}, kNeedlesDark);
  AddPart(m, Tier(), {0, 5.4f, 0}, {1.5f, 2.2f, 1.5f}, kNeedles);
  return Tree("Pine", std::move(m));
}

Model SnowPine() {
  // The snow field's pine: a dark tier under a snowy one, a dark tier and a white top.
  constexpr vec4 kSnowOnNeedles{0.72f, 0.8f, 0.78f, 1}, kSnow{0.93f, 0.95f, 0.98f, 1};
  Mesh m;
  AddPart(m, Trunk(), {0, 1, 0}, {0.35f, 1, 0.35f}, kBark);
  AddPart(m, Tier(), {0, 2.6f, 0}, {3.2f, 3, 3.2f}, kNeedlesDark);
  AddPart(m, Tier(), {0, 3.1f, 0}, {2.6f, 2, 2.6f}, kSnowOnNeedles);
  AddPart(m, Tier(), {0, 4.1f, 0}, {2.4f, 2.6f, 2.4f}, kNeedlesDark);
  AddPart(m, Tier(), {0, 5.4f, 0}, {1.5f, 2.2f, 1.5f}, kSnow);
  return Tree("SnowPine", std::move(m));
}

Model Oak() {
  Mesh m;
  AddPart(m, Trunk(), {0, 1.4f, 0}, {0.5f, 1.4f, 0.5f}, kBark);
  AddPart(m, Sphere(0.5f, 16, 0), {0, 4, 0}, {4, 3.4f, 4}, kLeaves);
  AddPart(m, Sphere(0.5f, 16, 0), {0.9f, 3.4f, 0.5f}, {2.6f, 2.4f, 2.6f}, kLeavesDark);
  return Tree("Oak", std::move(m));
}

}  // namespace modelgen
