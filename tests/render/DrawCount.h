#pragma once
// What each camera of the frame sends to the GL, by object: the meshes in its view and mask (the
// renderer's own bounds test), their draws, triangles and vertices, grouped by the object under
// the scene's top level (a tree of the scenery, a target of the arrangement). For finding the
// objects whose geometry costs more than they show.
#include <string>

namespace rendertest {

/// Prints, when LONGSHOT_BENCH_OBJECTS is set, every enabled camera's groups (at most `rows`
/// each, the most triangles first) with `label` before each line.
void PrintDrawCounts(const char* label, int rows = 25);

}  // namespace rendertest
