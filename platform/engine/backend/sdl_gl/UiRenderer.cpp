#include "platform/engine/backend/sdl_gl/UiRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/Input.h"
#include "platform/engine/Transform.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/RenderTexture.h"
#include "platform/engine/render/Sprite.h"
#include "platform/engine/render/Texture2D.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/FontFace.h"
#include "platform/engine/ui/GlyphAtlas.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Mask.h"
#include "platform/engine/ui/RawImage.h"
#include "platform/engine/ui/RectMask2D.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/TextLayout.h"
#include "platform/engine/ui/VertexHelper.h"

namespace engine::gl {
namespace {

const char* kUiVS = R"(#version 330 core
in vec3 aPosition;
in vec2 aUV;
in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUV;
out vec4 vColor;
void main() {
  vUV = aUV;
  vColor = aColor;
  gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// MODE 0: an RGBA texture tinted by the vertex colour; 1: glyph coverage in red; 2: as 0, in grey;
// 3: the vertex colour alone (plain graphics, whose texture is white: no texture fetch).
// ALPHA_CLIP drops clear pixels (masks writing the stencil). One program per combination, as
// software GL pays for every branch of a shader on every pixel.
const char* kUiFS = R"(#version 330 core
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() {
#if MODE == 1
  vec4 c = vec4(vColor.rgb, vColor.a * texture(uTex, vUV).r);
#elif MODE == 3
  vec4 c = vColor;
#else
  vec4 c = texture(uTex, vUV) * vColor;
#endif
#if MODE == 2
  c.rgb = vec3(dot(c.rgb, vec3(0.299, 0.587, 0.114)));
#endif
#if ALPHA_CLIP
  if (c.a < 0.004) discard;
#endif
  fragColor = c;
}
)";

std::string Defines(int mode, bool alphaClip) {
  return "#define MODE " + std::to_string(mode) + "\n#define ALPHA_CLIP " + (alphaClip ? "1" : "0") + "\n";
}

template <class T>
T* Enabled(GameObject* go) {
  for (T* c : go->GetComponents<T>())
    if (c->enabled()) return c;
  return nullptr;
}

// LONGSHOT_UI_TRACE=N prints every N-th frame's UI draw list to stderr: each graphic's object
// path, its kind and the pixels its triangles fill. Off by default; for finding overdraw.
int TraceEvery() {
  static const int every = [] {
    const char* v = std::getenv("LONGSHOT_UI_TRACE");
    return v ? std::max(0, std::atoi(v)) : 0;
  }();
  return every;
}

std::string PathOf(Transform* t) {
  std::string path;
  for (; t; t = t->parent()) {
    const std::string& n = t->gameObject() ? t->gameObject()->name() : std::string();
    path = path.empty() ? n : n + "/" + path;
  }
  return path;
}

const char* KindOf(const ui::Graphic& g) {
  if (auto* image = dynamic_cast<const ui::Image*>(&g)) {
    switch (image->type()) {
      case ui::Image::Type::Simple: return image->sprite() ? "image" : "plain image";
      case ui::Image::Type::Sliced: return "sliced image";
      case ui::Image::Type::Tiled: return "tiled image";
      case ui::Image::Type::Filled: return "filled image";
    }
  }
  if (dynamic_cast<const ui::RawImage*>(&g)) return "raw image";
  if (dynamic_cast<const ui::Text*>(&g)) return "text";
  return "graphic";
}

// A four-cornered mesh whose texture coordinates map linearly onto it: position = origin + du * u
// + dv * v. Empty for any other mesh.
struct UvFrame {
  Vector3 origin, du, dv;
  Vector3 At(float u, float v) const { return origin + du * u + dv * v; }
  static std::optional<UvFrame> Of(const std::vector<ui::UIVertex>& vs) {
    if (vs.size() != 4) return std::nullopt;
    const Vector2 e1 = vs[1].uv - vs[0].uv, e2 = vs[3].uv - vs[0].uv;
    const float det = e1.x * e2.y - e1.y * e2.x;
    if (std::fabs(det) < 1e-12f) return std::nullopt;
    const Vector3 f1 = vs[1].position - vs[0].position, f2 = vs[3].position - vs[0].position;
    UvFrame f;
    f.du = (f1 * e2.y - f2 * e1.y) / det;
    f.dv = (f2 * e1.x - f1 * e2.x) / det;
    f.origin = vs[0].position - f.du * vs[0].uv.x - f.dv * vs[0].uv.y;
    for (const ui::UIVertex& v : vs)
      if (glm::length(f.At(v.uv.x, v.uv.y) - v.position) > 1e-3f * (1 + glm::length(v.position))) return std::nullopt;
    return f;
  }
};

}  // namespace

UiRenderer::UiRenderer() : meshHolder_(std::make_unique<ui::VertexHelper>()), mesh_(*meshHolder_) {}
UiRenderer::~UiRenderer() = default;

bool UiRenderer::Init(GlResources& resources, std::string& error) {
  res_ = &resources;
  atlas_ = std::make_unique<ui::GlyphAtlas>(1024, 1024);
  stream_ = std::make_unique<Stream>();
  for (int mode = 0; mode < kModes; ++mode)
    for (int clip = 0; clip < 2; ++clip)
      if (!programs_[std::size_t(mode * 2 + clip)].Build(kUiVS, kUiFS, error, Defines(mode, clip == 1))) return false;
  return true;
}

void UiRenderer::Use(unsigned texture, Mode mode, bool opaque) {
  if (mode == Mode::Rgba && texture == res_->White()) mode = Mode::Solid;
  const Key key{texture, mode, opaque};
  if (key == key_) return;
  CloseRun();
  key_ = key;
}

void UiRenderer::CloseRun() {
  const std::size_t end = indices_.size();
  if (end == runStart_) return;
  Item item{key_, uint32_t(runStart_), uint32_t(end - runStart_), UINT32_MAX, 0, {1e30f, 1e30f, -1e30f, -1e30f}};
  runStart_ = end;
  for (std::size_t i = item.first; i < end; ++i)
    item.vfirst = std::min(item.vfirst, indices_[i]), item.vend = std::max(item.vend, indices_[i] + 1);
  const Matrix4x4& vp = viewProjs_[std::size_t(state_.viewProj)];
  bool behind = false;
  for (std::size_t i = item.first; i < end; ++i) {
    const Vertex& v = vertices_[indices_[i]];
    const Vector4 c = vp * Vector4(v.x, v.y, v.z, 1);
    if (c.w <= 1e-6f) {
      behind = true;
      break;
    }
    const float x = (c.x / c.w * 0.5f + 0.5f) * float(width_), y = (c.y / c.w * 0.5f + 0.5f) * float(height_);
    item.box[0] = std::min(item.box[0], x), item.box[1] = std::min(item.box[1], y);
    item.box[2] = std::max(item.box[2], x), item.box[3] = std::max(item.box[3], y);
  }
  if (behind) {
    // Crossing the camera's plane: it may cover anything.
    item.box[0] = item.box[1] = -1e30f;
    item.box[2] = item.box[3] = 1e30f;
  } else {
    // Outside the window or the scissor it fills no pixel (the rows of a scroll list out of view).
    float lo[2] = {0, 0}, hi[2] = {float(width_), float(height_)};
    if (state_.scissor) {
      lo[0] = std::max(lo[0], float(state_.box[0])), lo[1] = std::max(lo[1], float(state_.box[1]));
      hi[0] = std::min(hi[0], float(state_.box[0] + state_.box[2]));
      hi[1] = std::min(hi[1], float(state_.box[1] + state_.box[3]));
    }
    if (item.box[0] >= hi[0] || item.box[2] <= lo[0] || item.box[1] >= hi[1] || item.box[3] <= lo[1]) return;
  }
  items_.push_back(item);
  segments_.back().endItem = items_.size();
}

void UiRenderer::SetState(const State& state) {
  if (state == state_) return;
  CloseRun();
  state_ = state;
  if (segments_.back().firstItem == items_.size()) segments_.back().state = state;
  else segments_.push_back({state, items_.size(), items_.size()});
}

void UiRenderer::SetScissor(bool on, const Vector4& clip) {
  State s = state_;
  s.scissor = on;
  if (on) {
    const int x0 = int(std::floor(clip.x)), y0 = int(std::floor(clip.y));
    s.box[0] = x0, s.box[1] = y0;
    s.box[2] = std::max(0, int(std::ceil(clip.z)) - x0), s.box[3] = std::max(0, int(std::ceil(clip.w)) - y0);
  }
  SetState(s);
}

void UiRenderer::ApplyState(const State& s) {
  const bool known = appliedKnown_;
  const State& a = applied_;
  if (!known || s.scissor != a.scissor || (s.scissor && !std::equal(s.box, s.box + 4, a.box))) {
    s.scissor ? glEnable(GL_SCISSOR_TEST) : glDisable(GL_SCISSOR_TEST);
    if (s.scissor) glScissor(s.box[0], s.box[1], s.box[2], s.box[3]);
  }
  if (!known || s.stencil != a.stencil || s.ref != a.ref) {
    // Outside every mask the stencil is 0 everywhere, so the test would pass all pixels: off, as
    // software GL takes its fast paths only without it.
    if (s.stencil == StencilUse::Off) {
      glDisable(GL_STENCIL_TEST);
    } else {
      glEnable(GL_STENCIL_TEST);
      glStencilFunc(GL_EQUAL, s.ref, 0xFF);
      const GLenum pass = s.stencil == StencilUse::Raise ? GL_INCR : s.stencil == StencilUse::Lower ? GL_DECR : GL_KEEP;
      glStencilOp(GL_KEEP, GL_KEEP, pass);
    }
  }
  if (!known || s.colorWrite != a.colorWrite) {
    const GLboolean on = s.colorWrite ? GL_TRUE : GL_FALSE;
    glColorMask(on, on, on, on);
  }
  applied_ = s;
  appliedKnown_ = true;
}

// Items of a stretch may be drawn in any order that keeps every overlapping pair as recorded. Each
// goes in the first layer after those of the items it overlaps (the same layer as one of its own
// key, whose batch keeps their order); a layer's batches of different keys overlap nowhere.
void UiRenderer::Submit() {
  CloseRun();
  ordered_.clear();
  batches_.clear();
  std::vector<std::pair<std::size_t, std::size_t>> segmentBatches;  // per segment: its batches
  for (const Segment& seg : segments_) {
    const std::size_t firstBatch = batches_.size();
    const std::size_t n = seg.endItem - seg.firstItem;
    depth_.assign(n, 0);
    int deepest = 0;
    for (std::size_t i = 0; i < n; ++i) {
      const Item& it = items_[seg.firstItem + i];
      int d = 0;
      for (std::size_t j = 0; j < i; ++j) {
        const Item& o = items_[seg.firstItem + j];
        // A hair of margin: a pixel centre on both boxes' edge (vertices snap to the raster's grid).
        constexpr float e = 0.01f;
        if (it.box[0] < o.box[2] + e && o.box[0] < it.box[2] + e && it.box[1] < o.box[3] + e &&
            o.box[1] < it.box[3] + e)
          d = std::max(d, o.key == it.key ? depth_[j] : depth_[j] + 1);
      }
      depth_[i] = d;
      deepest = std::max(deepest, d);
    }
    for (int d = 0; d <= deepest; ++d)
      for (std::size_t i = 0; i < n; ++i) {
        if (depth_[i] != d) continue;
        const Item& it = items_[seg.firstItem + i];
        Batch* batch = nullptr;
        for (std::size_t b = firstBatch; b < batches_.size(); ++b)
          if (batches_[b].depth == d && batches_[b].key == it.key) batch = &batches_[b];
        if (!batch) {
          batches_.push_back({it.key, d, {}, 0, 0});
          batch = &batches_.back();
        }
        batch->items.push_back(seg.firstItem + i);
      }
    segmentBatches.push_back({firstBatch, batches_.size()});
  }
  // Each batch's vertices together as well: software GL shades every vertex between a draw's
  // lowest and highest index.
  orderedVertices_.clear();
  for (Batch& b : batches_) {
    b.first = ordered_.size();
    for (std::size_t i : b.items) {
      const Item& it = items_[i];
      const uint32_t base = uint32_t(orderedVertices_.size());
      orderedVertices_.insert(orderedVertices_.end(), vertices_.begin() + it.vfirst, vertices_.begin() + it.vend);
      for (uint32_t k = it.first; k < it.first + it.count; ++k) ordered_.push_back(indices_[k] - it.vfirst + base);
    }
    b.count = ordered_.size() - b.first;
  }
  if (!ordered_.empty()) {
    stream_->Upload(orderedVertices_, ordered_);
    for (std::size_t s = 0; s < segments_.size(); ++s) {
      const auto [from, to] = segmentBatches[s];
      if (from == to) continue;
      const State& state = segments_[s].state;
      ApplyState(state);
      const bool clip = state.stencil == StencilUse::Raise || state.stencil == StencilUse::Lower;
      for (std::size_t b = from; b < to; ++b) {
        const Batch& batch = batches_[b];
        GlProgram& program = programs_[std::size_t(int(batch.key.mode) * 2 + (clip ? 1 : 0))];
        // Opaque pixels replace what is there: blending would only make software GL read the target.
        const bool blend = !batch.key.opaque || clip;
        if (blend != blending_) {
          blend ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
          blending_ = blend;
        }
        program.Use();
        program.Set("uViewProj", viewProjs_[std::size_t(state.viewProj)]);
        program.Set("uTex", 0);
        glActiveTexture(GL_TEXTURE0);
        // The atlas holds every glyph queued by now: uploaded once, before its first draw.
        glBindTexture(GL_TEXTURE_2D, batch.key.mode == Mode::Coverage ? res_->Glyphs(*atlas_) : batch.key.texture);
        stream_->DrawRange(batch.first, batch.count);
        ++drawCalls_;
      }
    }
  }
  vertices_.clear();
  indices_.clear();
  items_.clear();
  runStart_ = 0;
  segments_.assign(1, {state_, 0, 0});
}

void UiRenderer::Quad(const Vector3 (&p)[4], const Vector2& uv0, const Vector2& uv1, const Color& c) {
  if (c.a <= 0 && !writingStencil()) return;
  uint32_t base = uint32_t(vertices_.size());
  vertices_.push_back(MakeVertex(p[0], {uv0.x, uv0.y}, c));
  vertices_.push_back(MakeVertex(p[1], {uv0.x, uv1.y}, c));
  vertices_.push_back(MakeVertex(p[2], {uv1.x, uv1.y}, c));
  vertices_.push_back(MakeVertex(p[3], {uv1.x, uv0.y}, c));
  for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices_.push_back(base + i);
}

void UiRenderer::Stencil(int depth) {
  State s = state_;
  s.stencil = depth == 0 ? StencilUse::Off : StencilUse::Test;
  s.ref = depth;
  s.colorWrite = true;
  SetState(s);
}

void UiRenderer::Render(int width, int height) {
  width_ = width;
  height_ = height;
  drawCalls_ = 0;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  blending_ = true;
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // The stencil is clear here: the frame or its first camera cleared it, and every mask lowers
  // it again after its subtree.
  glStencilMask(0xFF);
  glDisable(GL_STENCIL_TEST);
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  applied_ = State{};
  appliedKnown_ = true;
  state_ = State{};
  key_ = Key{};
  viewProjs_.assign(1, Matrix4x4(1.f));
  vertices_.clear();
  indices_.clear();
  items_.clear();
  runStart_ = 0;
  segments_.assign(1, {state_, 0, 0});

  // Canvases before the cover's are hidden by it, and so is what its own canvas draws before it.
  static long frame = 0;
  tracing_ = TraceEvery() > 0 && frame++ % TraceEvery() == 0;
  tracedPixels_ = 0;
  if (tracing_) std::fprintf(stderr, "ui trace: frame %ld, %d x %d%s\n", frame - 1, width, height,
                             cover_ ? (" from the cover " + PathOf(cover_->transform())).c_str() : "");
  std::vector<ui::Canvas*> canvases = SortedCanvases();
  auto first = canvases.begin();
  if (cover_) {
    auto at = std::find(canvases.begin(), canvases.end(), coverCanvas_);
    if (at != canvases.end()) first = at, skipping_ = true;
  }
  for (auto it = first; it != canvases.end(); ++it) DrawCanvas(**it);
  Submit();
  if (tracing_)
    std::fprintf(stderr, "ui trace: %.2f million pixels, %d draws\n", tracedPixels_ / 1e6, drawCalls_);
  tracing_ = false;
  skipping_ = false;
  cover_ = nullptr;
  coverCanvas_ = nullptr;

  glDisable(GL_STENCIL_TEST);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

std::vector<ui::Canvas*> UiRenderer::SortedCanvases() const {
  std::vector<ui::Canvas*> canvases;
  for (ui::Canvas* c : ui::Canvas::All())
    if (c->isActiveAndEnabled() && c->sortingCanvas() == c) canvases.push_back(c);
  std::stable_sort(canvases.begin(), canvases.end(), ui::Canvas::DrawsBefore);
  return canvases;
}

Matrix4x4 UiRenderer::CanvasViewProj(ui::Canvas& canvas) const {
  // Screen-space canvases are laid out in the engine's screen pixels, y up.
  float w = float(Input::screenWidth() > 0 ? Input::screenWidth() : width_);
  float h = float(Input::screenHeight() > 0 ? Input::screenHeight() : height_);
  return glm::ortho(0.f, w, 0.f, h, -100000.f, 100000.f);
}

bool UiRenderer::FindCover(int width, int height) {
  width_ = width;
  height_ = height;
  cover_ = nullptr;
  coverCanvas_ = nullptr;
  for (ui::Canvas* c : SortedCanvases()) {
    if (c->rootCanvas()->renderMode() == ui::RenderMode::WorldSpace) continue;
    FindCoverIn(c->transform(), *c, CanvasViewProj(*c));
  }
  return cover_ != nullptr;
}

// Walks a canvas as DrawSubtree does; the last covering graphic met is the cover. Whatever sits
// under a mask or a rect mask is clipped, so it covers nothing.
void UiRenderer::FindCoverIn(Transform* t, const ui::Canvas& sorting, const Matrix4x4& viewProj) {
  GameObject* go = t->gameObject();
  if (!go || !go->activeInHierarchy()) return;
  if (t != sorting.transform()) {
    for (ui::Canvas* c : go->GetComponents<ui::Canvas>())
      if (c->isActiveAndEnabled() && c->sortingCanvas() == c) return;
  }
  if (ui::CanvasGroup* g = Enabled<ui::CanvasGroup>(go); g && g->alpha <= 0) return;
  if (Enabled<ui::RectMask2D>(go) || Enabled<ui::Mask>(go)) return;
  for (ui::Graphic* g : go->GetComponents<ui::Graphic>())
    if (g->enabled() && Covers(*g, viewProj)) {
      cover_ = g;
      coverCanvas_ = &sorting;
    }
  for (int i = 0; i < t->childCount(); ++i) FindCoverIn(t->GetChild(i), sorting, viewProj);
}

bool UiRenderer::Covers(ui::Graphic& g, const Matrix4x4& viewProj) {
  auto* image = dynamic_cast<ui::Image*>(&g);
  if (!image || !(image->type() == ui::Image::Type::Simple ||
                  (image->type() == ui::Image::Type::Sliced && image->fillCenter())))
    return false;
  const Matrix4x4 m = viewProj * g.transform()->localToWorldMatrix();
  if (std::fabs(m[0][1]) > 1e-6f || std::fabs(m[1][0]) > 1e-6f) return false;  // turned
  Color tint = Color::white();
  if (const Material* mat = g.material()) tint = mat->color();
  if (tint.a < 1) return false;
  Sprite* s = image->sprite();
  if (s && !Opaque(s->texture())) return false;
  mesh_.Clear();
  g.GenerateMesh(mesh_);
  if (mesh_.vertices().empty()) return false;
  Vector2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
  for (const ui::UIVertex& v : mesh_.vertices()) {
    if (v.color.a < 1) return false;
    Vector4 p = m * Vector4(v.position, 1);
    lo = glm::min(lo, Vector2(p) / p.w);
    hi = glm::max(hi, Vector2(p) / p.w);
  }
  return lo.x <= -1 && lo.y <= -1 && hi.x >= 1 && hi.y >= 1;
}

bool UiRenderer::Opaque(Texture* t) {
  auto* tex = dynamic_cast<Texture2D*>(t);
  return tex && OpacityOf(*tex).opaque;  // render textures keep whatever alpha their cameras left
}

const UiRenderer::Opacity& UiRenderer::OpacityOf(Texture2D& tex) {
  Opacity& o = opacity_[tex.GetInstanceID()];
  if (o.version == tex.version()) return o;
  o = Opacity{};
  o.version = tex.version();
  o.opaque = tex.format() == TextureFormat::RGB24;
  if (tex.format() != TextureFormat::RGBA32) return o;
  const int w = tex.width(), h = tex.height();
  const std::vector<uint8_t>& px = tex.data();
  if (w <= 0 || h <= 0 || px.size() < std::size_t(w) * std::size_t(h) * 4) return o;
  o.opaque = true;
  o.x0 = w, o.y0 = h, o.x1 = -1, o.y1 = -1;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint8_t a = px[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4 + 3];
      o.opaque = o.opaque && a == 255;
      if (a == 0) continue;
      o.x0 = std::min(o.x0, x), o.y0 = std::min(o.y0, y), o.x1 = std::max(o.x1, x), o.y1 = std::max(o.y1, y);
    }
  return o;
}

void UiRenderer::DrawCanvas(ui::Canvas& canvas) {
  if (canvas.rootCanvas()->renderMode() == ui::RenderMode::WorldSpace) {
    Camera* cam = Camera::main();
    if (!cam) return;
    viewProj_ = cam->viewProjectionMatrix();
  } else {
    viewProj_ = CanvasViewProj(canvas);
  }
  State s = state_;
  s.scissor = false;
  if (viewProjs_.back() != viewProj_) viewProjs_.push_back(viewProj_);
  s.viewProj = int(viewProjs_.size()) - 1;
  SetState(s);
  DrawSubtree(canvas.transform(), canvas, 0, false, {});
  SetScissor(false, {});
}

void UiRenderer::DrawSubtree(Transform* t, const ui::Canvas& sorting, int depth, bool clipped, const Vector4& clip) {
  GameObject* go = t->gameObject();
  if (!go || !go->activeInHierarchy()) return;
  if (t != sorting.transform()) {
    for (ui::Canvas* c : go->GetComponents<ui::Canvas>())
      if (c->isActiveAndEnabled() && c->sortingCanvas() == c) return;  // drawn in its own order
  }
  if (ui::CanvasGroup* g = Enabled<ui::CanvasGroup>(go); g && g->alpha <= 0) return;

  Vector4 childClip = clip;
  bool childClipped = clipped;
  if (Enabled<ui::RectMask2D>(go)) {
    if (auto* rt = dynamic_cast<ui::RectTransform*>(t)) {
      auto corners = rt->GetWorldCorners();
      Vector4 box{1e9f, 1e9f, -1e9f, -1e9f};
      for (const Vector3& c : corners) {
        Vector4 p = viewProj_ * Vector4(c, 1);
        float x = (p.x / p.w * 0.5f + 0.5f) * float(width_), y = (p.y / p.w * 0.5f + 0.5f) * float(height_);
        box = {std::min(box.x, x), std::min(box.y, y), std::max(box.z, x), std::max(box.w, y)};
      }
      if (childClipped) box = {std::max(box.x, clip.x), std::max(box.y, clip.y), std::min(box.z, clip.z),
                               std::min(box.w, clip.w)};
      childClip = box;
      childClipped = true;
    }
  }

  std::vector<ui::Graphic*> graphics;
  for (ui::Graphic* g : go->GetComponents<ui::Graphic>())
    if (g->enabled()) graphics.push_back(g);

  ui::Mask* mask = Enabled<ui::Mask>(go);
  bool masking = mask && !graphics.empty();
  if (masking) {
    // Raise the stencil where the mask's graphic covers, inside the masks already open.
    State s = state_;
    s.stencil = StencilUse::Raise;
    s.ref = depth;
    s.colorWrite = mask->showMaskGraphic();
    SetState(s);
    for (ui::Graphic* g : graphics) DrawGraphic(*g);
    Stencil(depth + 1);
  } else {
    for (ui::Graphic* g : graphics) DrawGraphic(*g);
  }

  if (childClipped != clipped || childClip != clip) SetScissor(true, childClip);
  for (int i = 0; i < t->childCount(); ++i)
    DrawSubtree(t->GetChild(i), sorting, masking ? depth + 1 : depth, childClipped, childClip);
  if (childClipped != clipped || childClip != clip) SetScissor(clipped, clip);

  if (masking) {
    // Lower it again so that siblings see the stencil as it was.
    State s = state_;
    s.stencil = StencilUse::Lower;
    s.ref = depth + 1;
    s.colorWrite = false;
    SetState(s);
    for (ui::Graphic* g : graphics) DrawGraphic(*g);
    Stencil(depth);
  }
}

// Every pixel the graphic's mesh fills comes out at alpha 1: an opaque texture (or none) and
// colours at alpha 1 all over.
bool UiRenderer::OpaqueDraw(const ui::Graphic& g, const Color& tint) {
  if (tint.a < 1) return false;
  if (auto* image = dynamic_cast<const ui::Image*>(&g)) {
    Sprite* s = image->sprite();
    if (s && s->texture() && !Opaque(s->texture())) return false;
  } else if (auto* raw = dynamic_cast<const ui::RawImage*>(&g)) {
    if (!Opaque(raw->texture())) return false;
  }
  return std::all_of(mesh_.vertices().begin(), mesh_.vertices().end(),
                     [](const ui::UIVertex& v) { return v.color.a >= 1; });
}

const UiRenderer::Profile& UiRenderer::ProfileOf(Texture2D& tex) {
  Profile& p = profiles_[tex.GetInstanceID()];
  if (p.version == tex.version()) return p;
  p = Profile{};
  p.version = tex.version();
  const int w = tex.width(), h = tex.height();
  const std::vector<uint8_t>& px = tex.data();
  if (tex.format() != TextureFormat::RGBA32 || w <= 0 || h <= 0 || px.size() < std::size_t(w) * std::size_t(h) * 4)
    return p;
  auto at = [&](int x, int y) { return &px[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4]; };
  auto same = [](const uint8_t* a, const uint8_t* b) { return std::equal(a, a + 4, b); };
  bool rowsFlat = true, columnsFlat = true;  // each row one colour; each column one colour
  for (int y = 0; y < h && (rowsFlat || columnsFlat); ++y)
    for (int x = 0; x < w && (rowsFlat || columnsFlat); ++x) {
      rowsFlat = rowsFlat && same(at(x, y), at(0, y));
      columnsFlat = columnsFlat && same(at(x, y), at(x, 0));
    }
  if (!rowsFlat && !columnsFlat) return p;
  p.axis = rowsFlat ? 1 : 0;
  const int n = rowsFlat ? h : w;
  if (n > 4096) {
    p.axis = -1;
    return p;
  }
  for (int i = 0; i < n; ++i) {
    const uint8_t* c = rowsFlat ? at(0, i) : at(i, 0);
    p.texels.push_back(Color(c[0] / 255.f, c[1] / 255.f, c[2] / 255.f, c[3] / 255.f));
  }
  return p;
}

// A picture that changes along one axis only (a gradient backdrop) is drawn as strips whose vertex
// colours blend as its texels would under bilinear filtering: software GL then skips the texture
// fetch, the dearest part of a pixel. Only for a plain enlarged quad of it, where that is exact.
bool UiRenderer::DrawAsStrips(const ui::Graphic& g, const Color& tint) {
  auto* image = dynamic_cast<const ui::Image*>(&g);
  if (!image || image->type() != ui::Image::Type::Simple || !image->sprite()) return false;
  auto* tex = dynamic_cast<Texture2D*>(image->sprite()->texture());
  if (!tex || tex->filterMode() == FilterMode::Point) return false;
  const auto& vs = mesh_.vertices();
  const auto& is = mesh_.indices();
  if (is.size() != 6) return false;
  for (const ui::UIVertex& v : vs)
    if (v.color != vs[0].color) return false;
  const Profile& p = ProfileOf(*tex);
  if (p.axis < 0) return false;

  const std::optional<UvFrame> frame = UvFrame::Of(vs);
  if (!frame) return false;
  auto place = [&](float u, float v) { return frame->At(u, v); };

  const int along = p.axis, across = 1 - p.axis;
  float lo = vs[0].uv[along], hi = lo, lo2 = vs[0].uv[across], hi2 = lo2;
  for (const ui::UIVertex& v : vs) {
    lo = std::min(lo, v.uv[along]), hi = std::max(hi, v.uv[along]);
    lo2 = std::min(lo2, v.uv[across]), hi2 = std::max(hi2, v.uv[across]);
  }
  const int n = int(p.texels.size());
  const int size[2] = {tex->width(), tex->height()};
  if (tex->mipChain()) {
    // Mipmaps would come in where the picture is shown smaller than it is.
    auto pixels = [&](const Vector3& d) {
      Vector4 c = viewProj_ * matrix_ * Vector4(d, 0);
      return glm::length(Vector2(c.x * float(width_), c.y * float(height_)) * 0.5f);
    };
    const Vector3 dirs[2] = {frame->du, frame->dv};
    for (int a = 0; a < 2; ++a)
      if (pixels(dirs[a]) < float(size[a])) return false;
  }
  // The filtered colour at texture coordinate t along the axis, with the texture's wrap.
  const TextureWrapMode wrap = tex->wrapMode();
  auto texel = [&](int i) {
    if (wrap == TextureWrapMode::Clamp) i = std::clamp(i, 0, n - 1);
    else if (wrap == TextureWrapMode::Mirror) {
      i = ((i % (2 * n)) + 2 * n) % (2 * n);
      if (i >= n) i = 2 * n - 1 - i;
    } else {
      i = ((i % n) + n) % n;
    }
    return p.texels[std::size_t(i)];
  };
  auto sample = [&](float t) {
    const float x = t * float(n) - 0.5f;
    const float i0 = std::floor(x);
    const Color a = texel(int(i0)), b = texel(int(i0) + 1);
    const float f = x - i0;
    return a + (b - a) * f;
  };
  // Cuts at the ends and at every texel centre between them.
  std::vector<float> cuts{lo};
  const float first = std::floor(lo * float(n) - 0.5f) + 1;
  for (float k = first; (k + 0.5f) / float(n) < hi; ++k)
    if ((k + 0.5f) / float(n) > lo) cuts.push_back((k + 0.5f) / float(n));
  cuts.push_back(hi);
  if (cuts.size() > 8194) return false;

  const Color colour = vs[0].color * tint;
  Use(res_->White(), Mode::Rgba, Opaque(tex) && colour.a >= 1);
  const uint32_t base = uint32_t(vertices_.size());
  const std::size_t firstIndex = indices_.size();
  for (float t : cuts) {
    const Color c = sample(t) * colour;
    Vector2 a, b;
    a[along] = b[along] = t;
    a[across] = lo2;
    b[across] = hi2;
    vertices_.push_back(MakeVertex(Vector3(matrix_ * Vector4(place(a.x, a.y), 1)), a, c));
    vertices_.push_back(MakeVertex(Vector3(matrix_ * Vector4(place(b.x, b.y), 1)), b, c));
  }
  for (uint32_t k = 0; k + 1 < uint32_t(cuts.size()); ++k)
    for (uint32_t i : {0u, 1u, 3u, 0u, 3u, 2u}) indices_.push_back(base + 2 * k + i);
  if (tracing_) Trace(g, firstIndex);
  return true;
}

// A camera kept to a scissor part leaves the rest of its texture as it was, which is nothing to
// show: a raw image of that texture draws only the drawn part, a texel inside its edge so that
// filtering reads nothing from the rest. The item preview keeps its camera to its model's box, so
// the window fills only that much of its picture.
bool UiRenderer::ClipToDrawnPart(const ui::RawImage& raw) {
  auto* target = dynamic_cast<RenderTexture*>(raw.texture());
  if (!target || target->width() <= 0 || target->height() <= 0) return true;
  const Camera* camera = nullptr;
  for (Camera* c : Camera::allCameras()) {
    if (c->targetTexture() != target) continue;
    if (camera) return true;  // what two cameras drew is not one box
    camera = c;
  }
  const Rect whole{0, 0, 1, 1};
  if (!camera || !(camera->rect() == whole) || camera->scissorRect() == whole) return true;
  const Rect& part = camera->scissorRect();
  const float tu = 1.f / float(target->width()), tv = 1.f / float(target->height());
  return ClipToUv({part.x + tu, part.y + tv}, {part.x + part.width - tu, part.y + part.height - tv}, false);
}

bool UiRenderer::ClipToUv(Vector2 lo, Vector2 hi, bool insideTexture) {
  std::vector<ui::UIVertex>& vs = mesh_.vertices();
  const std::optional<UvFrame> frame = UvFrame::Of(vs);
  if (!frame || mesh_.indices().size() != 6) return true;
  for (const ui::UIVertex& v : vs)
    if (v.color != vs[0].color) return true;
  Vector2 uvLo = vs[0].uv, uvHi = vs[0].uv;
  for (const ui::UIVertex& v : vs) uvLo = glm::min(uvLo, v.uv), uvHi = glm::max(uvHi, v.uv);
  // Past the texture's edge its wrap would bring the picture again.
  if (insideTexture && (uvLo.x < 0 || uvLo.y < 0 || uvHi.x > 1 || uvHi.y > 1)) return true;
  lo = glm::max(lo, uvLo);
  hi = glm::min(hi, uvHi);
  if (!(lo.x < hi.x && lo.y < hi.y)) return false;
  if (lo == uvLo && hi == uvHi) return true;
  const Color c = vs[0].color;
  auto corner = [&](float u, float v) { return ui::UIVertex{frame->At(u, v), c, {u, v}}; };
  mesh_.Clear();
  mesh_.AddQuad(corner(lo.x, lo.y), corner(lo.x, hi.y), corner(hi.x, hi.y), corner(hi.x, lo.y));
  return true;
}

// Clear texels change no pixel: a simple image draws only the box of its picture's visible
// texels, a texel more on each side for filtering (a spotlight's soft disc, a card's rays).
bool UiRenderer::ClipToContent(const ui::Image& image) {
  if (image.type() != ui::Image::Type::Simple || !image.sprite()) return true;
  auto* tex = dynamic_cast<Texture2D*>(image.sprite()->texture());
  if (!tex || tex->mipChain()) return true;  // mipmaps blur the picture past its box
  const Opacity& o = OpacityOf(*tex);
  if (o.opaque || o.x0 < 0) return true;
  if (o.x0 > o.x1) return false;  // clear all over
  const float tu = 1.f / float(tex->width()), tv = 1.f / float(tex->height());
  Vector2 lo{float(o.x0 - 1) * tu, float(o.y0 - 1) * tv}, hi{float(o.x1 + 2) * tu, float(o.y1 + 2) * tv};
  // Repeating, filtering at one edge reads the texels at the other.
  if (tex->wrapMode() == TextureWrapMode::Repeat) {
    if (o.x0 == 0) hi.x = 1;
    if (o.x1 == tex->width() - 1) lo.x = 0;
    if (o.y0 == 0) hi.y = 1;
    if (o.y1 == tex->height() - 1) lo.y = 0;
  }
  return ClipToUv(lo, hi, true);
}

unsigned UiRenderer::TextureFor(const ui::Graphic& g) {
  if (auto* image = dynamic_cast<const ui::Image*>(&g)) {
    Sprite* s = image->sprite();
    return s && s->texture() ? res_->Texture(s->texture()) : res_->White();
  }
  if (auto* raw = dynamic_cast<const ui::RawImage*>(&g)) return res_->Texture(raw->texture());
  return res_->White();
}

void UiRenderer::DrawGraphic(ui::Graphic& g) {
  if (skipping_) {
    if (&g != cover_) return;
    skipping_ = false;
  }
  QueueGraphic(g);
  CloseRun();  // each graphic its own item: its box is what may not be reordered across
}

void UiRenderer::QueueGraphic(ui::Graphic& g) {
  matrix_ = g.transform()->localToWorldMatrix();
  if (auto* text = dynamic_cast<ui::Text*>(&g)) {
    DrawText(*text);
    return;
  }
  mesh_.Clear();
  g.GenerateMesh(mesh_);
  const auto& vs = mesh_.vertices();
  const auto& is = mesh_.indices();
  if (vs.empty() || is.empty()) return;
  // A UI material tints the graphic by its colour and, with "_Grayscale" set, takes the colour out.
  Color tint = Color::white();
  Mode mode = Mode::Rgba;
  if (const Material* m = g.material()) {
    tint = m->color();
    if (m->HasProperty("_Grayscale") && m->GetFloat("_Grayscale") > 0.5f) mode = Mode::Grey;
  }
  if (auto* raw = dynamic_cast<const ui::RawImage*>(&g); raw && !ClipToDrawnPart(*raw)) return;
  if (auto* image = dynamic_cast<const ui::Image*>(&g); image && !writingStencil() && !ClipToContent(*image)) return;
  // A graphic clear all over (a window's invisible touch catcher) changes no pixel, and as a mask
  // it raises no stencil (clear pixels are dropped there): software GL would still fill it.
  if (std::all_of(vs.begin(), vs.end(), [&](const ui::UIVertex& v) { return v.color.a * tint.a <= 0; })) return;
  if (mode == Mode::Rgba && !writingStencil() && DrawAsStrips(g, tint)) return;
  Use(TextureFor(g), mode, !writingStencil() && OpaqueDraw(g, tint));
  uint32_t base = uint32_t(vertices_.size());
  for (const ui::UIVertex& v : vs)
    vertices_.push_back(MakeVertex(Vector3(matrix_ * Vector4(v.position, 1)), v.uv, v.color * tint));
  const std::size_t firstIndex = indices_.size();
  for (uint32_t i : is)
    if (i < vs.size()) indices_.push_back(base + i);
  if (tracing_) Trace(g, firstIndex);
}

void UiRenderer::Trace(const ui::Graphic& g, std::size_t firstIndex) {
  // What the triangles fill on the screen and inside the scissor: a triangle partly outside
  // counts the share of its bounding box that is inside.
  const bool scissor = state_.scissor;
  Vector2 clipLo{0, 0}, clipHi{float(width_), float(height_)};
  if (scissor) {
    const int* box = state_.box;
    clipLo = glm::max(clipLo, Vector2(float(box[0]), float(box[1])));
    clipHi = glm::min(clipHi, Vector2(float(box[0] + box[2]), float(box[1] + box[3])));
  }
  auto screen = [&](uint32_t index) {
    const Vertex& v = vertices_[index];
    Vector4 c = viewProj_ * Vector4(v.x, v.y, v.z, 1);
    return Vector2((c.x / c.w * 0.5f + 0.5f) * float(width_), (c.y / c.w * 0.5f + 0.5f) * float(height_));
  };
  double area = 0;
  for (std::size_t i = firstIndex; i + 2 < indices_.size(); i += 3) {
    Vector2 a = screen(indices_[i]), b = screen(indices_[i + 1]), c = screen(indices_[i + 2]);
    Vector2 lo = glm::min(glm::min(a, b), c), hi = glm::max(glm::max(a, b), c);
    Vector2 inLo = glm::max(lo, clipLo), inHi = glm::min(hi, clipHi);
    double box = double(hi.x - lo.x) * double(hi.y - lo.y);
    if (inHi.x <= inLo.x || inHi.y <= inLo.y || box <= 0) continue;
    double full = std::fabs(double((b - a).x) * (c - a).y - double((b - a).y) * (c - a).x) / 2;
    area += full * double(inHi.x - inLo.x) * double(inHi.y - inLo.y) / box;
  }
  tracedPixels_ += area;
  std::fprintf(stderr, "ui trace:   %9.0f px  %-12s %s%s%s%s%s\n", area, KindOf(g), PathOf(g.transform()).c_str(),
               writingStencil() ? "  (mask)" : "", scissor ? "  (scissor)" : "", key_.opaque ? "  (opaque)" : "",
               key_.mode == Mode::Solid ? "  (untextured)" : "");
}

void UiRenderer::DrawText(ui::Text& text) {
  auto* rt = text.rectTransform();
  if (!rt) return;
  auto layout = text.layout();
  if (!layout || layout->glyphs().empty()) return;
  const auto& glyphs = layout->glyphs();
  Rect rect = rt->rect();
  std::size_t firstIndex = SIZE_MAX;  // once the glyphs' batch is open
  // The text's mesh has one quad per glyph's ink box; effects (shadow, outline) put offset,
  // recoloured copies of them first. Each quad is drawn as its glyph's bitmap from the atlas.
  mesh_.Clear();
  text.GenerateMesh(mesh_);
  const auto& vs = mesh_.vertices();
  std::size_t quads = vs.size() / 4;
  bool mapped = vs.size() % 4 == 0 && quads % glyphs.size() == 0;
  if (!mapped) quads = glyphs.size();

  const Matrix4x4& m = matrix_;
  float scale = glm::length(Vector3(m[0]));
  if (scale <= 1e-6f) return;
  bool axisAligned = std::fabs(m[0][1]) < 1e-5f && std::fabs(m[1][0]) < 1e-5f && m[0][0] > 0 && m[1][1] > 0 &&
                     std::fabs(m[1][1] - m[0][0]) < 1e-4f * scale;
  float aw = float(atlas_->width()), ah = float(atlas_->height());
  Color tint = text.tint();
  float groupAlpha = ui::CanvasGroup::AlphaFor(text);
  for (std::size_t k = 0; k < quads; ++k) {
    const ui::GlyphQuad& q = glyphs[k % glyphs.size()];
    if (!q.face) continue;
    Vector2 shift{0, 0};
    Color c;
    if (mapped) {
      const ui::UIVertex& ll = vs[k * 4];
      shift = {ll.position.x - (rect.x + q.box.xMin), ll.position.y - (rect.y + q.box.yMin)};
      c = ll.color;
    } else {
      c = q.color * tint;
      c.a *= groupAlpha;
    }
    float px = std::round(q.size * scale);
    if (px < 1) continue;
    uint8_t style = ((q.flags & ui::kGlyphFakeBold) ? ui::kGlyphEmbolden : 0) |
                    ((q.flags & ui::kGlyphItalic) ? ui::kGlyphSlant : 0);
    const ui::AtlasGlyph* ag = atlas_->Find(*q.face, q.glyph, px, style);
    if (!ag) {
      // Full: draw what is queued, start the atlas over, and go on.
      Submit();
      atlas_->Clear();
      firstIndex = SIZE_MAX;
      ag = atlas_->Find(*q.face, q.glyph, px, style);
      if (!ag) continue;
    }
    if (ag->width <= 0 || ag->height <= 0) continue;
    Use(0, Mode::Coverage, false);
    firstIndex = std::min(firstIndex, indices_.size());
    Vector2 pen{rect.x + q.origin.x + shift.x, rect.y + q.origin.y + shift.y};
    Vector3 p[4];
    if (axisAligned) {
      // Whole pixels keep the glyphs as sharp as they were rasterised.
      Vector4 s = m * Vector4(pen, 0, 1);
      float x0 = std::round(s.x) + float(ag->left), y1 = std::round(s.y) + float(ag->top);
      float x1 = x0 + float(ag->width), y0 = y1 - float(ag->height);
      p[0] = {x0, y0, s.z}, p[1] = {x0, y1, s.z}, p[2] = {x1, y1, s.z}, p[3] = {x1, y0, s.z};
    } else {
      float x0 = pen.x + float(ag->left) / scale, y1 = pen.y + float(ag->top) / scale;
      float x1 = x0 + float(ag->width) / scale, y0 = y1 - float(ag->height) / scale;
      p[0] = Vector3(m * Vector4(x0, y0, 0, 1));
      p[1] = Vector3(m * Vector4(x0, y1, 0, 1));
      p[2] = Vector3(m * Vector4(x1, y1, 0, 1));
      p[3] = Vector3(m * Vector4(x1, y0, 0, 1));
    }
    // The atlas's top row is uploaded first, so v grows downwards.
    Quad(p, {float(ag->x) / aw, float(ag->y + ag->height) / ah}, {float(ag->x + ag->width) / aw, float(ag->y) / ah},
         c);
  }
  if (tracing_ && firstIndex != SIZE_MAX) Trace(text, firstIndex);
  for (const ui::UnderlineSegment& u : layout->underlines()) {
    Color c = u.color * tint;
    c.a *= groupAlpha;
    Use(res_->White(), Mode::Rgba, c.a >= 1);
    float x0 = rect.x + u.box.xMin, x1 = rect.x + u.box.xMax;
    float y0 = rect.y + u.box.yMin, y1 = rect.y + u.box.yMax;
    Vector3 p[4] = {Vector3(m * Vector4(x0, y0, 0, 1)), Vector3(m * Vector4(x0, y1, 0, 1)),
                    Vector3(m * Vector4(x1, y1, 0, 1)), Vector3(m * Vector4(x1, y0, 0, 1))};
    Quad(p, {0, 0}, {1, 1}, c);
  }
}

}  // namespace engine::gl
