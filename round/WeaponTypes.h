#pragma once

/// A weapon's kind: a sniper rifle aims through its scope, a shotgun with an on-screen crosshair.
enum class WeaponTypes { sniper = 1, shotgun = 2 };
