#pragma once
// A text file under the resources (.txt or .json), read whole: Resources::Load<TextAsset>(path).
#include <string>

#include "platform/engine/Object.h"

namespace engine {

class TextAsset : public Object {
 public:
  explicit TextAsset(std::string text = {}) : text_(std::move(text)) {}
  /// The file's contents as they are (UTF-8; a leading byte-order mark is dropped).
  const std::string& text() const { return text_; }
  /// The same bytes.
  const std::string& bytes() const { return text_; }

 private:
  std::string text_;
};

}  // namespace engine
