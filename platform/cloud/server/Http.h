#pragma once
// A request and its answer as the service sees them, apart from any socket, so the service can be
// driven directly (tests, fuzzing) as well as through the HTTP front.
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace cloud::server {

struct HttpRequest {
  std::string method;  // GET, PUT, POST, PATCH, DELETE
  std::string path;    // the URL path, percent-decoded
  std::multimap<std::string, std::string> params;  // decoded query arguments
  std::map<std::string, std::string> headers;      // names in lower case
  std::string body;

  /// The header's value, or "" when it is absent (`name` in lower case).
  const std::string& Header(const std::string& name) const;
  const std::string* Param(const std::string& name) const;

  /// A request for `target` as it stands in a request line ("/a/b.json?orderBy=%22%24key%22"): the
  /// path percent-decoded, the URL's arguments decoded. Nothing else (never a form body) gives
  /// arguments, so an "auth" or "print" cannot be smuggled in a value.
  static HttpRequest ForTarget(std::string method, std::string_view target);
};

struct HttpResponse {
  int status = 200;
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;

  /// {"error": message} with `status`.
  static HttpResponse Error(int status, std::string_view message);
  static HttpResponse Json(std::string body, int status = 200);
};

}  // namespace cloud::server
