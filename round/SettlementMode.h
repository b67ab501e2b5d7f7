#pragma once

/// The player's result of a duel round or of a game.
enum class SettlementMode { Win = 1, Lose = 2, Draw = 3 };
