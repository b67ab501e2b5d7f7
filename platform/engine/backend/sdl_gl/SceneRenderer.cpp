/*
 * Draws what a camera sees with OpenGL. RenderCamera is the entry: it works out the viewport and
 * scissor box, gathers renderers into an opaque and a blended list, clears, then draws opaque
 * items, sky, projectors, blended items and particles in that order. A View carries the camera's
 * matrices and boxes through these steps, and an Item stands for one sub-mesh of one renderer.
 * Apart from sky and projectors, draws get their shader variant and blend state from BindMaterial.
 * Init must have succeeded first, and passes that change culling, winding or the depth test put
 * them back for the next one.
 */
#include "platform/engine/backend/sdl_gl/SceneRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <typeinfo>

#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/render/LineRenderer.h"
#include "platform/engine/render/LiveList.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/ParticleSystem.h"
#include "platform/engine/render/Projector.h"
#include "platform/engine/render/RenderSettings.h"
#include "platform/engine/render/RenderTexture.h"
#include "platform/engine/render/Renderer.h"
#include "platform/engine/render/Shader.h"
#include "platform/engine/render/SkinnedMeshRenderer.h"
#include "platform/engine/render/Sprite.h"
#include "platform/engine/render/SpriteRenderer.h"
#include "platform/engine/render/Texture2D.h"
#include "platform/engine/render/TrailRenderer.h"

namespace engine::gl {
namespace {

// Lighting and fog distance are worked out per vertex (Lambert and distance are smooth over a
// triangle, and per-pixel work is what software GL pays for); only the glossy highlight, which is
// sharp, stays per pixel. Variants by the features a material uses: TEXTURED, LIT, GLOSS, FOG 1-3.
const char* kMeshVS = R"(#version 330 core
in vec3 aPosition;
in vec3 aNormal;
in vec2 aUV;
in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uNormalMatrix;
uniform mat4 uViewProj;
uniform vec4 uST;
uniform vec4 uColor;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uEye;
out vec3 vWorld;
out vec4 vColor;
#ifdef TEXTURED
out vec2 vUV;
#endif
#if FOG > 0
out float vDistance;
#endif
#ifdef GLOSS
out vec3 vNormal;
out vec3 vLight;
#endif
void main() {
  vec4 w = uModel * vec4(aPosition, 1.0);
  vWorld = w.xyz;
  vColor = uColor * aColor;
#ifdef TEXTURED
  vUV = aUV * uST.xy + uST.zw;
#endif
#ifdef LIT
  vec3 normal = mat3(uNormalMatrix) * aNormal;
  float len = length(normal);
  float d = len > 0.0 ? max(dot(normal / len, -uLightDir), 0.0) : 1.0;
#ifdef GLOSS
  vNormal = normal;
  vLight = uAmbient + uLightColor * d;
#else
  vColor.rgb *= uAmbient + uLightColor * d;
#endif
#endif
#if FOG > 0
  vDistance = length(w.xyz - uEye);
#endif
  gl_Position = uViewProj * w;
}
)";

// With GLOSS the light is applied here and not in the vertex shader, because the highlight on
// metals needs the unlit base colour. A gloss of 0.5 gives the exponent 52 and a strength of 0.25.
// FOG 1 is linear: with start 10 and end 50, a point at distance 20 keeps (50 - 20) / 40 = 0.75 of
// its own colour.
const char* kMeshFS = R"(#version 330 core
in vec3 vWorld;
in vec4 vColor;
#ifdef TEXTURED
in vec2 vUV;
#endif
#if FOG > 0
in float vDistance;
#endif
#ifdef GLOSS
in vec3 vNormal;
in vec3 vLight;
#endif
uniform sampler2D uTex;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform float uGloss;
uniform float uMetal;
uniform vec4 uFogColor;
uniform vec3 uFogParams;  // density, start, end
uniform vec3 uEye;
out vec4 fragColor;
void main() {
  vec4 c = vColor;
#ifdef TEXTURED
  c *= texture(uTex, vUV);
#endif
#ifdef GLOSS
  // Glossy materials (_Glossiness, _Metallic) add a highlight, tinted by the colour on metals.
  vec3 base = c.rgb;
  c.rgb *= vLight;
  float len = length(vNormal);
  vec3 n = len > 0.0 ? vNormal / len : vec3(0.0);
  if (len > 0.0 && dot(n, -uLightDir) > 0.0) {
    vec3 h = normalize(-uLightDir + normalize(uEye - vWorld));
    float s = pow(max(dot(n, h), 0.0), mix(8.0, 96.0, uGloss)) * uGloss * uGloss;
    c.rgb += uLightColor * s * mix(vec3(0.35), base, uMetal);
  }
#endif
#if FOG > 0
  float z = vDistance;
#if FOG == 1
  float f = clamp((uFogParams.z - z) / max(uFogParams.z - uFogParams.y, 1e-4), 0.0, 1.0);
#elif FOG == 2
  float f = exp(-uFogParams.x * z);
#else
  float f = exp(-(uFogParams.x * z) * (uFogParams.x * z));
#endif
  c.rgb = mix(uFogColor.rgb, c.rgb, f);
#endif
  fragColor = c;
}
)";

// Second pass over receivers: the projector's texture multiplies what is already drawn.
const char* kProjectorFS = R"(#version 330 core
in vec3 vWorld;
uniform sampler2D uTex;
uniform vec4 uColor;
uniform mat4 uProjector;
uniform int uMask;
out vec4 fragColor;
void main() {
  vec4 p = uProjector * vec4(vWorld, 1.0);
  if (p.w <= 0.0) discard;
  vec3 ndc = p.xyz / p.w;
  if (any(greaterThan(abs(ndc), vec3(1.0)))) discard;
  vec4 t = texture(uTex, ndc.xy * 0.5 + 0.5);
  vec3 shade = uMask == 1 ? mix(vec3(1.0), uColor.rgb, t.r * uColor.a)
                          : mix(vec3(1.0), t.rgb * uColor.rgb, t.a * uColor.a);
  fragColor = vec4(shade, 1.0);
}
)";

// The sky is a strip of rows whose colours are worked out per vertex (the gradient is smooth, and
// per-pixel work is what software GL pays for), drawn at the far plane behind everything opaque.
constexpr int kSkyRows = 48;
// There are no vertex attributes: the vertex number gives the place. Even numbers lie on the left
// edge, odd ones on the right, and each pair is one row. With 48 rows, vertex 5 is at x = 1 and
// row 2, so y = 2 / 48 * 2 - 1, about -0.92. Setting z and w both to 1 gives depth 1, which still
// passes a less-or-equal test against a cleared depth buffer.
const char* kSkyVS = R"(#version 330 core
uniform vec3 uForward;
uniform vec3 uRight;
uniform vec3 uUp;
uniform vec4 uZenith;
uniform vec4 uHorizon;
uniform vec4 uGround;
uniform float uRows;
out vec3 vColor;
void main() {
  vec2 p = vec2(float(gl_VertexID % 2) * 2.0 - 1.0, float(gl_VertexID / 2) / uRows * 2.0 - 1.0);
  vec3 d = normalize(uForward + p.x * uRight + p.y * uUp);
  vColor = d.y >= 0.0 ? mix(uHorizon.rgb, uZenith.rgb, pow(d.y, 0.6))
                      : mix(uHorizon.rgb, uGround.rgb, pow(-d.y, 0.35));
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* kSkyFS = R"(#version 330 core
in vec3 vColor;
out vec4 fragColor;
void main() { fragColor = vec4(vColor, 1.0); }
)";

enum class Kind { Mesh, Skinned, Sprite, Line, Trail, None };

// What draws a renderer. The exact types are told apart by their type identity (every draw of every
// camera asks); anything derived from them goes the slower way.
Kind KindOf(Renderer& r) {
  const std::type_info& t = typeid(r);
  if (t == typeid(MeshRenderer)) return Kind::Mesh;
  if (t == typeid(SkinnedMeshRenderer)) return Kind::Skinned;
  if (t == typeid(SpriteRenderer)) return Kind::Sprite;
  // A plain Renderer is settled here, before it would fail all five casts below. Lines and trails
  // have no exact test and are found by the casts.
  if (t == typeid(Renderer)) return Kind::None;
  if (dynamic_cast<MeshRenderer*>(&r)) return Kind::Mesh;
  if (dynamic_cast<SkinnedMeshRenderer*>(&r)) return Kind::Skinned;
  if (dynamic_cast<SpriteRenderer*>(&r)) return Kind::Sprite;
  if (dynamic_cast<LineRenderer*>(&r)) return Kind::Line;
  if (dynamic_cast<TrailRenderer*>(&r)) return Kind::Trail;
  return Kind::None;
}

// The inverse transpose keeps normals at right angles to a surface under uneven scale: stretching
// x by 2 halves the x of a normal. Going through mat3 drops the translation first.
Matrix4x4 NormalMatrix(const Matrix4x4& m) { return glm::transpose(glm::inverse(Matrix4x4(glm::mat3(m)))); }

// A missing material, or one without a shader, counts as Lit. The lookup runs once, on the first
// call, so the shaders must be registered by then.
const Shader* ShaderOf(const Material* m) {
  static const Shader* lit = Shader::Find("Lit");
  return m && m->shader() ? m->shader() : lit;
}

// Masking the layer keeps the shift within 0 to 31, so layer 33 reads bit 1. A mask of -1 has
// every bit set and lets all layers through.
bool InLayer(int mask, int layer) { return (unsigned(mask) >> unsigned(layer & 31)) & 1u; }

// Each case sets both blending and depth writes, so nothing carries over from the material drawn
// before. Blended modes are still tested against depth but do not write it, so one transparent
// surface does not hide another drawn after it.
void SetBlend(BlendMode mode) {
  switch (mode) {
    case BlendMode::Opaque:
      glDisable(GL_BLEND);
      glDepthMask(GL_TRUE);
      break;
    case BlendMode::Transparent:
      glEnable(GL_BLEND);
      // Alpha has its own factors so that coverage adds up: 0.5 over 0.5 gives 0.5 + 0.5 * 0.5 =
      // 0.75, where the colour factors would give 0.5.
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      glDepthMask(GL_FALSE);
      break;
    case BlendMode::Additive:
      glEnable(GL_BLEND);
      // The target's alpha is left as it was; only colour is added.
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
      glDepthMask(GL_FALSE);
      break;
    case BlendMode::Multiply:
      glEnable(GL_BLEND);
      glBlendFuncSeparate(GL_DST_COLOR, GL_ZERO, GL_ZERO, GL_ONE);
      glDepthMask(GL_FALSE);
      break;
  }
}

// The corners go round the edge in order, and the two triangles share the diagonal from a to c.
// Indices start at the current vertex count, so many quads fit in one buffer: the second one gets
// 4, 5, 6, 4, 6, 7.
void AddQuad(std::vector<Vertex>& vs, std::vector<uint32_t>& is, const Vertex& a, const Vertex& b, const Vertex& c,
             const Vertex& d) {
  uint32_t base = uint32_t(vs.size());
  vs.push_back(a), vs.push_back(b), vs.push_back(c), vs.push_back(d);
  for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) is.push_back(base + i);
}

// A camera-facing strip through `points` (world space), as lines and trails draw.
void BuildStrip(const std::vector<Vector3>& points, const std::vector<float>& widths, const std::vector<Color>& colors,
                const Vector3& eye, const Vector3& viewForward, bool orthographic, std::vector<Vertex>& vs,
                std::vector<uint32_t>& is) {
  std::size_t n = points.size();
  // One point has no direction to widen across. It also keeps n - 1 below from being zero.
  if (n < 2) return;
  uint32_t base = uint32_t(vs.size());
  for (std::size_t i = 0; i < n; ++i) {
    // The direction at a point runs from its previous to its next neighbour, which smooths the
    // bends. At both ends the missing neighbour is replaced by the point itself.
    Vector3 tangent = points[std::min(i + 1, n - 1)] - points[i == 0 ? 0 : i - 1];
    Vector3 toEye = orthographic ? -viewForward : eye - points[i];
    Vector3 side = glm::cross(tangent, toEye);
    float len = glm::length(side);
    // When the strip runs straight at the eye, or neighbours coincide, the cross product has no
    // usable direction. The pair of vertices then falls onto the point instead of dividing by
    // zero.
    side = len > 1e-6f ? side / len * (widths[i] * 0.5f) : Vector3(0);
    float t = float(i) / float(n - 1);
    vs.push_back(MakeVertex(points[i] - side, {t, 0}, colors[i]));
    vs.push_back(MakeVertex(points[i] + side, {t, 1}, colors[i]));
  }
  for (uint32_t i = 0; i + 1 < n; ++i) {
    // Every point added two vertices, so segment i starts at base + 2 * i. Its triangles are a,
    // a+1, a+3 and a, a+3, a+2, sharing the diagonal.
    uint32_t a = base + i * 2;
    for (uint32_t k : {0u, 1u, 3u, 0u, 3u, 2u}) is.push_back(a + k);
  }
}

// The six planes of a clip-space frustum (x, y, z, w: inside when dot >= 0).
std::array<Vector4, 6> FrustumPlanes(const Matrix4x4& m) {
  // glm indexes by column first, so each of these gathers one row of the matrix. A visible point
  // has -w <= x <= w, which makes row 3 plus row 0 and row 3 minus row 0 both non-negative; y and
  // z work the same way. The planes are not normalised, which is enough for testing signs.
  Vector4 r0{m[0][0], m[1][0], m[2][0], m[3][0]}, r1{m[0][1], m[1][1], m[2][1], m[3][1]};
  Vector4 r2{m[0][2], m[1][2], m[2][2], m[3][2]}, r3{m[0][3], m[1][3], m[2][3], m[3][3]};
  return {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
}

// Clip space of a part of the view (0..1 of the viewport) stretched over the whole of it.
Matrix4x4 PartOfView(const Rect& part) {
  // An empty part has no scale, so the view is left whole.
  if (part.width <= 0 || part.height <= 0) return Matrix4x4(1.f);
  Matrix4x4 m(1.f);
  m[0][0] = 1.f / part.width;
  m[1][1] = 1.f / part.height;
  // The shift sits in the last column and is thus multiplied by w, so it survives the perspective
  // divide. For the right half, x = 0.5 and width = 0.5 give scale 2 and shift -1: the middle, 0,
  // moves to -1 and the right edge stays at 1.
  m[3][0] = -(2.f * part.x + part.width - 1.f) / part.width;
  m[3][1] = -(2.f * part.y + part.height - 1.f) / part.height;
  return m;
}

bool BoxVisible(const std::array<Vector4, 6>& planes, const Bounds& b) {
  for (const Vector4& p : planes) {
    Vector3 n{p.x, p.y, p.z};
    // How far the box extends from its centre along the plane's normal. The box is rejected only
    // when even that farthest corner is behind one plane; a box outside near a frustum corner can
    // still pass, which costs a draw but loses nothing.
    float reach = std::fabs(n.x) * b.extents.x + std::fabs(n.y) * b.extents.y + std::fabs(n.z) * b.extents.z;
    if (glm::dot(n, b.center) + p.w + reach < 0) return false;
  }
  return true;
}

// The world box around a clip-space volume (a projector's frustum).
Bounds VolumeBounds(const Matrix4x4& volume) {
  const Matrix4x4 toWorld = glm::inverse(volume);
  Vector3 lo(std::numeric_limits<float>::infinity()), hi(-std::numeric_limits<float>::infinity());
  for (int i = 0; i < 8; ++i) {
    // The three low bits of i choose the signs of x, y and z, so i = 5 is the corner (1, -1, 1).
    Vector4 w = toWorld * Vector4(i & 1 ? 1.f : -1.f, i & 2 ? 1.f : -1.f, i & 4 ? 1.f : -1.f, 1.f);
    // The inverse of a perspective matrix gives points with a w other than 1, so each is divided
    // before it is compared.
    lo = glm::min(lo, Vector3(w) / w.w), hi = glm::max(hi, Vector3(w) / w.w);
  }
  return Bounds((lo + hi) * 0.5f, hi - lo);
}

}  // namespace

// The state of one RenderCamera call, handed to each pass. Drawing uses viewProj while gathering
// tests against the narrower cull. The scissor box may still shrink after gathering, so later
// passes read it from here and not from the camera.
struct SceneRenderer::View {
  Matrix4x4 viewProj;
  Matrix4x4 cull;  // the frustum of the camera's scissor part, for culling
  Vector3 eye, forward, right, up;
  bool orthographic = false;
  const Shader* replacement = nullptr;
  bool shadowCaster = false;
  int cullingMask = -1;
  int viewport[4] = {0, 0, 0, 0};  // x, y, width, height in the target
  int scissor[4] = {0, 0, 0, 0};   // the camera's scissor box in the target
};

// What a camera draws, gathered once per camera: the mesh and world box are looked up here, once per
// renderer, not again by each pass that reads them.
struct SceneRenderer::Item {
  // The pointers are borrowed from the live renderers and the defaults, so an item is good only
  // within the RenderCamera call that gathered it. The material is filled in with a default when
  // the renderer has none.
  Kind kind;
  Renderer* renderer;
  const Material* material;
  int submesh = 0;
  int queue = 2000;
  // Read by the blended sort only; opaque items are ordered by queue and distance.
  int order = 0;
  float distance = 0;
  int layer = 0;
  Mesh* mesh = nullptr;  // a mesh renderer's
  Bounds bounds;
};

SceneRenderer::SceneRenderer() = default;
SceneRenderer::~SceneRenderer() {
  if (skyVao_) glDeleteVertexArrays(1, &skyVao_);
}

bool SceneRenderer::Init(GlResources& resources, std::string& error) {
  // Only the address is kept, so the resources must outlive this renderer.
  res_ = &resources;
  // The variant with every feature on proves the shader builds; the others are made on first use.
  if (!MeshProgram(kTextured | kLit | kGloss | (3 << kFogShift), error)) return false;
  // The projector pass uses the mesh vertex shader, so receivers drawn a second time get their
  // positions from the same formula and can pass the less-or-equal depth test.
  if (!projector_.Build(kMeshVS, kProjectorFS, error)) return false;
  if (!sky_.Build(kSkyVS, kSkyFS, error)) return false;
  // A core profile refuses to draw without a bound vertex array, even for the sky, which reads no
  // attributes.
  glGenVertexArrays(1, &skyVao_);
  // These stand in for renderers and particle systems that bring no material of their own.
  defaultLit_ = std::make_unique<Material>(Shader::Find("Lit"));
  defaultSprite_ = std::make_unique<Material>(Shader::Find("Sprites/Default"));
  defaultLine_ = std::make_unique<Material>(Shader::Find("Transparent"));
  defaultParticle_ = std::make_unique<Material>(Shader::Find("Additive"));
  shadowCaster_ = std::make_unique<Material>(Shader::Find("Unlit"));
  return true;
}

// Returns the variant for a key, building it on first use. The low bits of the key are feature
// flags and the fog mode sits above them from kFogShift, so the key is also the index into
// meshPrograms_. On failure it returns null and fills the error.
GlProgram* SceneRenderer::MeshProgram(int key, std::string& error) {
  std::unique_ptr<GlProgram>& p = meshPrograms_[std::size_t(key)];
  if (p) return p.get();
  std::string defines;
  if (key & kTextured) defines += "#define TEXTURED 1\n";
  if (key & kLit) defines += "#define LIT 1\n";
  if (key & kGloss) defines += "#define GLOSS 1\n";
  defines += "#define FOG " + std::to_string(key >> kFogShift) + "\n";
  auto built = std::make_unique<GlProgram>();
  if (!built->Build(kMeshVS, kMeshFS, error, defines)) return nullptr;
  // Stored only after a good build, so a variant that failed is tried again at its next use.
  p = std::move(built);
  return p.get();
}

GlProgram* SceneRenderer::BindMaterial(const Material* material, const View& view, unsigned textureOverride, bool lit,
                                       int layer) {
  if (view.shadowCaster) {
    // Casters draw as plain white into the shadow map; the projector darkens where they are.
    material = shadowCaster_.get();
    textureOverride = res_->White();
  }
  // A replacement takes over blending and whether light applies, while colour, texture and gloss
  // still come from the item's own material.
  const Shader* shader = view.replacement && !view.shadowCaster ? view.replacement : ShaderOf(material);
  SetBlend(shader->blend());
  Color color = material->color();
  // The tint is doubled, so mid grey (0.5) leaves the colour as it is and brighter values can lift
  // it.
  if (material->HasProperty("_TintColor")) color = color * (material->GetColor("_TintColor") * 2.f);
  Vector4 st{1, 1, 0, 0};
  auto it = material->textures().find("_MainTex");
  // The override comes first, then the material's _MainTex, then white. The scale and offset of
  // _MainTex apply even when the override supplies the picture.
  unsigned tex = textureOverride;
  if (it != material->textures().end()) {
    st = it->second.scaleOffset;
    if (!tex) tex = res_->Texture(it->second.texture.get());
  }
  if (!tex) tex = res_->White();
  const float gloss = std::clamp(material->GetFloat("_Glossiness"), 0.f, 1.f);
  const bool fog = RenderSettings::fog() && !view.shadowCaster;
  const bool useLight = lit && shader->lit() && !view.shadowCaster;
  // Multiplying by a white texture changes nothing, so that case takes the variant that does not
  // sample at all.
  int key = (tex == res_->White() ? 0 : kTextured) | (fog ? int(RenderSettings::fogMode()) << kFogShift : 0);
  // Gloss matters only together with light, so an unlit material does not cause a needless extra
  // variant.
  if (useLight) key |= kLit | (gloss > 0 ? kGloss : 0);
  std::string error;
  GlProgram* program = MeshProgram(key, error);
  if (!program) {
    Log::Error("a mesh shader variant does not build: " + error);
    return nullptr;
  }
  GlProgram& p = *program;
  p.Use();
  p.Set("uColor", color);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, tex);
  p.Set("uTex", 0);
  p.Set("uST", st);
  p.Set("uEye", view.eye);
  p.Set("uGloss", gloss);
  p.Set("uMetal", std::clamp(material->GetFloat("_Metallic"), 0.f, 1.f));
  if (fog) {
    p.Set("uFogColor", RenderSettings::fogColor());
    p.Set("uFogParams", Vector3(RenderSettings::fogDensity(), RenderSettings::fogStartDistance(),
                                RenderSettings::fogEndDistance()));
  }
  if (useLight) {
    Color ambient = RenderSettings::ambientLight() * RenderSettings::ambientIntensity();
    p.Set("uAmbient", Vector3(ambient.r, ambient.g, ambient.b));
    // The light is chosen by the layer of the drawn object, so two items with one material can be
    // lit differently.
    if (Light* light = Light::ForLayer(layer)) {
      Color lc = light->color() * light->intensity();
      p.Set("uLightColor", Vector3(lc.r, lc.g, lc.b));
      p.Set("uLightDir", vec::Normalize(light->direction()));
    } else {
      // With no light the black colour leaves just the ambient part. The direction still has
      // length 1, so the shader's sums stay defined.
      p.Set("uLightColor", Vector3(0));
      p.Set("uLightDir", Vector3(0, -1, 0));
    }
  }
  return program;
}

void SceneRenderer::GatherItems(const Camera& camera, const View& view, std::vector<Item>& opaque,
                                std::vector<Item>& blended) {
  // Taken from the cull matrix, so meshes inside the viewport but outside the camera's scissor
  // part are dropped too.
  const auto planes = FrustumPlanes(view.cull);
  for (Renderer* r : LiveList<Renderer>::Get().items()) {
    GameObject* go = r->gameObject();
    if (!go || !go->activeInHierarchy()) continue;
    int layer = go->layer();
    if (!InLayer(camera.cullingMask(), layer)) continue;
    int slots = 1;
    const Kind kind = KindOf(*r);
    Mesh* mesh = nullptr;
    if (kind == Kind::Mesh) {
      Mesh* m = mesh = static_cast<MeshRenderer*>(r)->mesh();
      if (!m || m->vertexCount() == 0) continue;
      slots = m->subMeshCount();
    } else if (kind == Kind::Skinned) {
      Mesh* m = static_cast<SkinnedMeshRenderer*>(r)->sharedMesh();
      if (!m || m->vertexCount() == 0) continue;
      slots = m->subMeshCount();
    } else if (kind == Kind::Sprite) {
      // DrawItem uses the sprite without a check and relies on this one.
      if (!static_cast<SpriteRenderer*>(r)->sprite()) continue;
    } else if (kind == Kind::None) {
      continue;  // a plain renderer only holds a particle system's material
    }
    // Meshes wholly outside the view are skipped (strips and sprites are cheap and move a lot).
    // The box of an exact mesh renderer from the mesh already found (bounds() would look it up again).
    const Bounds box = kind == Kind::Mesh && typeid(*r) == typeid(MeshRenderer)
                           ? mesh->bounds().Transformed(r->transform()->localToWorldMatrix())
                           : r->bounds();
    if ((kind == Kind::Mesh) && !BoxVisible(planes, box)) continue;
    const std::vector<Ref<Material>>& mats = r->materials_;
    Vector3 centre = box.center;
    // A parallel view orders by depth along its direction, since the distance to the eye means
    // little there. A perspective view uses the straight distance to the centre of the box.
    float distance = view.orthographic ? glm::dot(centre - view.eye, view.forward) : glm::length(centre - view.eye);
    for (int s = 0; s < std::max(slots, 1); ++s) {
      // When there are fewer materials than sub-meshes the last one repeats: two materials on four
      // sub-meshes are used as 0, 1, 1, 1.
      const Material* m = mats.empty() ? nullptr : mats[std::min<std::size_t>(std::size_t(s), mats.size() - 1)].get();
      if (!m) {
        m = kind == Kind::Sprite ? defaultSprite_.get()
            : (kind == Kind::Line || kind == Kind::Trail) ? defaultLine_.get()
                                                          : defaultLit_.get();
      }
      const Shader* shader = ShaderOf(m);
      if (view.replacement) {
        const std::string& tag = camera.replacementTag();
        // With a tag named, an item is drawn only if its own shader has that tag with the same
        // value as the replacement. An empty tag replaces the shader of every item.
        if (!tag.empty() && (shader->GetTag(tag).empty() || shader->GetTag(tag) != view.replacement->GetTag(tag)))
          continue;
        shader = view.replacement;
      }
      Item item{kind, r, m, s, m->renderQueue(), r->sortingOrder(), distance, layer, mesh, box};
      // Shadow casters all go into the opaque list, because RenderCamera does not draw the blended
      // list under a replacement shader and see-through casters would leave no shadow.
      if (view.shadowCaster || shader->blend() == BlendMode::Opaque) opaque.push_back(item);
      else blended.push_back(item);
    }
  }
  // The sort is stable, so items that tie keep their order in the live list and do not swap places
  // from frame to frame.
  std::stable_sort(opaque.begin(), opaque.end(), [](const Item& a, const Item& b) {
    if (a.queue != b.queue) return a.queue < b.queue;
    return a.distance < b.distance;  // near first, so later fragments fail the depth test
  });
  // Blending depends on order, so within a queue the sorting order decides first, and then the
  // farther item is drawn before the nearer one.
  std::stable_sort(blended.begin(), blended.end(), [](const Item& a, const Item& b) {
    if (a.queue != b.queue) return a.queue < b.queue;
    if (a.order != b.order) return a.order < b.order;
    return a.distance > b.distance;
  });
}

void SceneRenderer::DrawStreamed(const std::vector<Vertex>& vertices, const std::vector<uint32_t>& indices,
                                 const Material* material, const View& view, unsigned textureOverride, int layer) {
  if (indices.empty()) return;
  GlProgram* p = BindMaterial(material, view, textureOverride, false, layer);
  if (!p) return;
  // The vertices were already put in world space by the caller, so the model matrix has nothing
  // left to do.
  p->Set("uModel", Matrix4x4(1.f));
  p->Set("uNormalMatrix", Matrix4x4(1.f));
  p->Set("uViewProj", view.viewProj);
  // Strips and quads may turn either side to the camera, for example under a mirrored transform,
  // so both sides are drawn. Culling is switched on again for the meshes that follow.
  glDisable(GL_CULL_FACE);
  res_->stream().Draw(vertices, indices);
  glEnable(GL_CULL_FACE);
}

void SceneRenderer::DrawItem(const Item& item, const View& view) {
  Renderer* r = item.renderer;
  Transform* t = r->transform();
  switch (item.kind) {
    case Kind::Mesh: {
      const GpuMesh* g = res_->Mesh(item.mesh);
      // The sub-mesh number was counted on the engine's mesh, so it is checked against the
      // uploaded ranges before it is used as an index.
      if (!g || item.submesh >= int(g->submeshes.size())) return;
      const GpuMesh::Range& range = g->submeshes[std::size_t(item.submesh)];
      if (range.count == 0) return;
      GlProgram* p = BindMaterial(item.material, view, 0, true, item.layer);
      if (!p) return;
      const Matrix4x4& model = t->localToWorldMatrix();
      p->Set("uModel", model);
      p->Set("uNormalMatrix", NormalMatrix(model));
      p->Set("uViewProj", view.viewProj);
      // A mirrored transform turns the winding over.
      glFrontFace(glm::determinant(glm::mat3(model)) < 0 ? GL_CCW : GL_CW);
      glBindVertexArray(g->vao);
      // GL wants a byte offset here while the range counts indices: a range that starts at index
      // 36 begins at byte 144.
      glDrawElements(GL_TRIANGLES, range.count, GL_UNSIGNED_INT,
                     reinterpret_cast<void*>(std::size_t(range.first) * sizeof(uint32_t)));
      glBindVertexArray(0);
      glFrontFace(GL_CW);
      return;
    }
    case Kind::Skinned: {
      auto* sk = static_cast<SkinnedMeshRenderer*>(r);
      Mesh* m = sk->sharedMesh();
      GpuPose* pose = res_->Pose(*sk, m);
      if (!pose || item.submesh >= int(pose->mesh->submeshes.size())) return;
      const GpuMesh::Range& range = pose->mesh->submeshes[std::size_t(item.submesh)];
      if (range.count == 0) return;
      // Skinned once a frame: the pose is in world space, the same for every camera and sub-mesh.
      if (pose->frame != Time::frameCount()) {
        const auto& uv = m->uv();
        const auto& cs = m->colors();
        sk->Skin(skinned_, skinnedNormals_);
        const std::size_t n = skinned_.size();
        posed_.resize(n);
        // A UV or colour list shorter than the vertices is ignored as a whole, and zero UVs or
        // white are used for all of them.
        const bool hasUv = uv.size() >= n, hasColors = cs.size() >= n;
        for (std::size_t i = 0; i < n; ++i)
          posed_[i] = MakeVertex(skinned_[i], hasUv ? uv[i] : Vector2(0), hasColors ? cs[i] : Color::white(),
                                 skinnedNormals_[i]);
        GlResources::UploadPose(*pose, posed_, Time::frameCount());
      }
      GlProgram* p = BindMaterial(item.material, view, 0, true, item.layer);
      if (!p) return;
      // The posed vertices are in world space already; applying the transform would move them
      // twice.
      p->Set("uModel", Matrix4x4(1.f));
      p->Set("uNormalMatrix", Matrix4x4(1.f));
      p->Set("uViewProj", view.viewProj);
      glBindVertexArray(pose->vao);
      glDrawElements(GL_TRIANGLES, range.count, GL_UNSIGNED_INT,
                     reinterpret_cast<void*>(std::size_t(range.first) * sizeof(uint32_t)));
      glBindVertexArray(0);
      return;
    }
    case Kind::Sprite: {
      auto* sr = static_cast<SpriteRenderer*>(r);
      Sprite* s = sr->sprite();
      Texture2D* tex = s->texture();
      Bounds b = s->bounds();
      Vector3 mn = b.min(), mx = b.max();
      // Without a texture the size counts as 1, which avoids dividing by zero below.
      float tw = tex ? float(tex->width()) : 1, th = tex ? float(tex->height()) : 1;
      const Rect& rc = s->rect();
      // The rectangle is in texture pixels and becomes fractions here: x = 32 and width = 32 on a
      // 128 wide texture give 0.25 to 0.5.
      float u0 = rc.x / tw, u1 = (rc.x + rc.width) / tw, v0 = rc.y / th, v1 = (rc.y + rc.height) / th;
      // Flipping swaps the texture coordinates and leaves the corners alone, so the picture
      // mirrors within the same area.
      if (sr->flipX()) std::swap(u0, u1);
      if (sr->flipY()) std::swap(v0, v1);
      const Matrix4x4& m = t->localToWorldMatrix();
      auto at = [&](float x, float y) { return Vector3(m * Vector4(x, y, 0, 1)); };
      vertices_.clear();
      indices_.clear();
      Color c = sr->color();
      AddQuad(vertices_, indices_, MakeVertex(at(mn.x, mn.y), {u0, v0}, c), MakeVertex(at(mn.x, mx.y), {u0, v1}, c),
              MakeVertex(at(mx.x, mx.y), {u1, v1}, c), MakeVertex(at(mx.x, mn.y), {u1, v0}, c));
      DrawStreamed(vertices_, indices_, item.material, view, tex ? res_->Texture(tex) : res_->White(), item.layer);
      return;
    }
    case Kind::Line: {
      auto* lr = static_cast<LineRenderer*>(r);
      std::vector<Vector3> pts = lr->WorldPositions();
      // The first point is repeated to close the ring. Two points are left open, since the way
      // back would cover the same segment again.
      if (lr->loop() && pts.size() > 2) pts.push_back(pts.front());
      std::vector<float> widths(pts.size());
      std::vector<Color> colors(pts.size());
      for (std::size_t i = 0; i < pts.size(); ++i) {
        // The share runs by point number and not by length, so unevenly spaced points change width
        // and colour unevenly along the line. Four points get 0, 1/3, 2/3 and 1.
        float f = pts.size() > 1 ? float(i) / float(pts.size() - 1) : 0.f;
        widths[i] = lr->startWidth() + (lr->endWidth() - lr->startWidth()) * f;
        colors[i] = Color::Lerp(lr->startColor(), lr->endColor(), f);
      }
      vertices_.clear();
      indices_.clear();
      BuildStrip(pts, widths, colors, view.eye, view.forward, view.orthographic, vertices_, indices_);
      DrawStreamed(vertices_, indices_, item.material, view, 0, item.layer);
      return;
    }
    case Kind::None: return;
    case Kind::Trail: {
      auto* tr = static_cast<TrailRenderer*>(r);
      std::vector<Vector3> pts;
      for (const auto& p : tr->points()) pts.push_back(p.position);
      // The head follows the object between dropped points.
      Vector3 head = t->position();
      // The head is left out when it lies within 1e-4 of the last dropped point, which would add a
      // segment with no clear direction.
      if (pts.empty() || glm::length(head - pts.back()) > 1e-4f) pts.push_back(head);
      std::size_t n = pts.size();
      std::vector<float> widths(n);
      std::vector<Color> colors(n);
      for (std::size_t i = 0; i < n; ++i) {
        // Points are stored oldest first, so the count runs backwards: three points get 1, 0.5 and
        // 0, and the start width belongs to the head.
        float f = n > 1 ? float(n - 1 - i) / float(n - 1) : 0.f;  // 0 at the head
        widths[i] = tr->startWidth() + (tr->endWidth() - tr->startWidth()) * f;
        colors[i] = tr->colorGradient().Evaluate(f);
      }
      vertices_.clear();
      indices_.clear();
      BuildStrip(pts, widths, colors, view.eye, view.forward, view.orthographic, vertices_, indices_);
      DrawStreamed(vertices_, indices_, item.material, view, 0, item.layer);
      return;
    }
  }
}

// Finds the pixels that eight corners can cover, within the view's scissor box. It returns false
// when there is nothing to draw. Corner i must differ from corner i | bit along one edge only,
// which is how both ProjectedBox versions number them.
bool SceneRenderer::CornersBox(const Vector3 (&corners)[8], const View& view, int (&box)[4]) {
  std::copy(view.scissor, view.scissor + 4, box);
  // The hull of the corners is cut at the eye along its edges (corners i and i | bit), so a volume
  // reaching behind the eye gets the box of what lies in front of it, not the whole screen: the
  // ground around the shooter's feet is below and behind the eye, and a blob shadow there would
  // otherwise shade every ground pixel in view again.
  constexpr float kFront = 1e-4f;
  Vector4 c[8];
  for (int i = 0; i < 8; ++i) c[i] = view.viewProj * Vector4(corners[i], 1.f);
  constexpr float kFar = std::numeric_limits<float>::infinity();
  float x0 = kFar, y0 = kFar, x1 = -kFar, y1 = -kFar;
  bool any = false, broken = false;
  auto add = [&](const Vector4& p) {
    const float x = p.x / p.w, y = p.y / p.w;
    // A NaN would slip through min and max without a trace, so it is remembered and the whole
    // scissor box is kept instead.
    broken = broken || std::isnan(x) || std::isnan(y);
    x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    any = true;
  };
  for (int i = 0; i < 8; ++i) {
    if (c[i].w > kFront) add(c[i]);
    for (int bit : {1, 2, 4}) {
      // Each edge is taken once, from the end whose bit is clear, which gives the 12 edges of the
      // box.
      if (i & bit) continue;
      const Vector4 &a = c[i], &b = c[i | bit];
      // Finds the point where w equals kFront along an edge that crosses it. With w = 1 at one end
      // and -1 at the other the share is (0.0001 - 1) / -2, just under one half.
      if ((a.w > kFront) != (b.w > kFront)) add(a + (b - a) * ((kFront - a.w) / (b.w - a.w)));
    }
  }
  if (broken) return true;  // cannot be told
  if (!any) return false;  // wholly behind the eye
  // Kept to a little past the screen before they become pixels: a point just in front of the eye
  // projects far out.
  x0 = std::max(x0, -2.f), y0 = std::max(y0, -2.f), x1 = std::min(x1, 2.f), y1 = std::min(y1, 2.f);
  const int* vp = view.viewport;
  // Maps -1..1 to pixels, rounds outwards and adds one pixel against rounding errors. In an 800
  // wide viewport at 0, x0 = -0.5 gives 0.25 * 800 = 200 and then 199.
  const int px0 = std::max(box[0], int(std::floor((x0 * 0.5f + 0.5f) * float(vp[2]))) + vp[0] - 1);
  const int py0 = std::max(box[1], int(std::floor((y0 * 0.5f + 0.5f) * float(vp[3]))) + vp[1] - 1);
  const int px1 = std::min(box[0] + box[2], int(std::ceil((x1 * 0.5f + 0.5f) * float(vp[2]))) + vp[0] + 1);
  const int py1 = std::min(box[1] + box[3], int(std::ceil((y1 * 0.5f + 0.5f) * float(vp[3]))) + vp[1] + 1);
  // The corners lie beside the scissor box, so no pixel of them would be drawn.
  if (px1 <= px0 || py1 <= py0) return false;
  box[0] = px0, box[1] = py0, box[2] = px1 - px0, box[3] = py1 - py0;
  return true;
}

bool SceneRenderer::ProjectedBox(const Matrix4x4& volume, const View& view, int (&box)[4]) {
  const Matrix4x4 toWorld = glm::inverse(volume);
  Vector3 corners[8];
  // The corners of the clip cube are taken back to world space, so the box fits the slanted volume
  // more tightly than its world box would.
  for (int i = 0; i < 8; ++i) {
    Vector4 w = toWorld * Vector4(i & 1 ? 1.f : -1.f, i & 2 ? 1.f : -1.f, i & 4 ? 1.f : -1.f, 1.f);
    corners[i] = Vector3(w / w.w);
  }
  return CornersBox(corners, view, box);
}

bool SceneRenderer::ProjectedBox(const Bounds& bounds, const View& view, int (&box)[4]) {
  const Vector3 mn = bounds.min(), mx = bounds.max();
  Vector3 corners[8];
  // Numbered by bits like the volume's corners, as the edge walk in CornersBox expects.
  for (int i = 0; i < 8; ++i) corners[i] = {i & 1 ? mx.x : mn.x, i & 2 ? mx.y : mn.y, i & 4 ? mx.z : mn.z};
  return CornersBox(corners, view, box);
}

void SceneRenderer::DrawProjectors(const std::vector<Item>& receivers, const View& view) {
  const auto& projectors = LiveList<Projector>::Get().items();
  if (projectors.empty()) return;
  projector_.Use();
  projector_.Set("uViewProj", view.viewProj);
  projector_.Set("uTex", 0);
  glEnable(GL_BLEND);
  // The result is source times target, so the white that the shader gives where there is no shadow
  // leaves a pixel unchanged.
  glBlendFuncSeparate(GL_DST_COLOR, GL_ZERO, GL_ZERO, GL_ONE);
  glDepthMask(GL_FALSE);
  // Receivers are drawn again at the depth they already wrote, which a strict less test would
  // reject. The small offset towards the eye below covers rounding differences.
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(-1, -1);
  for (Projector* p : projectors) {
    if (!p->gameObject() || !p->gameObject()->activeInHierarchy()) continue;
    Material* m = p->material();
    if (!m) continue;
    Texture* tex = m->GetTexture("_ShadowTex");
    if (!tex) tex = m->mainTexture();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, res_->Texture(tex));
    // A single-channel texture is read as a mask from its red channel; others use their colour and
    // alpha.
    projector_.Set("uMask", GlResources::IsSingleChannel(tex) ? 1 : 0);
    projector_.Set("uColor", m->color());
    Matrix4x4 projection = p->viewProjectionMatrix();
    // Pixels outside the projector's volume are discarded by its shader: keep software GL from
    // shading them at all (a blob shadow would otherwise shade the whole ground again).
    int box[4];
    if (!ProjectedBox(projection, view, box)) continue;
    projector_.Set("uProjector", projection);
    const auto planes = FrustumPlanes(projection);
    // Each receiver is shaded only inside the screen box of its part of the volume's world box.
    Bounds volume = VolumeBounds(projection);
    for (const Item& it : receivers) {
      // Only mesh items carry a mesh pointer, so other kinds do not receive projections. Layers
      // set in the projector's ignore mask are left out.
      if (it.kind != Kind::Mesh || InLayer(p->ignoreLayers(), it.layer)) continue;
      const Bounds& bounds = it.bounds;
      if (!BoxVisible(planes, bounds)) continue;
      // The overlap of the receiver's box and the volume's box bounds what can be shaded. On a
      // large ground mesh this is far smaller than the mesh itself.
      const Vector3 lo = glm::max(bounds.min(), volume.min()), hi = glm::min(bounds.max(), volume.max());
      int part[4];
      // Written as a negated test so that a NaN, for which every comparison is false, skips the
      // receiver too.
      if (!(lo.x <= hi.x && lo.y <= hi.y && lo.z <= hi.z)) continue;
      if (!ProjectedBox(Bounds((lo + hi) * 0.5f, hi - lo), view, part)) continue;
      // Both screen boxes hold on their own, so their intersection is the tightest one to shade
      // in.
      const int x0 = std::max(part[0], box[0]), y0 = std::max(part[1], box[1]);
      const int x1 = std::min(part[0] + part[2], box[0] + box[2]), y1 = std::min(part[1] + part[3], box[1] + box[3]);
      if (x1 <= x0 || y1 <= y0) continue;
      glScissor(x0, y0, x1 - x0, y1 - y0);
      const GpuMesh* g = res_->Mesh(it.mesh);
      if (!g || it.submesh >= int(g->submeshes.size())) continue;
      const auto& range = g->submeshes[std::size_t(it.submesh)];
      const Matrix4x4& model = it.renderer->transform()->localToWorldMatrix();
      projector_.Set("uModel", model);
      projector_.Set("uNormalMatrix", NormalMatrix(model));
      glFrontFace(glm::determinant(glm::mat3(model)) < 0 ? GL_CCW : GL_CW);
      glBindVertexArray(g->vao);
      glDrawElements(GL_TRIANGLES, range.count, GL_UNSIGNED_INT,
                     reinterpret_cast<void*>(std::size_t(range.first) * sizeof(uint32_t)));
    }
  }
  glBindVertexArray(0);
  glFrontFace(GL_CW);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDepthFunc(GL_LESS);
  // The loop narrowed the scissor to single receivers; the blended items and particles drawn next
  // need the view's box again.
  glScissor(view.scissor[0], view.scissor[1], view.scissor[2], view.scissor[3]);
}

void SceneRenderer::DrawParticles(const View& view) {
  for (ParticleSystem* ps : LiveList<ParticleSystem>::Get().items()) {
    GameObject* go = ps->gameObject();
    // Like every renderer, only the layers the camera draws.
    if (!go || !go->activeInHierarchy() || ps->particleCount() == 0 || !InLayer(view.cullingMask, go->layer())) continue;
    // The look comes from a plain renderer beside the system, when there is one.
    const Material* mat = nullptr;
    // If several enabled plain renderers sit on the object, the last one decides.
    for (Renderer* r : go->GetComponents<Renderer>())
      if (typeid(*r) == typeid(Renderer) && r->enabled()) mat = r->sharedMaterial();
    if (!mat) mat = defaultParticle_.get();
    bool hasTexture = mat->mainTexture() != nullptr;
    const Matrix4x4& toWorld = ps->transform()->localToWorldMatrix();
    bool local = ps->simulationSpace == ParticleSimulationSpace::Local;
    struct P {
      Vector3 pos;
      float size;
      Color color;
      float depth;
    };
    std::vector<P> list;
    list.reserve(ps->particles().size());
    for (const auto& p : ps->particles()) {
      // Local particles follow the object and are moved to world space here; others are stored
      // there already. The size is not scaled by the transform in either case.
      Vector3 w = local ? Vector3(toWorld * Vector4(p.position, 1)) : p.position;
      list.push_back({w, p.size, p.color, glm::dot(w - view.eye, view.forward)});
    }
    // Particles are sorted far to near only for Transparent, because adding and multiplying give
    // the same result in any order.
    if (ShaderOf(mat)->blend() == BlendMode::Transparent)
      std::sort(list.begin(), list.end(), [](const P& a, const P& b) { return a.depth > b.depth; });
    vertices_.clear();
    indices_.clear();
    for (const P& p : list) {
      // The quad is spanned by the camera's own right and up, so it faces the view whichever way
      // the system is turned.
      Vector3 rx = view.right * (p.size * 0.5f), uy = view.up * (p.size * 0.5f);
      AddQuad(vertices_, indices_, MakeVertex(p.pos - rx - uy, {0, 0}, p.color),
              MakeVertex(p.pos - rx + uy, {0, 1}, p.color), MakeVertex(p.pos + rx + uy, {1, 1}, p.color),
              MakeVertex(p.pos + rx - uy, {1, 0}, p.color));
    }
    // Without a texture a soft disc is put in as the override, so particles do not show as hard
    // squares.
    DrawStreamed(vertices_, indices_, mat, view, hasTexture ? 0 : res_->SoftDisc(), go->layer());
  }
}

void SceneRenderer::DrawSky(const Camera& camera) {
  Transform* t = camera.transform();
  // The tangent of half the angle is the height of the view at distance 1: 60 degrees give about
  // 0.577. A parallel view uses 0, so all sky vertices look the same way and the sky has a single
  // colour.
  float halfH = camera.orthographic() ? 0.f : std::tan(glm::radians(camera.fieldOfView()) * 0.5f);
  float halfW = halfH * camera.aspect();
  sky_.Use();
  sky_.Set("uForward", t->forward());
  sky_.Set("uRight", t->right() * halfW);
  sky_.Set("uUp", t->up() * halfH);
  sky_.Set("uZenith", RenderSettings::skyZenith());
  sky_.Set("uHorizon", RenderSettings::skyHorizon());
  sky_.Set("uGround", RenderSettings::skyGround());
  sky_.Set("uRows", float(kSkyRows));
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  // The sky leaves the depth alone, so what is drawn after it is tested against the opaque objects
  // only.
  glDepthMask(GL_FALSE);
  glDepthFunc(GL_LEQUAL);  // only where nothing opaque was drawn
  glBindVertexArray(skyVao_);
  // Rows are bounded by one more line than there are rows, with two vertices each: 48 rows take 98
  // vertices.
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 2 * (kSkyRows + 1));
  glBindVertexArray(0);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
}

void SceneRenderer::RenderCamera(Camera& camera, int screenWidth, int screenHeight) {
  if (!camera.gameObject()) return;
  ++camerasDrawn_;
  RenderTexture* rt = camera.targetTexture();
  GpuTarget* target = rt ? res_->Target(rt) : nullptr;
  int tw = target ? target->width : screenWidth, th = target ? target->height : screenHeight;
  glBindFramebuffer(GL_FRAMEBUFFER, target ? target->fbo : 0);

  Rect pr = camera.pixelRect();
  if (!target) {
    // pixelRect() follows the engine's screen size, which is the drawable's; scale if they differ.
    float sx = Input::screenWidth() > 0 ? float(tw) / float(Input::screenWidth()) : 1.f;
    float sy = Input::screenHeight() > 0 ? float(th) / float(Input::screenHeight()) : 1.f;
    pr = {pr.x * sx, pr.y * sy, pr.width * sx, pr.height * sy};
  }
  int vx = int(std::lround(pr.x)), vy = int(std::lround(pr.y));
  int vw = int(std::lround(pr.width)), vh = int(std::lround(pr.height));
  // A viewport rounded down to nothing ends the camera here, with the screen bound again for
  // whoever draws next.
  if (vw <= 0 || vh <= 0) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return;
  }
  glViewport(vx, vy, vw, vh);
  // Only the camera's scissor part of its viewport is cleared and drawn.
  const Rect part = camera.scissorRect();
  // Fractions of the viewport, kept inside it (a NaN counts as its edge).
  auto inside = [](float f) { return f >= 0.f ? std::min(f, 1.f) : 0.f; };
  const float px0 = inside(part.x), py0 = inside(part.y);
  // The far edge is not allowed before the near one, so a negative size becomes an empty part and
  // not a negative box.
  const float px1 = std::max(inside(part.x + part.width), px0), py1 = std::max(inside(part.y + part.height), py0);
  // Rounded outwards so that partly covered pixels count: 0.25 to 0.5 of 801 pixels becomes 200 to
  // 401.
  const int sx0 = int(std::floor(px0 * float(vw))), sy0 = int(std::floor(py0 * float(vh)));
  const int sx1 = int(std::ceil(px1 * float(vw))), sy1 = int(std::ceil(py1 * float(vh)));
  View view;
  view.viewProj = camera.viewProjectionMatrix();
  view.cull = PartOfView({px0, py0, px1 - px0, py1 - py0}) * view.viewProj;
  Transform* ct = camera.transform();
  view.eye = ct->position();
  view.forward = ct->forward();
  view.right = ct->right();
  view.up = ct->up();
  view.orthographic = camera.orthographic();
  view.replacement = camera.replacementShader();
  // The shadow caster is recognised by its shader name; renaming that shader would turn this mode
  // off.
  view.shadowCaster = view.replacement && view.replacement->name() == "ProjectorShadow/ShadowCaster";
  view.cullingMask = camera.cullingMask();
  const int viewport[4] = {vx, vy, vw, vh}, scissor[4] = {vx + sx0, vy + sy0, sx1 - sx0, sy1 - sy0};
  std::copy(viewport, viewport + 4, view.viewport);
  std::copy(scissor, scissor + 4, view.scissor);

  std::vector<Item> opaque, blended;
  // Gathering comes before the clear, because the depth-only clear below is sized by the items
  // found.
  GatherItems(camera, view, opaque, blended);
  // A depth-only clear on the screen, after the frame's full clear and with no later camera
  // keeping the depth, need only reach what this camera's meshes can cover (software GL pays
  // for every pixel it clears); the camera then draws inside that box.
  if (!target && depthClearToDrawn_ && camera.clearFlags() == CameraClearFlags::Depth) {
    bool any = false, whole = false;
    int drawn[4] = {0, 0, 0, 0};
    for (const std::vector<Item>* list : {&opaque, &blended})
      for (const Item& it : *list) {
        int box[4];
        // One item that is not a plain mesh makes the box unreliable, so the full scissor box is
        // used.
        if (it.kind != Kind::Mesh) whole = true;  // a skinned pose may leave its bind-pose bounds
        else if (!ProjectedBox(it.bounds, view, box)) continue;
        if (whole) break;
        // The first box is copied as it is; joining it with the zero box would stretch the result
        // to the corner of the screen.
        if (!any) std::copy(box, box + 4, drawn);
        const int x0 = std::min(drawn[0], box[0]), y0 = std::min(drawn[1], box[1]);
        const int x1 = std::max(drawn[0] + drawn[2], box[0] + box[2]), y1 = std::max(drawn[1] + drawn[3], box[1] + box[3]);
        drawn[0] = x0, drawn[1] = y0, drawn[2] = x1 - x0, drawn[3] = y1 - y0;
        any = true;
      }
    // Particle systems are in neither list, so they are looked for separately. One that would be
    // drawn also calls for the full box.
    for (ParticleSystem* ps : LiveList<ParticleSystem>::Get().items())
      if (ps->gameObject() && ps->gameObject()->activeInHierarchy() && ps->particleCount() > 0 &&
          InLayer(view.cullingMask, ps->gameObject()->layer()))
        whole = true;
    if (!whole) {
      // With nothing to draw the box becomes empty and the camera leaves below without clearing
      // anything.
      if (!any) drawn[2] = drawn[3] = 0;
      std::copy(drawn, drawn + 4, view.scissor);
    }
  }
  if (view.scissor[2] <= 0 || view.scissor[3] <= 0) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The target still counts as rendered, although the box left nothing to draw.
    if (rt) rt->MarkRendered();
    return;
  }
  glEnable(GL_SCISSOR_TEST);
  // glClear obeys the scissor box and the colour and depth masks, so all of them are set before
  // it. A depth mask left off by an earlier draw would keep the old depth.
  glScissor(view.scissor[0], view.scissor[1], view.scissor[2], view.scissor[3]);
  glDisable(GL_STENCIL_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  switch (camera.clearFlags()) {
    case CameraClearFlags::Skybox:
      glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);  // the sky fills in after the opaque pass
      break;
    case CameraClearFlags::SolidColor: {
      const Color& c = camera.backgroundColor();
      glClearColor(c.r, c.g, c.b, c.a);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
      break;
    }
    case CameraClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT); break;
    case CameraClearFlags::Nothing: break;
  }

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // The engine's meshes have clockwise front faces, the opposite of the GL default. Draws of
  // mirrored meshes switch this and then return to it.
  glFrontFace(GL_CW);

  for (const Item& it : opaque) DrawItem(it, view);
  if (camera.clearFlags() == CameraClearFlags::Skybox) DrawSky(camera);
  // A camera with a replacement shader draws the opaque list, and the sky if it clears to one, and
  // skips everything below.
  if (!view.replacement) {
    // Projectors multiply what is on the screen, so they run before blended items; otherwise they
    // would darken glass and smoke in front of the receivers as well.
    DrawProjectors(opaque, view);
    for (const Item& it : blended) DrawItem(it, view);
    DrawParticles(view);
  }

  // Leaves blending, scissor and culling off and depth writes on for the code that draws next.
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_CULL_FACE);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (rt) rt->MarkRendered();
}

}  // namespace engine::gl
