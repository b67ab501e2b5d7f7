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

}  // namespace modelgen
