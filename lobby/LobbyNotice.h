#pragma once
// The lobby's confirm dialog as its windows use it: title text 3, the message of a text id, OK
// alone or OK and cancel; OK closes it and runs the action.
#include <functional>

void ShowLobbyNotice(int textId, bool onlySure, std::function<void()> onSure = nullptr);
