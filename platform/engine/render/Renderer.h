#pragma once
// Base of everything that draws: its materials and draw order. Writing through material() gives
// this renderer a private copy first; sharedMaterial() never copies.
#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/render/Bounds.h"

namespace engine {

class Material;

class Renderer : public Component {
 public:
  Renderer();
  ~Renderer() override;

  /// The first material as assigned (possibly this renderer's own copy, once one was made).
  Material* sharedMaterial() const;
  void SetSharedMaterial(Material* m);
  std::vector<Material*> sharedMaterials() const;
  void SetSharedMaterials(const std::vector<Material*>& ms);
  /// The first material, copied for this renderer on first call (a new default one when none).
  Material* material();
  /// Assigns `m` as the first material, without copying.
  void SetMaterial(Material* m) { SetSharedMaterial(m); }
  /// Every material, each copied for this renderer on first call.
  std::vector<Material*> materials();
  /// True when the slot holds this renderer's own copy.
  bool IsInstance(std::size_t slot) const;

  /// World-space box of what is drawn.
  virtual Bounds bounds() const;
  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }

  void OnEnable() override;
  void OnDisable() override;

  // Serialised state.
  std::vector<Ref<Material>> materials_;
  int sortingOrder_ = 0;
  bool castShadows_ = true;
  bool receiveShadows_ = true;
  /// Copies owned by this renderer, made by material()/materials().
  std::vector<std::unique_ptr<Material>> instances_;

 private:
  Material* InstanceSlot(std::size_t slot);
};

}  // namespace engine
