#include "lobby/LeaderBoard.h"

#include "platform/engine/Reflection.h"

void LeaderBoard::OnEnableShowGlobalLeaderBoard() { isGlobalBoard = true; }

ENGINE_REGISTER_COMPONENT(LeaderBoard, [](auto& t) { t.template Base<UIBaseWindow>(); });
