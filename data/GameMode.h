#pragma once

/// What kind of game the next level scene plays.
enum class GameMode { Unknown = 0, Single = 1, NetWorkFight = 2, ChallengeMode = 3 };
