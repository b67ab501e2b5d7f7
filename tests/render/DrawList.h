#pragma once
// What each camera of the frame draws, object by object, for finding meshes that cost more than they
// show: with LONGSHOT_BENCH_DRAWS set, every live camera prints the meshes in its layers and view,
// heaviest first, with their triangles and how tall they stand on the screen.
namespace rendertest {

void PrintDrawList(const char* label, int screenWidth, int screenHeight);

}  // namespace rendertest
