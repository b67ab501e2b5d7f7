#include "platform/fracture/MeshFracture.h"

#include <algorithm>
#include <memory>

#include "platform/engine/GameObject.h"
#include "platform/engine/Objects.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Transform.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/MeshFilter.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/SkinnedMeshRenderer.h"
#include "platform/fracture/FragmentOption.h"
#ifdef LONGSHOT_FRACTURE_PHYSICS
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/Rigidbody.h"
#endif

namespace fracture {
namespace {
using engine::Bounds;
using engine::GameObject;
using engine::Mesh;
using engine::Transform;
using engine::Vector3;

/// What is broken: the mesh, where it sits and how it is drawn.
struct Source {
  const Mesh* mesh = nullptr;
  Transform* transform = nullptr;
  std::vector<engine::Material*> materials;
};

Source FindSource(GameObject* target) {
  Source s;
  auto take = [&](GameObject* go) {
    if (auto* f = go->GetComponent<engine::MeshFilter>(); f && f->sharedMesh()) {
      s.mesh = f->sharedMesh();
      s.transform = go->transform();
      if (auto* r = go->GetComponent<engine::MeshRenderer>()) s.materials = r->sharedMaterials();
      return true;
    }
    if (auto* k = go->GetComponent<engine::SkinnedMeshRenderer>(); k && k->sharedMesh()) {
      s.mesh = k->sharedMesh();
      s.transform = go->transform();
      s.materials = k->sharedMaterials();
      return true;
    }
    return false;
  };
  if (!take(target)) target->VisitSubtree(false, [&](GameObject* go) { return !take(go); });
  if (!s.transform) s.transform = target->transform();
  return s;
}

/// Cuts the box into `n` boxes: the largest one is halved (near the middle) along its longest side
/// until there are enough.
std::vector<Bounds> Split(const Bounds& whole, int n) {
  std::vector<Bounds> boxes{whole};
  while (int(boxes.size()) < n) {
    auto it = std::max_element(boxes.begin(), boxes.end(), [](const Bounds& a, const Bounds& b) {
      Vector3 sa = a.size(), sb = b.size();
      return sa.x * sa.y * sa.z < sb.x * sb.y * sb.z;
    });
    Bounds b = *it;
    Vector3 size = b.size();
    int axis = size.x >= size.y && size.x >= size.z ? 0 : (size.y >= size.z ? 1 : 2);
    float cut = b.min()[axis] + size[axis] * engine::Random::Range(0.4f, 0.6f);
    Vector3 loMax = b.max(), hiMin = b.min();
    loMax[axis] = cut;
    hiMin[axis] = cut;
    *it = Bounds::FromMinMax(b.min(), loMax);
    boxes.push_back(Bounds::FromMinMax(hiMin, b.max()));
  }
  return boxes;
}

/// A triangle of the mesh to break, with its centre; read once for the whole break.
struct Triangle {
  int a, b, c;
  Vector3 centre;
};

/// The mesh's triangles in order, leaving out any with an index past its vertices.
std::vector<Triangle> Triangles(const Mesh& mesh) {
  const auto& v = mesh.vertices();
  const std::vector<int> tris = mesh.triangles();
  std::vector<Triangle> out;
  out.reserve(tris.size() / 3);
  for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
    int a = tris[i], b = tris[i + 1], c = tris[i + 2];
    if (a >= int(v.size()) || b >= int(v.size()) || c >= int(v.size())) continue;
    out.push_back({a, b, c, (v[a] + v[b] + v[c]) / 3.f});
  }
  return out;
}

/// Fills `out` with the triangles whose centre lies in `box`, moved so the box centre is the
/// origin; false, leaving `out` as it is, when none does.
bool Piece(const Mesh& mesh, const std::vector<Triangle>& triangles, const Bounds& box, Mesh& out) {
  const auto& v = mesh.vertices();
  const auto& nrm = mesh.normals();
  const auto& uv = mesh.uv();
  const auto& colors = mesh.colors();
  std::vector<Vector3> pv, pn;
  std::vector<engine::Vector2> puv;
  std::vector<engine::Color> pc;
  std::vector<int> pt;
  Bounds inside = box;
  inside.Expand(1e-4f);
  for (const Triangle& t : triangles) {
    if (!inside.Contains(t.centre)) continue;
    for (int k : {t.a, t.b, t.c}) {
      pt.push_back(int(pv.size()));
      pv.push_back(v[k] - box.center);
      if (k < int(nrm.size())) pn.push_back(nrm[k]);
      if (k < int(uv.size())) puv.push_back(uv[k]);
      if (k < int(colors.size())) pc.push_back(colors[k]);
    }
  }
  if (pt.empty()) return false;
  const bool normals = pn.size() == pv.size(), uvs = puv.size() == pv.size(), painted = pc.size() == pv.size();
  out.SetVertices(std::move(pv));
  if (normals) out.SetNormals(std::move(pn));
  else out.RecalculateNormals();
  out.SetUVs(uvs ? std::move(puv) : std::vector<engine::Vector2>{});
  // A model of one material painted part by part keeps each part's colour in its pieces.
  out.SetColors(painted ? std::move(pc) : std::vector<engine::Color>{});
  out.SetTriangles(std::move(pt));
  return true;
}
}  // namespace

std::vector<GameObject*> MeshFracture::Explode(GameObject* target) {
  std::vector<GameObject*> pieces;
  if (!target || !target->activeInHierarchy()) return pieces;
  Source src = FindSource(target);
  // Without a mesh the object still breaks, into boxes of its own size.
  Bounds local = src.mesh ? src.mesh->bounds() : Bounds(Vector3(0), Vector3(1));
  Vector3 centre = src.transform->TransformPoint(local.center);
  Vector3 scale = src.transform->lossyScale();
  engine::Quaternion rotation = src.transform->rotation();
  int count = std::max(1, fragmentCount);
  const std::vector<Triangle> triangles = src.mesh ? Triangles(*src.mesh) : std::vector<Triangle>{};

  for (const Bounds& box : Split(local, count)) {
    GameObject* go = GameObject::Create(target->name() + " Fragment");
    go->SetLayer(fragmentLayer >= 0 && fragmentLayer <= 31 ? fragmentLayer : target->layer());
    Transform* t = go->transform();
    t->SetPosition(src.transform->TransformPoint(box.center));
    t->SetRotation(rotation);
    t->SetLocalScale(scale);

    auto* filter = go->AddComponent<engine::MeshFilter>();
    Mesh* own = filter->mesh();
    if (!src.mesh || !Piece(*src.mesh, triangles, box, *own)) {
      // No triangle of the mesh falls in this box: a plain block of the box's size.
      std::unique_ptr<Mesh> block = Mesh::CreatePrimitive(engine::PrimitiveType::Cube);
      auto vs = block->vertices();
      for (auto& p : vs) p *= box.size();
      own->SetVertices(std::move(vs));
      own->SetNormals(block->normals());
      own->SetUVs(block->uv());
      own->SetTriangles(block->triangles());
    }
    auto* renderer = go->AddComponent<engine::MeshRenderer>();
    if (!src.materials.empty()) renderer->SetSharedMaterials(src.materials);

    auto* marker = go->AddComponent<FragmentOption>();
    marker->size = box.size();
    Vector3 direction = forceVector;
    if (outward) {
      direction = engine::vec::Normalize(t->position() - centre);
      if (direction == Vector3(0)) direction = engine::vec3::up;
    }
    marker->impulse = direction * force;
#ifdef LONGSHOT_FRACTURE_PHYSICS
    auto* collider = go->AddComponent<engine::BoxCollider>();
    collider->SetSize(box.size());
    go->AddComponent<engine::Rigidbody>();
#endif
    engine::Destroy(go, fragmentLifetime);
    pieces.push_back(go);
  }
#ifdef LONGSHOT_FRACTURE_PHYSICS
  // Pushed once every piece has its body: the physics world then sorts out the new bodies once
  // for the whole break instead of once a piece.
  for (GameObject* go : pieces)
    go->GetComponent<engine::Rigidbody>()->AddForce(go->GetComponent<FragmentOption>()->impulse, engine::ForceMode::Impulse);
#endif
  // Kept, not destroyed: stored hits on it stay valid.
  target->SetActive(false);
  return pieces;
}

ENGINE_REGISTER_COMPONENT_AS(MeshFracture, "MeshFracture", [](auto& t) {
  t.template Base<engine::Component>()
      .Field("forceVector", &MeshFracture::forceVector)
      .Field("force", &MeshFracture::force)
      .Field("outward", &MeshFracture::outward)
      .Field("fragmentCount", &MeshFracture::fragmentCount)
      .Field("fragmentLifetime", &MeshFracture::fragmentLifetime)
      .Field("fragmentLayer", &MeshFracture::fragmentLayer);
});

}  // namespace fracture
