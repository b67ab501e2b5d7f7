/*
 * Keeps the list of unpaid prizes as one text in the preferences. Nothing is cached: each change
 * reads the text, edits the list and writes it back whole. AddPending appends, and PayPending
 * takes out the first match for a wheel and grants it.
 */
#include "economy/LuckDrawPending.h"

#include <string>

#include "data/GamePlayData.h"
#include "platform/engine/Prefs.h"

namespace luckdraw {
namespace {
constexpr const char* kKey = "LuckDrawPending";

// Wheel 1 slot 3 followed by wheel 2 slot 0 becomes "1:3;2:0"; an empty list becomes an empty
// text.
void Store(const std::vector<PendingPrize>& list) {
  std::string text;
  for (const PendingPrize& p : list) {
    if (!text.empty()) text += ';';
    text += std::to_string(int(p.wheel)) + ":" + std::to_string(p.slot);
  }
  engine::Prefs::SetString(kKey, text);
}
}  // namespace

std::vector<PendingPrize> Pending() {
  std::vector<PendingPrize> list;
  const std::string text = engine::Prefs::GetString(kKey, "");
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(';', start);
    if (end == std::string::npos) end = text.size();
    const std::string entry = text.substr(start, end - start);
    // Advances before the checks, so a skipped entry cannot stall the loop.
    start = end + 1;
    // "w:s" with one digit each: wheel 1 or 2, slot 0..7.
    if (entry.size() != 3 || entry[1] != ':') continue;
    const int wheel = entry[0] - '0', slot = entry[2] - '0';
    if ((wheel != 1 && wheel != 2) || slot < 0 || slot > 7) continue;
    list.push_back({LuckDrawType(wheel), slot});
  }
  return list;
}

void AddPending(LuckDrawType wheel, int slot) {
  std::vector<PendingPrize> list = Pending();
  // Clamped to 0..7 because Pending drops anything else: slot 9 is stored as 7.
  list.push_back({wheel, slot < 0 ? 0 : slot > 7 ? 7 : slot});
  Store(list);
}

// A Null prize pays nothing, yet PayPending still returns its row, so callers test for it.
void Grant(const LuckDrawInfo& prize) {
  GamePlayData& d = GamePlayData::Instance();
  switch (prize._itemType) {
    case LuckDrawRewrdType::Coin: d.AddCoinNum(prize.num); break;
    case LuckDrawRewrdType::Diamond: d.AddDiamondNum(prize.num); break;
    case LuckDrawRewrdType::Prop_NoWind: d.SetNoWindPropNum(d.NoWindPropNum() + prize.num); break;
    case LuckDrawRewrdType::Prop_AddBullet: d.SetAddBulletPropNum(d.AddBulletPropNum() + prize.num); break;
    case LuckDrawRewrdType::Null: break;
  }
}

std::optional<LuckDrawInfo> PayPending(LuckDrawType wheel, const std::vector<LuckDrawInfo>& rows) {
  std::vector<PendingPrize> list = Pending();
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].wheel != wheel) continue;
    const int slot = list[i].slot;
    // The entry is removed and stored before the grant, so one record cannot pay twice.
    list.erase(list.begin() + long(i));
    Store(list);
    if (rows.empty()) return std::nullopt;
    // A slot beyond the rows takes the last one: slot 7 with 6 rows pays row 5.
    const LuckDrawInfo& prize = rows[std::size_t(slot) < rows.size() ? std::size_t(slot) : rows.size() - 1];
    Grant(prize);
    return prize;
  }
  return std::nullopt;
}

}  // namespace luckdraw
