/*
 * Lists, for each active camera, the meshes it would draw, with their cost and their height on the
 * screen. Each renderer is filtered by activity and layer, its bounds are projected to get a
 * height in pixels, and plain meshes with no height are left out. The kept entries are sorted by
 * triangles and printed three ways: as a total, summed by object name and one by one with full
 * paths. Comparing triangles with pixels shows where detail is spent on small things.
 */
#include "tests/render/DrawList.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/LiveList.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/Renderer.h"
#include "platform/engine/render/SkinnedMeshRenderer.h"

namespace rendertest {

namespace {

// The full path with the root first, built by putting each parent's name in front.
std::string PathOf(const engine::GameObject* go) {
  std::string path = go->name();
  for (engine::Transform* t = go->transform()->parent(); t; t = t->parent())
    path = t->gameObject()->name() + "/" + path;
  return path;
}

// One mesh as one camera sees it, filled in while collecting so that sorting and printing need no
// renderer.
struct Drawn {
  std::string path;
  int triangles = 0, draws = 0;
  float pixelsTall = 0, distance = 0;
  bool skinned = false;
};

/// The box's height on the target in pixels (0 when it lies wholly outside the view or behind the eye).
float PixelsTall(const engine::Matrix4x4& viewProj, const engine::Bounds& b, int height, float& distance,
                 const engine::Vector3& eye) {
  // Both ranges start inside out and beyond the view, which spans -1 to 1. With all corners at 5,
  // lo stays at 2, which is still past 1, so the box is rejected.
  float lo = 2, hi = -2, xlo = 2, xhi = -2;
  bool inFront = false;
  for (int i = 0; i < 8; ++i) {
    // The three bits of i pick the sign on each axis: 5, binary 101, is the corner at +x, -y, +z.
    engine::Vector3 c = b.center + engine::Vector3(i & 1 ? b.extents.x : -b.extents.x,
                                                   i & 2 ? b.extents.y : -b.extents.y,
                                                   i & 4 ? b.extents.z : -b.extents.z);
    engine::Vector4 p = viewProj * engine::Vector4(c, 1);
    if (p.w <= 1e-4f) {  // behind the eye: count the box as filling the view
      // Dividing by a w near zero or below it would throw the corner far off or mirror it. The
      // range set here already spans the view, so overwriting earlier corners loses nothing, and
      // later ones can only widen it.
      lo = xlo = -1, hi = xhi = 1;
      continue;
    }
    inFront = true;
    lo = std::min(lo, p.y / p.w), hi = std::max(hi, p.y / p.w);
    xlo = std::min(xlo, p.x / p.w), xhi = std::max(xhi, p.x / p.w);
  }
  // Set before the early return, so a skinned mesh out of view still gets its distance.
  distance = glm::length(b.center - eye);
  // Depth is not tested against the far plane; only the sides of the view and the eye decide.
  if (!inFront || hi < -1 || lo > 1 || xhi < -1 || xlo > 1) return 0;
  // Cuts the range to the view, which is 2 units tall. From -0.25 to 0.5 on a target of 1000
  // pixels gives 0.75 * 0.5 * 1000 = 375.
  return (std::min(hi, 1.f) - std::max(lo, -1.f)) * 0.5f * float(height);
}

}  // namespace

void PrintDrawList(const char* label, int screenWidth, int screenHeight) {
  // Set to anything, even 0, the variable turns the list on.
  if (!std::getenv("LONGSHOT_BENCH_DRAWS")) return;
  int index = 0;
  for (engine::Camera* cam : engine::Camera::allCameras()) {
    // Tests the object, not the component: a camera that is switched off is still listed, marked
    // "(off)".
    if (!cam->gameObject() || !cam->gameObject()->activeInHierarchy()) continue;
    const int height = screenHeight;  // the lens pictures are screen-sized too
    (void)screenWidth;
    const engine::Matrix4x4 viewProj = cam->viewProjectionMatrix();
    const engine::Vector3 eye = cam->transform()->position();
    std::vector<Drawn> list;
    int total = 0, draws = 0;
    for (engine::Renderer* r : engine::LiveList<engine::Renderer>::Get().items()) {
      engine::GameObject* go = r->gameObject();
      if (!go || !go->activeInHierarchy() || !(cam->cullingMask() & (1 << go->layer()))) continue;
      engine::Mesh* mesh = nullptr;
      bool skinned = false;
      if (auto* mr = dynamic_cast<engine::MeshRenderer*>(r)) mesh = mr->mesh();
      else if (auto* sk = dynamic_cast<engine::SkinnedMeshRenderer*>(r)) mesh = sk->sharedMesh(), skinned = true;
      if (!mesh || mesh->vertexCount() == 0) continue;
      Drawn d;
      d.pixelsTall = PixelsTall(viewProj, r->bounds(), height, d.distance, eye);
      // Skinned meshes stay in the list even with a height of 0.
      if (d.pixelsTall <= 0 && !skinned) continue;
      d.path = PathOf(go);
      d.triangles = int(mesh->triangles().size() / 3);
      d.draws = std::max(mesh->subMeshCount(), 1);
      d.skinned = skinned;
      // Totals take in every kept mesh, while the list printed below is cut short.
      total += d.triangles, draws += d.draws;
      list.push_back(d);
    }
    std::sort(list.begin(), list.end(), [](const Drawn& a, const Drawn& b) { return a.triangles > b.triangles; });
    // The index grows here, so skipped cameras use up no number.
    std::printf("%s: camera %d %s%s (%s): %d meshes, %d triangles, %d draws\n", label, index++,
                cam->gameObject()->name().c_str(), cam->enabled() ? "" : " (off)",
                cam->targetTexture() ? "to a texture" : "to the screen", int(list.size()), total, draws);
    // By the object's own name (a tree's crowns, every trunk...), so repeated pieces add up.
    std::map<std::string, std::pair<int, int>> byName;
    for (const Drawn& d : list) {
      // For a root object rfind finds no slash and returns npos, and npos + 1 wraps to 0, so the
      // whole path is the name. The pair holds triangles first, then the number of meshes.
      auto& n = byName[d.path.substr(d.path.rfind('/') + 1)];
      n.first += d.triangles, n.second += 1;
    }
    std::vector<std::pair<std::string, std::pair<int, int>>> names(byName.begin(), byName.end());
    std::sort(names.begin(), names.end(), [](const auto& a, const auto& b) { return a.second.first > b.second.first; });
    // Only the 12 costliest names are printed, and below them the 30 costliest single meshes.
    for (std::size_t i = 0; i < names.size() && i < 12; ++i)
      std::printf("  by name: %6d tris in %3d meshes  %s\n", names[i].second.first, names[i].second.second,
                  names[i].first.c_str());
    for (std::size_t i = 0; i < list.size() && i < 30; ++i)
      std::printf("  %6d tris %2d draws %6.0f px tall %6.1f away%s  %s\n", list[i].triangles, list[i].draws,
                  list[i].pixelsTall, list[i].distance, list[i].skinned ? " skinned" : "", list[i].path.c_str());
  }
}

}  // namespace rendertest
