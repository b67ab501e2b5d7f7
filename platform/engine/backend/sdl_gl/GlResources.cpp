/*
 * Keeps GL objects in step with engine objects and streams geometry made on the CPU. Each cache is
 * keyed by instance ID: a lookup creates the GL object on first use, and for textures and meshes
 * uploads again when the version has moved. Entries also hold the object's slot, whose alive flag
 * tells Collect what to free. Render textures span two caches, with the framebuffer and colour
 * texture in targets_ and just the sampling state in textures_. Poses borrow the index buffer of a
 * cached mesh, so freeing a mesh also resets the poses over it. All of it, destructors included,
 * needs the GL context current.
 */
#include "platform/engine/backend/sdl_gl/GlResources.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/RenderTexture.h"
#include "platform/engine/render/Texture2D.h"
#include "platform/engine/ui/GlyphAtlas.h"

namespace engine::gl {
namespace {

// Records the attribute pointers into the bound vertex array, reading from the buffer bound to
// GL_ARRAY_BUFFER, so both must be bound first. Colour bytes are normalised: 255 reaches the
// shader as 1.0.
void VertexLayout() {
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, nx)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, u)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, r)));
}

// Leaves the new texture bound. It has a single level, so the minifying filter must be set to one
// without mipmaps; GL's default expects a full chain and would leave the texture incomplete.
unsigned MakeTexture(int w, int h, const uint8_t* rgba, bool clamp) {
  unsigned id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  GLint wrap = clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  return id;
}

GLint Wrap(TextureWrapMode m) {
  switch (m) {
    case TextureWrapMode::Clamp: return GL_CLAMP_TO_EDGE;
    case TextureWrapMode::Mirror: return GL_MIRRORED_REPEAT;
    default: return GL_REPEAT;
  }
}
}  // namespace


// ---- Stream ----

Stream::Stream() {
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ebo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  VertexLayout();
  // The index buffer binding is part of the vertex array's state, so it is made while the array is
  // bound and the array is unbound afterwards, keeping later index buffer binds out of it.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
  glBindVertexArray(0);
}

Stream::~Stream() {
  glDeleteBuffers(1, &vbo_);
  glDeleteBuffers(1, &ebo_);
  glDeleteVertexArrays(1, &vao_);
}

void Stream::Draw(const std::vector<Vertex>& vertices, const std::vector<uint32_t>& indices) {
  if (vertices.empty() || indices.empty()) return;
  Upload(vertices, indices);
  DrawRange(0, indices.size());
}

void Stream::Upload(const std::vector<Vertex>& vertices, const std::vector<uint32_t>& indices) {
  glBindVertexArray(vao_);
  std::size_t vb = vertices.size() * sizeof(Vertex), ib = indices.size() * sizeof(uint32_t);
  // Unlike the index buffer, which comes with the vertex array, the vertex buffer has to be bound
  // by hand before its upload.
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // Orphan the old storage so the driver need not wait for draws still reading it.
  if (vb > vboBytes_) vboBytes_ = std::max(vb, vboBytes_ * 2);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vboBytes_), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(vb), vertices.data());
  // Capacity never shrinks and at least doubles when outgrown: 1000 bytes asked to hold 1200
  // become 2000, asked to hold 5000 become 5000.
  if (ib > eboBytes_) eboBytes_ = std::max(ib, eboBytes_ * 2);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(eboBytes_), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, GLsizeiptr(ib), indices.data());
  glBindVertexArray(0);
}

void Stream::DrawRange(std::size_t first, std::size_t count) {
  if (count == 0) return;
  glBindVertexArray(vao_);
  // GL takes a byte offset into the index buffer here, so first = 6 becomes 24.
  glDrawElements(GL_TRIANGLES, GLsizei(count), GL_UNSIGNED_INT, reinterpret_cast<void*>(first * sizeof(uint32_t)));
  glBindVertexArray(0);
}

// ---- GlResources ----

GlResources::GlResources() {
  const uint8_t white[4] = {255, 255, 255, 255};
  white_ = MakeTexture(1, 1, white, true);
  // A round spot with a soft edge for particles that bring no texture.
  constexpr int n = 64;
  std::vector<uint8_t> disc(n * n * 4);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      // Maps pixel centres to -1..1 across the square: x = 0 gives about -0.984 and x = 63 about
      // 0.984, so the spot is symmetric.
      float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
      float d = std::sqrt(dx * dx + dy * dy);
      float a = std::clamp(1.f - d, 0.f, 1.f);
      uint8_t* p = &disc[std::size_t(y * n + x) * 4];
      p[0] = p[1] = p[2] = 255;
      // Smoothstep of the distance from the rim, flat at both ends: a = 0.25 gives about 0.156,
      // stored as 40, and a = 0.5 gives 0.5. Corners lie beyond the rim and are clamped to 0.
      p[3] = ColorByte(a * a * (3 - 2 * a));
    }
  disc_ = MakeTexture(n, n, disc.data(), true);
}

GlResources::~GlResources() {
  // Entries of render textures have id 0, which GL ignores; their colour textures are deleted with
  // the targets below.
  for (auto& [id, e] : textures_) glDeleteTextures(1, &e.id);
  for (auto& [id, e] : targets_) {
    glDeleteFramebuffers(1, &e.target.fbo);
    glDeleteTextures(1, &e.target.color);
    if (e.target.depth) glDeleteRenderbuffers(1, &e.target.depth);
  }
  for (auto& [id, e] : meshes_) {
    glDeleteBuffers(1, &e.mesh.vbo);
    glDeleteBuffers(1, &e.mesh.ebo);
    glDeleteVertexArrays(1, &e.mesh.vao);
  }
  // A pose owns its vertex buffer and vertex array; its ebo is the mesh's and was deleted above.
  for (auto& [id, e] : poses_) {
    glDeleteBuffers(1, &e.pose.vbo);
    glDeleteVertexArrays(1, &e.pose.vao);
  }
  glDeleteTextures(1, &white_);
  glDeleteTextures(1, &disc_);
  if (glyphs_) glDeleteTextures(1, &glyphs_);
}

bool GlResources::IsSingleChannel(const engine::Texture* t) {
  if (auto* rt = dynamic_cast<const RenderTexture*>(t)) return rt->format() == RenderTextureFormat::R8;
  return false;
}

// Filter and wrap live in the GL texture itself, so they are sent only when they differ from what
// the entry last sent. The texture must already be bound.
void GlResources::ApplySampling(TextureEntry& e, const engine::Texture& t, bool mips) {
  int filter = int(t.filterMode()), wrap = int(t.wrapMode());
  if (filter == e.filter && wrap == e.wrap) return;
  e.filter = filter;
  e.wrap = wrap;
  GLint mag = t.filterMode() == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
  GLint min = mag;
  // Mipmap filters are chosen only when there is a chain, since a texture without its lower levels
  // is incomplete under them.
  if (mips) min = t.filterMode() == FilterMode::Point ? GL_NEAREST_MIPMAP_NEAREST
                  : t.filterMode() == FilterMode::Trilinear ? GL_LINEAR_MIPMAP_LINEAR
                                                            : GL_LINEAR_MIPMAP_NEAREST;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, Wrap(t.wrapMode()));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, Wrap(t.wrapMode()));
}

// Returns white for null, dead or unsupported textures, so a caller has a name to sample in every
// case. The white fallback is returned without being bound, while the other paths leave their
// texture bound.
unsigned GlResources::Texture(engine::Texture* t) {
  if (!t || !t->alive()) return white_;
  if (auto* rt = dynamic_cast<RenderTexture*>(t)) {
    GpuTarget* target = Target(rt);
    if (!target) return white_;
    // This entry remembers sampling state only. Its id stays 0 because the colour texture belongs
    // to the target, and deleting it from both caches would free it twice.
    auto& e = textures_[t->GetInstanceID()];
    if (!e.slot) e.slot = t->slot();
    glBindTexture(GL_TEXTURE_2D, target->color);
    ApplySampling(e, *t, false);
    return target->color;
  }
  auto* t2 = dynamic_cast<Texture2D*>(t);
  if (!t2) return white_;
  auto& e = textures_[t->GetInstanceID()];
  if (!e.id) {
    e.slot = t->slot();
    glGenTextures(1, &e.id);
  }
  glBindTexture(GL_TEXTURE_2D, e.id);
  if (e.version != t->version()) {
    e.version = t->version();
    const auto& px = t2->data();
    // Pixels too few for the size are not uploaded, as GL would read past their end: 64 x 64 needs
    // 16384 bytes. The version is already noted, so the next try comes when it moves again.
    if (px.size() >= std::size_t(t2->width()) * std::size_t(t2->height()) * 4) {
      glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t2->width(), t2->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
      if (t2->mipChain()) glGenerateMipmap(GL_TEXTURE_2D);
    }
    // Forces ApplySampling to send everything again, since the new content may have gained or lost
    // its mip chain.
    e.filter = e.wrap = -1;
  }
  ApplySampling(e, *t, t2->mipChain());
  return e.id;
}

// Size and format are read once, at creation, and later calls return the same target. Creating one
// ends with framebuffer 0 bound, so bind the framebuffer to draw into after this call.
GpuTarget* GlResources::Target(RenderTexture* rt) {
  if (!rt || !rt->alive()) return nullptr;
  auto& e = targets_[rt->GetInstanceID()];
  if (e.target.fbo) return &e.target;
  e.slot = rt->slot();
  GpuTarget& g = e.target;
  g.width = rt->width();
  g.height = rt->height();
  glGenTextures(1, &g.color);
  glBindTexture(GL_TEXTURE_2D, g.color);
  if (rt->format() == RenderTextureFormat::R8) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, g.width, g.height, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
    // Read as grey where a material samples it, its value still in red.
    GLint swizzle[4] = {GL_RED, GL_RED, GL_RED, GL_ONE};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
  } else {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, g.width, g.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glGenFramebuffers(1, &g.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, g.fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, g.color, 0);
  // Depth and stencil come together in one packed buffer. Without it g.depth stays 0, which the
  // freeing code checks.
  if (rt->depth() > 0) {
    glGenRenderbuffers(1, &g.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, g.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, g.width, g.height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, g.depth);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!rt->IsCreated()) rt->Create();
  return &g;
}

// The returned pointer stays good until Collect erases the entry: growing an unordered_map does
// not move its elements. A later upload refills the same GpuMesh and keeps its GL names.
const GpuMesh* GlResources::Mesh(engine::Mesh* mesh) {
  if (!mesh || !mesh->alive() || mesh->vertexCount() == 0) return nullptr;
  auto& e = meshes_[mesh->GetInstanceID()];
  if (!e.mesh.vao) {
    e.slot = mesh->slot();
    glGenVertexArrays(1, &e.mesh.vao);
    glGenBuffers(1, &e.mesh.vbo);
    glGenBuffers(1, &e.mesh.ebo);
    glBindVertexArray(e.mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, e.mesh.vbo);
    VertexLayout();
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.mesh.ebo);
    glBindVertexArray(0);
  }
  if (e.version != mesh->version()) {
    e.version = mesh->version();
    const auto& vs = mesh->vertices();
    const auto& ns = mesh->normals();
    const auto& uv = mesh->uv();
    const auto& cs = mesh->colors();
    std::vector<Vertex> out(vs.size());
    // Attribute arrays may be shorter than the positions; the missing entries become UV 0, white
    // and a zero normal.
    for (std::size_t i = 0; i < vs.size(); ++i)
      out[i] = MakeVertex(vs[i], i < uv.size() ? uv[i] : Vector2(0), i < cs.size() ? cs[i] : Color::white(),
                          i < ns.size() ? ns[i] : Vector3(0));
    std::vector<uint32_t> indices;
    e.mesh.submeshes.clear();
    for (int s = 0; s < mesh->subMeshCount(); ++s) {
      const auto& tri = mesh->GetTriangles(s);
      GpuMesh::Range r{int(indices.size()), 0};
      // An index outside the vertex array is dropped, so the GPU is not sent to read beyond the
      // buffer.
      for (int i : tri)
        if (i >= 0 && std::size_t(i) < vs.size()) indices.push_back(uint32_t(i));
      r.count = int(indices.size()) - r.first;
      // Only whole triangles are drawn: 8 indices give a count of 6. The 2 left over stay in the
      // buffer, and the next sub-mesh starts after them at 8.
      r.count -= r.count % 3;
      e.mesh.submeshes.push_back(r);
    }
    // Binding the array also brings back this mesh's index buffer, which the second upload below
    // writes to.
    glBindVertexArray(e.mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, e.mesh.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(out.size() * sizeof(Vertex)), out.data(), GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    glBindVertexArray(0);
  }
  return &e.mesh;
}

// Brings the mesh up to date first, since the pose draws with its indices. A new pose, or one
// moved to another mesh, comes back with frame -1, and its vertices must be sent through
// UploadPose before it is drawn.
GpuPose* GlResources::Pose(const Object& owner, engine::Mesh* mesh) {
  const GpuMesh* g = Mesh(mesh);
  if (!g) return nullptr;
  PoseEntry& e = poses_[owner.GetInstanceID()];
  GpuPose& p = e.pose;
  if (!p.vao) {
    e.slot = owner.slot();
    glGenVertexArrays(1, &p.vao);
    glGenBuffers(1, &p.vbo);
    glBindVertexArray(p.vao);
    glBindBuffer(GL_ARRAY_BUFFER, p.vbo);
    VertexLayout();
    glBindVertexArray(0);
  }
  // The index buffer's name is compared as well as the pointer, because a new mesh entry can land
  // at the address of a freed one.
  if (p.mesh != g || p.ebo != g->ebo) {
    // Another mesh (or a new copy of it): its indices, and a pose to make before drawing.
    p.mesh = g;
    p.ebo = g->ebo;
    p.frame = -1;
    glBindVertexArray(p.vao);
    // Stored in the pose's own vertex array, so drawing the pose needs no separate index buffer
    // bind.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g->ebo);
    glBindVertexArray(0);
  }
  return &p;
}

void GlResources::UploadPose(GpuPose& pose, const std::vector<Vertex>& vertices, int64_t frame) {
  pose.frame = frame;
  const std::size_t bytes = vertices.size() * sizeof(Vertex);
  // The vertex buffer binding is not part of a vertex array's state, so none needs to be bound for
  // this upload.
  glBindBuffer(GL_ARRAY_BUFFER, pose.vbo);
  // Fresh storage each frame, so the driver need not wait for the last frame's draws.
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(bytes), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), vertices.data());
  glBindBuffer(GL_ARRAY_BUFFER, 0);
}

unsigned GlResources::Glyphs(const ui::GlyphAtlas& atlas) {
  // Another atlas or another size needs new storage; a mere change of content skips this and goes
  // to the version check below.
  if (!glyphs_ || glyphsAtlas_ != &atlas || glyphsW_ != atlas.width() || glyphsH_ != atlas.height()) {
    if (!glyphs_) glGenTextures(1, &glyphs_);
    glBindTexture(GL_TEXTURE_2D, glyphs_);
    glyphsAtlas_ = &atlas;
    glyphsW_ = atlas.width();
    glyphsH_ = atlas.height();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, glyphsW_, glyphsH_, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // An all-ones version marks the new storage as not yet filled, so the check below sends the
    // pixels even if the atlas's version has not moved.
    glyphsVersion_ = ~uint64_t(0);
  }
  glBindTexture(GL_TEXTURE_2D, glyphs_);
  if (glyphsVersion_ != atlas.version()) {
    glyphsVersion_ = atlas.version();
    // Rows are packed one byte per pixel. Under GL's default alignment of 4, a row 5 pixels wide
    // would be read as 8 bytes and the image would slant.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Rows go up top row first; the UI shader reads the atlas in that order.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, glyphsW_, glyphsH_, GL_RED, GL_UNSIGNED_BYTE, atlas.pixels().data());
  }
  return glyphs_;
}

// An entry shares ownership of its object's slot, so the alive flag can still be read after the
// object is gone. Entries with no slot are kept. Erasing hands back the next iterator, so the
// loops step forward only when they keep an entry.
void GlResources::Collect() {
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (it->second.slot && !it->second.slot->alive) {
      if (it->second.id) glDeleteTextures(1, &it->second.id);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = targets_.begin(); it != targets_.end();) {
    if (it->second.slot && !it->second.slot->alive) {
      GpuTarget& g = it->second.target;
      glDeleteFramebuffers(1, &g.fbo);
      glDeleteTextures(1, &g.color);
      if (g.depth) glDeleteRenderbuffers(1, &g.depth);
      it = targets_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (it->second.slot && !it->second.slot->alive) {
      GpuMesh& m = it->second.mesh;
      glDeleteBuffers(1, &m.vbo);
      glDeleteBuffers(1, &m.ebo);
      glDeleteVertexArrays(1, &m.vao);
      // A pose over this mesh sets itself up again from the mesh it draws next.
      for (auto& [id, p] : poses_)
        if (p.pose.mesh == &m) p.pose.mesh = nullptr;
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
  // Poses go by the renderer that owns them, not by the mesh; the index buffer they use is left
  // for the mesh's entry to free.
  for (auto it = poses_.begin(); it != poses_.end();) {
    if (it->second.slot && !it->second.slot->alive) {
      glDeleteBuffers(1, &it->second.pose.vbo);
      glDeleteVertexArrays(1, &it->second.pose.vao);
      it = poses_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine::gl
