#pragma once

/// State of a shooter rig; each change plays the matching weapon animation.
enum class PlayerState { Unknown = 0, Prepare = 1, Loading = 2, LoadComplete = 3, Shooting = 4, Cancel = 5 };
