#pragma once

/// Medal won on a single-player level; a lower number is a better medal.
enum class SingleLevelRecordType { Null = 0, Gold = 1, Silver = 2, Bronze = 3 };
