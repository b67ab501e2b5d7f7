/*
 * Turns placed models into small RGBA pictures with a software rasteriser and lists the pictures
 * the game needs. Each list entry carries a closure that builds its models, places them and calls
 * the renderer, so nothing is drawn until that closure runs. The renderer flattens the parts into
 * view-space triangles, fits them to an oversampled buffer, draws opaque triangles and then
 * blended ones, averages down to pixels and adds the outline and shadow. Triangles and placements
 * hold plain pointers to models and materials, so a model must stay alive until its render call
 * returns.
 */
#include "tools/modelgen/Icons.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "tools/modelgen/Items.h"
#include "tools/modelgen/Shapes.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>

namespace modelgen {
namespace {

// Each pixel averages 4 x 4 = 16 samples, so coverage comes in steps of 1/16 for opaque shapes.
// Buffer size and fill work grow with the square of this value.
constexpr int kSamples = 4;  // per side of a pixel

struct Vertex {
  vec3 p, n;
};
// The vertices are already in view space. The material pointer leads into the placed model's own
// list, so it is valid only while that model exists and its materials don't change.
struct Triangle {
  Vertex v[3];
  const Material* material;
  bool flat;
};

mat4 Turn(const vec3& d) {
  // glm::rotate multiplies on the right, so the call made last acts on a vertex first: yaw, then
  // pitch, then tilt. Reordering the calls changes what the angles of every picture mean.
  mat4 m = glm::rotate(mat4(1.f), glm::radians(d.z), vec3(0, 0, 1));
  m = glm::rotate(m, glm::radians(d.x), vec3(1, 0, 0));
  return glm::rotate(m, glm::radians(d.y), vec3(0, 1, 0));
}

std::vector<Triangle> Collect(const std::vector<Placed>& parts, const mat4& view) {
  std::vector<Triangle> out;
  for (const Placed& part : parts) {
    const Model& model = *part.model;
    for (std::size_t i = 0; i < model.nodes().size(); ++i) {
      const Node& node = model.nodes()[i];
      // Skinned nodes are left out because no joint transforms are applied here; the others take
      // their place from the node tree.
      if (node.mesh < 0 || node.skinned) continue;
      const mat4 m = view * part.at * model.World(int(i));
      // The inverse transpose keeps normals perpendicular to their surface when a node or
      // placement is scaled unevenly; the matrix itself would tilt them.
      const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(m)));
      const Mesh& mesh = model.meshes()[std::size_t(node.mesh)].second;
      for (std::size_t k = 0; k < mesh.parts.size(); ++k) {
        // The index lists and the material indices run in parallel: list k is drawn with material
        // k of the mesh.
        const Material* material = &model.materials()[std::size_t(mesh.materials[k])];
        const auto& tris = mesh.parts[k];
        for (std::size_t t = 0; t + 2 < tris.size(); t += 3) {
          Triangle tri{{}, material, part.flat};
          for (int c = 0; c < 3; ++c) {
            const uint32_t idx = tris[t + std::size_t(c)];
            tri.v[c].p = vec3(m * vec4(mesh.positions[idx], 1));
            tri.v[c].n = glm::normalize(nm * mesh.normals[idx]);
          }
          out.push_back(tri);
        }
      }
    }
  }
  return out;
}

vec3 Shade(const Material& m, vec3 n) {
  // The view looks along +Z, so the eye lies towards -Z and a smaller z is nearer. The depth test
  // in Render relies on the same direction.
  const vec3 toEye(0, 0, -1);
  if (glm::dot(n, toEye) < 0) n = -n;  // the inside of an open shape
  const vec3 key = glm::normalize(vec3(-0.45f, 0.75f, -0.55f)), fill = glm::normalize(vec3(0.7f, 0.1f, -0.5f));
  const vec3 base(m.color);
  // Unlit materials leave before the lighting, the emissive term and the clamp, so their colour
  // reaches the picture as it was given.
  if (m.unlit) return base;
  const float diffuse = 0.72f * std::max(glm::dot(n, key), 0.f) + 0.22f * std::max(glm::dot(n, fill), 0.f);
  const float gloss = 1 - m.roughness;
  const vec3 h = glm::normalize(key + toEye);
  // Gloss both narrows and strengthens the highlight. Roughness 0.3 gives gloss 0.7, an exponent
  // of 69 and a strength of about 0.52; roughness 0.95 gives an exponent of 10.5 and a strength of
  // about 0.15.
  const float spec = std::pow(std::max(glm::dot(n, h), 0.f), 6 + gloss * 90) * (0.15f + 0.75f * gloss * gloss);
  const float rim = std::pow(1 - std::max(glm::dot(n, toEye), 0.f), 3.f) * 0.18f;
  // Metals take their colour from what they reflect, so they keep some of it in the shadows.
  const float ambient = 0.34f + 0.12f * m.metallic;
  vec3 c = base * (ambient + diffuse * (1 - 0.35f * m.metallic));
  // The highlight is white on a non-metal and takes the base colour as metalness nears 1. The rim
  // term brightens surfaces seen nearly edge-on, by up to 0.18.
  c += glm::mix(vec3(1), base, m.metallic) * spec + vec3(rim);
  return glm::clamp(c + m.emissive, vec3(0), vec3(1));
}

}  // namespace

Picture Render(const std::vector<Placed>& parts, const vec3& turnDegrees, int width, int height, int margin, float extent) {
  std::vector<Triangle> tris = Collect(parts, Turn(turnDegrees));
  Picture pic;
  pic.width = width;
  pic.height = height;
  pic.rgba.assign(std::size_t(width) * std::size_t(height) * 4, 0);
  // With no triangles the bounds below would stay inverted, so the cleared, fully transparent
  // picture is returned at its full size.
  if (tris.empty()) return pic;
  vec2 lo(1e9f), hi(-1e9f);
  for (const auto& t : tris)
    for (const auto& v : t.v) lo = glm::min(lo, vec2(v.p)), hi = glm::max(hi, vec2(v.p));
  // The result is in samples per unit. A 200 pixel picture with margin 10 and extent 2.9 gets 180
  // / 2.9, about 62 pixels or 248 samples per unit, and the pile's lowest point lands 5% of 180 =
  // 9 pixels above the bottom margin. The 1e-6 floor keeps a shape with no width or height from
  // dividing by zero.
  const float scale = (extent > 0 ? float(width - 2 * margin) / extent
                                    : std::min(float(width - 2 * margin) / std::max(hi.x - lo.x, 1e-6f),
                                               float(height - 2 * margin) / std::max(hi.y - lo.y, 1e-6f))) *
                      kSamples;
  // A shared scale stands the pile on the picture's lower part; a fitted one centres it.
  const vec2 centre = extent > 0 ? vec2((lo.x + hi.x) * 0.5f, lo.y + float(height - 2 * margin) / scale * kSamples * 0.5f - 0.05f * extent)
                                 : (lo + hi) * 0.5f;
  const int W = width * kSamples, H = height * kSamples;
  std::vector<float> depth(std::size_t(W) * std::size_t(H), 1e30f);
  std::vector<vec4> color(std::size_t(W) * std::size_t(H), vec4(0));
  // Y is flipped because rows run from the top. Z passes through unscaled, as it serves only to
  // compare depths.
  auto screen = [&](const vec3& p) { return vec3((p.x - centre.x) * scale + W * 0.5f, H * 0.5f - (p.y - centre.y) * scale, p.z); };

  auto draw = [&](bool blended) {
    for (const Triangle& t : tris) {
      if (t.material->blend != blended) continue;
      const vec3 a = screen(t.v[0].p), b = screen(t.v[1].p), c = screen(t.v[2].p);
      // The area is signed by the winding. Dividing the edge terms by it makes the weights
      // positive inside a triangle of either winding, so back faces are drawn too and Shade turns
      // their normals to the eye.
      const float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
      if (std::fabs(area) < 1e-9f) continue;
      const vec3 faceNormal = glm::normalize(glm::cross(t.v[1].p - t.v[0].p, t.v[2].p - t.v[0].p));
      // The box is clipped to the buffer, which keeps the sample index in range; a triangle wholly
      // outside gives an empty loop.
      const int x0 = std::max(0, int(std::floor(std::min({a.x, b.x, c.x})))), x1 = std::min(W - 1, int(std::ceil(std::max({a.x, b.x, c.x}))));
      const int y0 = std::max(0, int(std::floor(std::min({a.y, b.y, c.y})))), y1 = std::min(H - 1, int(std::ceil(std::max({a.y, b.y, c.y}))));
      for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
          const float px = float(x) + 0.5f, py = float(y) + 0.5f;
          const float w0 = ((b.x - px) * (c.y - py) - (b.y - py) * (c.x - px)) / area;
          const float w1 = ((c.x - px) * (a.y - py) - (c.y - py) * (a.x - px)) / area;
          const float w2 = 1 - w0 - w1;
          if (w0 < 0 || w1 < 0 || w2 < 0) continue;
          // Plain linear interpolation of depth is exact here because the projection is
          // orthographic.
          const float z = w0 * a.z + w1 * b.z + w2 * c.z;
          const std::size_t i = std::size_t(y) * std::size_t(W) + std::size_t(x);
          // At equal depth the triangle drawn first stays.
          if (z >= depth[i]) continue;
          const vec3 n = t.flat ? faceNormal : glm::normalize(w0 * t.v[0].n + w1 * t.v[1].n + w2 * t.v[2].n);
          const vec3 rgb = Shade(*t.material, n);
          if (!blended) {
            depth[i] = z;
            color[i] = vec4(rgb, 1);
          } else {
            // Blended triangles are tested against opaque depth but write none, so they layer over
            // one another in list order. This is "over" with straight alpha: alpha 0.55 on an
            // empty sample stores the colour with alpha 0.55, while on an opaque one it gives 55%
            // new and 45% old with alpha 1.
            const float alpha = t.material->color.a;
            const vec4 under = color[i];
            const float outA = alpha + under.a * (1 - alpha);
            const vec3 outC = outA > 0 ? (rgb * alpha + vec3(under) * under.a * (1 - alpha)) / outA : rgb;
            color[i] = vec4(outC, outA);
          }
        }
    }
  };
  // Opaque triangles go first, so that depth and the colours underneath are complete before
  // anything is blended over them.
  draw(false);
  draw(true);

  // Down to the picture's pixels: colour averaged over the covered samples, coverage as alpha.
  std::vector<vec4> px(std::size_t(width) * std::size_t(height), vec4(0));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      vec3 sum(0);
      float cover = 0;
      for (int sy = 0; sy < kSamples; ++sy)
        for (int sx = 0; sx < kSamples; ++sx) {
          const vec4& s = color[std::size_t(y * kSamples + sy) * std::size_t(W) + std::size_t(x * kSamples + sx)];
          // Weighting by alpha keeps empty samples from darkening the edges. With 8 of 16 samples
          // covered by opaque red, the pixel is full red with alpha 0.5.
          sum += vec3(s) * s.a;
          cover += s.a;
        }
      if (cover > 0) px[std::size_t(y) * std::size_t(width) + std::size_t(x)] = vec4(sum / cover, cover / (kSamples * kSamples));
    }
  // A soft dark outline and a drop shadow under the shape.
  auto alphaAt = [&](int x, int y) {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0.f;
    return px[std::size_t(y) * std::size_t(width) + std::size_t(x)].a;
  };
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      float ring = 0;
      for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
          const float d = std::sqrt(float(dx * dx + dy * dy));
          // The outline takes the strongest weighted alpha nearby. Weights are 1 up to the
          // diagonal neighbour, 0.8 at distance 2 and about 0.56 at 2.24; the corners at 2.83 are
          // cut off, which rounds the ring.
          if (d <= 2.5f) ring = std::max(ring, alphaAt(x + dx, y + dy) * std::min(1.f, 2.8f - d));
        }
      // Reading 3 pixels left and 4 up makes the shadow fall to the right and below the shape.
      const float shadow = alphaAt(x - 3, y - 4) * 0.35f;
      const float backA = std::max(ring * 0.8f, shadow);
      const vec3 back = vec3(0.05f, 0.04f, 0.03f);
      const vec4 front = px[std::size_t(y) * std::size_t(width) + std::size_t(x)];
      // The picture goes over its dark backing, again with straight alpha, so the colour is
      // divided by the combined alpha and a fully empty pixel stays black with alpha 0.
      const float outA = front.a + backA * (1 - front.a);
      const vec3 outC = outA > 0 ? (vec3(front) * front.a + back * backA * (1 - front.a)) / outA : vec3(0);
      uint8_t* o = &pic.rgba[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4];
      for (int c = 0; c < 3; ++c) o[c] = uint8_t(std::lround(std::clamp(outC[c], 0.f, 1.f) * 255));
      o[3] = uint8_t(std::lround(std::clamp(outA, 0.f, 1.f) * 255));
    }
  return pic;
}

std::vector<uint8_t> Png(const Picture& picture) {
  std::vector<uint8_t> out;
  // This is a global of stb_image_write, so it also holds for later PNG writes in the same
  // program.
  stbi_write_png_compression_level = 9;
  stbi_write_png_to_func(
      [](void* context, void* data, int size) {
        // The encoder hands its bytes over through this callback; appending keeps them whole
        // whether they come in one piece or several.
        auto* bytes = static_cast<std::vector<uint8_t>*>(context);
        bytes->insert(bytes->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
      },
      &out, picture.width, picture.height, 4, picture.rgba.data(), picture.width * 4);
  return out;
}

namespace {

// Returns the first match in node order, or -1, which callers must test before using it as an
// index.
int NodeNamed(const Model& model, const std::string& name) {
  for (std::size_t i = 0; i < model.nodes().size(); ++i)
    if (model.nodes()[i].name == name) return int(i);
  return -1;
}

// ---------------------------------------------------------------- the shop's pictures

Model Coin() {
  Model m;
  const int root = m.AddNode("Coin");
  const int gold = m.AddMaterial({"Gold", {0.98f, 0.76f, 0.22f, 1}, 0.85f, 0.3f});
  const int dark = m.AddMaterial({"Rim", {0.78f, 0.52f, 0.1f, 1}, 0.85f, 0.35f});
  const float r = 0.5f, h = 0.09f;
  Mesh mesh = Lathe({{r * 0.96f, 0}, {r, h * 0.15f}, {r, h * 0.85f}, {r * 0.96f, h}}, 40, dark, true, {1, 2});
  mesh.Append(Lathe({{r * 0.8f, h}, {r * 0.8f, h * 1.08f}}, 40, gold), mat4(1.f));
  m.AddMesh(m.AddNode("Body", root), std::move(mesh));
  return m;
}

Model Gem() {
  Model m;
  const int root = m.AddNode("Gem");
  const int blue = m.AddMaterial({"Gem", {0.35f, 0.72f, 1.0f, 1}, 0.2f, 0.05f});
  // A brilliant: pavilion to the point, girdle, crown to the table.
  Mesh mesh = Lathe({{0, 0}, {0.5f, 0.42f}, {0.5f, 0.47f}, {0.34f, 0.64f}, {0.0f, 0.64f}}, 8, blue, false, {1, 2, 3});
  m.AddMesh(m.AddNode("Body", root), std::move(mesh));
  return m;
}

// Placements point at `piece`, which may be a temporary: it lives until the call has returned the
// finished picture.
Picture Pile(const Model& piece, int count, bool gems, int size) {
  // Lying stacks for coins, a heap of stones for gems; each picture holds more than the last.
  std::vector<Placed> parts;
  int placed = 0;
  // Integer division gives one stack per five coins, from 1 to 6: 4 and 8 coins make one, 13 make
  // two, 32 make six. The upper bound must not exceed the six spots below.
  const int columns = gems ? 0 : std::clamp(count / 5, 1, 6);
  if (!gems) {
    const float spots[6][2] = {{0, 0}, {1.05f, 0.15f}, {-1.05f, 0.2f}, {0.55f, -0.9f}, {-0.55f, -0.85f}, {0, 0.95f}};
    for (int c = 0; c < columns && placed < count; ++c) {
      // Sharing what is left among the remaining stacks spends the count exactly, with later
      // stacks taking the remainder: 13 coins in two stacks give 6 and then 7. The leaning coin
      // comes on top of the count.
      const int height = std::max(1, (count - placed) / (columns - c));
      for (int k = 0; k < height; ++k, ++placed)
        parts.push_back({&piece, glm::translate(mat4(1.f), vec3(spots[c][0] + 0.03f * float(k % 3 - 1), float(k) * 0.095f, spots[c][1])), false});
    }
    // A few coins leaning on the pile.
    parts.push_back({&piece, glm::translate(mat4(1.f), vec3(0.4f, 0.3f, -0.75f)) * glm::rotate(mat4(1.f), glm::radians(-70.f), vec3(1, 0, 0)), false});
  } else {
    const float ring = 0.62f;
    for (int k = 0; k < count; ++k) {
      // The first seven stones form the bottom ring, the next five a tighter ring above, and the
      // rest sit at the centre on top. Fewer than three stones put the first in the middle instead
      // of on the ring.
      const int layer = k < 7 ? 0 : k < 12 ? 1 : 2;
      const int inLayer = layer == 0 ? k : layer == 1 ? k - 7 : k - 12;
      const int around = layer == 0 ? 7 : 5;
      const float a = float(inLayer) / float(around) * 6.2832f + float(layer) * 0.4f;
      const float rr = layer == 2 ? 0.0f : ring * (layer == 0 ? 1.f : 0.55f) * (inLayer == 0 && layer == 0 && count < 3 ? 0.f : 1.f);
      mat4 at = glm::translate(mat4(1.f), vec3(std::cos(a) * rr, float(layer) * 0.42f, std::sin(a) * rr));
      // A step of 47 degrees per stone varies the yaw without random numbers, so the picture is
      // the same on each run.
      at = glm::rotate(at, glm::radians(float(k * 47 % 360)), vec3(0, 1, 0));
      at = glm::rotate(at, glm::radians(layer == 0 ? 28.f : 18.f), vec3(1, 0, 0));
      parts.push_back({&piece, at, true});
    }
  }
  return Render(parts, {-24, 20, 0}, size, size, 10, gems ? 2.4f : 2.9f);
}

Model NoWindSign() {
  Model m;
  const int root = m.AddNode("NoWind");
  const int pole = m.AddMaterial({"Pole", {0.75f, 0.76f, 0.78f, 1}, 0.8f, 0.35f});
  const int sock = m.AddMaterial({"Sock", {0.98f, 0.45f, 0.12f, 1}, 0, 0.7f});
  const int white = m.AddMaterial({"Stripe", {0.96f, 0.96f, 0.94f, 1}, 0, 0.7f});
  const int red = m.AddMaterial({"Sign", {0.9f, 0.12f, 0.1f, 1}, 0.1f, 0.45f});
  Mesh mesh;
  mesh.Append(Cylinder(0.04f, 1.7f, 12, pole), Place({-0.55f, 0, 0}));
  mesh.Append(Sphere(0.06f, 12, pole), Place({-0.55f, 0.86f, 0}));
  // A wind sock hanging limp from the top of the pole: no wind.
  for (int k = 0; k < 4; ++k) {
    // Segment k ends at the radius where the next begins (0.2 to 0.17, then 0.17 to 0.14), so the
    // four bands join into one cone.
    const float z = float(k) * 0.2f;
    mesh.Append(LatheZ({{0.2f - float(k) * 0.03f, z}, {0.17f - float(k) * 0.03f, z + 0.2f}}, 20, k % 2 ? white : sock, false),
                Place({-0.5f, 0.8f, 0}, {0, 62, 0}) * Place({0, 0, 0}, {58, 0, 0}));
  }
  // The "no" sign: a ring and a bar.
  mesh.Append(Torus(0.48f, 0.075f, 40, 10, red), Place({0.25f, -0.25f, -0.3f}, {90, 0, 0}));
  mesh.Append(Box({0.92f, 0.13f, 0.1f}, red), Place({0.25f, -0.25f, -0.3f}, {0, 0, -45}));
  m.AddMesh(m.AddNode("Body", root), std::move(mesh));
  return m;
}

Model PlusSign() {
  Model m;
  const int root = m.AddNode("Plus");
  const int green = m.AddMaterial({"Plus", {0.3f, 0.85f, 0.35f, 1}, 0.1f, 0.4f});
  Mesh mesh = Box({0.05f, 0.018f, 0.018f}, green);
  mesh.Append(Box({0.018f, 0.05f, 0.018f}, green), mat4(1.f));
  m.AddMesh(m.AddNode("Body", root), std::move(mesh));
  return m;
}

}  // namespace

std::vector<IconEntry> Icons() {
  std::vector<IconEntry> out;
  const std::string items = "Package/PackageItem/ItemIcon/";
  for (int id = 1; id <= kWeaponCount; ++id)
    out.push_back({items + "WeaponIcon" + std::to_string(id), [id] {
                     Model weapon = Weapon(id), scope = Scope(WeaponScope(id));
                     // The name must match the node that Weapon adds, letter for letter; otherwise
                     // the icon shows the weapon without its scope.
                     const int rail = NodeNamed(weapon, "ScropeParent");
                     std::vector<Placed> parts = {{&weapon, mat4(1.f), false}};
                     if (rail >= 0) parts.push_back({&scope, weapon.World(rail), false});
                     // A yaw of 90 turns the barrel from +Z to the picture's right, and the tilt
                     // of 14 then raises the muzzle.
                     return Render(parts, {-8, 90, 14}, 320, 200, 8);
                   }});
  for (int id = 1; id <= kBulletCount; ++id)
    out.push_back({items + "BulletIcon" + std::to_string(id), [id] {
                     Model bullet = Bullet(id);
                     return Render({{&bullet, mat4(1.f), false}}, {-72, 35, 0}, 112, 256, 8);
                   }});
  for (int id = 1; id <= kScopeCount; ++id)
    out.push_back({items + "SniperScopeIcon" + std::to_string(id), [id] {
                     Model scope = Scope(id);
                     return Render({{&scope, mat4(1.f), false}}, {-10, 90, 8}, 256, 128, 8);
                   }});

  const std::string shop = "Shop/ShopSoldItemSprite/";
  const int coins[6] = {4, 8, 13, 19, 25, 32}, gems[6] = {1, 3, 6, 9, 12, 15};
  for (int n = 1; n <= 6; ++n) {
    // The count is copied into the closure because the arrays end with this function while the
    // entries live on.
    out.push_back({shop + "Coin" + std::to_string(n), [count = coins[n - 1]] { return Pile(Coin(), count, false, 200); }});
    out.push_back({shop + "Diamond" + std::to_string(n), [count = gems[n - 1]] { return Pile(Gem(), count, true, 200); }});
  }
  auto noWind = [] {
    Model sign = NoWindSign();
    return Render({{&sign, mat4(1.f), false}}, {-10, 25, 0}, 200, 200, 12);
  };
  auto addBullet = [] {
    Model bullet = Bullet(1), plus = PlusSign();
    std::vector<Placed> parts;
    // The three cartridges fan out: k = 0 stands to the left leaning 22 degrees left, k = 1
    // upright, k = 2 mirrors the first. The -90 turn about X is applied first and points the tips
    // up; the small z steps set one behind another.
    for (int k = 0; k < 3; ++k)
      parts.push_back({&bullet, glm::translate(mat4(1.f), vec3(float(k - 1) * 0.022f, 0, float(k) * 0.004f)) *
                                    glm::rotate(mat4(1.f), glm::radians(float(1 - k) * 22.f), vec3(0, 0, 1)) *
                                    glm::rotate(mat4(1.f), glm::radians(-90.f), vec3(1, 0, 0)), false});
    parts.push_back({&plus, glm::translate(mat4(1.f), vec3(0.034f, 0.01f, -0.02f)), false});
    return Render(parts, {-12, 20, 0}, 200, 200, 12);
  };
  out.push_back({shop + "Prop_NoWind", noWind});
  out.push_back({shop + "Prop_AddBullet", addBullet});
  // The reward pop-up shows what was received as the shop sells it.
  const std::string reward = "RecieveReward/";
  // Eight coins and six gems are the same piles as the shop's Coin2 and Diamond3.
  out.push_back({reward + "Coin", [] { return Pile(Coin(), 8, false, 200); }});
  out.push_back({reward + "Diamond", [] { return Pile(Gem(), 6, true, 200); }});
  out.push_back({reward + "Prop_NoWind", noWind});
  out.push_back({reward + "Prop_AddBullet", addBullet});
  // The lucky-draw slots show smaller piles, to fit a wedge of the wheel.
  const std::string luck = "LuckDraw/";
  out.push_back({luck + "Coin", [] { return Pile(Coin(), 5, false, 160); }});
  out.push_back({luck + "Diamond", [] { return Pile(Gem(), 3, true, 160); }});
  out.push_back({luck + "Prop_NoWind", noWind});
  out.push_back({luck + "Prop_AddBullet", addBullet});
  return out;
}

}  // namespace modelgen
