/*
 * Plain data for one slot; the default draw type 0 names neither wheel.
 */
#pragma once
#include "data/LuckDrawRewrdType.h"
#include "data/LuckDrawType.h"

/// One lucky-draw wheel slot.
struct LuckDrawInfo {
  int num = 0;
  int weight = 0;
  LuckDrawRewrdType _itemType = LuckDrawRewrdType(0);
  LuckDrawType _drawType = LuckDrawType(0);
};
