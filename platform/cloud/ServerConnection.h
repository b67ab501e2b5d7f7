#pragma once
// Where the network client finds its server and who it signs in as: a server at a fixed address
// (--cloud URL), or the local server of a folder (--cloud-dir DIR), started when none answers for
// it. The sign-in (an anonymous user id and its token) is kept in a file only its owner can read,
// so the device keeps its identity across runs; at sign-in the device id is claimed for that user
// (DeviceOwners/<device> and UidDevices/<uid>, both create-only), which is what the access rules
// check every write of the device's own records against.
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace cloud {

class ServerConnection : public std::enable_shared_from_this<ServerConnection> {
 public:
  struct Options {
    std::string url;            // "http://host:port" of a server speaking the protocol
    std::string folder;         // or the folder of a local server
    std::string serverProgram;  // longshot-cloud; "" finds it beside this program, then on PATH
    std::vector<std::string> serverArguments;  // given when starting it (the rules file)
    std::string tokenFile;      // where the sign-in is kept; "" keeps it for this run only
    std::string deviceId;       // claimed at sign-in when set
  };

  static std::shared_ptr<ServerConnection> Create(Options options);
  /// The server the game's default database and sign-in use; none means the embedded store.
  static void SetDefault(std::shared_ptr<ServerConnection> server);
  static const std::shared_ptr<ServerConnection>& Default();

  /// Finds the server (starting the folder's own when needed) and signs in, off the main thread;
  /// `done` then runs on the main thread with "" or why it failed. Calls made meanwhile share the
  /// one attempt.
  void Prepare(std::function<void(const std::string& error)> done);
  /// The server's address ("http://127.0.0.1:port"), once prepared.
  std::string url() const;
  /// The sign-in's token and user id, once prepared.
  std::string token() const;
  std::string uid() const;
  /// The server stopped answering: find it again at the next Prepare.
  void Lost();
  /// The server refused the token: sign in anew at the next Prepare.
  void TokenRefused();
  const Options& options() const { return options_; }

 private:
  explicit ServerConnection(Options options) : options_(std::move(options)) {}
  std::string Work();  // the blocking part
  std::string Locate(std::string& url);
  std::string SignIn(const std::string& url);
  std::string Claim(const std::string& url);
  std::string StorageKey() const;

  Options options_;
  mutable std::mutex mutex_;
  std::string url_, token_, uid_;
  bool claimed_ = false;
  bool working_ = false;
  std::vector<std::function<void(const std::string&)>> waiting_;
};

}  // namespace cloud
