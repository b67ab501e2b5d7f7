#include "platform/engine/render/TextureRecipe.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"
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

// Everything a recipe says, read and checked when the resource loads.
struct Plan {
  int w = 64, h = 64;
  std::string shape;
  Color background, fill, borderColor, from, to;
  float border = 0, corner = 0;
  bool vertical = true;
  std::vector<Color> rings;
  std::vector<float> edges;  // outer radius of each ring, as a fraction of the full radius
  std::string text;          // a label's
  float fontSize = 0;
  bool bold = false;
};

Plan ReadPlan(const json& j) {
  if (!j.is_object()) throw BadRecipe{"a recipe is an object"};
  Plan p;
  if (j.contains("size")) {
    const json& s = j["size"];
    if (s.is_number_integer()) p.w = p.h = s.get<int>();
    else if (s.is_array() && s.size() == 2) {
      p.w = s[0].get<int>();
      p.h = s[1].get<int>();
    } else throw BadRecipe{"'size' is a number or [width, height]"};
  }
  if (p.w <= 0 || p.h <= 0 || p.w > 4096 || p.h > 4096) throw BadRecipe{"size out of range"};
  p.shape = j.value("shape", "solid");
  p.background = ReadColour(j, "background", Color::clear());
  p.fill = ReadColour(j, "color", Color::white());
  p.borderColor = ReadColour(j, "borderColor", Color::black());
  p.border = j.value("border", 0.f);
  if (p.shape == "rings") {
    if (!j.contains("colors") || !j["colors"].is_array() || j["colors"].empty())
      throw BadRecipe{"'rings' needs a list of 'colors' from the outside in"};
    for (const json& c : j["colors"]) p.rings.push_back(ColourOf(c, "colors"));
  }
  if (!p.rings.empty()) {
    int n = int(p.rings.size());
    if (j.contains("widths")) {
      const json& ws = j["widths"];
      if (!ws.is_array() || int(ws.size()) != n) throw BadRecipe{"'widths' needs one entry per colour"};
      float total = 0;
      for (auto& x : ws) total += x.get<float>();
      float acc = 0;
      for (int i = 0; i < n; ++i) {
        p.edges.push_back(1.f - acc / total);
        acc += ws[std::size_t(i)].get<float>();
      }
    } else {
      for (int i = 0; i < n; ++i) p.edges.push_back(1.f - float(i) / float(n));
    }
  }
  p.from = ReadColour(j, "from", Color::white());
  p.to = ReadColour(j, "to", Color::black());
  p.vertical = j.value("direction", "vertical") == "vertical";
  p.corner = j.value("radius", 0.f);
  const std::string& shape = p.shape;
  if (shape != "solid" && shape != "rect" && shape != "circle" && shape != "rings" && shape != "gradient" &&
      shape != "label")
    throw BadRecipe{"unknown shape '" + shape + "'"};
  if (shape == "label") {
    if (!j.contains("text") || !j["text"].is_string()) throw BadRecipe{"a label needs a 'text'"};
    p.text = j["text"].get<std::string>();
    p.fontSize = j.value("fontSize", float(p.h) * 0.7f);
    p.bold = j.value("bold", false);
  }
  return p;
}

void PaintPlan(const Plan& p, Texture2D& tex) {
  const int w = p.w, h = p.h;
  const std::string& shape = p.shape;
  float cx = w / 2.f, cy = h / 2.f;
  float radius = std::min(w, h) / 2.f;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float px = x + 0.5f - cx, py = y + 0.5f - cy;
      Color c = p.background;
      if (shape == "label") {
        c = p.background;
      } else if (shape == "solid") {
        c = p.fill;
      } else if (shape == "gradient") {
        float t = p.vertical ? (y + 0.5f) / h : (x + 0.5f) / w;
        c = Color::Lerp(p.from, p.to, t);
      } else if (shape == "rect" || shape == "circle") {
        float d = shape == "rect" ? RoundedRectDistance(px, py, w / 2.f, h / 2.f, std::min(p.corner, radius))
                                  : std::sqrt(px * px + py * py) - radius;
        Color inner = p.fill;
        if (p.border > 0) inner = Color::Lerp(p.borderColor, p.fill, Coverage(d + p.border));
        inner.a *= Coverage(d);
        c = Over(inner, p.background);
      } else {  // rings
        float r = std::sqrt(px * px + py * py) / radius;
        Color ring = Color::clear();
        for (std::size_t i = 0; i < p.rings.size(); ++i) {
          float inner = i + 1 < p.edges.size() ? p.edges[i + 1] : 0.f;
          if (r <= p.edges[i] && r > inner) ring = p.rings[i];
        }
        if (p.border > 0) {
          // Thin lines at every ring edge.
          for (float e : p.edges)
            if (std::fabs(r - e) * radius < p.border / 2) ring = p.borderColor;
        }
        ring.a *= Coverage((r - 1.f) * radius);
        c = Over(ring, p.background);
      }
      tex.SetPixel(x, y, c);
    }
  if (shape == "label") {
    std::string e;
    if (!LabelPainter::Paint(tex, p.text, p.fontSize, p.fill, p.bold, e)) Log::Error("label not painted: " + e);
  }
  tex.Apply();
}

}  // namespace

std::unique_ptr<Texture2D> TextureRecipe::Paint(const json& j, std::string& error) {
  try {
    // Checked now, painted when the pixels are first needed (a headless run never needs them).
    auto plan = std::make_shared<Plan>(ReadPlan(j));
    auto tex = Texture2D::Painted(plan->w, plan->h, [plan](Texture2D& t) { PaintPlan(*plan, t); });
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
