#pragma once
// Draws a line of text into a texture for label recipes (numbers on targets, glyph icons), with
// Debian's DejaVu faces through FreeType. No shaping: meant for digits, Latin text and symbols.
#include <string>

#include "platform/engine/Math.h"

namespace engine {

class Texture2D;

class LabelPainter {
 public:
  /// Paints `text` centred on `target` at `pixelSize`, over what is there; false (and `error`)
  /// when the face cannot be loaded.
  static bool Paint(Texture2D& target, const std::string& text, float pixelSize, const Color& color, bool bold,
                    std::string& error);
};

}  // namespace engine
