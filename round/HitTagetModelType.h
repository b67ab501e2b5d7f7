#pragma once

/// The kind of a shootable target; the values are part of the round rules.
enum class HitTagetModelType {
  Circle = 1,
  Human = 2,
  Ballon = 3,
  Saucer = 4,
  Saucer_Circle = 5,
  Ballon_FollowDown = 6,
  Beer = 7,
  Animal = 8,
  Fruit = 9,
  CircleOnce = 10,
  Explosion = 11,
  People = 12
};
