/*
 * Parses JSON text into a tree in two stages, and checks raw text without building one. ParseJson
 * first runs FastReader, a recursive reader whose steps move one shared cursor and return false at
 * the first thing they do not accept. A false drops the partial tree and parses the text again
 * from its start through DepthLimited, so refusing valid input costs time but does not change the
 * result. Both stages apply the same nesting limit. IsValidUtf8 also serves the fast reader's
 * strings.
 */
#include "platform/engine/Json.h"

#include <charconv>
#include <cmath>

namespace engine {
namespace {
// Content, saves and answers are read at every start; the library's reader takes most of that time
// in its character-by-character lexer. This reader builds the same tree straight from the text and
// gives up at anything it is not sure of (a malformed or unusual document, a number that needs care),
// which then goes to the library's reader: what is accepted, what it becomes and every error
// message stay the library's.
template <class Json>
class FastReader {
 public:
  FastReader(std::string_view text, int maxDepth, bool comments)
      : p_(text.data()), end_(text.data() + text.size()), maxDepth_(maxDepth), comments_(comments) {}

  // Succeeds only when one value, with space around it, uses up the whole text; `out` may be half
  // filled on false.
  bool Read(Json& out) {
    if (p_ != end_ && static_cast<unsigned char>(*p_) == 0xEF) return false;  // a byte order mark
    return Space() && Value(out, 0) && Space() && p_ == end_;
  }

 private:
  using Object = typename Json::object_t;
  using Array = typename Json::array_t;

  // Whitespace and, when allowed, comments; false on a comment the library should judge.
  bool Space() {
    for (;;) {
      while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
      // True means only that the cursor is past the space; callers must test for the end
      // themselves.
      if (p_ == end_ || *p_ != '/') return true;
      if (!comments_ || end_ - p_ < 2) return false;
      if (p_[1] == '/') {
        p_ += 2;
        while (p_ != end_ && *p_ != '\n' && *p_ != '\r') {
          if (*p_ == '\0') return false;
          ++p_;
        }
      } else if (p_[1] == '*') {
        p_ += 2;
        for (;;) {
          if (p_ == end_ || *p_ == '\0') return false;
          if (*p_ == '*' && p_ + 1 != end_ && p_[1] == '/') break;
          ++p_;
        }
        p_ += 2;
      } else {
        return false;
      }
    }
  }

  // `depth` is the number of containers already open. Containers get one more and compare it with
  // the limit before reading on, which bounds the recursion: with a limit of 1, [1] passes and
  // [[1]] is refused at its inner bracket.
  bool Value(Json& out, int depth) {
    if (p_ == end_) return false;
    switch (*p_) {
      case '{': return ObjectValue(out, depth + 1);
      case '[': return ArrayValue(out, depth + 1);
      case '"': {
        std::string s;
        if (!String(s)) return false;
        out = Json(std::move(s));
        return true;
      }
      case 't': return Literal("true", Json(true), out);
      case 'f': return Literal("false", Json(false), out);
      case 'n': return Literal("null", Json(nullptr), out);
      default: return Number(out);
    }
  }

  // Only the word itself is matched. In "truex" the x is left for the caller, which finds no
  // comma, bracket or end there and refuses.
  bool Literal(std::string_view word, Json value, Json& out) {
    if (std::size_t(end_ - p_) < word.size() || std::string_view(p_, word.size()) != word) return false;
    p_ += word.size();
    out = std::move(value);
    return true;
  }

  bool ObjectValue(Json& out, int depth) {
    if (depth > maxDepth_) return false;
    ++p_;
    out = Json(Json::value_t::object);
    Object& object = out.template get_ref<Object&>();
    if (!Space()) return false;
    if (p_ != end_ && *p_ == '}') return ++p_, true;
    std::string key;
    for (;;) {
      // A quote is required on every turn, so the comma in {"a":1,} leads to a refusal at the
      // brace.
      if (p_ == end_ || *p_ != '"' || !String(key) || !Space() || p_ == end_ || *p_ != ':') return false;
      ++p_;
      // A key given twice keeps its first place and its last value, as the library's reader does.
      if (!Space() || !Value(object[key], depth) || !Space() || p_ == end_) return false;
      if (*p_ == '}') return ++p_, true;
      if (*p_ != ',') return false;
      ++p_;
      if (!Space()) return false;
    }
  }

  bool ArrayValue(Json& out, int depth) {
    if (depth > maxDepth_) return false;
    ++p_;
    out = Json(Json::value_t::array);
    Array& array = out.template get_ref<Array&>();
    if (!Space()) return false;
    if (p_ != end_ && *p_ == ']') return ++p_, true;
    for (;;) {
      // The new slot is filled completely before another is added; growing the array may move its
      // elements and would leave the reference from back() dangling.
      array.emplace_back();
      if (!Value(array.back(), depth) || !Space() || p_ == end_) return false;
      if (*p_ == ']') return ++p_, true;
      if (*p_ != ',') return false;
      ++p_;
      if (!Space()) return false;
    }
  }

  static int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }
  bool Code(unsigned& code) {
    if (end_ - p_ < 4) return false;
    code = 0;
    for (int i = 0; i < 4; ++i) {
      int h = Hex(p_[i]);
      if (h < 0) return false;
      code = code * 16 + unsigned(h);
    }
    p_ += 4;
    return true;
  }
  // Writes one code point as UTF-8 in one to four bytes, with six bits in each byte after the
  // first: 0xE9 becomes 0xC3 0xA9. The caller must have ruled out lone surrogates and values above
  // 0x10FFFF.
  static void Append(std::string& s, unsigned code) {
    if (code < 0x80) {
      s += char(code);
    } else if (code < 0x800) {
      s += char(0xC0 | (code >> 6)), s += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      s += char(0xE0 | (code >> 12)), s += char(0x80 | ((code >> 6) & 0x3F)), s += char(0x80 | (code & 0x3F));
    } else {
      s += char(0xF0 | (code >> 18)), s += char(0x80 | ((code >> 12) & 0x3F));
      s += char(0x80 | ((code >> 6) & 0x3F)), s += char(0x80 | (code & 0x3F));
    }
  }

  // A string at p_ (on its opening quote), into `s`.
  bool String(std::string& s) {
    s.clear();
    ++p_;
    for (;;) {
      const char* run = p_;
      bool wide = false;
      while (p_ != end_ && *p_ != '"' && *p_ != '\\') {
        auto c = static_cast<unsigned char>(*p_);
        if (c < 0x20) return false;
        wide |= c >= 0x80;
        ++p_;
      }
      // Checking run by run is enough: quotes and backslashes are ASCII and cannot lie inside a
      // multi-byte character, so a sequence cut by one is malformed anyway. Runs of pure ASCII
      // skip the check.
      if (wide && !IsValidUtf8(std::string_view(run, std::size_t(p_ - run)))) return false;
      s.append(run, p_);
      if (p_ == end_) return false;
      if (*p_ == '"') return ++p_, true;
      if (++p_ == end_) return false;
      switch (*p_++) {
        case '"': s += '"'; break;
        case '\\': s += '\\'; break;
        case '/': s += '/'; break;
        case 'b': s += '\b'; break;
        case 'f': s += '\f'; break;
        case 'n': s += '\n'; break;
        case 'r': s += '\r'; break;
        case 't': s += '\t'; break;
        case 'u': {
          unsigned code = 0;
          if (!Code(code) || (code >= 0xDC00 && code <= 0xDFFF)) return false;
          if (code >= 0xD800 && code <= 0xDBFF) {
            unsigned low = 0;
            if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') return false;
            p_ += 2;
            if (!Code(low) || low < 0xDC00 || low > 0xDFFF) return false;
            // Each half carries 10 bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
          }
          Append(s, code);
          break;
        }
        default: return false;
      }
    }
  }

  // A number in JSON's grammar. Whole numbers short enough to fit for certain become what the
  // library makes of them (unsigned without a sign, signed with one); longer ones go to the library.
  bool Number(Json& out) {
    const char* start = p_;
    auto digits = [&] {
      const char* from = p_;
      while (p_ != end_ && *p_ >= '0' && *p_ <= '9') ++p_;
      return std::size_t(p_ - from);
    };
    bool negative = p_ != end_ && *p_ == '-';
    if (negative) ++p_;
    if (p_ == end_ || *p_ < '0' || *p_ > '9') return false;
    std::size_t whole = 0;
    if (*p_ == '0') ++p_, whole = 1;
    else whole = digits();
    bool fraction = false;
    if (p_ != end_ && *p_ == '.') {
      ++p_;
      if (digits() == 0) return false;
      fraction = true;
    }
    if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
      ++p_;
      if (p_ != end_ && (*p_ == '+' || *p_ == '-')) ++p_;
      if (digits() == 0) return false;
      fraction = true;
    }
    if (p_ != end_ && *p_ >= '0' && *p_ <= '9') return false;  // "01"
    if (!fraction) {
      // Nineteen digits reach at most 9999999999999999999, below the unsigned 64-bit limit of
      // 18446744073709551615, and eighteen fit a signed one. Some longer numbers would fit too,
      // but they take the slower path.
      if (whole > (negative ? 18u : 19u)) return false;
      if (negative) {
        std::int64_t v = 0;
        if (std::from_chars(start, p_, v).ec != std::errc()) return false;
        out = Json(static_cast<typename Json::number_integer_t>(v));
      } else {
        std::uint64_t v = 0;
        if (std::from_chars(start, p_, v).ec != std::errc()) return false;
        out = Json(static_cast<typename Json::number_unsigned_t>(v));
      }
      return true;
    }
    double v = 0;
    auto [end, ec] = std::from_chars(start, p_, v);
    // Values out of range, such as 1e400, come back with an error code and are refused.
    if (ec != std::errc() || end != p_ || !std::isfinite(v)) return false;
    out = Json(static_cast<typename Json::number_float_t>(v));
    return true;
  }

  const char* p_;
  const char* end_;
  int maxDepth_;
  bool comments_;
};


// The library's own tree builder, with a count of open containers in front of it.
template <class Json>
class DepthLimited {
 public:
  using Builder = nlohmann::detail::json_sax_dom_parser<Json>;
  using number_integer_t = typename Json::number_integer_t;
  using number_unsigned_t = typename Json::number_unsigned_t;
  using number_float_t = typename Json::number_float_t;
  using string_t = typename Json::string_t;
  using binary_t = typename Json::binary_t;

  // `false` turns off the builder's exceptions for errors; parse_error below keeps the message as
  // text instead.
  DepthLimited(Json& result, int maxDepth) : builder_(result, false), maxDepth_(maxDepth) {}

  bool null() { return builder_.null(); }
  bool boolean(bool v) { return builder_.boolean(v); }
  bool number_integer(number_integer_t v) { return builder_.number_integer(v); }
  bool number_unsigned(number_unsigned_t v) { return builder_.number_unsigned(v); }
  bool number_float(number_float_t v, const string_t& s) { return builder_.number_float(v, s); }
  bool string(string_t& v) { return builder_.string(v); }
  bool binary(binary_t& v) { return builder_.binary(v); }
  // Open runs first, so a container past the limit is never handed to the builder, and the false
  // stops the parse.
  bool start_object(std::size_t n) { return Open() && builder_.start_object(n); }
  bool key(string_t& v) { return builder_.key(v); }
  bool end_object() {
    // Closing gives the level back, so siblings do not add up: [[],[]] reaches 2, not 3.
    --depth_;
    return builder_.end_object();
  }
  bool start_array(std::size_t n) { return Open() && builder_.start_array(n); }
  bool end_array() {
    --depth_;
    return builder_.end_array();
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
    error_ = e.what();
    return false;
  }
  const std::string& error() const { return error_; }

 private:
  bool Open() {
    if (++depth_ <= maxDepth_) return true;
    error_ = "nested deeper than " + std::to_string(maxDepth_) + " levels";
    return false;
  }

  Builder builder_;
  int maxDepth_;
  int depth_ = 0;
  std::string error_;
};
}  // namespace

template <class Json>
Json ParseJson(std::string_view text, int maxDepth, bool comments, std::string* error) {
  Json result;
  if (FastReader<Json>(text, maxDepth, comments).Read(result)) return result;
  // The fast reader may have left part of a tree here.
  result = Json();
  DepthLimited<Json> sax(result, maxDepth);
  // The `true` makes anything but space after the document an error, as in FastReader::Read.
  bool ok = Json::sax_parse(text.begin(), text.end(), &sax, Json::input_format_t::json, true, comments);
  if (!ok) {
    if (error) *error = sax.error().empty() ? std::string("not valid JSON") : sax.error();
    return Json(Json::value_t::discarded);
  }
  return result;
}

// The header only declares the template, so another Json type needs its own line here to link.
template nlohmann::json ParseJson<nlohmann::json>(std::string_view, int, bool, std::string*);
template nlohmann::ordered_json ParseJson<nlohmann::ordered_json>(std::string_view, int, bool, std::string*);

// Counts brackets in one pass without recursion. Kinds are not matched and syntax is not checked:
// {"a":["[",{}]} gives 3, the quoted bracket not counting.
std::size_t JsonDepth(std::string_view text) {
  std::size_t depth = 0, deepest = 0;
  bool inString = false, escaped = false;
  for (char c : text) {
    if (inString) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '{' || c == '[') {
      if (++depth > deepest) deepest = depth;
    } else if ((c == '}' || c == ']') && depth > 0) {
      // A stray closer at depth 0 is skipped, because the unsigned count would wrap.
      --depth;
    }
  }
  return deepest;
}

// Each lead byte fixes how many continuation bytes follow and what range the first may have. E0 80
// 80 fails because 80 is below A0, ED A0 80 because A0 is above 9F. Empty text is valid.
bool IsValidUtf8(std::string_view text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* end = p + text.size();
  while (p < end) {
    unsigned char c = *p++;
    if (c < 0x80) continue;
    int more;
    unsigned lo = 0x80, hi = 0xBF;  // the allowed range of the first continuation byte
    if (c >= 0xC2 && c <= 0xDF) {
      more = 1;
    } else if (c >= 0xE0 && c <= 0xEF) {
      more = 2;
      if (c == 0xE0) lo = 0xA0;        // overlong
      else if (c == 0xED) hi = 0x9F;   // surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
      more = 3;
      if (c == 0xF0) lo = 0x90;        // overlong
      else if (c == 0xF4) hi = 0x8F;   // above U+10FFFF
    } else {
      return false;
    }
    // Must come before the reads below, which could otherwise pass the end of the text.
    if (end - p < more) return false;
    if (*p < lo || *p > hi) return false;
    for (int i = 1; i < more; ++i)
      if ((p[i] & 0xC0) != 0x80) return false;
    p += more;
  }
  return true;
}

}  // namespace engine
