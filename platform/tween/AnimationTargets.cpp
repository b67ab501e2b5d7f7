/*
 * Keeps two process-wide lists of resolvers, one for colours and one for anchored positions, and
 * answers a lookup by asking them in registration order.
 */
#include "platform/tween/AnimationTargets.h"

#include <vector>

namespace tween {
namespace {
// Built on first call, so a resolver registered from another file's static initialiser always
// finds a live list.
std::vector<AnimationTargets::ColorResolver>& Colors() {
  static std::vector<AnimationTargets::ColorResolver> v;
  return v;
}
std::vector<AnimationTargets::Vector2Resolver>& Anchors() {
  static std::vector<AnimationTargets::Vector2Resolver> v;
  return v;
}
template <class R, class P>
bool FindIn(const std::vector<R>& resolvers, engine::GameObject* go, P& out) {
  if (!go) return false;
  for (const R& r : resolvers) {
    // Fresh for each resolver, so a half-filled property from one that declined never reaches
    // `out`.
    P p;
    // A resolver must both say yes and supply `get` and `set`; otherwise the search goes on.
    if (r && r(go, p) && p) {
      out = std::move(p);
      return true;
    }
  }
  return false;
}
}  // namespace

void AnimationTargets::RegisterColor(ColorResolver resolver) { Colors().push_back(std::move(resolver)); }
void AnimationTargets::RegisterAnchoredPosition(Vector2Resolver resolver) { Anchors().push_back(std::move(resolver)); }
bool AnimationTargets::FindColor(engine::GameObject* go, Property<engine::Color>& out) {
  return FindIn(Colors(), go, out);
}
bool AnimationTargets::FindAnchoredPosition(engine::GameObject* go, Property<engine::Vector2>& out) {
  return FindIn(Anchors(), go, out);
}

}  // namespace tween
