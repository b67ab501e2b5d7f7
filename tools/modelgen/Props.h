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
/// The scenery's plain ball, sized as the engine's sphere primitive (1 across, centred), with only
/// as many facets as a bush or rock needs at range distances: the primitive is cut for close-ups
/// and a forest puts dozens of solids in every camera.
/// Beside it "Dome", the top of that ball down to 0.19 above its centre, for hills sunk into the ground.
Model SceneryShapes();
/// The range's trees, each one mesh in one material with its parts' colours on the vertices, so a
/// tree costs a camera one draw instead of one per part: "Models/Scenery/Pine/Tree" (a trunk and
/// three tiers of needles) and "Models/Scenery/Oak/Tree" (a trunk and two crowns), standing on
/// their origins.
Model Pine();
Model Oak();
/// "Models/Scenery/SnowPine/Tree": the snow field's pine, its tiers under snow, drawn the same way.
Model SnowPine();

}  // namespace modelgen
