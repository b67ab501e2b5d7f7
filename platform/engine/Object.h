#pragma once
// Base of every engine object, and the weak handle through which anything keeps one.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace engine {

/// Thrown when code calls through a Ref whose object has been destroyed.
class MissingObject : public std::runtime_error {
 public:
  explicit MissingObject(const std::string& what) : std::runtime_error(what) {}
};

/// Liveness record shared by an object and every Ref to it; outlives the object.
struct ObjectSlot {
  bool alive = true;
};

/// Anything with a name and an identity that can be destroyed: game objects, components, resources.
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  /// A component's name is its object's name.
  virtual const std::string& name() const { return name_; }
  virtual void SetName(std::string name) { name_ = std::move(name); }
  /// Unique per process, increasing in creation order.
  int64_t GetInstanceID() const { return id_; }
  /// False once destruction has run.
  bool alive() const { return slot_->alive; }
  const std::shared_ptr<ObjectSlot>& slot() const { return slot_; }

 protected:
  /// Marks the object dead for every Ref (called by destruction, before the memory goes).
  void MarkDead() { slot_->alive = false; }

 private:
  std::string name_;
  int64_t id_;
  std::shared_ptr<ObjectSlot> slot_;
};

/// A weak handle to an engine object. Tests false once the object is destroyed, whoever holds it;
/// calling through a dead handle throws MissingObject.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) {  // NOLINT: handles are made from raw pointers everywhere
    if (object) {
      slot_ = static_cast<const Object*>(object)->slot();
      ptr_ = object;
    }
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : slot_(other.slot()), ptr_(other.raw()) {}

  /// True while the object lives.
  explicit operator bool() const { return slot_ && slot_->alive; }
  /// The object, or nullptr when it is gone.
  T* get() const { return *this ? ptr_ : nullptr; }
  T* operator->() const { return Checked(); }
  T& operator*() const { return *Checked(); }

  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(std::nullptr_t) const { return !*this; }
  bool operator==(const T* p) const { return get() == p; }
  void reset() {
    slot_.reset();
    ptr_ = nullptr;
  }

  const std::shared_ptr<ObjectSlot>& slot() const { return slot_; }
  /// The pointer as stored, without a liveness check (for conversions and identity only).
  T* raw() const { return ptr_; }

 private:
  T* Checked() const {
    if (!*this) throw MissingObject(slot_ ? "the object has been destroyed" : "the reference is not set");
    return ptr_;
  }
  std::shared_ptr<ObjectSlot> slot_;
  T* ptr_ = nullptr;
};

/// A dynamic cast that keeps the handle weak.
template <class To, class From>
Ref<To> RefCast(const Ref<From>& from) {
  if (!from) return {};
  return Ref<To>(dynamic_cast<To*>(from.get()));
}

}  // namespace engine
