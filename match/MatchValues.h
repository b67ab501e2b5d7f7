#pragma once
// Reading match values that come from links, stored lists, the cloud and other players. Every
// match id passes IsMatchId before any path is built from it; numbers are read finite only.
#include <optional>
#include <string>
#include <string_view>

#include "platform/cloud/Variant.h"
#include "platform/engine/DateTime.h"

class RoundBasePlayerData;

namespace match {

/// The one grammar of a match id: starts with "2", holds a "-", only [0-9A-Za-z_-], at most 128
/// characters. Anything else is ignored without a read or a write.
bool IsMatchId(std::string_view id);

/// A score as a number or as decimal text; anything not a finite number ("nan", "inf", words)
/// counts as 0, and so does a negative one.
double ScoreValue(const cloud::Variant& value);
/// A whole number as a number or as decimal text, checked; none when it is not one or does not
/// fit 32 bits.
std::optional<int> CountValue(const cloud::Variant& value);

/// "yyyy/MM/dd HH:mm:ss" in UTC; none when it does not read.
std::optional<engine::DateTime> ParseDeadline(std::string_view text);
std::string FormatDeadline(engine::DateTime utc);
/// How long from `nowUtc` until `deadline`, never below 0 and never over 30 days (a far deadline
/// must not overflow a notification's delay).
engine::TimeSpan DelayUntil(engine::DateTime deadline, engine::DateTime nowUtc);

/// Bounds on a recorded player from the pool before the computer replays it.
inline constexpr std::size_t kMaxPoolRecordBytes = 2048;
inline constexpr std::size_t kMaxDisplayName = 24;
inline constexpr std::size_t kMaxAvatarUrl = 512;
inline constexpr int kMaxRing = 11;  // 10 rings and the head shot

/// A pool record (JSON text, or the same as a map) clamped to `rounds` rings of 0..11, a plain
/// name of at most 24 characters, an http(s) avatar address of at most 512 and a bet of at least
/// 0; none when it is not a record or is over 2 KB.
std::optional<RoundBasePlayerData> ReadPoolRecord(const cloud::Variant& value, int rounds);

}  // namespace match
