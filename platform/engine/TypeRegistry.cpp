/*
 * Holds the process-wide tables of component types, records and enums, and answers lookups by name
 * or by C++ type. A TypeInfo knows its base only as a type_index, so base() resolves it through
 * the registry, and the field, method and IsA lookups climb that chain from the derived type
 * upwards.
 */
#include "platform/engine/TypeRegistry.h"

#include "platform/engine/Component.h"

namespace engine {

const TypeInfo* TypeInfo::base() const {
  if (const TypeInfo* found = baseCache.found.load(std::memory_order_acquire)) return found;
  // typeid(void) is the default of baseType and stands for no base, so the climb ends here.
  if (baseType == std::type_index(typeid(void))) return nullptr;
  // Not kept while the base is unregistered: types register in any order before main.
  const TypeInfo* found = TypeRegistry::Get().Find(baseType);
  if (found) baseCache.found.store(found, std::memory_order_release);
  return found;
}

// The most derived type is searched first, so its field hides one of the same name in a base.
// `owner` receives the type that lists the field, whose cast gives the pointer the field's
// functions expect; it stays untouched when nothing matches.
const FieldInfo* TypeInfo::FindField(std::string_view n, const TypeInfo** owner) const {
  for (const TypeInfo* t = this; t; t = t->base())
    for (const FieldInfo& f : t->fields)
      if (f.name == n) {
        if (owner) *owner = t;
        return &f;
      }
  return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view n, const TypeInfo** owner) const {
  for (const TypeInfo* t = this; t; t = t->base())
    for (const MethodInfo& m : t->methods)
      if (m.name == n) {
        if (owner) *owner = t;
        return &m;
      }
  return nullptr;
}

bool TypeInfo::IsA(std::string_view n) const {
  for (const TypeInfo* t = this; t; t = t->base())
    if (t->name == n) return true;
  return false;
}

TypeRegistry::TypeRegistry() {
  // Every type registers before main: sized once for them all, the tables are never rehashed then
  // (a rehash hashes every type's mangled name again).
  constexpr std::size_t kTypes = 1024, kRecords = 256;
  types_.reserve(kTypes);
  byName_.reserve(kTypes);
  byType_.reserve(kTypes);
  records_.reserve(kRecords);
  enums_.reserve(kRecords);
}

TypeRegistry& TypeRegistry::Get() {
  static TypeRegistry r;
  return r;
}

// Each TypeInfo sits on the heap, so the returned reference and the pointers in both maps survive
// growth of types_. Adding a name again repoints its map entry to the newer type.
TypeInfo& TypeRegistry::Add(TypeInfo info) {
  auto owned = std::make_unique<TypeInfo>(std::move(info));
  TypeInfo* raw = owned.get();
  types_.push_back(std::move(owned));
  byName_[raw->name] = raw;
  byType_[raw->type] = raw;
  return *raw;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

// typeid on the reference gives the dynamic type, and the match is exact: an unregistered class
// yields nullptr even when its base is registered.
const TypeInfo* TypeRegistry::FindFor(const Component& c) const { return Find(std::type_index(typeid(c))); }

RecordInfo& TypeRegistry::AddRecord(std::type_index type, RecordInfo info) {
  auto& slot = records_[type];
  slot = std::make_unique<RecordInfo>(std::move(info));
  return *slot;
}

const RecordInfo* TypeRegistry::FindRecord(std::type_index type) const {
  auto it = records_.find(type);
  return it == records_.end() ? nullptr : it->second.get();
}

void TypeRegistry::AddEnum(std::type_index type, std::vector<std::pair<std::string, int>> names) {
  enums_[type] = std::move(names);
}

const std::vector<std::pair<std::string, int>>* TypeRegistry::FindEnum(std::type_index type) const {
  auto it = enums_.find(type);
  return it == enums_.end() ? nullptr : &it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() const {
  std::vector<const TypeInfo*> out;
  for (auto& t : types_) out.push_back(t.get());
  return out;
}

}  // namespace engine
