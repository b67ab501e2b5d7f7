// avatargen: paints the 30 built-in avatars, marksmen and marksmen-to-be in portrait, into PNG files
// at build time. Each picture is drawn from anti-aliased shapes (signed distances), clipped to a
// disc; the number picks a background, skin, outfit, headwear, eyes and extras from small tables,
// so that no two pictures look alike and every build paints the same ones.
//
//   avatargen OUT_DIR    writes OUT_DIR/100.png ... OUT_DIR/129.png
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace {

// Paint places its shapes at absolute pixel positions, such as a face centred at y = 90, so
// another size would shift or crop the portrait instead of scaling it.
constexpr int kSize = 192;
constexpr float kCentre = kSize / 2.f;

// Colours handed to the canvas carry straight alpha, while the pixels it stores are premultiplied.
// The type does not tell the two apart.
struct Rgba {
  float r, g, b, a;
};

// Takes 0xRRGGBB: 0x2f6f8f splits into 47, 111 and 143, giving about 0.18, 0.44 and 0.56.
Rgba Hex(uint32_t rgb, float a = 1) {
  return {float((rgb >> 16) & 255) / 255.f, float((rgb >> 8) & 255) / 255.f, float(rgb & 255) / 255.f, a};
}

// t is not clamped; a value outside 0..1 runs past the end colours, so callers keep it in range.
Rgba Mix(Rgba x, Rgba y, float t) {
  return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

// A factor above 1 lightens and may push a channel past 1 (212 * 1.25 is 265 of 255);
// Canvas::Write clamps that at the end. Alpha stays as it was.
Rgba Shade(Rgba c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

struct Vec {
  float x, y;
};

float Length(float x, float y) { return std::sqrt(x * x + y * y); }

// Signed distances in pixels (negative inside).
float Circle(Vec p, Vec c, float r) { return Length(p.x - c.x, p.y - c.y) - r; }

// Turns the point into the ellipse's own axes, then scales by the smaller radius. The sign is
// exact but the distance is an estimate: with radii 38 and 46, a point 69 below the centre has k =
// 1.5 and gives 19, though it is 23 away. As y grows downwards, a negative angle lifts the right
// end.
float Ellipse(Vec p, Vec c, float rx, float ry, float angle = 0) {
  float dx = p.x - c.x, dy = p.y - c.y;
  float cs = std::cos(angle), sn = std::sin(angle);
  float x = dx * cs + dy * sn, y = -dx * sn + dy * cs;
  float k = Length(x / rx, y / ry);
  return (k - 1) * std::min(rx, ry);
}

// hw and hh are half sizes that already include the rounded corners. For a half width of 15 and a
// radius of 6, a point 20 to the right of the centre gives qx = 11, and 11 - 6 = 5 pixels outside.
float Box(Vec p, Vec c, float hw, float hh, float radius) {
  float qx = std::fabs(p.x - c.x) - hw + radius, qy = std::fabs(p.y - c.y) - hh + radius;
  return Length(std::max(qx, 0.f), std::max(qy, 0.f)) + std::min(std::max(qx, qy), 0.f) - radius;
}

// h is the nearest point along the line, held to 0..1 so that the ends come out round. The two
// ends must differ, since the squared length is the divisor.
float Segment(Vec p, Vec a, Vec b, float radius) {
  float px = p.x - a.x, py = p.y - a.y, bx = b.x - a.x, by = b.y - a.y;
  float h = std::clamp((px * bx + py * by) / (bx * bx + by * by), 0.f, 1.f);
  return Length(px - bx * h, py - by * h) - radius;
}

// Coverage of a pixel by a shape from its distance.
float Cover(float d) { return std::clamp(0.5f - d, 0.f, 1.f); }

// Later fills cover earlier ones, so the order of calls is the stacking order. Both fills also
// clip to the disc, which leaves the corners transparent.
class Canvas {
 public:
  Canvas() : px_(std::size_t(kSize) * kSize, Rgba{0, 0, 0, 0}) {}

  /// Paints `colour` where `shape` (a distance function of the pixel centre) covers, inside `clip`.
  template <class Shape>
  void Fill(Rgba colour, Shape shape, float clipExtra = 0) {
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        Vec p{x + 0.5f, y + 0.5f};
        // The coverages multiply, so a pixel half inside the shape and half inside the disc takes
        // a quarter of the colour. The disc has a radius of 95. The rim reaches 95.7 and would
        // lose its outer edge, which is why it passes a clipExtra of 2.
        float cover = Cover(shape(p)) * Cover(Circle(p, {kCentre, kCentre}, kCentre - 1 + clipExtra));
        if (cover <= 0) continue;
        Blend(x, y, colour, cover);
      }
  }
  /// Paints a colour that varies with the pixel (gradients).
  template <class Shape, class Colour>
  void FillWith(Colour colour, Shape shape) {
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        Vec p{x + 0.5f, y + 0.5f};
        float cover = Cover(shape(p)) * Cover(Circle(p, {kCentre, kCentre}, kCentre - 1));
        // The colour function runs only for pixels that are touched, so a gradient need not make
        // sense far from its shape.
        if (cover > 0) Blend(x, y, colour(p), cover);
      }
  }
  bool Write(const std::string& file) const {
    std::vector<unsigned char> bytes(px_.size() * 4);
    for (std::size_t i = 0; i < px_.size(); ++i) {
      const Rgba& c = px_[i];
      float a = c.a;
      // PNG stores straight alpha, so the premultiplication is undone: 0.25 at an alpha of 0.5
      // becomes 0.5 and is written as 128. Fully transparent pixels become black here instead of
      // dividing by zero.
      auto ch = [&](float v) { return (unsigned char)std::lround(std::clamp(a > 0 ? v / a : 0.f, 0.f, 1.f) * 255); };
      bytes[i * 4 + 0] = ch(c.r);
      bytes[i * 4 + 1] = ch(c.g);
      bytes[i * 4 + 2] = ch(c.b);
      bytes[i * 4 + 3] = (unsigned char)std::lround(std::clamp(a, 0.f, 1.f) * 255);
    }
    // The last argument is the length of a row in bytes. stb returns zero on failure.
    return stbi_write_png(file.c_str(), kSize, kSize, 4, bytes.data(), kSize * 4) != 0;
  }

 private:
  // Premultiplied "over".
  void Blend(int x, int y, Rgba c, float cover) {
    // c comes in with straight alpha and d is already premultiplied, so only c is multiplied by a.
    // White at 10 percent over opaque mid grey gives 0.1 + 0.5 * 0.9 = 0.55, and the alpha stays
    // 1.
    Rgba& d = px_[std::size_t(y) * kSize + std::size_t(x)];
    float a = c.a * cover;
    d = {c.r * a + d.r * (1 - a), c.g * a + d.g * (1 - a), c.b * a + d.b * (1 - a), a + d.a * (1 - a)};
  }
  std::vector<Rgba> px_;
};

// A new value needs a case in the headwear switch of Paint. Hood and LongHair also have a layer
// painted before the shoulders, so that it ends up behind them.
enum class Head { ShortHair, LongHair, Beanie, Cap, Beret, Helmet, Bandana, Hood, Headset, Bald };
enum class Eyes { Open, Glasses, Shades, Goggles, Squint };

// Colours are 0xRRGGBB. hair also colours the brows and the beard, so it matters even under a
// helmet. gear has no effect with ShortHair, LongHair or Bald.
struct Look {
  uint32_t background;
  uint32_t skin;
  uint32_t outfit;
  uint32_t hair;
  uint32_t gear;
  Head head;
  Eyes eyes;
  bool beard;
  bool facePaint;
  bool smile;
};

// Thirty marksmen: no two share background, headwear and eyes together.
const std::array<Look, 30>& Looks() {
  // Rows are filled by position, in the order of the fields of Look. The row index sets the file
  // name, with the first row as 100.png, so new rows inserted in the middle would renumber the
  // later pictures. With fewer than 30 rows the rest would be zero-filled without a compile error.
  static const std::array<Look, 30> looks = {{
      {0x2f6f8f, 0xe8b98f, 0x4b5d2a, 0x3b2a1a, 0x6b7b3a, Head::Cap, Eyes::Open, false, false, true},
      {0xc2553c, 0x8d5a3b, 0x2b2f36, 0x1a1412, 0x1f2328, Head::Beanie, Eyes::Squint, true, false, false},
      {0x5b4b8a, 0xf1c9a5, 0x8a6b3d, 0xd9a441, 0xb58b4c, Head::LongHair, Eyes::Open, false, false, true},
      {0x3d8f5a, 0xc68c62, 0x55652f, 0x2a1d14, 0x4d5c2a, Head::Helmet, Eyes::Goggles, false, true, false},
      {0xd49a2a, 0x6b4329, 0x3a3f4a, 0x121010, 0x8a1f2b, Head::Beret, Eyes::Open, true, false, true},
      {0x2b4f7e, 0xe0a983, 0x2d3a52, 0x6a3b1e, 0x202c40, Head::Headset, Eyes::Shades, false, false, false},
      {0x8f3b5b, 0xf3d2b3, 0x6d7a3a, 0xa8512a, 0x59652c, Head::ShortHair, Eyes::Glasses, false, false, true},
      {0x4a7a7a, 0xa56c45, 0x4e4436, 0x221a14, 0x3e5630, Head::Hood, Eyes::Open, true, true, false},
      {0x7a5a2a, 0xd7a078, 0x2f3b2a, 0x3a2616, 0xa33a2a, Head::Bandana, Eyes::Squint, false, false, true},
      {0x35607a, 0x845236, 0x5a4a32, 0x110d0b, 0x2a2a2a, Head::Bald, Eyes::Shades, true, false, false},
      {0xa04a2a, 0xeec09b, 0x394a5f, 0x2b1b10, 0x2f3f55, Head::Cap, Eyes::Shades, false, false, true},
      {0x3f6f3f, 0xb97a52, 0x665a3a, 0x1b1410, 0x7a6a3a, Head::Helmet, Eyes::Open, false, false, false},
      {0x6a3f7a, 0xf0c7a0, 0x2e3440, 0xe0c060, 0x4a4f5a, Head::ShortHair, Eyes::Open, false, false, true},
      {0x2a7a8a, 0x5e3a24, 0x3f4f2a, 0x0e0b09, 0x56682f, Head::Beanie, Eyes::Open, false, true, true},
      {0xb8862a, 0xe5b58c, 0x4a3a2a, 0x7a3a1a, 0x3a5a2a, Head::Hood, Eyes::Goggles, false, false, false},
      {0x44507a, 0xcf9670, 0x2a2f3a, 0x2e1e12, 0x8f8f8f, Head::Headset, Eyes::Open, true, false, true},
      {0x7f2f3f, 0xf5d6bd, 0x56663a, 0xc77a3a, 0x1f5a8a, Head::Bandana, Eyes::Glasses, false, false, true},
      {0x2f5f4f, 0x9a613e, 0x3a3a3a, 0x141010, 0x4a2a6a, Head::Beret, Eyes::Squint, false, false, false},
      {0x8a6a3a, 0xe9be97, 0x2d3d2d, 0x4a2e1a, 0x6b5b3b, Head::LongHair, Eyes::Shades, false, false, false},
      {0x3a5a8a, 0x7a4a2e, 0x5a5036, 0x0f0c0a, 0x3a4a2a, Head::Cap, Eyes::Squint, true, true, false},
      {0x9a3a4a, 0xf2cdb0, 0x3b4b5b, 0x2a1a10, 0x5b6b3b, Head::Helmet, Eyes::Shades, false, false, true},
      {0x4f7f3f, 0xc48a64, 0x2f2a24, 0x3a2414, 0x9a2a2a, Head::Beanie, Eyes::Glasses, false, false, true},
      {0x5f3f6f, 0x8f5636, 0x4a5a32, 0x120e0c, 0x3a3a46, Head::ShortHair, Eyes::Goggles, true, false, false},
      {0x2f7f6f, 0xedc3a0, 0x5a4a3a, 0x9a5a2a, 0x2a3a5a, Head::Beret, Eyes::Open, false, false, true},
      {0xaf5f2f, 0xd39a72, 0x36423a, 0x2c1c12, 0x46562e, Head::Bandana, Eyes::Open, true, true, true},
      {0x3a4a6a, 0xf4d0b4, 0x2a3a2a, 0xbf8f4f, 0x5a6a3a, Head::Hood, Eyes::Squint, false, false, true},
      {0x6f6f2f, 0x6a4028, 0x3a3f4f, 0x100c0a, 0x202020, Head::Headset, Eyes::Goggles, false, false, false},
      {0x8f4f6f, 0xe2af88, 0x4f5f2f, 0x5a3a20, 0x7a5a3a, Head::LongHair, Eyes::Glasses, false, false, true},
      {0x2f4f6f, 0xb07450, 0x5a4a30, 0x18120e, 0x36462a, Head::Bald, Eyes::Open, true, true, true},
      {0x7f5f3f, 0xf0c8a8, 0x2b3b4b, 0x3b2b1b, 0x4a6a4a, Head::Cap, Eyes::Goggles, false, false, false},
  }};
  return looks;
}

// Paints from back to front, so moving a step changes what hides what. Shapes are combined through
// their distances: min joins two, max keeps their overlap, and max with a negated distance cuts
// the second out of the first.
void Paint(const Look& look, Canvas& c) {
  const Rgba bg = Hex(look.background), skin = Hex(look.skin), outfit = Hex(look.outfit), hair = Hex(look.hair),
             gear = Hex(look.gear), ink = Hex(0x1a1410), white = Hex(0xf6f3ee);
  // The face spans x 58 to 134 and y 44 to 136. Most headwear is sized from the same radii, so
  // changing them moves hats along with the head.
  const Vec face{kCentre, 90};
  const float rx = 38, ry = 46;

  // Background: a lit disc, a little lighter at the top, with a soft halo behind the head.
  c.FillWith([&](Vec p) { return Mix(Shade(bg, 1.25f), Shade(bg, 0.7f), p.y / kSize); },
             [&](Vec p) { return Circle(p, {kCentre, kCentre}, kCentre); });
  c.Fill(Hex(0xffffff, 0.10f), [&](Vec p) { return Circle(p, {kCentre, 84}, 70); });

  // A hood sits behind the head and over the shoulders.
  if (look.head == Head::Hood) c.Fill(gear, [&](Vec p) { return Ellipse(p, {kCentre, 100}, 62, 74); });
  // Only the back of the hair, from y 60 to 164; the fringe follows in the headwear switch, after
  // the face.
  if (look.head == Head::LongHair) c.Fill(hair, [&](Vec p) { return Box(p, {kCentre, 112}, 50, 52, 30); });

  // Shoulders and collar.
  c.Fill(outfit, [&](Vec p) { return Ellipse(p, {kCentre, 204}, 82, 60); }, 2);
  c.Fill(Shade(outfit, 0.8f), [&](Vec p) { return Segment(p, {70, 160}, {70, 196}, 5); }, 2);  // a strap
  // The neck reaches up to y = 122, and the face painted later hides its top. The darker skin sets
  // it apart from the chin.
  c.Fill(Shade(skin, 0.82f), [&](Vec p) { return Box(p, {kCentre, 140}, 15, 18, 6); });
  // A crescent: the upper ellipse is cut out of the lower one. At (96, 150) the outer distance is
  // -4 but the negated inner one is 12, so max gives 12 and the neck stays visible.
  c.Fill(Shade(outfit, 1.2f), [&](Vec p) {
    return std::max(Ellipse(p, {kCentre, 160}, 30, 14), -Ellipse(p, {kCentre, 150}, 18, 12));
  });

  // Ears, then the face.
  for (float side : {-1.f, 1.f}) c.Fill(Shade(skin, 0.92f), [&](Vec p) { return Ellipse(p, {kCentre + side * 38, 94}, 8, 12); });
  // The clamp is needed because the face starts above y = 60: at its top, y = 44, t would be -0.2
  // and Mix would overshoot the skin colour.
  c.FillWith([&](Vec p) { return Mix(skin, Shade(skin, 0.88f), std::clamp((p.y - 60) / 80, 0.f, 1.f)); },
             [&](Vec p) { return Ellipse(p, face, rx, ry); });

  if (look.facePaint)
    for (float side : {-1.f, 1.f})
      c.Fill(Hex(0x2f3a1f, 0.85f), [&](Vec p) {
        // side mirrors the stroke about the middle: from x 66 to 82 on one cheek and from 126 to
        // 110 on the other.
        return Segment(p, {kCentre + side * 30, 100}, {kCentre + side * 14, 108}, 3.5f);
      });

  // Eyes.
  const float eyeY = 90, eyeDx = 15;
  switch (look.eyes) {
    case Eyes::Open:
    case Eyes::Glasses:
      for (float side : {-1.f, 1.f}) {
        c.Fill(white, [&](Vec p) { return Ellipse(p, {kCentre + side * eyeDx, eyeY}, 7, 5.5f); });
        c.Fill(Hex(0x3a2a1a), [&](Vec p) { return Circle(p, {kCentre + side * eyeDx, eyeY + 0.5f}, 3.6f); });
        c.Fill(ink, [&](Vec p) { return Circle(p, {kCentre + side * eyeDx, eyeY + 0.5f}, 1.8f); });
      }
      if (look.eyes == Eyes::Glasses)
        for (float side : {-1.f, 1.f})
          c.Fill(Hex(0x202020), [&](Vec p) {
            // The absolute distance less 1.4 turns the box into an outline 2.8 pixels wide. The
            // bridge runs from x 92 to 100, exactly where the two frames end.
            float ring = std::fabs(Box(p, {kCentre + side * eyeDx, eyeY}, 11, 8, 4)) - 1.4f;
            return std::min(ring, Segment(p, {kCentre - 4, eyeY - 1}, {kCentre + 4, eyeY - 1}, 1.2f));
          });
      break;
    case Eyes::Squint:
      for (float side : {-1.f, 1.f})
        c.Fill(ink, [&](Vec p) { return Segment(p, {kCentre + side * 9, eyeY + 1}, {kCentre + side * 21, eyeY}, 1.8f); });
      break;
    case Eyes::Shades:
      c.Fill(Hex(0x101418), [&](Vec p) {
        // Lenses and bridge are joined into one shape and painted in one pass, which leaves no
        // seam where they meet.
        return std::min({Box(p, {kCentre - eyeDx, eyeY}, 12, 7, 5), Box(p, {kCentre + eyeDx, eyeY}, 12, 7, 5),
                         Segment(p, {kCentre - 4, eyeY - 2}, {kCentre + 4, eyeY - 2}, 1.5f)});
      });
      // The glints are not mirrored: both sit left of their lens centre, as if lit from one side.
      for (float side : {-1.f, 1.f})
        c.Fill(Hex(0x9fd3ff, 0.55f), [&](Vec p) { return Segment(p, {kCentre + side * eyeDx - 6, eyeY - 3}, {kCentre + side * eyeDx - 2, eyeY - 3}, 1.2f); });
      break;
    case Eyes::Goggles:
      break;  // drawn with the headwear
  }
  // Brows, nose, mouth.
  for (float side : {-1.f, 1.f})
    c.Fill(Shade(hair, 0.9f), [&](Vec p) { return Segment(p, {kCentre + side * 8, 78}, {kCentre + side * 22, look.smile ? 76.f : 78.f}, 2.2f); });
  c.Fill(Shade(skin, 0.78f), [&](Vec p) { return Segment(p, {kCentre, 96}, {kCentre - 2, 108}, 2.4f); });
  if (look.beard) {
    // The lower ellipse with the mouth area cut out leaves the beard along the jaw. The mouth is
    // painted afterwards, or the beard and moustache would cover it.
    c.Fill(hair, [&](Vec p) { return std::max(Ellipse(p, {kCentre, 116}, 34, 22), -Ellipse(p, {kCentre, 104}, 26, 12)); });
    c.Fill(hair, [&](Vec p) { return Box(p, {kCentre, 114}, 13, 3.5f, 3); });
  }
  // The smile is a ring around (96, 108) of which 112 - p.y keeps just the part below y = 112, an
  // arc with its lowest point near y = 119.
  if (look.smile)
    c.Fill(Hex(0x7a2a22), [&](Vec p) { return std::max(std::fabs(Circle(p, {kCentre, 108}, 11)) - 1.8f, 112 - p.y); });
  else
    c.Fill(Hex(0x7a2a22), [&](Vec p) { return Segment(p, {kCentre - 8, 120}, {kCentre + 8, 120}, 1.8f); });

  // Hair and headwear.
  auto dome = [&](Vec p, float grow, float cut) { return std::max(Ellipse(p, {kCentre, 76}, rx + grow, 34 + grow), p.y - cut); };
  // dome is an ellipse over the skull, widened by grow and cut flat at y = cut, because p.y - cut
  // turns positive below that line. dome(p, 4, 70) has its top at y = 38 and ends at y = 70.
  switch (look.head) {
    case Head::ShortHair:
      // The ellipse cut out for the forehead sits 10 pixels right of the middle, which gives an
      // uneven hairline.
      c.Fill(hair, [&](Vec p) { return std::max(dome(p, 3, 74), -Ellipse(p, {kCentre + 10, 86}, 30, 18)); });
      break;
    case Head::LongHair:
      c.Fill(hair, [&](Vec p) { return std::max(dome(p, 5, 80), -Ellipse(p, {kCentre, 94}, 32, 22)); });
      break;
    case Head::Bald:
      c.Fill(Hex(0xffffff, 0.18f), [&](Vec p) { return Ellipse(p, {kCentre - 12, 58}, 10, 6, -0.4f); });
      break;
    case Head::Beanie:
      c.Fill(gear, [&](Vec p) { return dome(p, 4, 70); });
      // The band covers y 61 to 75 and so hides the flat cut of the dome at 70; it has to come
      // after it.
      c.Fill(Shade(gear, 0.8f), [&](Vec p) { return Box(p, {kCentre, 68}, rx + 5, 7, 5); });
      c.Fill(Shade(gear, 1.2f), [&](Vec p) { return Circle(p, {kCentre, 36}, 7); });
      break;
    case Head::Cap:
      c.Fill(gear, [&](Vec p) { return dome(p, 3, 68); });
      // The peak is centred 22 pixels to the right, so the cap looks turned to that side while the
      // head faces forward.
      c.Fill(Shade(gear, 0.75f), [&](Vec p) { return Ellipse(p, {kCentre + 22, 68}, 34, 7, -0.08f); });
      c.Fill(Shade(gear, 1.25f), [&](Vec p) { return Circle(p, {kCentre, 44}, 3); });
      break;
    case Head::Beret:
      c.Fill(hair, [&](Vec p) { return dome(p, 1, 72); });
      // Tilted so that the right end is higher. The hair is painted first and shows below the
      // beret.
      c.Fill(gear, [&](Vec p) { return Ellipse(p, {kCentre - 10, 52}, 44, 16, -0.25f); });
      c.Fill(Hex(0xe9c24a), [&](Vec p) { return Circle(p, {kCentre - 24, 58}, 4); });
      break;
    case Head::Helmet:
    case Head::Hood:
      if (look.head == Head::Helmet) {
        c.Fill(gear, [&](Vec p) { return dome(p, 8, 74); });
        c.Fill(Shade(gear, 0.7f), [&](Vec p) { return Box(p, {kCentre, 72}, rx + 10, 4, 3); });
      } else {
        // The front of the hood, with an opening cut out for the face. It is a little lighter than
        // the back layer painted before the shoulders, so the two can be told apart.
        c.Fill(Shade(gear, 1.1f), [&](Vec p) { return std::max(dome(p, 10, 80), -Ellipse(p, {kCentre, 96}, rx + 2, 40)); });
      }
      break;
    case Head::Bandana:
      c.Fill(hair, [&](Vec p) { return dome(p, 2, 66); });
      c.Fill(gear, [&](Vec p) { return Box(p, {kCentre, 62}, rx + 3, 8, 6); });
      c.Fill(Shade(gear, 0.85f), [&](Vec p) { return Ellipse(p, {kCentre + 44, 70}, 8, 14, 0.6f); });
      break;
    case Head::Headset:
      c.Fill(hair, [&](Vec p) { return dome(p, 2, 72); });
      // An outline of a larger ellipse, kept only above y = 90. It ends behind the ear cups, which
      // start at y = 82 and are painted over its ends.
      c.Fill(gear, [&](Vec p) { return std::max(std::fabs(Ellipse(p, {kCentre, 84}, rx + 10, ry + 4)) - 3.5f, p.y - 90); });
      for (float side : {-1.f, 1.f}) c.Fill(gear, [&](Vec p) { return Box(p, {kCentre + side * 44, 96}, 8, 14, 5); });
      // The microphone arm runs from the right ear cup to just beside the mouth, and the next fill
      // puts the tip on its end.
      c.Fill(gear, [&](Vec p) { return Segment(p, {kCentre + 44, 106}, {kCentre + 14, 122}, 2); });
      c.Fill(Shade(gear, 1.4f), [&](Vec p) { return Circle(p, {kCentre + 14, 122}, 4); });
      break;
  }
  // Painted after the headwear so that the strap lies over a helmet, hood or hair.
  if (look.eyes == Eyes::Goggles) {
    c.Fill(Hex(0x2a2a2a), [&](Vec p) { return Box(p, {kCentre, eyeY - 1}, rx + 4, 4, 3); });
    for (float side : {-1.f, 1.f}) {
      c.Fill(Hex(0x3a3a3a), [&](Vec p) { return Box(p, {kCentre + side * eyeDx, eyeY}, 13, 10, 6); });
      // t goes from 0 at y = 82 to 1 at y = 98. The lens covers y 83 to 97, so no clamp is needed.
      c.FillWith([&](Vec p) { return Mix(Hex(0xf0b040), Hex(0xa05a10), (p.y - eyeY + 8) / 16); },
                 [&](Vec p) { return Box(p, {kCentre + side * eyeDx, eyeY}, 10, 7, 4); });
    }
  }
  // A thin dark rim keeps the disc crisp on any frame.
  c.Fill(Hex(0x000000, 0.35f), [&](Vec p) { return std::fabs(Circle(p, {kCentre, kCentre}, kCentre - 1.5f)) - 1.2f; }, 2);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: avatargen OUT_DIR\n");
    // Exit code 2 means wrong usage; 1 means that a directory or file could not be written.
    return 2;
  }
  std::filesystem::path out(argv[1]);
  std::error_code ec;
  // A directory that already exists is not an error, so the tool can run again over its earlier
  // output.
  std::filesystem::create_directories(out, ec);
  if (ec) {
    std::fprintf(stderr, "avatargen: cannot make %s: %s\n", out.c_str(), ec.message().c_str());
    return 1;
  }
  const auto& looks = Looks();
  for (std::size_t i = 0; i < looks.size(); ++i) {
    // A fresh canvas for each picture, because Paint expects to start from transparent pixels.
    Canvas canvas;
    Paint(looks[i], canvas);
    std::string file = (out / (std::to_string(100 + i) + ".png")).string();
    // Written beside the target and then renamed over it, so a failed write leaves no partial
    // picture under the final name. Pictures finished before the failure stay in place.
    std::string temp = file + ".tmp";
    if (!canvas.Write(temp)) {
      std::fprintf(stderr, "avatargen: cannot write %s\n", temp.c_str());
      return 1;
    }
    std::filesystem::rename(temp, file, ec);
    if (ec) {
      std::fprintf(stderr, "avatargen: cannot write %s: %s\n", file.c_str(), ec.message().c_str());
      return 1;
    }
  }
  return 0;
}
