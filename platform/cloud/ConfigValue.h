#pragma once
#include <string>

namespace cloud {

/// One remote-configuration value; a key nobody set gives "" from the static source.
struct ConfigValue {
  enum class Source { Static, Default, Remote };
  std::string stringValue;
  Source source = Source::Static;
};

}  // namespace cloud
