/*
 * Loads animation clips from JSON and poses an object hierarchy at a given time. Read turns
 * property names into targets once, so sampling only has to switch on them. Curve tracks are
 * applied first and keyed transform tracks after them, so the latter win where both drive the same
 * property. Objects are looked up by path at each sample, and a path that leads nowhere is
 * skipped. Events stay sorted by time, which is the order FireEvents calls them in.
 */
#include "platform/engine/render/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/HookGuard.h"
#include "platform/engine/Log.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Transform.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/Renderer.h"

namespace engine {
namespace {
using nlohmann::json;

// Expects keys in rising time order and holds the first and last colour outside them. Between keys
// at 1 and 3, time 1.5 blends a quarter of the way.
Color EvaluateColors(const std::vector<std::pair<float, Color>>& keys, float t) {
  if (keys.empty()) return Color::white();
  if (t <= keys.front().first) return keys.front().second;
  for (std::size_t i = 1; i < keys.size(); ++i)
    if (t <= keys[i].first) {
      float span = keys[i].first - keys[i - 1].first;
      return Color::Lerp(keys[i - 1].second, keys[i].second, span > 0 ? (t - keys[i - 1].first) / span : 1.f);
    }
  return keys.back().second;
}

BindingArgument ReadArgument(const json& j) {
  if (j.is_boolean()) return j.get<bool>();
  // Must come before the general number test, which also accepts integers and would turn 3 into a
  // float.
  if (j.is_number_integer()) return j.get<int>();
  if (j.is_number()) return j.get<float>();
  if (j.is_string()) return j.get<std::string>();
  // Null, lists and objects count as no argument.
  return std::monostate{};
}

GameObject* FindPath(GameObject* root, const std::string& path) {
  if (path.empty()) return root;
  Transform* t = root->transform()->Find(path);
  return t ? t->gameObject() : nullptr;
}

// Writes a registered field from an animated number, trying the kinds a field may be.
void WriteField(const AnimationClip::Track& track, GameObject* go, float value, const Color* colour) {
  Component* c = go->GetComponentByTypeName(track.component);
  if (!c || !c->typeInfo()) return;
  const TypeInfo* owner = nullptr;
  const FieldInfo* f = c->typeInfo()->FindField(track.property, &owner);
  if (!f || !owner) return;
  LoadContext ctx("animation");
  ctx.holder = go;
  // The field reader works on the type FindField reported as owner, so the component pointer is
  // converted to that type first.
  void* target = owner->cast(c);
  // A number is offered as float, then rounded integer, then boolean: 0.7 becomes 0.7, 1 or true.
  // The first form the field accepts is used.
  std::vector<json> candidates;
  if (colour) candidates = {json::array({colour->r, colour->g, colour->b, colour->a})};
  else candidates = {json(value), json(int(std::lround(value))), json(value > 0.5f)};
  // The accepted form is remembered in the track, so later samples skip the trial and its
  // exceptions. A negative value means not tried yet.
  if (track.fieldKind >= 0) {
    f->read(target, candidates[std::size_t(track.fieldKind)], ctx);
    return;
  }
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    try {
      f->read(target, candidates[i], ctx);
      track.fieldKind = int(i);
      return;
    } catch (const LoadError&) {
    }
  }
  Log::Warning("animation: field '" + track.component + "." + track.property + "' cannot take an animated value");
  track.fieldKind = 0;
}
// The value of a sampled track at `t`, clamped to its first and last key.
Vector4 SampleTrack(const AnimationClip::TransformTrack& tr, float t, bool rotation) {
  using Interp = AnimationClip::Interpolation;
  const auto& ts = tr.times;
  const bool cubic = tr.interpolation == Interp::CubicSpline;
  // Cubic tracks store three values per key: incoming tangent, value, outgoing tangent. The value
  // of key 2 is therefore at index 7.
  auto value = [&](std::size_t k) { return tr.values[cubic ? k * 3 + 1 : k]; };
  // Needs at least one key, which the caller checks. These two exits also ensure that a key exists
  // on both sides of t below.
  if (ts.size() == 1 || t <= ts.front()) return value(0);
  if (t >= ts.back()) return value(ts.size() - 1);
  // Finds the first key later than t: with times 0, 1, 2 and t = 1, hi is 2, lo is 1 and u is 0.
  std::size_t hi = std::size_t(std::upper_bound(ts.begin(), ts.end(), t) - ts.begin());
  std::size_t lo = hi - 1;
  float span = ts[hi] - ts[lo];
  float u = span > 0 ? (t - ts[lo]) / span : 0.f;
  if (tr.interpolation == Interp::Step) return value(lo);
  if (cubic) {
    float u2 = u * u, u3 = u2 * u;
    // Tangents are per second while u runs from 0 to 1, so they are multiplied by the span.
    Vector4 p0 = value(lo), m0 = tr.values[lo * 3 + 2] * span;
    Vector4 p1 = value(hi), m1 = tr.values[hi * 3] * span;
    Vector4 v = (2 * u3 - 3 * u2 + 1) * p0 + (u3 - 2 * u2 + u) * m0 + (-2 * u3 + 3 * u2) * p1 + (u3 - u2) * m1;
    // Blending the components does not keep a quaternion at unit length, so it is normalised. A
    // zero result is left as it is.
    if (rotation) {
      float len = glm::length(v);
      if (len > 0) v /= len;
    }
    return v;
  }
  if (rotation) {
    // The vector holds x, y, z, w, but the quaternion constructor takes w first.
    Quaternion a(value(lo).w, value(lo).x, value(lo).y, value(lo).z);
    Quaternion b(value(hi).w, value(hi).x, value(hi).y, value(hi).z);
    Quaternion q = quat::Slerp(a, b, u);
    return {q.x, q.y, q.z, q.w};
  }
  return value(lo) + (value(hi) - value(lo)) * u;
}
}  // namespace

AnimationClip::AnimationClip() = default;
AnimationClip::~AnimationClip() = default;

void AnimationClip::AddTransformTrack(TransformTrack track) {
  // Tracks and events can lengthen the clip but not shorten it.
  if (!track.times.empty()) length_ = std::max(length_, track.times.back());
  transformTracks_.push_back(std::move(track));
}

void AnimationClip::AddEvent(AnimationEvent e) {
  events_.push_back(std::move(e));
  // The stable sort keeps events with equal times in the order they were added, and puts the
  // latest one last for the length below.
  std::stable_sort(events_.begin(), events_.end(), [](auto& a, auto& b) { return a.time < b.time; });
  length_ = std::max(length_, events_.back().time);
}

// The checks rely on ctx.Fail not returning: a component type, for instance, is dereferenced right
// after its null check.
std::unique_ptr<AnimationClip> AnimationClip::Read(const json& j, LoadContext& ctx) {
  if (!j.is_object()) ctx.Fail("a clip is an object");
  auto clip = std::make_unique<AnimationClip>();
  // Unknown keys are errors, so a misspelt one is reported instead of being ignored.
  for (auto& [k, v] : j.items())
    if (k != "length" && k != "loop" && k != "curves" && k != "events" && k != "name") ctx.Fail("unknown clip key '" + k + "'");
  if (j.contains("loop") && !j["loop"].is_boolean()) ctx.Fail("'loop' must be a boolean");
  clip->loop_ = j.value("loop", false);
  float last = 0;
  if (j.contains("curves")) {
    if (!j["curves"].is_array()) ctx.Fail("'curves' is a list");
    std::size_t index = 0;
    for (const json& c : j["curves"]) {
      // Tells error messages which curve is being read.
      ctx.place = "curves[" + std::to_string(index++) + "]";
      if (!c.is_object() || !c.contains("property") || !c["property"].is_string())
        ctx.Fail("a curve needs a 'property'");
      for (auto& [k, v] : c.items()) {
        if (k != "path" && k != "component" && k != "property" && k != "keys" && k != "colors")
          ctx.Fail("unknown curve key '" + k + "'");
        if ((k == "path" || k == "component") && !v.is_string()) ctx.Fail("'" + k + "' must be a string");
      }
      Track t;
      t.path = c.value("path", "");
      t.component = c.value("component", "");
      std::string prop = c["property"].get<std::string>();
      auto axisOf = [&](const std::string& p, const std::string& base) -> int {
        // Accepts the base name, a dot and one letter: "localScale.y" gives 1. Anything else, such
        // as "localScale.w", gives -1 and goes on to the later cases.
        if (p.size() != base.size() + 2 || p.compare(0, base.size(), base) != 0 || p[base.size()] != '.') return -1;
        char a = p.back();
        return a == 'x' ? 0 : a == 'y' ? 1 : a == 'z' ? 2 : -1;
      };
      if (int a = axisOf(prop, "localPosition"); a >= 0) t.target = Target::LocalPosition, t.axis = a;
      else if (int b = axisOf(prop, "localEulerAngles"); b >= 0) t.target = Target::LocalEulerAngles, t.axis = b;
      else if (int s = axisOf(prop, "localScale"); s >= 0) t.target = Target::LocalScale, t.axis = s;
      else if (prop == "active") t.target = Target::Active;
      else if (prop.rfind("material.", 0) == 0) {
        // Cuts off the nine characters of "material.", leaving the name the material knows.
        t.property = prop.substr(9);
        t.target = c.contains("colors") ? Target::MaterialColor : Target::MaterialFloat;
      } else {
        if (t.component.empty()) ctx.Fail("property '" + prop + "' needs a 'component'");
        const TypeInfo* type = TypeRegistry::Get().Find(t.component);
        if (!type) ctx.Fail("unknown component type '" + t.component + "'");
        // Checked while loading, so a wrong field name fails here and not in the middle of
        // playback.
        if (!type->FindField(prop)) ctx.Fail("'" + t.component + "' has no field '" + prop + "'");
        t.target = Target::Field;
        t.property = prop;
      }
      if (c.contains("colors")) {
        if (!c["colors"].is_array()) ctx.Fail("'colors' is a list of {\"time\", \"color\"}");
        for (const json& k : c["colors"]) {
          if (!k.is_object() || !k.contains("time") || !k.contains("color")) ctx.Fail("a colour key is {\"time\", \"color\"}");
          t.colors.emplace_back(detail::ReadFloat(k["time"], ctx), detail::ReadColor(k["color"], ctx));
          last = std::max(last, t.colors.back().first);
        }
        // These targets take plain numbers, one axis or one switch per curve.
        if (t.target == Target::LocalPosition || t.target == Target::LocalEulerAngles || t.target == Target::LocalScale ||
            t.target == Target::Active)
          ctx.Fail("'" + prop + "' takes 'keys', not 'colors'");
      } else {
        if (!c.contains("keys")) ctx.Fail("a curve needs 'keys' or 'colors'");
        t.curve = detail::ReadCurve(c["keys"], ctx);
        last = std::max(last, t.curve.duration());
      }
      clip->tracks_.push_back(std::move(t));
    }
  }
  if (j.contains("events")) {
    if (!j["events"].is_array()) ctx.Fail("'events' is a list");
    for (const json& e : j["events"]) {
      if (!e.is_object() || !e.contains("function") || !e["function"].is_string())
        ctx.Fail("an event needs a 'function'");
      AnimationEvent ev;
      ev.time = e.contains("time") ? detail::ReadFloat(e["time"], ctx) : 0.f;
      ev.functionName = e["function"].get<std::string>();
      if (e.contains("argument")) ev.argument = ReadArgument(e["argument"]);
      clip->events_.push_back(ev);
      last = std::max(last, ev.time);
    }
    std::stable_sort(clip->events_.begin(), clip->events_.end(), [](auto& a, auto& b) { return a.time < b.time; });
  }
  ctx.place.clear();
  // A given length wins, even if it ends before the last key. Otherwise the latest key or event
  // decides, and an empty clip has length 0.
  clip->length_ = j.contains("length") ? detail::ReadFloat(j["length"], ctx) : last;
  return clip;
}

void AnimationClip::SampleAnimation(GameObject* root, float time) const {
  if (!root) return;
  struct Rotation {
    GameObject* go;
    Vector3 euler;
  };
  std::vector<Rotation> rotations;
  for (const Track& t : tracks_) {
    GameObject* go = FindPath(root, t.path);
    if (!go) continue;
    // Colour tracks have no number curve; their cases evaluate the colours themselves.
    float v = t.colors.empty() ? t.curve.Evaluate(time) : 0.f;
    Transform* tr = go->transform();
    switch (t.target) {
      case Target::LocalPosition: {
        // Reads the current position and replaces one axis, so a curve on x leaves y and z alone
        // and curves on several axes add up.
        Vector3 p = tr->localPosition();
        p[t.axis] = v;
        tr->SetLocalPosition(p);
        break;
      }
      case Target::LocalEulerAngles: {
        // Gathered per object and set once, so that one axis is never read back through another's
        // equivalent Euler triple.
        auto it = std::find_if(rotations.begin(), rotations.end(), [&](auto& r) { return r.go == go; });
        // The first track for an object starts from its current angles, so axes without a curve
        // keep their value.
        if (it == rotations.end()) it = rotations.insert(rotations.end(), {go, tr->localEulerAngles()});
        it->euler[t.axis] = v;
        break;
      }
      case Target::LocalScale: {
        Vector3 s = tr->localScale();
        s[t.axis] = v;
        tr->SetLocalScale(s);
        break;
      }
      case Target::Active:
        // Called only on a change, so a steady curve does not set the state again at each sample.
        if (go->activeSelf() != (v > 0.5f)) go->SetActive(v > 0.5f);
        break;
      case Target::MaterialColor:
      case Target::MaterialFloat:
        if (auto* r = go->GetComponent<Renderer>()) {
          if (t.target == Target::MaterialColor) r->material()->SetColor(t.property, EvaluateColors(t.colors, time));
          else r->material()->SetFloat(t.property, v);
        }
        break;
      case Target::Field:
        if (t.colors.empty()) WriteField(t, go, v, nullptr);
        else {
          Color c = EvaluateColors(t.colors, time);
          WriteField(t, go, 0, &c);
        }
        break;
    }
  }
  // Has to follow the loop, once each object's three angles are complete.
  for (auto& r : rotations) r.go->transform()->SetLocalEulerAngles(r.euler);
  for (const TransformTrack& t : transformTracks_) {
    // SampleTrack reads the first key without checking that there is one.
    if (t.times.empty()) continue;
    GameObject* go = FindPath(root, t.path);
    if (!go) continue;
    Transform* tr = go->transform();
    Vector4 v = SampleTrack(t, time, t.property == TransformTrack::Property::Rotation);
    switch (t.property) {
      case TransformTrack::Property::Position: tr->SetLocalPosition(Vector3(v)); break;
      case TransformTrack::Property::Rotation: tr->SetLocalRotation(Quaternion(v.w, v.x, v.y, v.z)); break;
      case TransformTrack::Property::Scale: tr->SetLocalScale(Vector3(v)); break;
    }
  }
}

void AnimationClip::FireEvents(GameObject* root, float from, float to, bool includeEnd) const {
  if (!root) return;
  for (const AnimationEvent& e : events_) {
    // The end is left out unless asked for, so windows that meet do not fire twice: with 0 to 0.5
    // and then 0.5 to 1, an event at 0.5 fires in the second. A final window needs includeEnd to
    // reach an event at its very end.
    if (e.time < from || e.time > to || (e.time == to && !includeEnd)) continue;
    bool called = false;
    Ref<GameObject> alive(root);
    // A handler may add or remove components or destroy the object, so the loop uses an index,
    // reads the size again and checks the reference on each pass.
    for (std::size_t i = 0; alive && i < root->components().size(); ++i) {
      Component* c = root->components()[i].get();
      const TypeInfo* type = c ? c->typeInfo() : nullptr;
      const TypeInfo* owner = nullptr;
      const MethodInfo* m = type ? type->FindMethod(e.functionName, &owner) : nullptr;
      if (!m || !owner || !c->alive()) continue;
      // There is no break: each component that has the method is called, and the warning appears
      // only when none was.
      called = true;
      GuardCall("animation event " + e.functionName, [&] { m->call(owner->cast(c), e.argument); });
    }
    if (!called) Log::Warning("animation event '" + e.functionName + "' has no receiver on " + root->name());
  }
}

}  // namespace engine
