/*
 * Goes through the cameras and, for each, through the live renderers, keeping those that are
 * active, on a layer of the camera's mask and have a mesh with vertices. Plain meshes must also
 * pass a box test against the camera's view. The counts of each mesh are added to its group and to
 * the camera's total, then the groups are sorted by triangles and printed under that total.
 * Nothing is kept from one call to the next.
 */
#include "tests/render/DrawCount.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/LiveList.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/SkinnedMeshRenderer.h"

namespace rendertest {
namespace {

// Sums for one group or for a whole camera. The skinned flag stays set once a single skinned mesh
// has been added.
struct Tally {
  int draws = 0;
  long triangles = 0, vertices = 0;
  bool skinned = false;
};

// The same test the renderer culls meshes with: a box against the clip-space planes.
bool InView(const engine::Matrix4x4& m, const engine::Bounds& b) {
  // The matrix is indexed column first, so these gather its rows. A point is in view when -w <= x
  // <= w, and likewise for y and z, which makes each plane the last row plus or minus another.
  const engine::Vector4 r0{m[0][0], m[1][0], m[2][0], m[3][0]}, r1{m[0][1], m[1][1], m[2][1], m[3][1]};
  const engine::Vector4 r2{m[0][2], m[1][2], m[2][2], m[3][2]}, r3{m[0][3], m[1][3], m[2][3], m[3][3]};
  for (const engine::Vector4& p : std::array{r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2}) {
    // How far the box reaches along the plane's normal. It is outside only if even its nearest
    // corner is: for the plane (1, 0, 0, 1), a centre at x -4 and extent 2 give -4 + 1 + 2 = -1.
    // Only the sign matters, so the planes need no normalising.
    const float reach = std::fabs(p.x) * b.extents.x + std::fabs(p.y) * b.extents.y + std::fabs(p.z) * b.extents.z;
    if (p.x * b.center.x + p.y * b.center.y + p.z * b.center.z + p.w + reach < 0) return false;
  }
  // A box near a corner of the view can be outside and still pass every plane, so the test may
  // count too much but does not drop a visible box.
  return true;
}

// The object's path below the top level, two deep: "Scenery/SnowPine3", "animal01(Clone)/Deer2".
std::string Group(engine::GameObject* go) {
  // Runs from the object up to its root, so the root is last.
  std::vector<engine::Transform*> chain;
  for (engine::Transform* t = go->transform(); t; t = t->parent()) chain.push_back(t);
  std::string name;
  // Walks back from the root and stops after two names: the root and the child below it. A root
  // object gives just its own name.
  for (std::size_t i = chain.size(); i-- > 0 && chain.size() - i <= 2;)
    name += (name.empty() ? "" : "/") + chain[i]->gameObject()->name();
  return name;
}

}  // namespace

void PrintDrawCounts(const char* label, int rows) {
  // Only the presence of the variable counts, so even the value 0 turns the output on.
  if (!std::getenv("LONGSHOT_BENCH_OBJECTS")) return;
  for (engine::Camera* c : engine::Camera::allCameras()) {
    std::map<std::string, Tally> groups;
    Tally total;
    for (engine::Renderer* r : engine::LiveList<engine::Renderer>::Get().items()) {
      engine::GameObject* go = r->gameObject();
      if (!go || !go->activeInHierarchy() || !(c->cullingMask() & (1 << go->layer()))) continue;
      // Stays null for other kinds of renderer, which the check below then skips.
      engine::Mesh* mesh = nullptr;
      bool skinned = false;
      if (auto* mr = dynamic_cast<engine::MeshRenderer*>(r)) {
        mesh = mr->mesh();
        // Skinned meshes are drawn whatever their bounds; plain ones only in view.
        if (mesh && !InView(c->viewProjectionMatrix(), r->bounds())) continue;
      } else if (auto* sk = dynamic_cast<engine::SkinnedMeshRenderer*>(r)) {
        mesh = sk->sharedMesh();
        skinned = true;
      }
      if (!mesh || mesh->vertexCount() == 0) continue;
      Tally& g = groups[Group(go)];
      // A mesh without submeshes still counts as one draw.
      const int draws = std::max(mesh->subMeshCount(), 1);
      const long triangles = long(mesh->triangles().size() / 3), vertices = long(mesh->vertexCount());
      // The same amounts go to both, so the groups always add up to the total.
      for (Tally* t : {&g, &total}) {
        t->draws += draws;
        t->triangles += triangles;
        t->vertices += vertices;
        t->skinned = t->skinned || skinned;
      }
    }
    // The map is ordered by name, so its entries are copied out to be sorted by size.
    std::vector<std::pair<std::string, Tally>> sorted(groups.begin(), groups.end());
    std::sort(sorted.begin(), sorted.end(),
              [](const auto& a, const auto& b) { return a.second.triangles > b.second.triangles; });
    const std::string camera = c->gameObject() ? c->gameObject()->name() : "?";
    std::printf("%s objects in %s: %d draws, %ld triangles, %ld vertices\n", label, camera.c_str(), total.draws,
                total.triangles, total.vertices);
    // With rows at 0 or less, only the camera's total is printed.
    for (int i = 0; i < int(sorted.size()) && i < rows; ++i)
      std::printf("%s   %-44s %4d draws %7ld triangles %6ld vertices%s\n", label, sorted[i].first.c_str(),
                  sorted[i].second.draws, sorted[i].second.triangles, sorted[i].second.vertices,
                  sorted[i].second.skinned ? " (skinned)" : "");
  }
}

}  // namespace rendertest
