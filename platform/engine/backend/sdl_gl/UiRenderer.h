#pragma once
// Draws the canvases over the 3D: root and overriding canvases by sorting order, each subtree in
// hierarchy order. A frame's graphics are recorded first, then uploaded at once and drawn in as few
// draws as their textures allow: graphics that do not overlap on the screen may be drawn out of
// order, so that those of one texture go together. Masks clip through the stencil buffer, rect
// masks through the scissor.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/backend/sdl_gl/GlProgram.h"
#include "platform/engine/backend/sdl_gl/GlResources.h"

namespace engine {
class Texture;
class Texture2D;
class Transform;
}
namespace engine::ui {
class Canvas;
class Graphic;
class Image;
class RawImage;
class Text;
class GlyphAtlas;
class VertexHelper;
}  // namespace engine::ui

namespace engine::gl {

class UiRenderer {
 public:
  UiRenderer();
  ~UiRenderer();
  /// Needs a current GL 3.3 context; false (and `error`) when the program does not build.
  bool Init(GlResources& resources, std::string& error);
  /// Finds the frame's cover: the last graphic to be drawn that hides the whole screen (an opaque,
  /// unclipped, unrotated image over all of it, as a full-screen window's backdrop is). True when
  /// there is one: nothing under it shows, so the cameras drawing to the screen can be skipped.
  bool FindCover(int width, int height);
  /// Draws every canvas onto the screen of `width` x `height` pixels, from the cover found for
  /// this frame when there is one.
  void Render(int width, int height);
  /// Draw calls of the last frame (benchmarks read it).
  int drawCalls() const { return drawCalls_; }
  /// The atlas the texts are drawn from.
  ui::GlyphAtlas& atlas() { return *atlas_; }

 private:
  enum class Mode { Rgba = 0, Coverage = 1, Grey = 2, Solid = 3 };
  static constexpr int kModes = 4;
  std::vector<ui::Canvas*> SortedCanvases() const;
  Matrix4x4 CanvasViewProj(ui::Canvas& canvas) const;
  void FindCoverIn(Transform* t, const ui::Canvas& sorting, const Matrix4x4& viewProj);
  bool Covers(ui::Graphic& g, const Matrix4x4& viewProj);
  bool Opaque(Texture* t);
  void DrawCanvas(ui::Canvas& canvas);
  void DrawSubtree(Transform* t, const ui::Canvas& sorting, int stencilDepth, bool clipped, const Vector4& clip);
  void DrawGraphic(ui::Graphic& g);
  void QueueGraphic(ui::Graphic& g);
  void DrawText(ui::Text& text);
  /// Prints the graphic's line of the draw list (LONGSHOT_UI_TRACE), from its first queued index.
  void Trace(const ui::Graphic& g, std::size_t firstIndex);
  /// True when every pixel of the graphic's mesh (in mesh_) comes out opaque, tinted by `tint`.
  bool OpaqueDraw(const ui::Graphic& g, const Color& tint);
  /// Draws an image of a picture that changes along one axis only as colour strips; false (and
  /// nothing queued) when the graphic is not such an image.
  bool DrawAsStrips(const ui::Graphic& g, const Color& tint);
  struct Profile {
    uint64_t version = 0;
    int axis = -1;               // the texture coordinate its colour changes along (0 u, 1 v); -1: both
    std::vector<Color> texels;   // along that axis
  };
  const Profile& ProfileOf(Texture2D& tex);
  /// Cuts the raw image's quad (in mesh_) to the part of its render texture that its camera draws;
  /// false when nothing of it is left.
  bool ClipToDrawnPart(const ui::RawImage& raw);
  /// Cuts a simple image's quad (in mesh_) to the box of its picture's visible texels; false when
  /// the picture is clear all over.
  bool ClipToContent(const ui::Image& image);
  /// Cuts the quad in mesh_ to texture coordinates lo..hi (left as it is when mesh_ is not a
  /// plain quad, or with `insideTexture` when it reaches past the texture's edge); false when
  /// nothing is left.
  bool ClipToUv(Vector2 lo, Vector2 hi, bool insideTexture);
  /// The texture a graphic samples (white for plain ones).
  unsigned TextureFor(const ui::Graphic& g);
  /// Adds one quad (corners in canvas-world space: lower-left, upper-left, upper-right, lower-right).
  void Quad(const Vector3 (&p)[4], const Vector2& uv0, const Vector2& uv1, const Color& c);
  /// What the next triangles are drawn with; `opaque` ones draw without blending.
  void Use(unsigned texture, Mode mode, bool opaque);
  /// Ends the open run of triangles of one kind as an item of the frame's draw list.
  void CloseRun();
  /// Draws everything recorded so far: one upload, then the batches of each stretch of GL state.
  void Submit();

  // The GL state a stretch of the draw list is drawn under.
  enum class StencilUse : uint8_t { Off, Test, Raise, Lower };
  struct State {
    bool scissor = false;
    int box[4] = {0, 0, 0, 0};
    StencilUse stencil = StencilUse::Off;
    int ref = 0;               // the stencil value tested
    bool colorWrite = true;
    int viewProj = 0;          // into viewProjs_
    bool operator==(const State& o) const {
      return scissor == o.scissor && (!scissor || std::equal(box, box + 4, o.box)) && stencil == o.stencil &&
             (stencil == StencilUse::Off || ref == o.ref) && colorWrite == o.colorWrite && viewProj == o.viewProj;
    }
  };
  /// Later triangles are drawn under `state`.
  void SetState(const State& state);
  void SetScissor(bool on, const Vector4& clip);
  void Stencil(int depth);
  void ApplyState(const State& state);
  bool writingStencil() const { return state_.stencil == StencilUse::Raise || state_.stencil == StencilUse::Lower; }

  struct Key {
    unsigned texture = 0;
    Mode mode = Mode::Rgba;
    bool opaque = false;
    bool operator==(const Key& o) const { return texture == o.texture && mode == o.mode && opaque == o.opaque; }
  };
  struct Item {  // consecutive triangles of one key
    Key key;
    uint32_t first = 0, count = 0;  // into indices_
    uint32_t vfirst = 0, vend = 0;  // the vertices they use
    float box[4];                   // on the window, in pixels
  };
  struct Segment {  // items drawn under one state, in recorded order
    State state;
    std::size_t firstItem = 0, endItem = 0;
  };

  GlResources* res_ = nullptr;
  GlProgram programs_[kModes * 2];  // by mode, then alpha clip
  std::unique_ptr<ui::GlyphAtlas> atlas_;
  std::unique_ptr<ui::VertexHelper> meshHolder_;
  ui::VertexHelper& mesh_;
  std::unique_ptr<Stream> stream_;
  std::vector<Vertex> vertices_;
  std::vector<uint32_t> indices_;
  std::vector<Item> items_;
  std::vector<Segment> segments_;
  std::vector<Matrix4x4> viewProjs_;
  std::vector<uint32_t> ordered_;  // indices_ in draw order, as uploaded
  std::vector<Vertex> orderedVertices_;  // their vertices, each batch's together
  std::vector<int> depth_;         // per item of a segment: the layer of batches it goes in
  struct Batch {
    Key key;
    int depth = 0;
    std::vector<std::size_t> items;
    std::size_t first = 0, count = 0;  // into ordered_
  };
  std::vector<Batch> batches_;
  Key key_;                 // of the open run
  std::size_t runStart_ = 0;  // where in indices_ it began
  State state_;             // what is being recorded under
  State applied_;           // as last set on GL
  bool appliedKnown_ = false;
  bool blending_ = true;   // GL_BLEND as last set
  Matrix4x4 matrix_{1.f};   // the current element's world matrix
  Matrix4x4 viewProj_{1.f};  // canvas space to clip space
  int width_ = 0, height_ = 0;
  int drawCalls_ = 0;
  ui::Graphic* cover_ = nullptr;          // this frame's cover, found before the cameras draw
  const ui::Canvas* coverCanvas_ = nullptr;
  bool skipping_ = false;                 // drawing nothing until the cover
  bool tracing_ = false;                  // printing this frame's draw list
  double tracedPixels_ = 0;
  struct Opacity {
    uint64_t version = 0;
    bool opaque = false;
    int x0 = -1, y0 = -1, x1 = -1, y1 = -1;  // the texels not clear (inclusive); x0 -1: not known
  };
  const Opacity& OpacityOf(Texture2D& tex);
  std::unordered_map<int64_t, Opacity> opacity_;  // by texture id
  std::unordered_map<int64_t, Profile> profiles_;  // by texture id
};

}  // namespace engine::gl
