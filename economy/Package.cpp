#include "economy/Package.h"

#include "platform/engine/Reflection.h"

void Package::UpdatePackageItemType(PackageItemType pit) { currentPackageItemType = pit; }

ENGINE_REGISTER_COMPONENT(Package, [](auto& t) { t.template Base<UIBaseWindow>(); });
