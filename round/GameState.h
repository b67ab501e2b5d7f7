#pragma once

/// State of one game in a level scene. A running game stays in `UnKnown`; `End` is final.
enum class GameState { UnKnown = 0, Start = 1, Gaming = 2, End = 3, BattleRound = 4 };
