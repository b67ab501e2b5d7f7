/*
 * Manages a renderer's material slots and its place in the list of live renderers, which it joins
 * when enabled and leaves when disabled or destroyed. Slots in materials_ refer to materials,
 * while instances_ owns the private copies among them; a slot counts as private when its pointer
 * is found in instances_. Asking for a material to write to goes through InstanceSlot(), which
 * makes that copy once and reuses it afterwards. Cloning a renderer follows the same split between
 * private and shared slots.
 */
#include "platform/engine/render/Renderer.h"

#include <algorithm>

#include "platform/engine/Reflection.h"
#include "platform/engine/Transform.h"
#include "platform/engine/render/LiveList.h"
#include "platform/engine/render/Material.h"

namespace engine {

Renderer::Renderer() = default;
// Removes itself here too, so the list keeps no dangling pointer if OnDisable() did not run; after
// a disable this is a second removal.
Renderer::~Renderer() { LiveList<Renderer>::Get().Remove(this); }

void Renderer::OnEnable() { LiveList<Renderer>::Get().Add(this); }
void Renderer::OnDisable() { LiveList<Renderer>::Get().Remove(this); }

Material* Renderer::sharedMaterial() const { return materials_.empty() ? nullptr : materials_[0].get(); }

// Replaces slot 0 only and leaves later slots alone. A private copy that was there stays owned by
// instances_.
void Renderer::SetSharedMaterial(Material* m) {
  if (materials_.empty()) materials_.resize(1);
  materials_[0] = m;
}

// Empty slots come back as nullptr, so indexes match the slots.
std::vector<Material*> Renderer::sharedMaterials() const {
  std::vector<Material*> out;
  for (auto& m : materials_) out.push_back(m.get());
  return out;
}

void Renderer::SetSharedMaterials(const std::vector<Material*>& ms) {
  materials_.clear();
  for (Material* m : ms) materials_.emplace_back(m);
}

bool Renderer::IsInstance(std::size_t slot) const {
  if (slot >= materials_.size() || !materials_[slot]) return false;
  const Material* m = materials_[slot].get();
  return std::any_of(instances_.begin(), instances_.end(), [m](auto& i) { return i.get() == m; });
}

// Grows the list when the slot is past the end: asking for slot 2 of a one-slot renderer leaves
// slot 1 empty.
Material* Renderer::InstanceSlot(std::size_t slot) {
  if (slot >= materials_.size()) materials_.resize(slot + 1);
  if (IsInstance(slot)) return materials_[slot].get();
  std::unique_ptr<Material> copy = materials_[slot] ? materials_[slot]->Clone() : std::make_unique<Material>();
  if (!materials_[slot]) copy->SetName("Default-Material (Instance)");
  // The slot must take the pointer before the move below, which leaves copy null.
  materials_[slot] = copy.get();
  instances_.push_back(std::move(copy));
  return materials_[slot].get();
}

Material* Renderer::material() { return InstanceSlot(0); }

std::vector<Material*> Renderer::materials() {
  std::vector<Material*> out;
  for (std::size_t i = 0; i < materials_.size(); ++i) out.push_back(InstanceSlot(i));
  return out;
}

// A zero-size box at the transform's position, for renderers with no geometry to measure.
Bounds Renderer::bounds() const { return Bounds(transform()->position(), Vector3(0)); }

ENGINE_REGISTER_COMPONENT(Renderer, [](auto& t) {
  t.template Base<Component>()
      .Custom(
          "materials",
          [](Renderer& r, const nlohmann::json& j, LoadContext& ctx) {
            FieldCodec<std::vector<Ref<Material>>>::Read(r.materials_, j, ctx);
          },
          [](Renderer& d, const Renderer& s, CloneContext&) {
            // A copy gets copies of the original's private materials, and shares the rest.
            d.materials_.clear();
            d.instances_.clear();
            for (std::size_t i = 0; i < s.materials_.size(); ++i) {
              if (s.IsInstance(i)) {
                d.instances_.push_back(s.materials_[i]->Clone());
                // Gives the copy exactly the source's name, whatever name Clone() chose.
                d.instances_.back()->SetName(s.materials_[i]->name());
                d.materials_.emplace_back(d.instances_.back().get());
              } else {
                d.materials_.push_back(s.materials_[i]);
              }
            }
          })
      .Custom(
          "material",
          [](Renderer& r, const nlohmann::json& j, LoadContext& ctx) {
            // Shorthand for the first slot; going through SetSharedMaterial() keeps any further
            // slots already read.
            Ref<Material> m;
            FieldCodec<Ref<Material>>::Read(m, j, ctx);
            r.SetSharedMaterial(m.get());
          },
          [](Renderer&, const Renderer&, CloneContext&) {})  // copied with "materials"
      .Field("sortingOrder", &Renderer::sortingOrder_)
      .Field("castShadows", &Renderer::castShadows_)
      .Field("receiveShadows", &Renderer::receiveShadows_);
});

}  // namespace engine
