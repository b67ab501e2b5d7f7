#pragma once
// How a range level is played: a fixed number of bullets, against the clock, or a battle of three
// rounds against the computer.
enum class ShootingGameMode { Bullet = 0, TimeGame = 1, Battle = 2 };
