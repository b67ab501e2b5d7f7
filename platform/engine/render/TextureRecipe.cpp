#include "platform/engine/render/TextureRecipe.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/engine/render/LabelPainter.h"
#include "platform/engine/render/Texture2D.h"

namespace engine {
namespace {
using nlohmann::json;

struct BadRecipe {
  std::string what;
};

Color ColourOf(const json& v, const std::string& key) {
  if (v.is_string()) {
    Color c;
    if (!Color::TryParseHtml(v.get<std::string>(), c)) throw BadRecipe{std::string("bad colour in '") + key + "'"};
    return c;
  }
  if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v.size() == 4 ? v[3].get<float>() : 1.f};
  }
  throw BadRecipe{std::string("bad colour in '") + key + "'"};
}

Color ReadColour(const json& j, const char* key, Color fallback) {
  return j.contains(key) ? ColourOf(j[key], key) : fallback;
}

Color Over(const Color& top, const Color& under) {
  float a = top.a + under.a * (1 - top.a);
  if (a <= 0) return Color::clear();
  auto ch = [&](float t, float u) { return (t * top.a + u * under.a * (1 - top.a)) / a; };
  return {ch(top.r, under.r), ch(top.g, under.g), ch(top.b, under.b), a};
}

// Coverage of a pixel by the inside of a signed distance (negative inside), one pixel of smoothing.
float Coverage(float signedDistance) { return std::clamp(0.5f - signedDistance, 0.f, 1.f); }

float RoundedRectDistance(float px, float py, float hw, float hh, float r) {
  float qx = std::fabs(px) - (hw - r), qy = std::fabs(py) - (hh - r);
  float ox = std::max(qx, 0.f), oy = std::max(qy, 0.f);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.f) - r;
}

// Even-odd inside test of a polygon (pixel units).
bool InsidePolygon(const std::vector<std::pair<float, float>>& p, float x, float y) {
  bool in = false;
  for (std::size_t i = 0, k = p.size() - 1; i < p.size(); k = i++) {
    auto [xi, yi] = p[i];
    auto [xk, yk] = p[k];
    if ((yi > y) != (yk > y) && x < (xk - xi) * (y - yi) / (yk - yi) + xi) in = !in;
  }
  return in;
}

thread_local int g_depth = 0;  // nesting of composite recipes

// Paints each layer of a composite over the canvas: a sub-recipe at an offset, or a filled polygon.
void PaintLayers(Texture2D& canvas, const json& layers) {
  if (!layers.is_array()) throw BadRecipe{"'layers' is a list"};
  const int w = canvas.width(), h = canvas.height();
  for (std::size_t li = 0; li < layers.size(); ++li) {
    const json& layer = layers[li];
    const std::string where = "layer " + std::to_string(li);
    if (!layer.is_object()) throw BadRecipe{where + " is not an object"};
    for (auto& [k, v] : layer.items())
      if (k != "recipe" && k != "offset" && k != "polygon" && k != "color") throw BadRecipe{where + ": unknown key '" + k + "'"};
    if (layer.contains("recipe") == layer.contains("polygon")) throw BadRecipe{where + " needs a 'recipe' or a 'polygon'"};
    if (layer.contains("recipe")) {
      int ox = 0, oy = 0;
      if (layer.contains("offset")) {
        const json& o = layer["offset"];
        if (!o.is_array() || o.size() != 2 || !o[0].is_number() || !o[1].is_number())
          throw BadRecipe{where + ": 'offset' is [x, y] in pixels"};
        ox = int(std::lround(o[0].get<float>()));
        oy = int(std::lround(o[1].get<float>()));
      }
      std::string e;
      auto sub = TextureRecipe::Paint(layer["recipe"], e);
      if (!sub) throw BadRecipe{where + ": " + e};
      for (int y = 0; y < sub->height(); ++y)
        for (int x = 0; x < sub->width(); ++x) {
          int cx = x + ox, cy = y + oy;
          if (cx < 0 || cy < 0 || cx >= w || cy >= h) continue;
          canvas.SetPixel(cx, cy, Over(sub->GetPixel(x, y), canvas.GetPixel(cx, cy)));
        }
      continue;
    }
    const json& pj = layer["polygon"];
    if (!pj.is_array() || pj.size() < 3) throw BadRecipe{where + ": a polygon needs three points or more"};
    std::vector<std::pair<float, float>> pts;
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const json& q : pj) {
      if (!q.is_array() || q.size() != 2 || !q[0].is_number() || !q[1].is_number())
        throw BadRecipe{where + ": a polygon point is [x, y] in pixels"};
      pts.emplace_back(q[0].get<float>(), q[1].get<float>());
      x0 = std::min(x0, pts.back().first), x1 = std::max(x1, pts.back().first);
      y0 = std::min(y0, pts.back().second), y1 = std::max(y1, pts.back().second);
    }
    Color fill = ReadColour(layer, "color", Color::white());
    // Four by four samples a pixel, for smooth edges.
    for (int y = std::max(0, int(y0)); y < std::min(h, int(std::ceil(y1)) + 1); ++y)
      for (int x = std::max(0, int(x0)); x < std::min(w, int(std::ceil(x1)) + 1); ++x) {
        int hits = 0;
        for (int sy = 0; sy < 4; ++sy)
          for (int sx = 0; sx < 4; ++sx) hits += InsidePolygon(pts, x + (sx + 0.5f) / 4, y + (sy + 0.5f) / 4);
        if (!hits) continue;
        Color c = fill;
        c.a *= float(hits) / 16.f;
        canvas.SetPixel(x, y, Over(c, canvas.GetPixel(x, y)));
      }
  }
}

}  // namespace

std::unique_ptr<Texture2D> TextureRecipe::Paint(const json& j, std::string& error) {
  if (g_depth >= 8) {
    error = "composite recipes nest deeper than 8";
    return nullptr;
  }
  ++g_depth;
  struct Leave {
    ~Leave() { --g_depth; }
  } leave;
  try {
    if (!j.is_object()) throw BadRecipe{"a recipe is an object"};
    int w = 64, h = 64;
    if (j.contains("size")) {
      const json& s = j["size"];
      if (s.is_number_integer()) w = h = s.get<int>();
      else if (s.is_array() && s.size() == 2) {
        w = s[0].get<int>();
        h = s[1].get<int>();
      } else throw BadRecipe{"'size' is a number or [width, height]"};
    }
    if (w <= 0 || h <= 0 || w > 4096 || h > 4096) throw BadRecipe{"size out of range"};
    std::string shape = j.value("shape", "solid");
    Color background = ReadColour(j, "background", Color::clear());
    Color fill = ReadColour(j, "color", Color::white());
    Color borderColor = ReadColour(j, "borderColor", Color::black());
    float border = j.value("border", 0.f);
    auto tex = std::make_unique<Texture2D>(w, h);
    tex->SetWrapMode(TextureWrapMode::Clamp);
    float cx = w / 2.f, cy = h / 2.f;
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
          edges.push_back(1.f - acc / total);
          acc += ws[std::size_t(i)].get<float>();
        }
      } else {
        for (int i = 0; i < n; ++i) edges.push_back(1.f - float(i) / float(n));
      }
    }
    Color from = ReadColour(j, "from", Color::white()), to = ReadColour(j, "to", Color::black());
    bool vertical = j.value("direction", "vertical") == "vertical";
    float corner = j.value("radius", 0.f);
    if (shape != "solid" && shape != "rect" && shape != "circle" && shape != "rings" && shape != "gradient" &&
        shape != "label" && shape != "composite")
      throw BadRecipe{"unknown shape '" + shape + "'"};

    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        float px = x + 0.5f - cx, py = y + 0.5f - cy;
        Color c = background;
        if (shape == "label" || shape == "composite") {
          c = background;
        } else if (shape == "solid") {
          c = fill;
        } else if (shape == "gradient") {
          float t = vertical ? (y + 0.5f) / h : (x + 0.5f) / w;
          c = Color::Lerp(from, to, t);
        } else if (shape == "rect" || shape == "circle") {
          float d = shape == "rect" ? RoundedRectDistance(px, py, w / 2.f, h / 2.f, std::min(corner, radius))
                                    : std::sqrt(px * px + py * py) - radius;
          Color inner = fill;
          if (border > 0) inner = Color::Lerp(borderColor, fill, Coverage(d + border));
          inner.a *= Coverage(d);
          c = Over(inner, background);
        } else {  // rings
          float r = std::sqrt(px * px + py * py) / radius;
          Color ring = Color::clear();
          for (std::size_t i = 0; i < rings.size(); ++i) {
            float inner = i + 1 < edges.size() ? edges[i + 1] : 0.f;
            if (r <= edges[i] && r > inner) ring = rings[i];
          }
          if (border > 0) {
            // Thin lines at every ring edge.
            for (float e : edges)
              if (std::fabs(r - e) * radius < border / 2) ring = borderColor;
          }
          ring.a *= Coverage((r - 1.f) * radius);
          c = Over(ring, background);
        }
        tex->SetPixel(x, y, c);
      }
    if (shape == "label") {
      if (!j.contains("text") || !j["text"].is_string()) throw BadRecipe{"a label needs a 'text'"};
      std::string e;
      float px = j.value("fontSize", float(h) * 0.7f);
      if (!LabelPainter::Paint(*tex, j["text"].get<std::string>(), px, fill, j.value("bold", false), e)) throw BadRecipe{e};
    }
    if (shape == "composite") {
      if (!j.contains("layers")) throw BadRecipe{"a composite needs 'layers'"};
      PaintLayers(*tex, j["layers"]);
    }
    tex->Apply();
    return tex;
  } catch (const BadRecipe& e) {
    error = e.what;
  } catch (const json::exception& e) {
    error = std::string("bad recipe: ") + e.what();
  }
  return nullptr;
}

}  // namespace engine
