/*
 * Turns JSON scene and template text into live game objects. LoadObjectText parses the document,
 * and BuildObject then works down each object tree: it clones a template or creates an object,
 * sets the common properties, and fills transform, components, children and overrides through the
 * reflected field readers. One LoadContext travels through the readers; its place, field and
 * holder tell where an error lies and which object relative paths start from, so the builders
 * restore them after a change. Binding targets wait in a deferred list until all objects exist. A
 * failure while building destroys the top-level objects made so far before the exception leaves.
 */
#include "platform/engine/ObjectFile.h"

#include <algorithm>
#include <set>

#include "platform/engine/Files.h"
#include "platform/engine/Log.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"

namespace engine {

using nlohmann::json;

// ---------------------------------------------------------------- context

std::string LoadContext::Place() const { return field ? place + ": field '" + *field + "'" : place; }

// Throws in every case. The value readers rely on it: several end in a Fail call with no return
// after it, and others use the checked value right below.
void LoadContext::Fail(const std::string& message) const {
  std::string where = Place();
  throw LoadError(file_ + ": " + (where.empty() ? std::string() : where + ": ") + message);
}

// The place is turned into text now, because place and field will have moved on by the time fn
// runs. The holder is not saved, so a callback that needs it has to capture it, as ReadEvent does.
void LoadContext::Defer(std::function<void()> fn) { deferred_.emplace_back(Place(), std::move(fn)); }

void LoadContext::RunDeferred() {
  for (std::size_t i = 0; i < deferred_.size(); ++i) {
    place = deferred_[i].first;
    // The saved place already includes the field name; a leftover field would be appended a second
    // time.
    field = nullptr;
    deferred_[i].second();
  }
  deferred_.clear();
}

// Empty and "." mean `from` itself, a leading slash searches the top-level objects of this load,
// and anything else is handed to Find on `from`. The tree is searched as it stands at the call, so
// objects not yet built are not found.
GameObject* LoadContext::Resolve(GameObject* from, std::string_view path) const {
  if (path.empty() || path == ".") return from;
  if (path.front() == '/') {
    path.remove_prefix(1);
    auto slash = path.find('/');
    std::string_view top = path.substr(0, slash);
    // "/Canvas/Panel/Ok" splits into top "Canvas" and rest "Panel/Ok"; "/Canvas" has no second
    // slash and leaves rest empty.
    std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    for (GameObject* t : tops)
      if (t->name() == top) {
        // The first top with this name decides: when rest isn't found under it, later tops of the
        // same name are not tried.
        if (rest.empty()) return t;
        Transform* found = t->transform()->Find(rest);
        return found ? found->gameObject() : nullptr;
      }
    return nullptr;
  }
  if (!from) return nullptr;
  if (path.substr(0, 2) == "./") path.remove_prefix(2);
  Transform* found = from->transform()->Find(path);
  return found ? found->gameObject() : nullptr;
}

// ---------------------------------------------------------------- value readers

namespace detail {
std::string JsonTypeName(const json& j) {
  switch (j.type()) {
    case json::value_t::null: return "null";
    case json::value_t::boolean: return "a boolean";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned: return "an integer";
    case json::value_t::number_float: return "a number";
    case json::value_t::string: return "a string";
    case json::value_t::array: return "a list";
    case json::value_t::object: return "an object";
    default: return "something else";
  }
}

float ReadFloat(const json& j, LoadContext& ctx) {
  if (!j.is_number()) ctx.Fail("expected a number, found " + JsonTypeName(j));
  auto value = JsonFloat(j);
  if (!value) ctx.Fail("number " + j.dump() + " is out of range");
  return *value;
}

int ReadInt(const json& j, LoadContext& ctx) {
  if (!j.is_number()) ctx.Fail("expected an integer, found " + JsonTypeName(j));
  auto value = JsonInteger<int>(j);
  if (!value) ctx.Fail("expected an integer, found " + j.dump() + " (a fraction or out of range)");
  return *value;
}

// Missing components stay 0, so [1, 2] read with n = 3 gives (1, 2, 0), and an object may name a
// subset. n must be 1 to 4, since both the result and the name table have four entries.
Vector4 ReadVector(const json& j, int n, LoadContext& ctx) {
  Vector4 v(0);
  if (j.is_array()) {
    if (j.size() > std::size_t(n) || j.empty()) ctx.Fail("expected a list of " + std::to_string(n) + " numbers");
    for (std::size_t i = 0; i < j.size(); ++i) v[int(i)] = ReadFloat(j[i], ctx);
    return v;
  }
  if (j.is_object()) {
    const char* names[] = {"x", "y", "z", "w"};
    for (auto& [k, val] : j.items()) {
      int idx = -1;
      for (int i = 0; i < n; ++i)
        if (k == names[i]) idx = i;
      if (idx < 0) ctx.Fail("unknown vector component '" + k + "'");
      v[idx] = ReadFloat(val, ctx);
    }
    return v;
  }
  if (j.is_number() && n == 1) return Vector4(ReadFloat(j, ctx));
  ctx.Fail("expected a vector, found " + JsonTypeName(j));
}

Color ReadColor(const json& j, LoadContext& ctx) {
  if (j.is_string()) {
    Color c;
    if (!Color::TryParseHtml(j.get<std::string>(), c)) ctx.Fail("bad colour '" + j.get<std::string>() + "'");
    return c;
  }
  if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
    Color c;
    c.r = ReadFloat(j[0], ctx);
    c.g = ReadFloat(j[1], ctx);
    c.b = ReadFloat(j[2], ctx);
    c.a = j.size() == 4 ? ReadFloat(j[3], ctx) : 1.f;
    return c;
  }
  ctx.Fail("expected a colour ([r, g, b, a] or \"#rrggbb\"), found " + JsonTypeName(j));
}

int ReadEnum(std::type_index type, const json& j, LoadContext& ctx) {
  // A number is accepted without a look at the registered names, so enums with no names can still
  // be read.
  if (j.is_number_integer()) return ReadInt(j, ctx);
  if (j.is_string()) {
    const auto* names = TypeRegistry::Get().FindEnum(type);
    if (!names) ctx.Fail("enum value '" + j.get<std::string>() + "' given by name, but the enum has no names");
    for (auto& [name, value] : *names)
      if (name == j.get<std::string>()) return value;
    ctx.Fail("unknown enum value '" + j.get<std::string>() + "'");
  }
  ctx.Fail("expected an enum name or number, found " + JsonTypeName(j));
}

GameObject* ReadObjectRef(const json& j, LoadContext& ctx) {
  const json& r = j.at("ref");
  if (!r.is_string()) ctx.Fail("a reference path must be a string");
  // Looked up immediately, so the target must already be built when this runs, and for a relative
  // path the holder must be set.
  GameObject* go = ctx.Resolve(ctx.holder, r.get<std::string>());
  if (!go) ctx.Fail("unresolved reference '" + r.get<std::string>() + "'");
  return go;
}

std::string ReadResourcePath(const json& j, LoadContext& ctx) {
  if (j.is_string()) return j.get<std::string>();
  if (j.is_object() && j.contains("resource") && j["resource"].is_string() && j.size() == 1)
    return j["resource"].get<std::string>();
  ctx.Fail("expected a resource path, found " + JsonTypeName(j));
}

Object* LoadResourceRef(std::type_index type, const std::string& path, LoadContext& ctx) {
  Object* o = Resources::LoadUntyped(type, path);
  if (!o) ctx.Fail("unresolved resource '" + path + "'");
  return o;
}

// Only keys present in the JSON are read, so the other members of the record keep the values they
// had. A key's place is the base plus its name: base "spawn" and key "delay" report "spawn.delay".
void ReadRecord(std::type_index type, void* record, const json& j, LoadContext& ctx) {
  const RecordInfo* info = TypeRegistry::Get().FindRecord(type);
  if (!info) ctx.Fail("record type not registered");
  if (!j.is_object()) ctx.Fail("expected a record (an object), found " + JsonTypeName(j));
  NestedPlace nested(ctx);
  for (auto& [k, v] : j.items()) {
    auto it = std::find_if(info->fields.begin(), info->fields.end(), [&key = k](const FieldInfo& f) { return f.name == key; });
    if (it == info->fields.end()) ctx.Fail("unknown field '" + k + "' of " + info->name);
    ctx.place = nested.base() + "." + k;
    it->read(record, v, ctx);
  }
}

void CopyRecord(std::type_index type, void* dst, const void* src, CloneContext& ctx) {
  const RecordInfo* info = TypeRegistry::Get().FindRecord(type);
  // An unregistered type copies nothing and reports nothing, unlike ReadRecord, which fails on it.
  if (!info) return;
  for (const FieldInfo& f : info->fields) f.copy(dst, src, ctx);
}

namespace {
// The JSON number kind picks the argument type: 1 becomes an int and 1.0 a float. Lists and
// objects are refused.
BindingArgument ReadArgument(const json& j, LoadContext& ctx) {
  if (j.is_null()) return std::monostate{};
  if (j.is_boolean()) return j.get<bool>();
  if (j.is_number_integer()) return ReadInt(j, ctx);
  if (j.is_number_float()) return ReadFloat(j, ctx);
  if (j.is_string()) return j.get<std::string>();
  ctx.Fail("a binding argument must be a boolean, number or string");
}
}  // namespace

void ReadEvent(PersistentEvent& e, const json& j, LoadContext& ctx) {
  if (!j.is_array()) ctx.Fail("expected a list of bindings, found " + JsonTypeName(j));
  e.bindings().clear();
  // Sized once up front because the deferred callbacks below keep pointers to the elements; the
  // list must not be resized before RunDeferred has finished.
  e.bindings().resize(j.size());
  NestedPlace nested(ctx);
  for (std::size_t i = 0; i < j.size(); ++i) {
    ctx.place = nested.base() + "[" + std::to_string(i) + "]";
    const json& b = j[i];
    if (!b.is_object()) ctx.Fail("a binding must be an object");
    PersistentBinding& pb = e.bindings()[i];
    for (auto& [k, v] : b.items())
      if (k != "target" && k != "singleton" && k != "component" && k != "method" && k != "arg")
        ctx.Fail("unknown binding key '" + k + "'");
    if (!b.contains("method") || !b["method"].is_string()) ctx.Fail("a binding needs a method");
    pb.method = b["method"].get<std::string>();
    pb.argument = b.contains("arg") ? ReadArgument(b["arg"], ctx) : BindingArgument{};
    std::string typeName;
    // A singleton wins over a component: "component" and "target" given beside it pass the key
    // check but are not used.
    if (b.contains("singleton")) {
      if (!b["singleton"].is_string()) ctx.Fail("'singleton' must be a type name, found " + detail::JsonTypeName(b["singleton"]));
      pb.singletonType = b["singleton"].get<std::string>();
      typeName = pb.singletonType;
    } else {
      if (!b.contains("component") || !b["component"].is_string()) ctx.Fail("a binding needs a component");
      pb.component = b["component"].get<std::string>();
      typeName = pb.component;
      if (b.contains("target") && !b["target"].is_string()) ctx.Fail("a binding's 'target' must be an object path");
      std::string path = b.contains("target") ? b["target"].get<std::string>() : ".";
      GameObject* holder = ctx.holder;
      PersistentBinding* target = &pb;
      // The path may name an object further down the file, so it is resolved once the whole tree
      // exists. holder is captured by value because ctx.holder moves on, and ctx by reference, so
      // the callback must run before the context ends.
      ctx.Defer([target, holder, path, &ctx] {
        GameObject* go = ctx.Resolve(holder, path);
        if (!go) ctx.Fail("unresolved binding target '" + path + "'");
        target->target = go;
      });
    }
    const TypeInfo* t = TypeRegistry::Get().Find(typeName);
    if (!t) ctx.Fail("unknown component type '" + typeName + "' in binding");
    // The type and method are checked at once, but not whether the target object has such a
    // component.
    if (!t->FindMethod(pb.method)) ctx.Fail(typeName + " has no bindable method '" + pb.method + "'");
  }
}

void CopyEvent(PersistentEvent& dst, const PersistentEvent& src, CloneContext& ctx) {
  dst.bindings() = src.bindings();
  // The copied targets still name the source's objects until Remap translates them. A destroyed
  // target reaches it as null, because get() tests liveness.
  for (PersistentBinding& b : dst.bindings()) b.target = Ref<GameObject>(ctx.Remap(b.target.get()));
}

AnimationCurve ReadCurve(const json& j, LoadContext& ctx) {
  const json& keys = j.is_object() && j.contains("keys") ? j["keys"] : j;
  if (!keys.is_array()) ctx.Fail("expected a curve (a list of keys), found " + JsonTypeName(keys));
  std::vector<Keyframe> out;
  std::vector<bool> hasTangents;
  for (const json& k : keys) {
    Keyframe f;
    // Set as soon as one tangent is given, so a key object with only inTangent keeps Keyframe's
    // default for the other and gets no computed slope.
    bool tangents = false;
    if (k.is_array() && (k.size() == 2 || k.size() == 4)) {
      f.time = ReadFloat(k[0], ctx);
      f.value = ReadFloat(k[1], ctx);
      if (k.size() == 4) {
        f.inTangent = ReadFloat(k[2], ctx);
        f.outTangent = ReadFloat(k[3], ctx);
        tangents = true;
      }
    } else if (k.is_object()) {
      for (auto& [name, v] : k.items()) {
        if (name == "time") f.time = ReadFloat(v, ctx);
        else if (name == "value") f.value = ReadFloat(v, ctx);
        else if (name == "inTangent") f.inTangent = ReadFloat(v, ctx), tangents = true;
        else if (name == "outTangent") f.outTangent = ReadFloat(v, ctx), tangents = true;
        else ctx.Fail("unknown curve key field '" + name + "'");
      }
    } else {
      ctx.Fail("a curve key is [time, value] or [time, value, in, out]");
    }
    out.push_back(f);
    hasTangents.push_back(tangents);
  }
  // Keys without tangents get the slopes of their segments, so such a curve is piecewise linear.
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (hasTangents[i]) continue;
    // Neighbours are taken in list order. For keys (0, 0), (2, 10), (4, 10) the middle key gets in
    // 10 / 2 = 5 and out 0; two keys at the same time give 0 rather than a division by zero.
    auto slope = [&](std::size_t a, std::size_t b) {
      float dt = out[b].time - out[a].time;
      return dt != 0 ? (out[b].value - out[a].value) / dt : 0.f;
    };
    out[i].inTangent = i > 0 ? slope(i - 1, i) : 0.f;
    out[i].outTangent = i + 1 < out.size() ? slope(i, i + 1) : 0.f;
  }
  return AnimationCurve(std::move(out));
}

Gradient ReadGradient(const json& j, LoadContext& ctx) {
  if (!j.is_object()) ctx.Fail("expected a gradient object");
  std::vector<GradientColorKey> colors;
  std::vector<GradientAlphaKey> alphas;
  for (auto& [k, v] : j.items()) {
    if (k == "colors") {
      for (const json& e : v) {
        if (!e.is_array() || e.size() != 2) ctx.Fail("a gradient colour key is [time, colour]");
        // Files write time first, while the key structs take the value first, so the two are
        // swapped here and in the alpha list.
        colors.push_back({ReadColor(e[1], ctx), ReadFloat(e[0], ctx)});
      }
    } else if (k == "alphas") {
      for (const json& e : v) {
        if (!e.is_array() || e.size() != 2) ctx.Fail("a gradient alpha key is [time, alpha]");
        alphas.push_back({ReadFloat(e[1], ctx), ReadFloat(e[0], ctx)});
      }
    } else {
      ctx.Fail("unknown gradient key '" + k + "'");
    }
  }
  return Gradient(std::move(colors), std::move(alphas));
}
}  // namespace detail

// ---------------------------------------------------------------- objects

namespace {

thread_local std::vector<std::string> g_loading;  // files being loaded, to catch template cycles

std::string PathOf(GameObject* go) {
  // Every object's place is its path: gathered first and joined once.
  std::size_t length = 0, count = 0;
  for (Transform* t = go->transform(); t; t = t->parent()) length += t->gameObject()->name().size() + 1, ++count;
  // Filled with slashes so that only names need writing, from the end back. Root/Arm/Hand needs 14
  // - 1 = 13 characters: Hand lands at 9, Arm at 5, Root at 0.
  std::string p(length ? length - 1 : 0, '/');
  std::size_t end = p.size();
  for (Transform* t = go->transform(); t; t = t->parent()) {
    const std::string& n = t->gameObject()->name();
    end -= n.size();
    p.replace(end, n.size(), n);
    // Steps over the separator already in place; at the front there is none, and going below 0
    // would wrap the unsigned index.
    if (end) --end;
  }
  return p;
}

// skipMeta is set for a whole component entry, where "type" and "fields" belong to the file
// format; inside "fields" those names are ordinary fields. Without type information, the first key
// not handled here fails as unknown.
void ReadComponentFields(Component* c, const json& fields, LoadContext& ctx, bool skipMeta) {
  const TypeInfo* t = c->typeInfo();
  for (auto& [k, v] : fields.items()) {
    if (skipMeta && (k == "type" || k == "fields")) continue;
    if (k == "enabled") {
      if (!v.is_boolean()) ctx.Fail("'enabled' must be a boolean");
      c->SetEnabled(v.get<bool>());
      continue;
    }
    const TypeInfo* owner = nullptr;
    const FieldInfo* f = t ? t->FindField(k, &owner) : nullptr;
    ctx.field = &k;
    if (!f) ctx.Fail("unknown field of " + (t ? t->name : c->typeName()));
    // FindField also reports the type that owns the field, and owner->cast gives the reader the
    // pointer for that type rather than for the component's own.
    f->read(owner->cast(c), v, ctx);
    ctx.field = nullptr;
  }
}

// Serves both "transform" and "rect"; `what` only changes the wording of errors. holder becomes go
// for the duration, so relative references in the fields start from go.
void ReadTransform(GameObject* go, const json& j, LoadContext& ctx, const char* what) {
  if (!j.is_object()) ctx.Fail(std::string("'") + what + "' must be an object");
  std::string base = ctx.place;
  ctx.place = base + ": " + what;
  GameObject* saved = ctx.holder;
  ctx.holder = go;
  ReadComponentFields(go->transform(), j, ctx, false);
  ctx.holder = saved;
  ctx.place = base;
}

// The keys of an object in a file, each found once (null when absent).
struct ObjectKeys {
  // These point into the parsed document and are valid only while it lives and is unchanged.
  const json *name = nullptr, *active = nullptr, *tag = nullptr, *layer = nullptr, *transform = nullptr,
             *rect = nullptr, *components = nullptr, *children = nullptr, *tmpl = nullptr, *overrides = nullptr;
  const std::string* unknown = nullptr;  // the first key that is none of these

  static const json* Find(const json& j, const char* key) {
    auto it = j.find(key);
    return it == j.end() ? nullptr : &*it;
  }
  // One pass over the keys of an object.
  static ObjectKeys Of(const json& j) {
    ObjectKeys k;
    for (auto it = j.begin(); it != j.end(); ++it) {
      const std::string& key = it.key();
      const json* v = &*it;
      if (key == "name") k.name = v;
      else if (key == "active") k.active = v;
      else if (key == "tag") k.tag = v;
      else if (key == "layer") k.layer = v;
      else if (key == "transform") k.transform = v;
      else if (key == "rect") k.rect = v;
      else if (key == "components") k.components = v;
      else if (key == "children") k.children = v;
      else if (key == "template") k.tmpl = v;
      else if (key == "overrides") k.overrides = v;
      else if (!k.unknown) k.unknown = &key;
    }
    return k;
  }
  // The keys an override may set on the object it names.
  static ObjectKeys Common(const json& j) {
    ObjectKeys k;
    k.name = Find(j, "name"), k.tag = Find(j, "tag"), k.layer = Find(j, "layer"), k.active = Find(j, "active");
    return k;
  }
};

void ReadObjectCommon(GameObject* go, const ObjectKeys& k, LoadContext& ctx) {
  if (k.name) {
    if (!k.name->is_string()) ctx.Fail("'name' must be a string, found " + detail::JsonTypeName(*k.name));
    go->SetName(k.name->get_ref<const std::string&>());
  }
  if (k.tag) {
    if (!k.tag->is_string()) ctx.Fail("'tag' must be a string, found " + detail::JsonTypeName(*k.tag));
    go->SetTag(k.tag->get_ref<const std::string&>());
  }
  if (k.layer) {
    std::string base = ctx.place;
    ctx.place = base + ": layer";
    int layer = detail::ReadInt(*k.layer, ctx);
    if (layer < 0 || layer > 31) ctx.Fail("layer must be 0..31");
    ctx.place = base;
    go->SetLayer(layer);
  }
  if (k.active) {
    if (!k.active->is_boolean()) ctx.Fail("'active' must be a boolean, found " + detail::JsonTypeName(*k.active));
    go->SetActive(k.active->get<bool>());
  }
}

GameObject* BuildObject(const json& j, Transform* parent, LoadContext& ctx);

void AddComponents(GameObject* go, const json& list, LoadContext& ctx) {
  if (!list.is_array()) ctx.Fail("'components' must be a list");
  std::string base = ctx.place;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const json& cj = list[i];
    if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
      ctx.place = base + ": component #" + std::to_string(i);
      ctx.Fail("a component needs a \"type\"");
    }
    const std::string& type = cj["type"].get_ref<const std::string&>();
    ctx.place = base + ": component " + type;
    const TypeInfo* t = TypeRegistry::Get().Find(type);
    if (!t) ctx.Fail("unknown component type '" + type + "'");
    if (!t->create) ctx.Fail("component type '" + type + "' cannot be created from a file");
    Component* c = go->AddComponentObject(t->create());
    GameObject* saved = ctx.holder;
    ctx.holder = go;
    ReadComponentFields(c, cj, ctx, true);
    // Fields may also sit under "fields", which is how a field named "type" is written.
    if (cj.contains("fields")) {
      if (!cj["fields"].is_object()) ctx.Fail("\"fields\" must be an object");
      ReadComponentFields(c, cj["fields"], ctx, false);
    }
    ctx.holder = saved;
  }
  ctx.place = base;
}

void AddChildren(GameObject* go, const json& list, LoadContext& ctx) {
  if (!list.is_array()) ctx.Fail("'children' must be a list");
  for (const json& cj : list) BuildObject(cj, go->transform(), ctx);
}

// Paths are visited in sorted key order, and a rename takes effect when its entry ends. After
// "Arm" is renamed to "Limb", a later entry for its child has to be written "Limb/Hand".
void ApplyOverrides(GameObject* root, const json& overrides, LoadContext& ctx) {
  if (!overrides.is_object()) ctx.Fail("'overrides' must be an object of paths");
  std::string base = ctx.place;
  for (auto& [path, o] : overrides.items()) {
    ctx.place = base + ": override '" + path + "'";
    GameObject* target = ctx.Resolve(root, path);
    if (!target) ctx.Fail("no object at this path in the template");
    for (auto& [k, v] : o.items()) {
      // Left for ReadObjectCommon after this loop; listed here so they are not taken for unknown
      // keys.
      if (k == "name" || k == "tag" || k == "layer" || k == "active") continue;
      if (k == "transform") ReadTransform(target, v, ctx, "transform");
      else if (k == "rect") ReadTransform(target, v, ctx, "rect");
      else if (k == "components") {
        if (!v.is_object()) ctx.Fail("override 'components' maps a type to its fields");
        for (auto& [type, fields] : v.items()) {
          Component* c = target->GetComponentByTypeName(type);
          if (!c) ctx.Fail("the object has no component " + type);
          std::string p = ctx.place;
          ctx.place = p + ": component " + type;
          GameObject* saved = ctx.holder;
          ctx.holder = target;
          ReadComponentFields(c, fields, ctx, false);
          ctx.holder = saved;
          ctx.place = p;
        }
      } else if (k == "addComponents") {
        AddComponents(target, v, ctx);
      } else if (k == "addChildren") {
        AddChildren(target, v, ctx);
      } else {
        ctx.Fail("unknown override key '" + k + "'");
      }
    }
    ReadObjectCommon(target, ObjectKeys::Common(o), ctx);
  }
  ctx.place = base;
}

// Builds one object with everything under it, calling itself for children. ctx.place is set to
// this object's path and put back at the end, so the parent's later errors name the parent again.
GameObject* BuildObject(const json& j, Transform* parent, LoadContext& ctx) {
  if (!j.is_object()) ctx.Fail("an object must be a JSON object");
  const ObjectKeys k = ObjectKeys::Of(j);
  std::string outer = ctx.place;
  std::string name = k.name && k.name->is_string() ? k.name->get<std::string>() : std::string();
  // The object doesn't exist yet, so its place is put together from the parent's path and the raw
  // name, with "?" when there is none, as for a template that keeps its own name.
  ctx.place = (parent ? PathOf(parent->gameObject()) + "/" : std::string()) + (name.empty() ? "?" : name);
  if (k.unknown) ctx.Fail("unknown key '" + *k.unknown + "'");
  GameObject* go = nullptr;
  if (k.name && !k.name->is_string()) ctx.Fail("'name' must be a string, found " + detail::JsonTypeName(*k.name));
  if (k.tmpl) {
    if (!k.tmpl->is_string()) ctx.Fail("'template' must be a resource path, found " + detail::JsonTypeName(*k.tmpl));
    const std::string& path = k.tmpl->get_ref<const std::string&>();
    auto* tmpl = Resources::Load<GameObject>(path);
    if (!tmpl) ctx.Fail("unresolved template '" + path + "'");
    go = World::Get().Clone(*tmpl, parent, kAssetScene);
  } else {
    if (name.empty()) ctx.Fail("an object needs a \"name\"");
    std::string_view transformType = k.rect ? "RectTransform" : "";
    if (!transformType.empty() && !TypeRegistry::Get().Find(transformType))
      ctx.Fail("'rect' needs the UI library (RectTransform is not registered)");
    go = World::Get().CreateObject(name, transformType, kAssetScene, false);
    if (parent) go->transform()->SetParent(parent, false);
  }
  // Recorded before the properties and fields are read, so that a failure there destroys it and
  // absolute paths in its own subtree can find it.
  if (!parent) ctx.tops.push_back(go);
  ReadObjectCommon(go, k, ctx);
  ctx.place = PathOf(go);
  if (k.transform) ReadTransform(go, *k.transform, ctx, "transform");
  if (k.rect) ReadTransform(go, *k.rect, ctx, "rect");
  if (k.components) AddComponents(go, *k.components, ctx);
  if (k.children) AddChildren(go, *k.children, ctx);
  // Overrides come last so that their paths can reach the components and children added above.
  if (k.overrides) ApplyOverrides(go, *k.overrides, ctx);
  ctx.place = outer;
  return go;
}

void DestroyAssets(const std::vector<GameObject*>& tops) {
  for (GameObject* t : tops) World::Get().DestroyImmediate(t);
}
}  // namespace

namespace {
std::vector<std::pair<std::string, SceneSectionReader>>& Sections() {
  // Built on first use, so RegisterSceneSection may be called during static initialisation in
  // whatever order the files are initialised.
  static std::vector<std::pair<std::string, SceneSectionReader>> sections;
  return sections;
}
}  // namespace

bool RegisterSceneSection(std::string key, SceneSectionReader reader) {
  Sections().emplace_back(std::move(key), std::move(reader));
  return true;
}

std::vector<GameObject*> LoadObjectText(const std::string& text, const std::string& file, bool isScene,
                                        std::vector<std::function<void()>>* sceneSetup) {
  // Has to run before the push, or the file would find itself. With A using B and B using A, the
  // list holds A and B when A comes round again.
  if (std::find(g_loading.begin(), g_loading.end(), file) != g_loading.end())
    throw LoadError(file + ": the template includes itself");
  g_loading.push_back(file);
  // Runs on return and on throw alike, so a failed load doesn't leave its name behind and block
  // the next attempt.
  struct Pop {
    ~Pop() { g_loading.pop_back(); }
  } pop;
  std::string error;
  json doc = ParseJson(text, kMaxJsonDepth, true, &error);
  if (doc.is_discarded()) throw LoadError(file + ": not valid JSON: " + error);
  LoadContext ctx(file);
  try {
    if (isScene) {
      if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array())
        ctx.Fail("a scene is an object with an \"objects\" list");
      for (auto& item : doc.items()) {
        const std::string& k = item.key();
        bool section = std::any_of(Sections().begin(), Sections().end(), [&](auto& s) { return s.first == k; });
        if (k != "objects" && k != "name" && !section) ctx.Fail("unknown scene key '" + k + "'");
      }
      for (const json& o : doc["objects"]) BuildObject(o, nullptr, ctx);
      for (auto& [key, reader] : Sections()) {
        ctx.place.clear();
        // Called for every section, with null when the scene lacks the key. The returned setup is
        // handed to the caller rather than run here, and is dropped when no list was passed.
        auto setup = reader(doc.contains(key) ? &doc[key] : nullptr, ctx);
        if (sceneSetup && setup) sceneSetup->push_back(std::move(setup));
      }
    } else {
      BuildObject(doc, nullptr, ctx);
    }
    ctx.place.clear();
    // Deferred work has to follow all objects and sections, since it may name objects anywhere in
    // the file or have been added by a section reader.
    ctx.RunDeferred();
  } catch (const json::exception& e) {
    // A value of the wrong kind that no check above caught still names the file and the place.
    DestroyAssets(ctx.tops);
    throw LoadError(file + ": " + (ctx.place.empty() ? std::string() : ctx.place + ": ") + e.what());
  } catch (...) {
    // Covers LoadError as well as other exceptions from a field reader or callback; the exception
    // itself goes on unchanged.
    DestroyAssets(ctx.tops);
    throw;
  }
  return ctx.tops;
}

std::vector<GameObject*> LoadObjectFile(const std::string& file, bool isScene,
                                        std::vector<std::function<void()>>* sceneSetup) {
  auto text = files::ReadFile(file);
  if (!text) throw LoadError(file + ": cannot be read");
  return LoadObjectText(*text, file, isScene, sceneSetup);
}

}  // namespace engine
