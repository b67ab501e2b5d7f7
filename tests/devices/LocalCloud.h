#pragma once
// A local cloud server on a fresh folder of its own for one check, and this process as a device of
// it: its cloud client pointed at the server, frames run until an answer comes.
#include <functional>
#include <string>
#include <vector>

#include "tests/platform/cloud/ServerProcess.h"

namespace engine::testing {
class Harness;
}

namespace devtest {

/// A longshot-cloud process on a new folder under /tmp; the folder goes with it.
class LocalCloud {
 public:
  /// `serverArgs` are extra options (such as "--rules FILE"); `testHooks` lets the test set the
  /// server's clock and sends stream keep-alives every second (benchmarks run without them).
  explicit LocalCloud(const std::string& name, std::vector<std::string> serverArgs = {}, bool testHooks = true);
  ~LocalCloud();
  LocalCloud(const LocalCloud&) = delete;
  LocalCloud& operator=(const LocalCloud&) = delete;

  /// The server came up.
  bool running() const { return server_.running(); }
  /// "" when it did not come up.
  std::string url() const { return running() ? server_.url() : std::string(); }
  /// The folder of this check: the server's world is in "world", devices keep their data beside it.
  const std::string& folder() const { return folder_; }
  cloudtest::ServerProcess& server() { return server_; }

 private:
  std::string folder_;
  cloudtest::ServerProcess server_;
};

/// This process's cloud clients started afresh (database, sign-in, app, main-thread queue), as a
/// new run of the game starts them.
void ResetCloudClients();
/// This device (the data folder's id) a client of the server at `url`, its token kept in
/// `tokenFile`; an empty `url` puts it back on the embedded store. Clients open already stay.
void ConnectTo(const std::string& url, const std::string& tokenFile);
/// ConnectTo, then fresh cloud clients.
void UseServer(const std::string& url, const std::string& tokenFile);

/// Runs frames back to back until `done`, for at most `seconds` of wall time (answers of a server
/// come from other threads); counts the frames in `frames` when given.
bool StepUntil(engine::testing::Harness& harness, const std::function<bool()>& done, double seconds = 5,
               int* frames = nullptr);

}  // namespace devtest
