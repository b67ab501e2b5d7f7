#pragma once
// Lucky-draw prizes that are paid for but not yet handed over. A draw's prize is recorded in the
// same frame as the free-draw stamp or the store purchase it used, and paid when the reveal ends,
// or at the next opening of the lucky draw when the game was closed mid-spin.
#include <optional>
#include <vector>

#include "data/LuckDrawInfo.h"

namespace luckdraw {

struct PendingPrize {
  LuckDrawType wheel = LuckDrawType::DailyLuckDraw;
  int slot = 0;
};

/// The prizes waiting, oldest first. The stored text can be edited by the player: entries that do
/// not read as a wheel and a slot 0..7 are dropped.
std::vector<PendingPrize> Pending();
/// Records a drawn prize (stored at the end of this frame, with the stamp or purchase record).
void AddPending(LuckDrawType wheel, int slot);
/// Grants the oldest waiting prize of `wheel` from its rows and forgets it; none when nothing waits.
std::optional<LuckDrawInfo> PayPending(LuckDrawType wheel, const std::vector<LuckDrawInfo>& rows);
/// Grants one prize row.
void Grant(const LuckDrawInfo& prize);

}  // namespace luckdraw
