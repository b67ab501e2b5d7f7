#pragma once
// The background music tracks; each plays the clip of the same name under "Music/".
#include <string>

enum class MusicType { Music_LOBBY, Music_forest, Music_Water, Music_captol, Music_SnowIce };

std::string MusicTypeName(MusicType type);
