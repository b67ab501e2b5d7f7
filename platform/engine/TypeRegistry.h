#pragma once
// The registry of component types: name, execution order, serialised fields and bindable methods.
// Registration lives in the component's .cpp (see Reflection.h for the builder).
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class Component;
class Object;
class LoadContext;
class CloneContext;

/// A constant argument of a persistent binding.
using BindingArgument = std::variant<std::monostate, bool, int, float, std::string>;

/// One serialised field: reads its value from a file and copies it on instantiation.
struct FieldInfo {
  std::string name;
  std::function<void(void* owner, const nlohmann::json& value, LoadContext& ctx)> read;
  std::function<void(void* dst, const void* src, CloneContext& ctx)> copy;
};

/// One method that bindings may call.
struct MethodInfo {
  std::string name;
  /// Index of the argument kind in BindingArgument (0 for none).
  std::size_t argumentKind = 0;
  std::function<void(void* owner, const BindingArgument& arg)> call;
};

struct TypeInfo {
  std::string name;
  std::type_index type = typeid(void);
  std::type_index baseType = typeid(void);
  int executionOrder = 0;
  std::function<std::unique_ptr<Component>()> create;
  /// Converts a component of this type (or derived) to a pointer to this exact class.
  std::function<void*(Component*)> cast;
  std::function<const void*(const Component*)> castConst;
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;

  /// The registered base type, if any.
  const TypeInfo* base() const;

  // Found once: every field lookup walks the bases, and hashing a type_index hashes its name.
  // (Atomic since templates may load off the main thread; copies start unresolved.)
  struct BaseCache {
    mutable std::atomic<const TypeInfo*> found{nullptr};
    BaseCache() = default;
    BaseCache(const BaseCache&) {}
    BaseCache& operator=(const BaseCache&) { return *this; }
  } baseCache;
  /// A field of this type or its bases.
  const FieldInfo* FindField(std::string_view name, const TypeInfo** owner = nullptr) const;
  const MethodInfo* FindMethod(std::string_view name, const TypeInfo** owner = nullptr) const;
  /// True when this type is `name` or derives from it.
  bool IsA(std::string_view name) const;
};

/// A record type (a plain struct in a list field) with its fields.
struct RecordInfo {
  std::string name;
  std::vector<FieldInfo> fields;
};

class TypeRegistry {
 public:
  static TypeRegistry& Get();
  TypeInfo& Add(TypeInfo info);
  const TypeInfo* Find(std::string_view name) const;
  const TypeInfo* Find(std::type_index type) const;
  /// The registered type for a live component (its most derived registered class).
  const TypeInfo* FindFor(const Component& c) const;
  RecordInfo& AddRecord(std::type_index type, RecordInfo info);
  const RecordInfo* FindRecord(std::type_index type) const;
  /// Enum names for a registered enum type.
  void AddEnum(std::type_index type, std::vector<std::pair<std::string, int>> names);
  const std::vector<std::pair<std::string, int>>* FindEnum(std::type_index type) const;
  std::vector<const TypeInfo*> All() const;

 private:
  TypeRegistry();
  std::vector<std::unique_ptr<TypeInfo>> types_;
  // Looked up by string_view without building a string (content names a type per component).
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, TypeInfo*, NameHash, std::equal_to<>> byName_;
  std::unordered_map<std::type_index, TypeInfo*> byType_;
  std::unordered_map<std::type_index, std::unique_ptr<RecordInfo>> records_;
  std::unordered_map<std::type_index, std::vector<std::pair<std::string, int>>> enums_;
};

}  // namespace engine
