#pragma once
// How a localised text writes into the text element beside it. The UI library (or a test) registers
// a resolver that gives a writer for an object carrying its text component.
#include <functional>
#include <string>

namespace engine {
class GameObject;
}

namespace localization {

class TextTargets {
 public:
  using Writer = std::function<void(const std::string&)>;
  /// Returns an empty writer when the object has no text it knows.
  using Resolver = std::function<Writer(engine::GameObject*)>;

  static void Register(Resolver resolver);
  /// The first writer a resolver gives for the object; empty when none does.
  static Writer Find(engine::GameObject* go);
};

}  // namespace localization
