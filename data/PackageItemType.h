#pragma once

/// Kinds of inventory items; the item tables hold the first three.
enum class PackageItemType { Null = 0, Weapon = 1, Bullet = 2, SniperScope = 3, Equip = 4, Prop = 5 };
