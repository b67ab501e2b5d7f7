#pragma once
// The parts of the hosted database's REST and streaming protocol that the network client writes
// and the local server reads, kept in one place so the two ends agree.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/cloud/QueryParams.h"

namespace cloud::rest {

/// Limits of the hosted service that the local server also holds to (with the store's depth limit:
/// a path of at most kMaxDepth segments, a value of at most kMaxDepth levels below its path).
inline constexpr std::size_t kMaxKeyBytes = 768;               // one key, in UTF-8 bytes
inline constexpr std::size_t kMaxStringBytes = 10u << 20;      // one string value
/// Extensions of the local server under a prefix no data key can take ("." is refused in keys).
inline constexpr std::string_view kVersionHeader = "X-Longshot-Version";  // a write's place in order
inline constexpr std::string_view kSessionHeader = "X-Longshot-Session";  // the stream's connection

/// "/a/b.json" for a location, every segment percent-encoded ("/.json" for the root).
std::string LocationUrl(const Path& path);
/// Reads a percent-decoded URL path back: "/a/b.json" → a/b. False (with the reason) when the path
/// does not end in ".json" or a segment is not a valid key.
bool ParseLocation(std::string_view urlPath, Path& out, std::string* error);
/// Percent-encodes everything but unreserved characters.
std::string Escape(std::string_view text);

/// The query's arguments, in the hosted protocol's form (orderBy="$key", startAt=5, ...); none
/// for a plain location.
std::vector<std::pair<std::string, std::string>> QueryArguments(const QueryParams& query);
/// "?a=b&c=d" (escaped), or "" when there are none.
std::string QueryString(const std::vector<std::pair<std::string, std::string>>& arguments);
/// Reads the query arguments of a request (decoded values); false with the reason for a query the
/// service refuses (bad JSON, both limits, a bound without an order, ...).
bool ParseQuery(const std::multimap<std::string, std::string>& arguments, QueryParams& query, std::string* error);

/// The deepest nesting of objects and arrays in a JSON text, read without parsing it (strings are
/// skipped), so that overly deep input is refused before a parser recurses into it.
std::size_t JsonDepth(std::string_view json);
/// Checks the sizes the hosted service checks in a written value: key length and string size.
/// Empty when acceptable, else the reason.
std::string CheckLimits(const NodePtr& value);
/// The deepest a server's answer can be nested (a path and a value below it at their limits).
inline constexpr std::size_t kMaxAnswerDepth = 2 * kMaxDepth + 4;

/// One server-sent event: "event: put\ndata: {...}\nid: 7\n\n" (no id line when `id` is 0).
std::string EventText(std::string_view name, std::string_view data, uint64_t id = 0);

/// Reads server-sent events from a byte stream, chunk by chunk.
class EventStreamReader {
 public:
  using Handler = std::function<void(const std::string& event, const std::string& data, uint64_t id)>;
  explicit EventStreamReader(Handler handler, std::size_t maxEventBytes = 64u << 20)
      : handler_(std::move(handler)), maxEventBytes_(maxEventBytes) {}
  /// False once the stream broke the format or an event grew past the limit (stop reading then).
  bool Feed(std::string_view bytes);

 private:
  void Line(std::string_view line);
  Handler handler_;
  std::size_t maxEventBytes_;
  std::string partial_, event_, data_;
  uint64_t id_ = 0;
  bool hasData_ = false;
};

}  // namespace cloud::rest
