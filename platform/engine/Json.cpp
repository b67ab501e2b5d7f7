#include "platform/engine/Json.h"

namespace engine {
namespace {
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

  DepthLimited(Json& result, int maxDepth) : builder_(result, false), maxDepth_(maxDepth) {}

  bool null() { return builder_.null(); }
  bool boolean(bool v) { return builder_.boolean(v); }
  bool number_integer(number_integer_t v) { return builder_.number_integer(v); }
  bool number_unsigned(number_unsigned_t v) { return builder_.number_unsigned(v); }
  bool number_float(number_float_t v, const string_t& s) { return builder_.number_float(v, s); }
  bool string(string_t& v) { return builder_.string(v); }
  bool binary(binary_t& v) { return builder_.binary(v); }
  bool start_object(std::size_t n) { return Open() && builder_.start_object(n); }
  bool key(string_t& v) { return builder_.key(v); }
  bool end_object() {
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
  DepthLimited<Json> sax(result, maxDepth);
  bool ok = Json::sax_parse(text.begin(), text.end(), &sax, Json::input_format_t::json, true, comments);
  if (!ok) {
    if (error) *error = sax.error().empty() ? std::string("not valid JSON") : sax.error();
    return Json(Json::value_t::discarded);
  }
  return result;
}

template nlohmann::json ParseJson<nlohmann::json>(std::string_view, int, bool, std::string*);
template nlohmann::ordered_json ParseJson<nlohmann::ordered_json>(std::string_view, int, bool, std::string*);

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
      --depth;
    }
  }
  return deepest;
}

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
    if (end - p < more) return false;
    if (*p < lo || *p > hi) return false;
    for (int i = 1; i < more; ++i)
      if ((p[i] & 0xC0) != 0x80) return false;
    p += more;
  }
  return true;
}

}  // namespace engine
