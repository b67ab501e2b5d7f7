#pragma once
// JSON as the game's records need it: members kept in the order they were written.
#include <initializer_list>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace net {

/// Objects keep insertion order, so records serialise with a fixed member order.
using Json = nlohmann::ordered_json;

/// Parses `text`; invalid JSON (or JSON nested deeper than engine::kMaxJsonDepth) gives a null
/// value instead of an exception.
Json ParseJson(std::string_view text);
/// The scalar as text: strings as they are, numbers and booleans as JSON writes them; "" otherwise.
std::string ValueText(const Json& value);
/// Walks nested objects by key ("picture", "data", "url"); a missing step gives "".
std::string TextAt(const Json& root, std::initializer_list<std::string_view> path);
/// A JSON object whose every value is a string, in the document's order; anything else gives {}.
Json ParseStringObject(std::string_view text);

}  // namespace net
