/*
 * Asks the registered resolvers in order of registration, so an earlier one wins when two know the
 * same object.
 */
#include "platform/localization/TextTargets.h"

#include <vector>

namespace localization {
namespace {
// Built on first use, so resolvers can register during static initialisation.
std::vector<TextTargets::Resolver>& Resolvers() {
  static std::vector<TextTargets::Resolver> v;
  return v;
}
}  // namespace

void TextTargets::Register(Resolver resolver) { Resolvers().push_back(std::move(resolver)); }

TextTargets::Writer TextTargets::Find(engine::GameObject* go) {
  if (!go) return {};
  for (const Resolver& r : Resolvers())
    if (r)
      if (Writer w = r(go)) return w;
  return {};
}

}  // namespace localization
