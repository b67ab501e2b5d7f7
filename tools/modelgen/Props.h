#pragma once
// Range targets and props as models (see Props.cpp for their sizes).
#include "tools/modelgen/Gltf.h"

namespace modelgen {

Model Bottle();
Model Balloon();
Model Barrel();
Model Apple();
Model Orange();
Model Watermelon();
Model Saucer();
Model Figure();
/// The scenery's plain solids, sized as the engine's primitives (a ball 1 across, a trunk 1 across
/// and 2 tall, a cone 1 across and 1 tall, all centred), with only as many facets as a tree, bush or
/// rock needs at range distances: the primitives are cut for close-ups and cost every camera their
/// triangles many times over in a forest.
Model SceneryShapes();

}  // namespace modelgen
