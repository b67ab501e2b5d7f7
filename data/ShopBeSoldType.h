#pragma once

/// Goods a shop offer sells.
enum class ShopBeSoldType { Coin = 1, Diamond = 2, Prop_NoWind = 3, Prop_AddBullet = 4 };
