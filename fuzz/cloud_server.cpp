// Requests to the local cloud server (longshot-cloud) as they arrive from a client, with the shipped
// rules: every answer is one the protocol has (never a failure of the server's own), every error is
// {"error": text}, every event a stream sends is well formed, and what the server acknowledged is
// what its store file holds.
//
// An input is up to 12 requests separated by NUL bytes, each written as it goes over the wire:
//   METHOD /path.json?arguments      (the request line's target, percent-encoded)
//   name: value                      (headers, until an empty line)
//                                    (the rest is the body)
// "@A" and "@B" stand for the tokens of two signed-in devices (0123...cdef and fedc...3210),
// "@admin" for the administrator's, "@S" for the id of the last connection session the input opened
// (GET /.lsession.json with "accept: text/event-stream"). With LONGSHOT_FUZZ_TRACE set, each
// request's answer is printed (for writing seeds that reach past the rules).
#include <stdlib.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/cloud/Node.h"
#include "platform/cloud/server/Service.h"
#include "platform/cloud/server/Storage.h"

namespace {
using cloud::server::EventStream;
using cloud::server::HttpRequest;
using cloud::server::HttpResponse;
using cloud::server::Service;

constexpr const char* kDeviceA = "0123456789abcdef0123456789abcdef";
constexpr const char* kDeviceB = "fedcba9876543210fedcba9876543210";

struct Device {
  const char* id;
  std::string uid, token;
};

struct World {
  std::string folder;
  std::unique_ptr<Service> service;
  Device a{kDeviceA, {}, {}}, b{kDeviceB, {}, {}};
};

[[noreturn]] void Fail(const char* what, const std::string& detail) {
  std::fprintf(stderr, "cloud_server: %s: %.2000s\n", what, detail.c_str());
  std::abort();
}

HttpResponse Call(Service& s, const std::string& method, const std::string& target, const std::string& body = "") {
  HttpRequest r = HttpRequest::ForTarget(method, target);
  r.body = body;
  return s.Handle(r);
}

HttpResponse AsAdmin(Service& s, const std::string& method, const std::string& path, const std::string& body = "") {
  return Call(s, method, path + "?auth=" + s.adminToken(), body);
}

std::unique_ptr<Service> OpenService(const std::string& folder) {
  Service::Options o;
  o.folder = folder;
  o.rulesFile = LONGSHOT_SOURCE_DIR "/assets/cloud/rules.json";
  o.testMode = true;
  o.maxBodyBytes = 1 << 20;
  std::string error;
  auto s = Service::Open(o, &error);
  if (!s) Fail("the service does not open", error);
  return s;
}

// A fresh tree holding only the two devices' claims, as the game makes them at its first sign-in.
void Reset(World& w) {
  Service& s = *w.service;
  if (AsAdmin(s, "PUT", "/.json", "null").status != 200) Fail("the tree is not cleared", "");
  Call(s, "PUT", "/.test/clock.json", "null");
  for (Device* d : {&w.a, &w.b}) {
    if (d->token.empty()) {
      auto r = Call(s, "POST", "/.auth/anonymous.json", "{}");
      auto j = nlohmann::json::parse(r.body, nullptr, false);
      if (r.status != 200 || !j.contains("token")) Fail("no sign-in", r.body);
      d->uid = j["uid"].get<std::string>();
      d->token = j["token"].get<std::string>();
    }
    nlohmann::json claim = {{std::string("DeviceOwners/") + d->id, d->uid}, {"UidDevices/" + d->uid, d->id}};
    auto r = Call(s, "PATCH", "/.json?auth=" + d->token, claim.dump());
    if (r.status != 200) Fail("a device cannot claim its id", r.body);
  }
}

World& TheWorld() {
  static World* w = [] {
    auto* world = new World;
    char pattern[] = "/tmp/longshot-fuzz-cloud-server-XXXXXX";
    if (!::mkdtemp(pattern)) Fail("no folder", pattern);
    world->folder = std::string(pattern) + "/store";
    static const std::string made = pattern;
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(made, ignored);
    });
    world->service = OpenService(world->folder);
    Reset(*world);
    return world;
  }();
  return *w;
}

std::string Replace(std::string text, const std::string& what, const std::string& with) {
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
  return text;
}

void CheckAnswer(const HttpResponse& r, const std::string& request) {
  static const bool trace = std::getenv("LONGSHOT_FUZZ_TRACE") != nullptr;
  if (trace) std::fprintf(stderr, "%.80s => %d %.200s\n", request.c_str(), r.status, r.body.c_str());
  static constexpr int kKnown[] = {200, 204, 400, 401, 404, 405, 412, 413, 429};
  if (std::find(std::begin(kKnown), std::end(kKnown), r.status) == std::end(kKnown))
    Fail(("status " + std::to_string(r.status)).c_str(), request + "\n=> " + r.body);
  if (r.status == 204) return;
  auto j = nlohmann::json::parse(r.body, nullptr, false);
  if (j.is_discarded()) Fail("an answer that is not JSON", request + "\n=> " + r.body);
  if (r.status >= 400 && r.status != 412 && !(j.is_object() && j.contains("error") && j["error"].is_string()))
    Fail("an error without its text", request + "\n=> " + r.body);
}

// Every event is "event: <name>\ndata: <JSON>\n" (an id line before it), ending in an empty line.
void CheckEvents(const std::string& text, std::string* sessionId) {
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find("\n\n", at);
    if (end == std::string::npos) Fail("an event without its end", text.substr(at));
    std::string event = text.substr(at, end - at + 1);
    at = end + 2;
    std::string name, data;
    for (std::size_t line = 0; line < event.size();) {
      std::size_t nl = event.find('\n', line);
      std::string_view l(event.data() + line, nl - line);
      line = nl + 1;
      if (l.rfind("event: ", 0) == 0) name = l.substr(7);
      else if (l.rfind("data: ", 0) == 0) data = l.substr(6);
      else if (l.rfind("id: ", 0) != 0) Fail("an event line the protocol has not", event);
    }
    static const std::vector<std::string> kNames = {"put", "patch", "keep-alive", "cancel", "auth_revoked"};
    if (std::find(kNames.begin(), kNames.end(), name) == kNames.end()) Fail("an unknown event", event);
    auto j = nlohmann::json::parse(data, nullptr, false);
    if (j.is_discarded()) Fail("event data that is not JSON", event);
    if ((name == "put" || name == "patch") && !(j.is_object() && j.contains("path") && j.contains("data")))
      Fail("a put or patch without its path and data", event);
    if (sessionId && name == "put" && j["data"].is_object() && j["data"].contains("id") &&
        j["data"]["id"].is_string())
      *sessionId = j["data"]["id"].get<std::string>();
  }
}

// "METHOD target\nheaders\n\nbody" as the server's HTTP side hands it on.
bool Parse(std::string_view text, HttpRequest& out) {
  std::size_t lineEnd = text.find('\n');
  std::string_view line = text.substr(0, lineEnd);
  std::size_t space = line.find(' ');
  if (space == std::string_view::npos) return false;
  out = HttpRequest::ForTarget(std::string(line.substr(0, space)), line.substr(space + 1));
  if (lineEnd == std::string_view::npos) return true;
  std::size_t at = lineEnd + 1;
  while (at < text.size()) {
    std::size_t nl = text.find('\n', at);
    std::string_view header = text.substr(at, nl == std::string_view::npos ? std::string_view::npos : nl - at);
    at = nl == std::string_view::npos ? text.size() : nl + 1;
    if (header.empty()) break;
    std::size_t colon = header.find(':');
    if (colon == std::string_view::npos) return false;
    std::string name(header.substr(0, colon));
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    std::string_view value = header.substr(colon + 1);
    while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
    out.headers[name] = std::string(value);
  }
  out.body = std::string(text.substr(std::min(at, text.size())));
  return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  World& w = TheWorld();
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::vector<std::pair<std::shared_ptr<EventStream>, bool>> streams;  // and whether it is a session
  std::string session;
  std::size_t start = 0;
  for (int n = 0; n < 12 && start <= input.size(); ++n) {
    std::size_t end = std::min(input.find('\0', start), input.size());
    std::string text(input.substr(start, end - start));
    start = end + 1;
    text = Replace(Replace(Replace(text, "@admin", w.service->adminToken()), "@A", w.a.token), "@B", w.b.token);
    text = Replace(text, "@S", session.empty() ? "none" : session);
    HttpRequest r;
    if (!Parse(text, r)) continue;
    if (Service::WantsStream(r)) {
      HttpResponse refusal;
      auto stream = w.service->OpenStream(r, refusal);
      if (!stream) {
        CheckAnswer(refusal, text);
        if (refusal.status < 400) Fail("a stream refused without an error", text);
        continue;
      }
      CheckAnswer(HttpResponse::Json("null"), text);
      streams.emplace_back(std::move(stream), r.path == "/.lsession.json");
    } else {
      CheckAnswer(w.service->Handle(r), text);
    }
    for (auto& [s, isSession] : streams) {
      bool closed = false;
      CheckEvents(s->Take(closed), isSession ? &session : nullptr);
    }
  }
  // The client leaves: as the HTTP side ends a stream's connection (sessions make their writes).
  for (auto& [s, isSession] : streams) {
    s->Close();
    if (auto end = std::exchange(s->onEnd, nullptr)) end();
    bool closed = false;
    CheckEvents(s->Take(closed), nullptr);
  }
  streams.clear();

  // Everything acknowledged is stored as it reads: the store file, read as the next start reads it
  // (beside the running service, so no input pays for a checkpoint on close).
  const std::string now = AsAdmin(*w.service, "GET", "/.json").body;
  std::string error;
  auto store = cloud::server::Storage::Open(w.folder + "/cloud.db", &error);
  if (!store) Fail("the store does not open beside the service", error);
  cloud::NodePtr stored = store->Load(store->LastVersion(), &error);
  if (!error.empty()) Fail("the store does not read", error);
  if (cloud::Node::ToJson(stored) != now) Fail("the store reads otherwise", now + "\n!=\n" + cloud::Node::ToJson(stored));
  Reset(w);
  return 0;
}
