#pragma once

/// Languages of the text table.
enum class GameLanguage { English = 1, Chinese = 2, Arabic = 3 };
