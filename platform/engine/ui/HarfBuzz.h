#pragma once
// HarfBuzz, loaded the first time text is shaped or a font face is opened rather than at start:
// with GLib, Graphite and PCRE it is four libraries that a headless run, which shapes no text,
// would otherwise map and bind. Call it through the table Load() returns; add a name to
// LONGSHOT_HARFBUZZ_FUNCTIONS when you need a function that is not there yet.
#include <hb.h>

#include <string>

namespace engine::ui::harfbuzz {

#define LONGSHOT_HARFBUZZ_FUNCTIONS(X)                                                                     \
  X(blob_create_from_file_or_fail) X(blob_destroy) X(face_create) X(face_destroy) X(font_create)         \
  X(font_destroy) X(font_set_scale) X(font_get_nominal_glyph) X(font_get_glyph_h_advance)               \
  X(font_get_glyph_extents) X(buffer_create) X(buffer_destroy) X(buffer_add_utf32) X(buffer_set_direction) \
  X(buffer_set_script) X(buffer_set_language) X(buffer_get_glyph_infos) X(buffer_get_glyph_positions)   \
  X(shape) X(language_from_string) X(unicode_funcs_get_default) X(unicode_script)

/// The HarfBuzz functions the game calls (each `hb_<name>`), resolved from the loaded library.
struct Api {
#define LONGSHOT_HARFBUZZ_MEMBER(name) decltype(&hb_##name) name;
  LONGSHOT_HARFBUZZ_FUNCTIONS(LONGSHOT_HARFBUZZ_MEMBER)
#undef LONGSHOT_HARFBUZZ_MEMBER
};

/// Loads HarfBuzz once (any thread); it stays loaded until the process ends. nullptr, with the
/// reason in `error` (and in the log, once), when the library is missing or lacks a function.
const Api* Load(std::string* error = nullptr);
/// True once HarfBuzz is in the process.
bool Loaded();

}  // namespace engine::ui::harfbuzz
