/*
 * Turns a JSON recipe into a texture in two passes over the same code. The first runs at once with
 * painting off, so that mistakes in the recipe are reported to the caller; the second runs inside
 * the texture's painter when its pixels are first needed. PaintShape handles one shape and calls
 * PaintLayers for a stack, which calls PaintShape again for each layer. Colours stay as floats
 * with straight alpha while shapes are combined, and become bytes at the very end. Helpers give up
 * by throwing BadRecipe, which both passes catch.
 */
#include "platform/engine/render/TextureRecipe.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"
#include "platform/engine/render/LabelPainter.h"
#include "platform/engine/render/Texture2D.h"

namespace engine {
namespace {
using nlohmann::json;

// Carries the message for a recipe that cannot be used: the checking pass returns it as `error`,
// the painting pass logs it.
struct BadRecipe {
  std::string what;
};

Color ColourOf(const json& v, const std::string& key) {
  if (v.is_string()) {
    Color c;
    if (!Color::TryParseHtml(v.get<std::string>(), c)) throw BadRecipe{std::string("bad colour in '") + key + "'"};
    return c;
  }
  // Three entries mean an opaque colour. An entry that is not a number makes get throw the
  // library's own exception, which the checking pass catches separately.
  if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v.size() == 4 ? v[3].get<float>() : 1.f};
  }
  throw BadRecipe{std::string("bad colour in '") + key + "'"};
}

Color ReadColour(const json& j, const char* key, Color fallback) {
  return j.contains(key) ? ColourOf(j[key], key) : fallback;
}

// Straight-alpha compositing. Red at alpha 0.5 over blue at 0.5 gives alpha 0.75, red 0.5 / 0.75 =
// 0.67 and blue 0.25 / 0.75 = 0.33; the division undoes the weighting by alpha.
Color Over(const Color& top, const Color& under) {
  float a = top.a + under.a * (1 - top.a);
  if (a <= 0) return Color::clear();
  auto ch = [&](float t, float u) { return (t * top.a + u * under.a * (1 - top.a)) / a; };
  return {ch(top.r, under.r), ch(top.g, under.g), ch(top.b, under.b), a};
}

// Coverage of a pixel by the inside of a signed distance (negative inside), one pixel of smoothing.
float Coverage(float signedDistance) { return std::clamp(0.5f - signedDistance, 0.f, 1.f); }

// Takes a point relative to the centre, half sizes and a corner radius. With half sizes 10 and
// radius 2, the point (10, 0) gives qx = 2 and qy = -8, so 2 + 0 - 2 = 0, on the edge; the centre
// gives -8 - 2 = -10.
float RoundedRectDistance(float px, float py, float hw, float hh, float r) {
  float qx = std::fabs(px) - (hw - r), qy = std::fabs(py) - (hh - r);
  float ox = std::max(qx, 0.f), oy = std::max(qy, 0.f);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.f) - r;
}

// Every number of a recipe is a size, an offset, an angle, a weight or a colour: none is near a
// billion. Refusing larger ones up front keeps each conversion to int or float, and the painting
// arithmetic, in range.
void CheckNumbers(const json& j, int depth = 0) {
  if (depth > 64) throw BadRecipe{"recipe nests too deep"};
  if (j.is_number_float()) {
    const double v = j.get<double>();
    if (!std::isfinite(v) || std::fabs(v) > 1e9) throw BadRecipe{"a number out of range"};
  } else if (j.is_number_integer()) {
    // Unsigned values are compared as unsigned, since one beyond the signed 64-bit range would
    // turn negative if read as int64_t.
    if (j.is_number_unsigned() ? j.get<std::uint64_t>() > 1000000000u
                               : std::llabs(j.get<std::int64_t>()) > 1000000000)
      throw BadRecipe{"a number out of range"};
  } else if (j.is_structured()) {
    for (const json& v : j) CheckNumbers(v, depth + 1);
  }
}

void ReadSize(const json& j, int& w, int& h) {
  // Without a size the caller's values stand: 64 x 64 for the whole recipe, the parent's size for
  // a layer.
  if (!j.contains("size")) return;
  const json& s = j["size"];
  if (s.is_number_integer()) w = h = s.get<int>();
  else if (s.is_array() && s.size() == 2) {
    w = s[0].get<int>();
    h = s[1].get<int>();
  } else throw BadRecipe{"'size' is a number or [width, height]"};
  if (w <= 0 || h <= 0 || w > 4096 || h > 4096) throw BadRecipe{"size out of range"};
}

// Distance from p to the outline of a polygon, negative inside (even-odd rule). Only distances up
// to `reach` matter to the caller (edges farther away are only counted for inside/outside).
float PolygonDistance(const std::vector<Vector2>& pts, float px, float py, float reach) {
  // Starting at reach squared caps the result, so a far point gets plus or minus `reach` instead
  // of its true distance.
  float best = reach * reach;
  bool inside = false;
  // j trails i and starts at the last point, which closes the outline; the list must not be empty.
  for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
    const Vector2 a = pts[j], b = pts[i];
    // Counts edges crossed by a ray going right. The half-open test on y counts a vertex shared by
    // two edges once, and it rejects horizontal edges, which keeps the division away from zero. It
    // must precede the reach test, because distant edges still decide inside or outside.
    if ((b.y > py) != (a.y > py) && px < (a.x - b.x) * (py - b.y) / (a.y - b.y) + b.x) inside = !inside;
    if (px < std::min(a.x, b.x) - reach || px > std::max(a.x, b.x) + reach || py < std::min(a.y, b.y) - reach ||
        py > std::max(a.y, b.y) + reach)
      continue;
    const float ex = b.x - a.x, ey = b.y - a.y;
    const float len2 = ex * ex + ey * ey;
    // Two equal neighbouring points make a zero-length edge, which is measured as a single point.
    float t = len2 > 0 ? ((px - a.x) * ex + (py - a.y) * ey) / len2 : 0.f;
    t = std::clamp(t, 0.f, 1.f);
    const float dx = px - (a.x + ex * t), dy = py - (a.y + ey * t);
    best = std::min(best, dx * dx + dy * dy);
  }
  const float d = std::sqrt(best);
  return inside ? -d : d;
}

// Colours of a picture being painted, row by row from the bottom, in full precision.
struct Pixels {
  int w = 0, h = 0;
  std::vector<Color> c;
  Pixels(int width, int height, const Color& fill) : w(width), h(height), c(std::size_t(width) * height, fill) {}
  // The index is not range-checked, so callers keep x and y within the picture.
  Color& at(int x, int y) { return c[std::size_t(y) * w + x]; }
  const Color& at(int x, int y) const { return c[std::size_t(y) * w + x]; }
};

Color Sample(const Pixels& t, float x, float y) {
  // Bilinear, transparent outside.
  x -= 0.5f;
  y -= 0.5f;
  // Pixel centres lie at half coordinates: x = 2.5 gives x0 = 2 and fx = 0, exactly pixel 2, while
  // x = 3 mixes pixels 2 and 3 equally.
  const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
  const float fx = x - float(x0), fy = y - float(y0);
  // Weighting by alpha keeps the colour of transparent neighbours from tinting the mix; the final
  // division takes the weight out again.
  auto at = [&](int px, int py) {
    if (px < 0 || py < 0 || px >= t.w || py >= t.h) return Color::clear();
    const Color& c = t.at(px, py);
    return Color(c.r * c.a, c.g * c.a, c.b * c.a, c.a);  // premultiplied while mixing
  };
  auto mix = [](const Color& a, const Color& b, float k) {
    return Color(a.r + (b.r - a.r) * k, a.g + (b.g - a.g) * k, a.b + (b.b - a.b) * k, a.a + (b.a - a.a) * k);
  };
  Color c = mix(mix(at(x0, y0), at(x0 + 1, y0), fx), mix(at(x0, y0 + 1), at(x0 + 1, y0 + 1), fx), fy);
  if (c.a <= 0) return Color::clear();
  return {c.r / c.a, c.g / c.a, c.b / c.a, c.a};
}

// Reads and checks a recipe, and paints it when `paint` (a recipe is checked when it loads and
// painted when its pixels are first needed).
Pixels PaintShape(const json& j, int w, int h, int depth, bool paint);

// Layers are sub-recipes painted in their own box (offset from the lower-left corner, size,
// turned about the box's centre) and laid over each other in order.
void PaintLayers(Pixels& tex, int w, int h, const json& j, int depth, bool paint) {
  if (!j.contains("layers") || !j["layers"].is_array()) throw BadRecipe{"'layers' needs a list of 'layers'"};
  // The outermost recipe has depth 0, so five levels of layers are accepted and a sixth is
  // refused.
  if (depth > 4) throw BadRecipe{"layers nest too deep"};
  for (const json& layer : j["layers"]) {
    if (!layer.is_object()) throw BadRecipe{"a layer is a recipe object"};
    int lw = w, lh = h;
    ReadSize(layer, lw, lh);
    Vector2 offset{0, 0};
    if (layer.contains("offset")) {
      const json& o = layer["offset"];
      if (!o.is_array() || o.size() != 2) throw BadRecipe{"'offset' is [x, y]"};
      offset = {o[0].get<float>(), o[1].get<float>()};
    }
    const float turn = layer.value("rotation", 0.f) * mathf::Deg2Rad;
    const float opacity = std::clamp(layer.value("opacity", 1.f), 0.f, 1.f);
    // The sub-recipe is visited in the checking pass too, so a mistake deep in a layer is found at
    // load. Its buffer is then empty, hence the skip before any pixel is read.
    auto sub = PaintShape(layer, lw, lh, depth + 1, paint);
    if (!paint) continue;
    const float cx = offset.x + lw / 2.f, cy = offset.y + lh / 2.f;
    const float cs = std::cos(turn), sn = std::sin(turn);
    // Only the pixels the turned box can reach.
    const float ex = (std::fabs(cs) * lw + std::fabs(sn) * lh) / 2 + 1, ey = (std::fabs(sn) * lw + std::fabs(cs) * lh) / 2 + 1;
    // A 20 x 10 layer turned 90 degrees has half extents of about 6 and 11, the swapped halves
    // plus a pixel of margin. Clamping to the canvas lets a layer hang over its edges.
    const int x0 = std::max(0, int(std::floor(cx - ex))), x1 = std::min(w, int(std::ceil(cx + ex)));
    const int y0 = std::max(0, int(std::floor(cy - ey))), y1 = std::min(h, int(std::ceil(cy + ey)));
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        // The pixel's place in the layer's own box, turned back.
        const float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
        // This is the inverse rotation, so a positive angle turns the layer counter-clockwise with
        // y pointing up.
        const float lx = cs * dx + sn * dy + lw / 2.f, ly = -sn * dx + cs * dy + lh / 2.f;
        if (lx < -1 || ly < -1 || lx > lw + 1 || ly > lh + 1) continue;
        // An unturned layer copies whole pixels and stays sharp; a turned one is blended, and the
        // pixel of slack above lets its edges fade out.
        Color c = turn == 0 ? (lx >= 0 && ly >= 0 && lx < lw && ly < lh ? sub.at(int(lx), int(ly)) : Color::clear())
                            : Sample(sub, lx, ly);
        c.a *= opacity;
        if (c.a <= 0) continue;
        Color& under = tex.at(x, y);
        under = c.a >= 1 ? c : Over(c, under);
      }
  }
}

// Checks above the `if (!paint)` return run at load, those below it only when pixels are needed. A
// new field's check belongs above, so that a bad value fails the load.
Pixels PaintShape(const json& j, int w, int h, int depth, bool paint) {
    if (!j.is_object()) throw BadRecipe{"a recipe is an object"};
    std::string shape = j.value("shape", "solid");
    Color background = ReadColour(j, "background", Color::clear());
    Color fill = ReadColour(j, "color", Color::white());
    Color borderColor = ReadColour(j, "borderColor", Color::black());
    float border = j.value("border", 0.f);
    // The checking pass keeps this buffer empty and allocates no pixels.
    Pixels tex(paint ? w : 0, paint ? h : 0, Color::clear());
    float cx = w / 2.f, cy = h / 2.f;
    // Half the shorter side, so circles and rings fit a canvas that is not square.
    float radius = std::min(w, h) / 2.f;

    std::vector<Color> rings;
    std::vector<float> edges;  // outer radius of each ring, as a fraction of the full radius
    if (shape == "rings") {
      if (!j.contains("colors") || !j["colors"].is_array() || j["colors"].empty())
        throw BadRecipe{"'rings' needs a list of 'colors' from the outside in"};
      for (const json& c : j["colors"]) rings.push_back(ColourOf(c, "colors"));
    }
    if (!rings.empty()) {
      int n = int(rings.size());
      if (j.contains("widths")) {
        const json& ws = j["widths"];
        if (!ws.is_array() || int(ws.size()) != n) throw BadRecipe{"'widths' needs one entry per colour"};
        float total = 0;
        for (auto& x : ws) total += x.get<float>();
        float acc = 0;
        for (int i = 0; i < n; ++i) {
          // Each edge is what remains after the rings outside it: widths 1, 1, 2 total 4 and give
          // edges 1, 0.75 and 0.5.
          edges.push_back(1.f - acc / total);
          acc += ws[std::size_t(i)].get<float>();
        }
      } else {
        for (int i = 0; i < n; ++i) edges.push_back(1.f - float(i) / float(n));
      }
    }
    Color from = ReadColour(j, "from", Color::white()), to = ReadColour(j, "to", Color::black());
    // Any other direction string means horizontal.
    bool vertical = j.value("direction", "vertical") == "vertical";
    float corner = j.value("radius", 0.f);
    if (shape != "solid" && shape != "rect" && shape != "circle" && shape != "rings" && shape != "gradient" &&
        shape != "label" && shape != "polygon" && shape != "layers")
      throw BadRecipe{"unknown shape '" + shape + "'"};
    std::vector<Vector2> points;
    if (shape == "polygon") {
      if (!j.contains("points") || !j["points"].is_array() || j["points"].size() < 3)
        throw BadRecipe{"a polygon needs at least three 'points'"};
      for (const json& p : j["points"]) {
        if (!p.is_array() || p.size() != 2) throw BadRecipe{"a point is [x, y]"};
        // Points are in pixels from the lower-left corner, unlike the centred coordinates used for
        // rectangles and circles.
        points.push_back({p[0].get<float>(), p[1].get<float>()});
      }
    }
    if (shape == "layers") {
      std::fill(tex.c.begin(), tex.c.end(), background);
      PaintLayers(tex, w, h, j, depth, paint);
      return tex;
    }
    if (shape == "label" && (!j.contains("text") || !j["text"].is_string())) throw BadRecipe{"a label needs a 'text'"};
    if (!paint) return tex;

    enum class Kind { Label, Solid, Gradient, Rect, Circle, Polygon, Rings };
    // Rings is the fallback, which holds because names were checked and layers have returned. A
    // shape added to the accepted names needs its own arm here.
    const Kind kind = shape == "label"      ? Kind::Label
                      : shape == "solid"    ? Kind::Solid
                      : shape == "gradient" ? Kind::Gradient
                      : shape == "rect"     ? Kind::Rect
                      : shape == "circle"   ? Kind::Circle
                      : shape == "polygon"  ? Kind::Polygon
                                            : Kind::Rings;
    // A larger corner would make the straight part of a side negative in RoundedRectDistance.
    const float rectCorner = std::min(corner, radius);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        float px = x + 0.5f - cx, py = y + 0.5f - cy;
        Color c = background;
        switch (kind) {
          case Kind::Label: break;
          case Kind::Solid: c = fill; break;
          // Sampled at pixel centres from the bottom or left: four rows use 0.125, 0.375, 0.625
          // and 0.875.
          case Kind::Gradient: c = Color::Lerp(from, to, vertical ? (y + 0.5f) / h : (x + 0.5f) / w); break;
          case Kind::Rect:
          case Kind::Circle:
          case Kind::Polygon: {
            // A reach of border + 2 leaves capped distances past both the outside cutoff and the
            // border's inner edge, so capping does not alter the colour.
            float d = kind == Kind::Rect     ? RoundedRectDistance(px, py, w / 2.f, h / 2.f, rectCorner)
                      : kind == Kind::Circle ? std::sqrt(px * px + py * py) - radius
                                             : PolygonDistance(points, x + 0.5f, y + 0.5f, border + 2);
            if (d > 1) break;  // wholly outside: the background
            Color inner = fill;
            // The border lies inside the outline. With border 3, d = -1 is pure border colour, d =
            // -3 an even mix and d = -4 pure fill.
            if (border > 0) inner = Color::Lerp(borderColor, fill, Coverage(d + border));
            inner.a *= Coverage(d);
            c = Over(inner, background);
            break;
          }
          case Kind::Rings: {
            float r = std::sqrt(px * px + py * py) / radius;
            Color ring = Color::clear();
            for (std::size_t i = 0; i < rings.size(); ++i) {
              float inner = i + 1 < edges.size() ? edges[i + 1] : 0.f;
              // A pixel exactly on an edge shared by two rings goes to the inner one.
              if (r <= edges[i] && r > inner) ring = rings[i];
            }
            // Here `border` is the full width of a line centred on the edge, not a band inside it.
            if (border > 0) {
              // Thin lines at every ring edge.
              for (float e : edges)
                if (std::fabs(r - e) * radius < border / 2) ring = borderColor;
            }
            // r is a fraction of the radius, so it is scaled back to pixels before smoothing.
            ring.a *= Coverage((r - 1.f) * radius);
            c = Over(ring, background);
            break;
          }
        }
        tex.at(x, y) = c;
      }
    if (shape == "label") {
      std::string e;
      float px = j.value("fontSize", float(h) * 0.7f);
      // Text is drawn on a separate texture already filled with the background, then copied over
      // the whole canvas.
      Texture2D label(w, h);
      label.Fill(background);
      if (!LabelPainter::Paint(label, j["text"].get<std::string>(), px, fill, j.value("bold", false), e)) throw BadRecipe{e};
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) tex.at(x, y) = label.GetPixel(x, y);
    }
    return tex;
}

}  // namespace

std::unique_ptr<Texture2D> TextureRecipe::Paint(const json& j, std::string& error) {
  try {
    if (!j.is_object()) throw BadRecipe{"a recipe is an object"};
    // This must come before ReadSize and PaintShape, which convert numbers to int and float
    // without range checks of their own.
    CheckNumbers(j);
    int w = 64, h = 64;
    ReadSize(j, w, h);
    PaintShape(j, w, h, 0, false);
    // Checked now; painted when the pixels are first needed, which a headless run never does.
    auto recipe = std::make_shared<const json>(j);
    // The closure shares its own copy of the recipe, so the caller's JSON may be gone by the time
    // it runs.
    auto tex = Texture2D::Painted(w, h, [recipe, w, h](Texture2D& t) {
      Pixels painted(0, 0, Color::clear());
      try {
        painted = PaintShape(*recipe, w, h, 0, true);
      } catch (const BadRecipe& e) {
        Log::Error("texture recipe not painted: " + e.what);
        // The buffer was zeroed before painting, so a failed recipe leaves a transparent texture
        // of the declared size.
        return;
      }
      auto& bytes = t.mutableData();
      // The v > 0 test sends negatives and NaN to 0; 0.5 becomes 127.5 + 0.5 = 128.
      auto byte = [](float v) { return v > 0 ? uint8_t(std::min(v, 1.f) * 255.f + 0.5f) : uint8_t(0); };
      for (std::size_t i = 0; i < painted.c.size(); ++i) {
        const Color& c = painted.c[i];
        bytes[i * 4] = byte(c.r);
        bytes[i * 4 + 1] = byte(c.g);
        bytes[i * 4 + 2] = byte(c.b);
        bytes[i * 4 + 3] = byte(c.a);
      }
      t.Apply();
    });
    // Clamping keeps filtering at one edge from picking up colours from the opposite edge.
    tex->SetWrapMode(TextureWrapMode::Clamp);
    return tex;
  } catch (const BadRecipe& e) {
    error = e.what;
  } catch (const json::exception& e) {
    error = std::string("bad recipe: ") + e.what();
  }
  return nullptr;
}

}  // namespace engine
