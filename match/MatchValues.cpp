/*
 * Turns loose input, such as cloud variants, stored text and other players' records, into bounded
 * plain values. Bad input does not throw here: a score falls back to 0, while a count, a deadline
 * or a pool record comes back as none, so callers must test for it. ReadPoolRecord builds on the
 * smaller readers, passing the name, address, bet and rings through their own filters. The
 * functions keep no state and can be called in any order.
 */
#include "match/MatchValues.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "match/RoundBasePlayerData.h"
#include "platform/engine/Format.h"

namespace match {

namespace {

// Nineteen characters, a length ParseDeadline also relies on.
constexpr std::string_view kDeadlinePattern = "yyyy/MM/dd HH:mm:ss";

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Plain decimal text only: from_chars would also take "nan" and "inf", which must not get in.
std::optional<double> DecimalText(std::string_view s) {
  s = Trim(s);
  if (s.empty() || s.size() > 64) return std::nullopt;
  for (char c : s)
    if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E')) return std::nullopt;
  // from_chars takes a leading minus but not a plus, so "+2.5" would fail without this.
  if (s.front() == '+') s.remove_prefix(1);
  double v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
  // All of the text must be used: "1.5.2" stops at the second dot and gives none, and so does
  // "1e999", which is out of range.
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::optional<std::string> TextField(const cloud::Variant::Map& m, const char* key) {
  auto it = m.find(key);
  if (it == m.end() || !it->second.isString()) return std::nullopt;
  return it->second.stringValue();
}

// Tags out, then any stray angle bracket, then control characters; cut at whole UTF-8 characters.
std::string PlainName(std::string_view text) {
  // "a<b>c" becomes "ac"; a "<" that is not closed drops the rest, so "1 < 2" keeps only "1 ".
  std::string out;
  bool inTag = false;
  for (char c : text) {
    if (c == '<') inTag = true;
    else if (c == '>') inTag = false;
    else if (!inTag && static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) out += c;
  }
  std::size_t chars = 0, i = 0;
  for (; i < out.size(); ++i) {
    // Bytes of the form 10xxxxxx continue a character and are not counted. The loop therefore
    // stops on the first byte of the 25th character, and the 24th keeps all its bytes.
    if ((static_cast<unsigned char>(out[i]) & 0xC0) == 0x80) continue;
    if (chars == kMaxDisplayName) break;
    ++chars;
  }
  out.resize(i);
  return out;
}

bool IsWebAddress(std::string_view url) {
  if (url.size() > kMaxAvatarUrl) return false;
  for (char c : url)
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
  return url.starts_with("https://") || url.starts_with("http://");
}

}  // namespace

// With no slash or dot in the allowed set, an id stays a single path segment. "2024-ab" passes;
// "2024" fails for lack of a "-".
bool IsMatchId(std::string_view id) {
  if (id.empty() || id.size() > 128 || id.front() != '2' || id.find('-') == std::string_view::npos) return false;
  for (char c : id) {
    bool ok = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

double ScoreValue(const cloud::Variant& value) {
  double v = 0;
  if (value.isNumber()) v = value.doubleValue();
  else if (value.isString()) v = DecimalText(value.stringValue()).value_or(0.0);
  return std::isfinite(v) && v > 0 ? v : 0.0;
}

std::optional<int> CountValue(const cloud::Variant& value) {
  if (value.isInt64()) {
    int64_t v = value.int64Value();
    // Tested before narrowing, so 3000000000 gives none and does not wrap.
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return std::nullopt;
    return int(v);
  }
  if (value.isDouble()) {
    double d = value.doubleValue();
    // 3.0 counts as 3 and 3.5 as none. The range test must come before the cast, which is
    // undefined for a double that does not fit an int.
    if (!std::isfinite(d) || d != std::trunc(d) || std::fabs(d) > double(std::numeric_limits<int>::max()))
      return std::nullopt;
    return int(d);
  }
  if (!value.isString()) return std::nullopt;
  std::string_view s = Trim(value.stringValue());
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  int v = 0;
  // Text is stricter than a number: "3.0" stops at the dot and gives none.
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

std::optional<engine::DateTime> ParseDeadline(std::string_view text) {
  // Every field needs its leading zeros: "2024/1/2 03:04:05" has 17 characters and is refused.
  if (text.size() != kDeadlinePattern.size()) return std::nullopt;
  return engine::format::ParseDate(text, kDeadlinePattern, engine::DateTimeKind::Utc,
                                   engine::format::Culture::Get("en-US"));
}

std::string FormatDeadline(engine::DateTime utc) {
  return engine::format::Date(utc, kDeadlinePattern, engine::format::Culture::Get("en-US"));
}

// A deadline already past gives zero, and one 45 days away gives 30 days.
engine::TimeSpan DelayUntil(engine::DateTime deadline, engine::DateTime nowUtc) {
  engine::TimeSpan d = deadline - nowUtc;
  const engine::TimeSpan cap = engine::TimeSpan::FromDays(30);
  if (d < engine::TimeSpan()) return engine::TimeSpan();
  return d > cap ? cap : d;
}

std::optional<RoundBasePlayerData> ReadPoolRecord(const cloud::Variant& value, int rounds) {
  cloud::Variant record;
  if (value.isString()) {
    // Checked before parsing, so oversized text costs no parse; the later size test covers records
    // that arrive as a map.
    if (value.stringValue().size() > kMaxPoolRecordBytes) return std::nullopt;
    auto parsed = cloud::Variant::FromJson(value.stringValue(), 8);
    if (!parsed) return std::nullopt;
    record = std::move(*parsed);
  } else {
    record = value;
  }
  if (!record.isMap() || record.ToJson().size() > kMaxPoolRecordBytes) return std::nullopt;
  const cloud::Variant::Map& m = record.map();

  RoundBasePlayerData out;
  out.DisplayName = PlainName(TextField(m, "DisplayName").value_or(""));
  std::string url = TextField(m, "AvatarUrl").value_or("");
  out.AvatarUrl = IsWebAddress(url) ? url : std::string();
  auto bet = m.find("Bet");
  if (bet != m.end()) out.Bet = std::max(0, CountValue(bet->second).value_or(0));
  // Rounds the record lacks count as misses; rings outside 0..11 are held to the nearest end.
  auto score = m.find("Score");
  // Rounds are keyed by their index as text. With 3 rounds, {"0": 10, "2": 15} gives 10, 0, 11.
  // The result has exactly `rounds` entries, or none when `rounds` is negative.
  for (int i = 0; i < std::max(rounds, 0); ++i) {
    int ring = 0;
    if (score != m.end() && score->second.isMap()) {
      auto r = score->second.map().find(std::to_string(i));
      if (r != score->second.map().end()) ring = std::clamp(CountValue(r->second).value_or(0), 0, kMaxRing);
    }
    out.Score.push_back(ring);
  }
  return out;
}

}  // namespace match
