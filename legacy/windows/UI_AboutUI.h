#pragma once
// The range menu's about panel.
#include "legacy/windows/UI_RangeWindow.h"

class UI_AboutUI : public UI_RangeWindow<UI_AboutUI> {};
