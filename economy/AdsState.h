#pragma once

/// How a rewarded video the player asked for ended, as the calling windows see it.
enum class AdsState { NotDownLoad = 1, Finished = 2, Skipped = 3, Failed = 4, Wrong = 5 };
