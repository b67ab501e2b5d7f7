#pragma once
// Registration of component types, their serialised fields and bindable methods, and the codecs
// that read field values from resource files and copy them on instantiation.
//
//   ENGINE_REGISTER_COMPONENT(Spinner, [](auto& t) {
//     t.Order(10).Field("speed", &Spinner::speed).Field("target", &Spinner::target).Method("Spin", &Spinner::Spin);
//   });
//
// Include this only from .cpp files.
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Curve.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Json.h"
#include "platform/engine/Math.h"
#include "platform/engine/PersistentEvent.h"
#include "platform/engine/Resources.h"
#include "platform/engine/TypeRegistry.h"

namespace engine {

/// A resource file that cannot be loaded; the message names the file and the place in it.
class LoadError : public std::runtime_error {
 public:
  explicit LoadError(const std::string& what) : std::runtime_error(what) {}
};

/// State of one file being loaded: where we are (for messages) and references still to resolve.
class LoadContext {
 public:
  explicit LoadContext(std::string file) : file_(std::move(file)) {}
  const std::string& file() const { return file_; }
  /// The place currently being read, e.g. "Root/Child: component Text".
  std::string place;
  /// The field being read at `place`, if any. It joins the place only when a message is made, so
  /// reading a field builds no string.
  const std::string* field = nullptr;
  /// The whole place: "Root/Child: component Text: field 'text'".
  std::string Place() const;
  /// The object that holds the component being read.
  GameObject* holder = nullptr;
  /// The top objects of the file (roots of a scene, or the template root).
  std::vector<GameObject*> tops;
  [[noreturn]] void Fail(const std::string& message) const;
  /// Runs `fn` once the whole tree exists; `fn` may call Fail.
  void Defer(std::function<void()> fn);
  void RunDeferred();
  /// Resolves an object path: "/Root/A/B" from the file's top, "A/B" below `from`, ".." for parents,
  /// "." for `from` itself. nullptr when nothing matches.
  GameObject* Resolve(GameObject* from, std::string_view path) const;

 private:
  std::string file_;
  std::vector<std::pair<std::string, std::function<void()>>> deferred_;
};

/// For a read nested inside a field (a list's element, a record's field): makes the whole place
/// the base the nested read extends, and puts the place back when it ends.
class NestedPlace {
 public:
  explicit NestedPlace(LoadContext& ctx) : ctx_(ctx), place_(ctx.place), field_(ctx.field), base_(ctx.Place()) {
    ctx.field = nullptr;
  }
  ~NestedPlace() {
    ctx_.place = std::move(place_);
    ctx_.field = field_;
  }
  NestedPlace(const NestedPlace&) = delete;
  NestedPlace& operator=(const NestedPlace&) = delete;
  /// The place the nested read starts from.
  const std::string& base() const { return base_; }

 private:
  LoadContext& ctx_;
  std::string place_;
  const std::string* field_;
  std::string base_;
};

/// Maps originals to copies while a hierarchy is cloned, so references inside it follow the copy.
class CloneContext {
 public:
  std::unordered_map<const Object*, Object*> map;
  template <class T>
  T* Remap(T* original) const {
    if (!original) return nullptr;
    auto it = map.find(static_cast<const Object*>(original));
    return it == map.end() ? original : dynamic_cast<T*>(it->second);
  }
};

template <class T, class Enable = void>
struct FieldCodec;

namespace detail {
std::string JsonTypeName(const nlohmann::json& j);
float ReadFloat(const nlohmann::json& j, LoadContext& ctx);
int ReadInt(const nlohmann::json& j, LoadContext& ctx);
Vector4 ReadVector(const nlohmann::json& j, int n, LoadContext& ctx);
Color ReadColor(const nlohmann::json& j, LoadContext& ctx);
int ReadEnum(std::type_index type, const nlohmann::json& j, LoadContext& ctx);
GameObject* ReadObjectRef(const nlohmann::json& j, LoadContext& ctx);
std::string ReadResourcePath(const nlohmann::json& j, LoadContext& ctx);
Object* LoadResourceRef(std::type_index type, const std::string& path, LoadContext& ctx);
void ReadRecord(std::type_index type, void* record, const nlohmann::json& j, LoadContext& ctx);
void CopyRecord(std::type_index type, void* dst, const void* src, CloneContext& ctx);
void ReadEvent(PersistentEvent& e, const nlohmann::json& j, LoadContext& ctx);
void CopyEvent(PersistentEvent& dst, const PersistentEvent& src, CloneContext& ctx);
AnimationCurve ReadCurve(const nlohmann::json& j, LoadContext& ctx);
Gradient ReadGradient(const nlohmann::json& j, LoadContext& ctx);
template <class T>
constexpr bool IsSceneObject = std::is_base_of_v<Component, T> || std::is_same_v<GameObject, T>;
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};
}  // namespace detail

template <>
struct FieldCodec<bool> {
  static void Read(bool& v, const nlohmann::json& j, LoadContext& ctx) {
    if (j.is_boolean()) v = j.get<bool>();
    else if (j.is_number_integer()) v = j.get<int>() != 0;
    else ctx.Fail("expected a boolean, found " + detail::JsonTypeName(j));
  }
  static void Copy(bool& d, const bool& s, CloneContext&) { d = s; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static void Read(T& v, const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_number()) ctx.Fail("expected an integer, found " + detail::JsonTypeName(j));
    auto value = JsonInteger<T>(j);
    if (!value) ctx.Fail("expected an integer, found " + j.dump() + " (a fraction or out of range)");
    v = *value;
  }
  static void Copy(T& d, const T& s, CloneContext&) { d = s; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static void Read(T& v, const nlohmann::json& j, LoadContext& ctx) { v = T(detail::ReadFloat(j, ctx)); }
  static void Copy(T& d, const T& s, CloneContext&) { d = s; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
  static void Read(T& v, const nlohmann::json& j, LoadContext& ctx) { v = T(detail::ReadEnum(typeid(T), j, ctx)); }
  static void Copy(T& d, const T& s, CloneContext&) { d = s; }
};

template <>
struct FieldCodec<std::string> {
  static void Read(std::string& v, const nlohmann::json& j, LoadContext& ctx) {
    if (j.is_string()) v = j.get<std::string>();
    else if (j.is_null()) v.clear();
    else ctx.Fail("expected a string, found " + detail::JsonTypeName(j));
  }
  static void Copy(std::string& d, const std::string& s, CloneContext&) { d = s; }
};

template <>
struct FieldCodec<Vector2> {
  static void Read(Vector2& v, const nlohmann::json& j, LoadContext& ctx) {
    Vector4 r = detail::ReadVector(j, 2, ctx);
    v = {r.x, r.y};
  }
  static void Copy(Vector2& d, const Vector2& s, CloneContext&) { d = s; }
};
template <>
struct FieldCodec<Vector3> {
  static void Read(Vector3& v, const nlohmann::json& j, LoadContext& ctx) {
    Vector4 r = detail::ReadVector(j, 3, ctx);
    v = {r.x, r.y, r.z};
  }
  static void Copy(Vector3& d, const Vector3& s, CloneContext&) { d = s; }
};
template <>
struct FieldCodec<Vector4> {
  static void Read(Vector4& v, const nlohmann::json& j, LoadContext& ctx) { v = detail::ReadVector(j, 4, ctx); }
  static void Copy(Vector4& d, const Vector4& s, CloneContext&) { d = s; }
};
/// Quaternions are written as Euler degrees [x, y, z].
template <>
struct FieldCodec<Quaternion> {
  static void Read(Quaternion& v, const nlohmann::json& j, LoadContext& ctx) {
    Vector4 r = detail::ReadVector(j, 3, ctx);
    v = quat::Euler(r.x, r.y, r.z);
  }
  static void Copy(Quaternion& d, const Quaternion& s, CloneContext&) { d = s; }
};
template <>
struct FieldCodec<Color> {
  static void Read(Color& v, const nlohmann::json& j, LoadContext& ctx) { v = detail::ReadColor(j, ctx); }
  static void Copy(Color& d, const Color& s, CloneContext&) { d = s; }
};
template <>
struct FieldCodec<AnimationCurve> {
  static void Read(AnimationCurve& v, const nlohmann::json& j, LoadContext& ctx) { v = detail::ReadCurve(j, ctx); }
  static void Copy(AnimationCurve& d, const AnimationCurve& s, CloneContext&) { d = s; }
};
template <>
struct FieldCodec<Gradient> {
  static void Read(Gradient& v, const nlohmann::json& j, LoadContext& ctx) { v = detail::ReadGradient(j, ctx); }
  static void Copy(Gradient& d, const Gradient& s, CloneContext&) { d = s; }
};
template <>
struct FieldCodec<PersistentEvent> {
  static void Read(PersistentEvent& v, const nlohmann::json& j, LoadContext& ctx) { detail::ReadEvent(v, j, ctx); }
  static void Copy(PersistentEvent& d, const PersistentEvent& s, CloneContext& ctx) { detail::CopyEvent(d, s, ctx); }
};

/// References: scene objects by path inside the same file ({"ref": "Child/Sub"}); resources by path
/// ("Music/Sound_Button" or {"resource": "..."}); a template (GameObject) by a plain resource path.
template <class T>
struct FieldCodec<Ref<T>> {
  static void Read(Ref<T>& v, const nlohmann::json& j, LoadContext& ctx) {
    if (j.is_null()) {
      v.reset();
      return;
    }
    bool inFile = j.is_object() && j.contains("ref");
    if constexpr (detail::IsSceneObject<T>) {
      if (inFile) {
        GameObject* from = ctx.holder;
        nlohmann::json refJson = j;
        Ref<T>* target = &v;
        ctx.Defer([target, from, refJson, &ctx] {
          ctx.holder = from;
          GameObject* go = detail::ReadObjectRef(refJson, ctx);
          if constexpr (std::is_same_v<T, GameObject>) {
            *target = go;
          } else {
            T* c = go->GetComponent<T>();
            if (!c) ctx.Fail("object '" + go->name() + "' has no component of the referenced type");
            *target = c;
          }
        });
        return;
      }
      if constexpr (std::is_same_v<T, GameObject>) {
        std::string path = detail::ReadResourcePath(j, ctx);
        v = static_cast<GameObject*>(detail::LoadResourceRef(typeid(GameObject), path, ctx));
        return;
      } else {
        // A component of a template's root: {"resource": "Path"} or "Path".
        std::string path = detail::ReadResourcePath(j, ctx);
        auto* go = static_cast<GameObject*>(detail::LoadResourceRef(typeid(GameObject), path, ctx));
        T* c = go->GetComponent<T>();
        if (!c) ctx.Fail("template '" + path + "' has no component of the referenced type");
        v = c;
        return;
      }
    } else {
      if (inFile) ctx.Fail("a resource cannot be referenced by an object path");
      std::string path = detail::ReadResourcePath(j, ctx);
      Object* o = detail::LoadResourceRef(typeid(T), path, ctx);
      T* t = dynamic_cast<T*>(o);
      if (!t) ctx.Fail("resource '" + path + "' has the wrong type");
      v = t;
    }
  }
  static void Copy(Ref<T>& d, const Ref<T>& s, CloneContext& ctx) { d = Ref<T>(ctx.Remap(s.get())); }
};

template <class T>
struct FieldCodec<std::vector<T>> {
  static void Read(std::vector<T>& v, const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_array()) ctx.Fail("expected a list, found " + detail::JsonTypeName(j));
    v.clear();
    v.reserve(j.size());
    // Elements may be referenced later by deferred resolution, so size the vector first.
    v.resize(j.size());
    NestedPlace nested(ctx);
    for (std::size_t i = 0; i < j.size(); ++i) {
      ctx.place = nested.base() + "[" + std::to_string(i) + "]";
      FieldCodec<T>::Read(v[i], j[i], ctx);
    }
  }
  static void Copy(std::vector<T>& d, const std::vector<T>& s, CloneContext& ctx) {
    d.clear();
    d.resize(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) FieldCodec<T>::Copy(d[i], s[i], ctx);
  }
};

/// Any other class type is a record registered with RegisterRecord.
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_class_v<T> && !detail::IsVector<T>::value &&
                                      !detail::IsRef<T>::value && !std::is_same_v<T, std::string>>> {
  static void Read(T& v, const nlohmann::json& j, LoadContext& ctx) { detail::ReadRecord(typeid(T), &v, j, ctx); }
  static void Copy(T& d, const T& s, CloneContext& ctx) { detail::CopyRecord(typeid(T), &d, &s, ctx); }
};

namespace detail {
template <class Owner, class M>
FieldInfo MakeField(std::string name, M Owner::*member) {
  FieldInfo f;
  f.name = std::move(name);
  f.read = [member](void* owner, const nlohmann::json& j, LoadContext& ctx) {
    FieldCodec<M>::Read(static_cast<Owner*>(owner)->*member, j, ctx);
  };
  f.copy = [member](void* dst, const void* src, CloneContext& ctx) {
    FieldCodec<M>::Copy(static_cast<Owner*>(dst)->*member, static_cast<const Owner*>(src)->*member, ctx);
  };
  return f;
}
template <class A>
constexpr std::size_t ArgumentKind() {
  using D = std::decay_t<A>;
  if constexpr (std::is_same_v<D, bool>) return 1;
  else if constexpr (std::is_enum_v<D> || std::is_integral_v<D>) return 2;
  else if constexpr (std::is_floating_point_v<D>) return 3;
  else return 4;
}
template <class A>
std::decay_t<A> ConvertArgument(const BindingArgument& arg) {
  using D = std::decay_t<A>;
  if constexpr (std::is_same_v<D, bool>) {
    if (auto* b = std::get_if<bool>(&arg)) return *b;
    if (auto* i = std::get_if<int>(&arg)) return *i != 0;
    return false;
  } else if constexpr (std::is_enum_v<D> || std::is_integral_v<D>) {
    if (auto* i = std::get_if<int>(&arg)) return D(*i);
    if (auto* f = std::get_if<float>(&arg)) return D(int(*f));
    if (auto* b = std::get_if<bool>(&arg)) return D(*b ? 1 : 0);
    return D(0);
  } else if constexpr (std::is_floating_point_v<D>) {
    if (auto* f = std::get_if<float>(&arg)) return D(*f);
    if (auto* i = std::get_if<int>(&arg)) return D(*i);
    return D(0);
  } else {
    if (auto* s = std::get_if<std::string>(&arg)) return *s;
    return std::string();
  }
}
}  // namespace detail

/// Describes one component type to the registry.
template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}
  TypeBuilder& Order(int executionOrder) {
    info_.executionOrder = executionOrder;
    return *this;
  }
  /// Fields of a registered base class are inherited; name the base here.
  template <class B>
  TypeBuilder& Base() {
    static_assert(std::is_base_of_v<B, T>);
    info_.baseType = typeid(B);
    return *this;
  }
  template <class Owner, class M>
  TypeBuilder& Field(std::string name, M Owner::*member) {
    static_assert(std::is_base_of_v<Owner, T>);
    FieldInfo f = detail::MakeField<T, M>(std::move(name), static_cast<M T::*>(member));
    info_.fields.push_back(std::move(f));
    return *this;
  }
  /// A field read by a custom function (derived state, setters).
  TypeBuilder& Custom(std::string name, std::function<void(T&, const nlohmann::json&, LoadContext&)> read,
                      std::function<void(T&, const T&, CloneContext&)> copy) {
    FieldInfo f;
    f.name = std::move(name);
    f.read = [read](void* o, const nlohmann::json& j, LoadContext& ctx) { read(*static_cast<T*>(o), j, ctx); };
    f.copy = [copy](void* d, const void* s, CloneContext& ctx) {
      copy(*static_cast<T*>(d), *static_cast<const T*>(s), ctx);
    };
    info_.fields.push_back(std::move(f));
    return *this;
  }
  template <class Owner>
  TypeBuilder& Method(std::string name, void (Owner::*method)()) {
    MethodInfo m;
    m.name = std::move(name);
    m.call = [method](void* o, const BindingArgument&) { (static_cast<T*>(o)->*method)(); };
    info_.methods.push_back(std::move(m));
    return *this;
  }
  template <class Owner, class A>
  TypeBuilder& Method(std::string name, void (Owner::*method)(A)) {
    MethodInfo m;
    m.name = std::move(name);
    m.argumentKind = detail::ArgumentKind<A>();
    m.call = [method](void* o, const BindingArgument& arg) {
      (static_cast<T*>(o)->*method)(detail::ConvertArgument<A>(arg));
    };
    info_.methods.push_back(std::move(m));
    return *this;
  }

 private:
  TypeInfo& info_;
};

/// Registers component type T under `name`; `describe` adds fields and methods.
template <class T, class F>
bool RegisterComponent(const char* name, F&& describe) {
  TypeInfo info;
  info.name = name;
  info.type = typeid(T);
  if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
    info.create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
  info.cast = [](Component* c) -> void* { return static_cast<void*>(static_cast<T*>(c)); };
  info.castConst = [](const Component* c) -> const void* { return static_cast<const void*>(static_cast<const T*>(c)); };
  TypeInfo& added = TypeRegistry::Get().Add(std::move(info));
  TypeBuilder<T> builder(added);
  describe(builder);
  return true;
}

/// Describes one record type.
template <class T>
class RecordBuilder {
 public:
  explicit RecordBuilder(RecordInfo& info) : info_(info) {}
  template <class M>
  RecordBuilder& Field(std::string name, M T::*member) {
    info_.fields.push_back(detail::MakeField<T, M>(std::move(name), member));
    return *this;
  }

 private:
  RecordInfo& info_;
};

template <class T, class F>
bool RegisterRecord(const char* name, F&& describe) {
  RecordInfo info;
  info.name = name;
  RecordInfo& added = TypeRegistry::Get().AddRecord(typeid(T), std::move(info));
  RecordBuilder<T> builder(added);
  describe(builder);
  return true;
}

template <class E>
bool RegisterEnum(std::vector<std::pair<std::string, int>> names) {
  TypeRegistry::Get().AddEnum(typeid(E), std::move(names));
  return true;
}

}  // namespace engine

#define ENGINE_CONCAT_INNER(a, b) a##b
#define ENGINE_CONCAT(a, b) ENGINE_CONCAT_INNER(a, b)
/// Registers a component type at start-up: ENGINE_REGISTER_COMPONENT(Type, [](auto& t) { ... });
#define ENGINE_REGISTER_COMPONENT(Type, ...)                                      \
  static const bool ENGINE_CONCAT(engine_registered_, __LINE__) [[maybe_unused]] = \
      ::engine::RegisterComponent<Type>(#Type, __VA_ARGS__)
/// Same, under a name other than the C++ class name.
#define ENGINE_REGISTER_COMPONENT_AS(Type, Name, ...)                             \
  static const bool ENGINE_CONCAT(engine_registered_, __LINE__) [[maybe_unused]] = \
      ::engine::RegisterComponent<Type>(Name, __VA_ARGS__)
#define ENGINE_REGISTER_RECORD(Type, ...)                                         \
  static const bool ENGINE_CONCAT(engine_registered_, __LINE__) [[maybe_unused]] = \
      ::engine::RegisterRecord<Type>(#Type, __VA_ARGS__)
#define ENGINE_REGISTER_ENUM(Type, ...)                                           \
  static const bool ENGINE_CONCAT(engine_registered_, __LINE__) [[maybe_unused]] = \
      ::engine::RegisterEnum<Type>(__VA_ARGS__)
