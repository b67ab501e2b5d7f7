#pragma once

/// The two lucky-draw wheels.
enum class LuckDrawType { DailyLuckDraw = 1, LowerSpentLuckDraw = 2 };
