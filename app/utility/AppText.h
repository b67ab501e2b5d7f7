#pragma once
// Runtime texts by id in the current game language.
#include <string>

/// The text of `id` in GamePlayData's current language; "" when the table has no such text.
std::string AppText(int id);
