// Images (simple, preserved aspect, native size, every fill method) and raw images.
#include <gtest/gtest.h>

#include <cmath>

#include "UiFixture.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/Sprite.h"
#include "platform/engine/render/Texture2D.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/LayoutUtility.h"
#include "platform/engine/ui/RawImage.h"
#include "platform/engine/ui/VertexHelper.h"

namespace uitest {
namespace {

using namespace engine;
using namespace engine::ui;

// Adds up half the cross product of two edges for each index triple. The absolute value makes the
// winding irrelevant, and triangles that overlap count twice, so a fill that drew a region twice
// would show as too much area. Writing the bound as k + 2 < size avoids an unsigned underflow: an
// empty mesh gives 0.
float Area(const VertexHelper& m) {
  float a = 0;
  const auto& v = m.vertices();
  const auto& i = m.indices();
  for (size_t k = 0; k + 2 < i.size(); k += 3) {
    const Vector3 p = v[i[k]].position, q = v[i[k + 1]].position, r = v[i[k + 2]].position;
    a += std::abs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) / 2;
  }
  return a;
}

// Starts inside out, so the first vertex replaces all four limits. A mesh without vertices leaves
// it that way, with xMin above xMax.
struct Box {
  float xMin = 1e9f, yMin = 1e9f, xMax = -1e9f, yMax = -1e9f;
};
// Reads the vertex list and ignores the indices, so a vertex that no triangle uses would still
// widen the box.
Box Bounds(const VertexHelper& m) {
  Box b;
  for (const auto& v : m.vertices()) {
    b.xMin = std::min(b.xMin, v.position.x);
    b.yMin = std::min(b.yMin, v.position.y);
    b.xMax = std::max(b.xMax, v.position.x);
    b.yMax = std::max(b.yMax, v.position.y);
  }
  return b;
}

// The numbers the tests build on: the image covers -100..100 on both axes, and the sprite takes
// pixels 64..192 by 0..64 of a 256 x 128 texture, which is u 0.25..0.75 and v 0..0.5.
class Images : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    texture = std::make_unique<Texture2D>(256, 128);
    sprite = Sprite::Create(texture.get(), engine::Rect(64, 0, 128, 64));
    GameObject* go = Element("Icon", canvas, {0, 0}, {200, 200});
    go->GetComponent<Graphic>()->SetEnabled(false);  // the element's own plain graphic is not in the way
    image = go->AddComponent<Image>();
    image->SetSprite(sprite.get());
  }
  // Builds into a fresh helper on each call, so the result reflects the image's settings at that
  // moment and keeps nothing of an earlier mesh.
  VertexHelper Mesh() {
    VertexHelper m;
    image->GenerateMesh(m);
    return m;
  }
  // The fixture owns the texture and the sprite, and the image is handed a plain pointer. Members
  // are destroyed in reverse order, so the sprite goes before the texture it was created from.
  std::unique_ptr<Texture2D> texture;
  std::unique_ptr<Sprite> sprite;
  Image* image = nullptr;
};

TEST_F(Images, SimpleQuadUsesTheSpritesPartOfTheTexture) {
  VertexHelper m = Mesh();
  // An ASSERT, because the lines below index into the vertices and must not run on a shorter mesh.
  ASSERT_EQ(m.currentVertCount(), 4);
  EXPECT_EQ(m.vertices()[0].position, Vector3(-100, -100, 0));
  EXPECT_EQ(m.vertices()[0].uv, Vector2(0.25f, 0));
  // Vertex 2 is the corner opposite vertex 0, the upper right: u = 192 / 256 and v = 64 / 128.
  EXPECT_EQ(m.vertices()[2].uv, Vector2(0.75f, 0.5f));
}

TEST_F(Images, NativeSizeAndPreferredSizeAreTheSpritesPixels) {
  // Asked while the rect is still 200 wide, so the answer has to come from the sprite's 128
  // pixels. Axis 0 is the width.
  EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredSize(*Rect(image->gameObject()), 0), 128);
  image->SetNativeSize();
  EXPECT_EQ(Rect(image->gameObject())->rect().width, 128);
  EXPECT_EQ(Rect(image->gameObject())->rect().height, 64);
}

TEST_F(Images, PreserveAspectFitsTheSpriteInside) {
  // The 128 x 64 sprite grows by 200 / 128 = 1.5625 until the width is used up, which makes it 64
  // * 1.5625 = 100 high.
  image->SetPreserveAspect(true);
  Box b = Bounds(Mesh());
  EXPECT_FLOAT_EQ(b.xMin, -100);
  EXPECT_FLOAT_EQ(b.xMax, 100);
  EXPECT_FLOAT_EQ(b.yMin, -50);  // 2:1 sprite in a square: half the height, centred
  EXPECT_FLOAT_EQ(b.yMax, 50);
}

TEST_F(Images, LinearFills) {
  image->SetType(Image::Type::Filled);
  struct Case {
    Image::FillMethod method;
    int origin;
    float amount;
    float xMin, xMax, yMin, yMax;
  } cases[] = {
      {Image::FillMethod::Horizontal, 0, 0.25f, -100, -50, -100, 100},  // from the left
      {Image::FillMethod::Horizontal, 1, 0.25f, 50, 100, -100, 100},    // from the right
      {Image::FillMethod::Vertical, 0, 0.5f, -100, 100, -100, 0},       // from the bottom
      {Image::FillMethod::Vertical, 1, 0.5f, -100, 100, 0, 100},        // from the top
  };
  // One image serves all the cases, so method, origin and amount are set anew each time. A quarter
  // from the left ends at -100 + 0.25 * 200 = -50.
  for (const auto& c : cases) {
    image->SetFillMethod(c.method);
    image->SetFillOrigin(c.origin);
    image->SetFillAmount(c.amount);
    Box b = Bounds(Mesh());
    EXPECT_FLOAT_EQ(b.xMin, c.xMin);
    EXPECT_FLOAT_EQ(b.xMax, c.xMax);
    EXPECT_FLOAT_EQ(b.yMin, c.yMin);
    EXPECT_FLOAT_EQ(b.yMax, c.yMax);
  }
  // The loop leaves a vertical fill from the top at 0.5 behind, so all three settings are put back
  // before the texture coordinates are checked.
  image->SetFillMethod(Image::FillMethod::Horizontal);
  image->SetFillOrigin(0);
  image->SetFillAmount(0.25f);
  EXPECT_FLOAT_EQ(Mesh().vertices()[2].uv.x, 0.25f + 0.5f * 0.25f);  // the texture is cut alike
  // An empty fill gives no vertices at all, not a quad of zero width.
  image->SetFillAmount(0);
  EXPECT_EQ(Mesh().currentVertCount(), 0);
}

// The amount is a share of the angle swept, not of the area. Radial180 at 0.25 sweeps 45 degrees
// and covers a triangle of 100 * 100 / 2 = 5000, an eighth of the square; at 0.5 it reaches
// straight up and covers the left half, 100 * 200. Radial90 at 0.5 cuts the square along its
// diagonal.
TEST_F(Images, RadialFillsCoverTheirShare) {
  image->SetType(Image::Type::Filled);
  struct Case {
    Image::FillMethod method;
    float amount;
    float area;  // of the 200 x 200 square
  } cases[] = {
      {Image::FillMethod::Radial360, 0.125f, 5000},  // 45 degrees from the centre: a triangle of 100 x 100
      {Image::FillMethod::Radial360, 0.25f, 10000},
      {Image::FillMethod::Radial360, 1, 40000},
      {Image::FillMethod::Radial180, 0.5f, 20000},
      {Image::FillMethod::Radial180, 0.25f, 5000},  // 45 degrees from the bottom's middle up to the left edge
      {Image::FillMethod::Radial90, 0.5f, 20000},
      {Image::FillMethod::Radial90, 1, 40000},
  };
  for (const auto& c : cases) {
    image->SetFillMethod(c.method);
    image->SetFillOrigin(0);
    image->SetFillAmount(c.amount);
    // Half a square unit of tolerance absorbs the rounding of the slanted edges. The message names
    // the failing case; the enum is cast because a scoped enum has no stream output of its own.
    EXPECT_NEAR(Area(Mesh()), c.area, 0.5f) << static_cast<int>(c.method) << " " << c.amount;
  }
}

TEST_F(Images, RadialOriginAndDirection) {
  image->SetType(Image::Type::Filled);
  image->SetFillMethod(Image::FillMethod::Radial360);
  // The origin is a plain int whose meaning depends on the fill method, hence the cast from the
  // enum that belongs to Radial360.
  image->SetFillOrigin(static_cast<int>(Image::Origin360::Bottom));
  image->SetFillAmount(0.25f);
  Box cw = Bounds(Mesh());  // clockwise from the bottom: the lower-left quarter
  EXPECT_NEAR(cw.xMax, 0, 1e-3);
  EXPECT_NEAR(cw.yMax, 0, 1e-3);
  // Nothing but the direction changes, so the quarter is mirrored about the vertical centre line:
  // its limit at x = 0 is now xMin, no longer xMax.
  image->SetFillClockwise(false);
  Box ccw = Bounds(Mesh());  // the lower-right quarter
  EXPECT_NEAR(ccw.xMin, 0, 1e-3);
  EXPECT_NEAR(ccw.yMax, 0, 1e-3);
  // The origin set above stays in force. Half of 180 degrees is again a quarter turn, but it
  // starts at the left along the bottom edge and ends pointing straight up.
  image->SetFillMethod(Image::FillMethod::Radial180);
  image->SetFillClockwise(true);
  image->SetFillAmount(0.5f);
  Box half = Bounds(Mesh());  // from the bottom's middle, clockwise from the left: the left half
  EXPECT_NEAR(half.xMax, 0, 1e-3);
  // The height tells this apart from the first quarter, which also ended at x = 0 but stopped at y
  // = 0.
  EXPECT_NEAR(half.yMax, 100, 1e-3);
}

TEST_F(Images, SlicedKeepsTheCornersAndStretchesTheMiddle) {
  image->SetType(Image::Type::Sliced);
  image->SetSpriteBorder({16, 8, 32, 8});  // sprite pixels: left, bottom, right, top
  VertexHelper m = Mesh();
  // Four vertices a quad and no sharing between neighbours, 9 * 4 = 36. The checks below rely on
  // the order too: the lower-left corner is the first quad and the upper-right one the last, from
  // vertex 32.
  ASSERT_EQ(m.currentVertCount(), 36);  // nine quads
  // The lower-left corner quad: 16 x 8 units, sampling the sprite's first 16 x 8 pixels.
  EXPECT_EQ(m.vertices()[0].position, Vector3(-100, -100, 0));
  EXPECT_EQ(m.vertices()[2].position, Vector3(-84, -92, 0));
  // The border is measured from the sprite's own corner in the texture: u = 0.25 + 0.0625 =
  // 0.3125.
  EXPECT_EQ(m.vertices()[2].uv, Vector2(0.25f + 16.f / 256, 8.f / 128));
  // The upper-right corner: 32 x 8.
  EXPECT_EQ(m.vertices()[32].position, Vector3(68, 92, 0));
  // With vertex 32 at (100 - 32, 100 - 8) = (68, 92), this corner keeps the size of its borders
  // although the sprite is stretched to 200 x 200.
  EXPECT_EQ(m.vertices()[34].position, Vector3(100, 100, 0));
  // Dropping the middle quad leaves 8 * 4 = 32 vertices.
  image->SetFillCenter(false);
  EXPECT_EQ(Mesh().currentVertCount(), 32);
  // A rect narrower than the borders shrinks them in proportion.
  Rect(image->gameObject())->SetSizeDelta({24, 100});
  // The left and right borders need 16 + 32 = 48 units but the rect has 24, so both are halved.
  // The left one becomes 8 and ends at -12 + 8 = -4.
  EXPECT_FLOAT_EQ(Mesh().vertices()[2].position.x, -12 + 8);
}

TEST_F(Images, MaterialCanBeSetAndCleared) {
  Material grey;
  image->SetMaterial(&grey);
  EXPECT_EQ(image->material(), &grey);
  // The image outlives the local material, so clearing the pointer also leaves nothing that refers
  // to it. The getter then returns null and no default in its place.
  image->SetMaterial(nullptr);
  EXPECT_EQ(image->material(), nullptr);
}

TEST_F(Images, RawImageShowsItsUVRect) {
  GameObject* go = Element("Avatar", canvas, {0, 0}, {50, 50});
  auto* raw = go->AddComponent<RawImage>();
  Texture2D tex(64, 32);
  raw->SetTexture(&tex);
  raw->SetUVRect(engine::Rect(0.5f, 0, 0.5f, 1));
  VertexHelper m;
  // Called on the raw image directly, so the plain graphic that Element puts on the object has no
  // part in this mesh.
  raw->GenerateMesh(m);
  EXPECT_EQ(m.vertices()[0].uv, Vector2(0.5f, 0));
  EXPECT_EQ(m.vertices()[2].uv, Vector2(1, 1));
  // The native size counts the shown part of the texture: 0.5 * 64 = 32 wide and 1 * 32 = 32 high.
  raw->SetNativeSize();
  EXPECT_EQ(Rect(go)->rect().width, 32);
  EXPECT_EQ(Rect(go)->rect().height, 32);
}

}  // namespace
}  // namespace uitest
