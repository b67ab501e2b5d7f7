/*
 * Builds requests and answers without a socket: ForTarget splits and decodes a request target,
 * while Error and Json fill in an answer.
 */
#include "platform/cloud/server/Http.h"

#include <httplib.h>

#include <nlohmann/json.hpp>

namespace cloud::server {

const std::string& HttpRequest::Header(const std::string& name) const {
  // Static because the caller gets a reference, which must stay valid after the return.
  static const std::string kNone;
  auto it = headers.find(name);
  return it == headers.end() ? kNone : it->second;
}

const std::string* HttpRequest::Param(const std::string& name) const {
  auto it = params.find(name);
  return it == params.end() ? nullptr : &it->second;
}

HttpRequest HttpRequest::ForTarget(std::string method, std::string_view target) {
  HttpRequest r;
  r.method = std::move(method);
  const std::size_t q = target.find('?');
  // Without a '?', `q` is npos and substr takes the whole target. The false keeps a '+' in the
  // path as it is.
  r.path = httplib::detail::decode_url(std::string(target.substr(0, q)), false);
  if (q != std::string_view::npos) {
    httplib::Params params;
    httplib::detail::parse_query_text(std::string(target.substr(q + 1)), params);
    for (auto& [k, v] : params) r.params.emplace(k, v);
  }
  return r;
}

HttpResponse HttpResponse::Error(int status, std::string_view message) {
  HttpResponse r;
  r.status = status;
  // The replace handler substitutes invalid UTF-8 in the message, where the default one would
  // throw.
  r.body = nlohmann::json({{"error", message}}).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return r;
}

HttpResponse HttpResponse::Json(std::string body, int status) {
  HttpResponse r;
  r.status = status;
  r.body = std::move(body);
  return r;
}

}  // namespace cloud::server
