/*
 * Gives device checks a server in its own temporary folder, a way to point the cloud clients at a
 * server, and a frame loop with a time limit. ConnectTo replaces the default connection, where an
 * empty URL means none; UseServer does that first and then resets the clients and clears the
 * main-thread queue.
 */
#include "tests/devices/LocalCloud.h"

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/cloud/App.h"
#include "platform/cloud/Auth.h"
#include "platform/cloud/Database.h"
#include "platform/cloud/ServerConnection.h"
#include "platform/engine/Application.h"
#include "platform/engine/Harness.h"
#include "platform/engine/MainThread.h"

namespace devtest {

// If the folder cannot be made, folder_ stays empty and the server is not started.
LocalCloud::LocalCloud(const std::string& name, std::vector<std::string> serverArgs, bool testHooks) {
  std::string pattern = "/tmp/longshot-" + name + "-XXXXXX";
  if (!::mkdtemp(pattern.data())) return;
  folder_ = pattern;
  server_.Start(folder_ + "/world", std::move(serverArgs), testHooks);
}

// The server is stopped before the folder it works in is removed.
LocalCloud::~LocalCloud() {
  server_.Stop();
  std::error_code ec;
  if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
}

void ResetCloudClients() {
  cloud::Database::ResetDefaultInstance();
  cloud::Auth::DefaultInstance().Reset();
  cloud::App::Reset();
  engine::MainThread::Clear();
}

void ConnectTo(const std::string& url, const std::string& tokenFile) {
  if (url.empty()) {
    cloud::ServerConnection::SetDefault(nullptr);
  } else {
    cloud::ServerConnection::Options o;
    o.url = url;
    o.tokenFile = tokenFile;
    o.deviceId = engine::Application::deviceUniqueIdentifier();
    cloud::ServerConnection::SetDefault(cloud::ServerConnection::Create(o));
  }
}

void UseServer(const std::string& url, const std::string& tokenFile) {
  ConnectTo(url, tokenFile);
  ResetCloudClients();
}

// A condition that already holds costs no frame, and one met in the last frame still counts
// because it is tested again after the deadline.
bool StepUntil(engine::testing::Harness& harness, const std::function<bool()>& done, double seconds, int* frames) {
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done() && std::chrono::steady_clock::now() < end) {
    harness.Step();
    if (frames) ++*frames;
    if (!done() && engine::MainThread::Pending() == 0) std::this_thread::yield();
  }
  return done();
}

}  // namespace devtest
