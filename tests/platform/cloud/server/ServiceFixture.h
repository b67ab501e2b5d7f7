#pragma once
// The local server's service driven directly, without sockets: a fresh folder per test, users that
// sign in (and claim a device id) and calls made as one of them.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/cloud/server/Service.h"

class ServiceFixture : public ::testing::Test {
 protected:
  struct User {
    std::string uid, token, device;
  };
  using Params = std::vector<std::pair<std::string, std::string>>;

  void SetUp() override {
    char pattern[] = "/tmp/longshot-service-XXXXXX";
    dir_ = ::mkdtemp(pattern);
  }
  void TearDown() override {
    service_.reset();
    std::filesystem::remove_all(dir_);
  }

  /// (Re)opens the service on the test's folder.
  void Open(bool withRules, cloud::server::Service::Options options = {}) {
    service_.reset();
    options.folder = dir_ + "/store";
    if (withRules) options.rulesFile = LONGSHOT_SOURCE_DIR "/assets/cloud/rules.json";
    std::string error;
    service_ = cloud::server::Service::Open(options, &error);
    ASSERT_TRUE(service_) << error;
  }

  /// A new anonymous user; with `device`, that device id is claimed for it as the game claims it.
  User SignUp(const std::string& device = "") {
    auto r = Call(nullptr, "POST", "/.auth/anonymous.json", "{}");
    EXPECT_EQ(r.status, 200) << r.body;
    auto j = nlohmann::json::parse(r.body);
    User u{j["uid"], j["token"], device};
    if (!device.empty()) {
      nlohmann::json claim = {{"DeviceOwners/" + device, u.uid}, {"UidDevices/" + u.uid, device}};
      auto c = Call(&u, "PATCH", "/.json", claim.dump());
      EXPECT_EQ(c.status, 200) << c.body;
    }
    return u;
  }

  cloud::server::HttpResponse Call(const User* who, const std::string& method, const std::string& path,
                                   const std::string& body = "", const Params& params = {},
                                   const Params& headers = {}) {
    cloud::server::HttpRequest r;
    r.method = method;
    r.path = path;
    r.body = body;
    for (auto& [k, v] : params) r.params.emplace(k, v);
    for (auto& [k, v] : headers) r.headers[k] = v;
    if (who) r.params.emplace("auth", who->token);
    return service_->Handle(r);
  }
  /// Opens an event stream as `who` (a connection session for "/.lsession.json"); null if refused.
  std::shared_ptr<cloud::server::EventStream> OpenStream(const User& who, const std::string& path,
                                                         const Params& params = {},
                                                         const std::string& session = "",
                                                         cloud::server::HttpResponse* refusal = nullptr) {
    cloud::server::HttpRequest r;
    r.method = "GET";
    r.path = path;
    r.params.emplace("auth", who.token);
    for (auto& [k, v] : params) r.params.emplace(k, v);
    if (!session.empty()) r.headers["x-longshot-session"] = session;
    cloud::server::HttpResponse ignored;
    return service_->OpenStream(r, refusal ? *refusal : ignored);
  }
  /// A connection session of `who`, and its id (from its first event).
  std::pair<std::shared_ptr<cloud::server::EventStream>, std::string> OpenSession(const User& who) {
    auto stream = OpenStream(who, "/.lsession.json");
    if (!stream) return {};
    bool closed = false;
    std::string text = stream->Take(closed);
    const std::size_t start = text.find("data: ") + 6;
    auto first = nlohmann::json::parse(text.substr(start, text.find('\n', start) - start));
    return {stream, first["data"]["id"].get<std::string>()};
  }
  cloud::server::HttpResponse Admin(const std::string& method, const std::string& path, const std::string& body) {
    User admin{"admin", service_->adminToken(), ""};
    return Call(&admin, method, path, body);
  }
  static std::string Header(const cloud::server::HttpResponse& r, const std::string& name) {
    for (auto& [k, v] : r.headers)
      if (k == name) return v;
    return {};
  }

  std::string dir_;
  std::unique_ptr<cloud::server::Service> service_;
};
