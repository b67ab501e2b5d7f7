/*
 * Turns the store's types into the text of the REST and streaming protocol and back: locations to
 * URL paths, queries to URL arguments, events to server-sent event text. QueryArguments gives raw
 * values and QueryString percent-encodes them, whereas ParseLocation and ParseQuery expect text
 * already decoded, so each value is encoded and decoded just once. The parsers return false with a
 * reason when they refuse input. Only EventStreamReader keeps state: the unfinished line and event
 * carried from one chunk to the next.
 */
#include "platform/cloud/RestProtocol.h"

#include <charconv>

#include "platform/cloud/Node.h"
#include "platform/cloud/Path.h"
#include "platform/engine/Json.h"

namespace cloud::rest {
namespace {
// Compares ASCII ranges, so the locale has no say as it would with isalnum; bytes from 0x80 up are
// false and get escaped.
bool Unreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
         c == '.' || c == '~';
}

// Builds a string node so that the JSON writer adds the quotes and escapes. An order of $key is
// thus sent with its quotes, which QueryString then encodes as %22%24key%22.
std::string Quoted(const std::string& text) {
  auto n = std::make_shared<Node>();
  n->type = Node::Type::String;
  n->text = text;
  return Node::ToJson(n);
}

// A JSON text holding a string; false for anything else.
bool ReadString(const std::string& json, std::string& out) {
  std::string error;
  NodePtr n = Node::FromJson(json, &error);
  if (!error.empty() || !n || n->type != Node::Type::String) return false;
  out = n->text;
  return true;
}

// A JSON scalar (null included) for a bound.
bool ReadBound(const std::string& json, NodePtr& out) {
  // Objects and arrays have a depth above 0 and are turned away before the parser sees them. Only
  // the error text decides the result, so a null `out` without an error is accepted.
  if (JsonDepth(json) > 0) return false;
  std::string error;
  out = Node::FromJson(json, &error);
  return error.empty();
}

bool ReadCount(const std::string& text, std::size_t& out) {
  // Nine digits stop at 999999999, which fits even a 32-bit size_t. The end-pointer test refuses
  // "5x", and the last test refuses "0".
  if (text.empty() || text.size() > 9) return false;
  auto r = std::from_chars(text.data(), text.data() + text.size(), out);
  return r.ec == std::errc() && r.ptr == text.data() + text.size() && out > 0;
}

// Null means the argument is absent, which differs from present but empty. The pointer leads into
// `args`, so it is valid only while that map lives.
const std::string* Argument(const std::multimap<std::string, std::string>& args, const char* name) {
  auto it = args.find(name);
  return it == args.end() ? nullptr : &it->second;
}

// `why` is also the stop flag: once it is set, the remaining siblings return at once and the first
// reason stands. It recurses once per level of the value, so stack use grows with depth.
void CheckNode(const NodePtr& n, std::string& why) {
  if (!n || !why.empty()) return;
  if (n->type == Node::Type::String && n->text.size() > kMaxStringBytes) {
    why = "A text value is longer than 10 MB";
    return;
  }
  if (n->type != Node::Type::Map) return;
  for (auto& [k, c] : n->children) {
    if (k.size() > kMaxKeyBytes) {
      why = "A key is longer than 768 bytes";
      return;
    }
    CheckNode(c, why);
  }
}
}  // namespace

// Works on bytes, so a UTF-8 "é" becomes %C3%A9, and a slash inside a segment becomes %2F instead
// of splitting it. The unsigned loop variable keeps `c >> 4` a valid index from 0 to 15.
std::string Escape(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text) {
    if (Unreserved(c)) {
      out += char(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

std::string LocationUrl(const Path& path) {
  std::string url;
  for (auto& s : path.segments()) {
    url += '/';
    url += Escape(s);
  }
  if (url.empty()) url = "/";
  url += ".json";
  return url;
}

bool ParseLocation(std::string_view urlPath, Path& out, std::string* error) {
  constexpr std::string_view kSuffix = ".json";
  // The length test comes before the substr whose start is a subtraction that would wrap on
  // shorter text; "/.json" is the shortest location accepted.
  if (urlPath.empty() || urlPath[0] != '/' || urlPath.size() < 1 + kSuffix.size() ||
      urlPath.substr(urlPath.size() - kSuffix.size()) != kSuffix) {
    if (error) *error = "A location ends in \".json\"";
    return false;
  }
  // For "/a/b.json", 9 characters, this takes 9 - 1 - 5 = 3 from index 1: "a/b".
  std::string_view inner = urlPath.substr(1, urlPath.size() - 1 - kSuffix.size());
  if (inner.empty()) {
    out = Path();
    return true;
  }
  if (inner.back() == '/') inner.remove_suffix(1);  // "/a/.json" names a
  Path p = Path::Parse(inner);
  if (!p.valid()) {
    if (error) *error = p.error();
    return false;
  }
  for (auto& s : p.segments())
    if (s.size() > kMaxKeyBytes) {
      if (error) *error = "A key is longer than 768 bytes";
      return false;
    }
  out = std::move(p);
  return true;
}

std::vector<std::pair<std::string, std::string>> QueryArguments(const QueryParams& q) {
  std::vector<std::pair<std::string, std::string>> args;
  if (q.IsDefault()) return args;
  switch (q.order) {
    case QueryParams::Order::Key:
      args.emplace_back("orderBy", Quoted("$key"));
      if (q.hasStart) args.emplace_back("startAt", Quoted(q.startKey));
      if (q.hasEnd) args.emplace_back("endAt", Quoted(q.endKey));
      break;
    case QueryParams::Order::Value:
    case QueryParams::Order::Child:
      args.emplace_back("orderBy", Quoted(q.order == QueryParams::Order::Value ? "$value" : q.childPath.ToString()));
      // Bounds are written as JSON so that their type survives: the text "5" keeps its quotes and
      // is not read back as the number 5.
      if (q.hasStart) args.emplace_back("startAt", Node::ToJson(q.startValue));
      if (q.hasEnd) args.emplace_back("endAt", Node::ToJson(q.endValue));
      break;
  }
  if (q.limit != QueryParams::Limit::None)
    args.emplace_back(q.limit == QueryParams::Limit::First ? "limitToFirst" : "limitToLast",
                      std::to_string(q.limitCount));
  return args;
}

std::string QueryString(const std::vector<std::pair<std::string, std::string>>& arguments) {
  std::string s;
  for (auto& [k, v] : arguments) {
    s += s.empty() ? '?' : '&';
    s += Escape(k);
    s += '=';
    s += Escape(v);
  }
  return s;
}

bool ParseQuery(const std::multimap<std::string, std::string>& args, QueryParams& q, std::string* error) {
  auto fail = [&](const char* why) {
    if (error) *error = why;
    return false;
  };
  const std::string* orderBy = Argument(args, "orderBy");
  const std::string* startAt = Argument(args, "startAt");
  const std::string* endAt = Argument(args, "endAt");
  const std::string* equalTo = Argument(args, "equalTo");
  const std::string* first = Argument(args, "limitToFirst");
  const std::string* last = Argument(args, "limitToLast");
  // Without orderBy the other arguments have no meaning and are refused. With none of them, `q` is
  // left as the caller passed it, so it should start as a default query.
  if (!orderBy) {
    if (startAt || endAt || equalTo || first || last) return fail("orderBy must be given with other query arguments");
    return true;
  }
  std::string order;
  if (!ReadString(*orderBy, order)) return fail("orderBy must be a JSON string");
  if (first && last) return fail("limitToFirst and limitToLast cannot both be given");
  if (equalTo && (startAt || endAt)) return fail("equalTo cannot be given with startAt or endAt");
  // An equality is a range with the same value at both ends: equalTo=5 sets start and end to 5,
  // and both flags below become true.
  if (equalTo) startAt = endAt = equalTo;
  if (order == "$key") {
    q.order = QueryParams::Order::Key;
    if (startAt && !ReadString(*startAt, q.startKey)) return fail("startAt must be a JSON string when ordering by key");
    if (endAt && !ReadString(*endAt, q.endKey)) return fail("endAt must be a JSON string when ordering by key");
  } else {
    if (order == "$value") {
      q.order = QueryParams::Order::Value;
    } else if (order == "$priority") {
      return fail("ordering by priority is not supported");
    } else {
      Path child = Path::Parse(order);
      if (!child.valid() || child.isRoot()) return fail("orderBy names no valid child path");
      q.order = QueryParams::Order::Child;
      q.childPath = child;
    }
    if (startAt && !ReadBound(*startAt, q.startValue)) return fail("startAt must be a JSON text, number, boolean or null");
    if (endAt && !ReadBound(*endAt, q.endValue)) return fail("endAt must be a JSON text, number, boolean or null");
  }
  // Reached only after both bounds were read. An earlier failure may leave `q` partly filled, so
  // callers must not use it after false.
  q.hasStart = startAt != nullptr;
  q.hasEnd = endAt != nullptr;
  if (first || last) {
    if (!ReadCount(first ? *first : *last, q.limitCount)) return fail("a limit must be a whole number above 0");
    q.limit = first ? QueryParams::Limit::First : QueryParams::Limit::Last;
  }
  return true;
}

std::size_t JsonDepth(std::string_view json) { return engine::JsonDepth(json); }

std::string CheckLimits(const NodePtr& value) {
  std::string why;
  CheckNode(value, why);
  return why;
}

// `data` goes out on a single data line and so must hold no line break, as the reader would take
// what follows for another field. An id of 0 is left out, and the reader reports a missing id as
// 0.
std::string EventText(std::string_view name, std::string_view data, uint64_t id) {
  std::string s;
  s.reserve(name.size() + data.size() + 32);
  s += "event: ";
  s += name;
  s += "\ndata: ";
  s += data;
  s += '\n';
  if (id) {
    s += "id: ";
    s += std::to_string(id);
    s += '\n';
  }
  s += '\n';
  return s;
}

// A chunk may end anywhere. "data: a" followed by "b\n\n" first waits in partial_, then becomes
// the line "data: ab", and the empty line after it calls the handler with "ab".
bool EventStreamReader::Feed(std::string_view bytes) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '\n') continue;
    std::string_view piece = bytes.substr(start, i - start);
    start = i + 1;
    if (!partial_.empty()) {
      partial_.append(piece);
      std::string line = std::move(partial_);
      // A moved-from string has no promised content, so it is cleared before the next chunk relies
      // on it being empty.
      partial_.clear();
      if (!line.empty() && line.back() == '\r') line.pop_back();
      Line(line);
    } else {
      if (!piece.empty() && piece.back() == '\r') piece.remove_suffix(1);
      Line(piece);
    }
    if (data_.size() > maxEventBytes_) return false;
  }
  partial_.append(bytes.substr(start));
  // Counting the unfinished tail along with the data stops a line that never ends from growing
  // without bound.
  return partial_.size() + data_.size() <= maxEventBytes_;
}

void EventStreamReader::Line(std::string_view line) {
  if (line.empty()) {
    // An empty line ends the event, and extra empty lines call nothing. The id is reset as well,
    // so an event without one reports 0 and not its predecessor's.
    if (!event_.empty() || hasData_) handler_(event_, data_, id_);
    event_.clear();
    data_.clear();
    hasData_ = false;
    id_ = 0;
    return;
  }
  if (line[0] == ':') return;  // a comment
  std::size_t colon = line.find(':');
  std::string_view field = line.substr(0, colon);
  std::string_view value = colon == std::string_view::npos ? std::string_view() : line.substr(colon + 1);
  if (!value.empty() && value[0] == ' ') value.remove_prefix(1);
  if (field == "event") {
    event_ = value;
  } else if (field == "data") {
    // Repeated data lines are joined with a line break. The flag, unlike testing data_ for
    // emptiness, also counts an empty first line: "data:" then "data: x" gives "\nx".
    if (hasData_) data_ += '\n';
    data_ += value;
    hasData_ = true;
  } else if (field == "id") {
    uint64_t id = 0;
    auto r = std::from_chars(value.data(), value.data() + value.size(), id);
    id_ = r.ec == std::errc() ? id : 0;
  }
}

}  // namespace cloud::rest
