#pragma once

/// Prize kinds of a lucky-draw slot.
enum class LuckDrawRewrdType { Coin = 1, Diamond = 2, Prop_NoWind = 3, Prop_AddBullet = 4 };
