#pragma once

/// Bonus kinds an item can carry.
enum class AddAttribute { Null = 0, Force = 1, WindResistance = 2, Enlarge = 3, WinRewardAdd = 4, LoseRewardAdd = 5 };
