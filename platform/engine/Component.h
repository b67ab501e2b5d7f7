#pragma once
// Base of everything attached to a game object. Hooks are plain virtuals the engine calls.
#include <string>
#include <vector>

#include "platform/engine/Object.h"

namespace engine {

class GameObject;
class Transform;
struct Collision;
struct TypeInfo;

/// A part of a game object. Kept in the order added; hooks run in that order within an object.
class Component : public Object {
 public:
  Component();
  ~Component() override;

  GameObject* gameObject() const { return gameObject_; }
  const std::string& name() const override;
  void SetName(std::string name) override;
  Transform* transform() const;
  const std::string& tag() const;
  bool CompareTag(const std::string& tag) const;

  /// A disabled component gets no per-frame hooks; OnDisable/OnEnable follow changes.
  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  /// Enabled, and the object active in the hierarchy.
  bool isActiveAndEnabled() const;

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

  /// The registered type of this component (name, execution order, fields, methods).
  const TypeInfo* typeInfo() const;
  std::string typeName() const;

  // ---- hooks ----
  /// Once, when the object is first active in the hierarchy.
  virtual void Awake() {}
  virtual void OnEnable() {}
  /// Once, before the first Update, on the frame after the component first goes live.
  virtual void Start() {}
  /// Every frame while active and enabled. Do not call the base version from an override.
  virtual void Update() { noUpdate_ = true; }
  virtual void LateUpdate() { noLateUpdate_ = true; }
  virtual void FixedUpdate() { noFixedUpdate_ = true; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}
  virtual void OnGUI() { noOnGUI_ = true; }
  virtual void OnTransformChildrenChanged() {}
  virtual void OnTransformParentChanged() {}
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  /// The pointer went down on this object's collider (a press the UI did not take).
  virtual void OnMouseDown() {}
  /// The pointer that went down on this object's collider came up, wherever it is now.
  virtual void OnMouseUp() {}
  /// The object went inactive in the hierarchy (after OnDisable). Routines stop here.
  virtual void OnDeactivated() {}

  /// Whether this component type can be switched off (Transform cannot).
  virtual bool canBeDisabled() const { return true; }

 private:
  friend class GameObject;
  friend class World;
  GameObject* gameObject_ = nullptr;
  const TypeInfo* type_ = nullptr;
  int64_t creationSeq_ = 0;
  bool enabled_ = true;
  bool awoken_ = false;
  bool live_ = false;  // OnEnable delivered, OnDisable not yet
  bool started_ = false;
  bool startQueued_ = false;
  bool destroying_ = false;
  bool noUpdate_ = false, noLateUpdate_ = false, noFixedUpdate_ = false, noOnGUI_ = false;
  bool inUpdateList_ = false;
};

}  // namespace engine

// Template bodies need the full GameObject.
#include "platform/engine/GameObject.h"
