/*
 * Finds a server, signs in to it and claims the device id, in that order, on a thread that Prepare
 * starts. Each step returns an empty string on success, or a text that ends the run and goes to
 * the waiting callbacks. Results stay in url_, token_, uid_ and claimed_ under mutex_, so a later
 * run passes quickly over steps already done; Lost and TokenRefused clear them to make a step run
 * again. The lock is held only around these fields, not across a request or a sleep, because the
 * getters take it too.
 */
#include "platform/cloud/ServerConnection.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <thread>

#include "platform/cloud/Path.h"
#include "platform/cloud/RestProtocol.h"
#include "platform/cloud/RestTransport.h"
#include "platform/engine/Files.h"
#include "platform/engine/Log.h"
#include "platform/engine/MainThread.h"
#include "platform/net/Spawn.h"

namespace cloud {
namespace {
// Blocks its caller until the answer or the timeout, so it belongs on the thread that Prepare
// starts.
RestTransport::Response Call(const std::string& method, const std::string& url, const std::string& body = "",
                             long timeoutMs = 5000) {
  RestTransport::Request r;
  r.method = method;
  r.url = url;
  r.body = body;
  r.timeoutMs = timeoutMs;
  return RestTransport::Perform(r);
}

std::string ErrorText(const RestTransport::Response& res) {
  // Status 0 carries a transport error and no body worth parsing. Otherwise a body of
  // {"error":"denied"} gives "denied", and a 503 with any other body gives "HTTP 503".
  if (!res.status) return res.error;
  auto j = nlohmann::json::parse(res.body, nullptr, false);
  if (j.is_object() && j.contains("error") && j["error"].is_string()) return j["error"].get<std::string>();
  return "HTTP " + std::to_string(res.status);
}

// "port instance" from the folder's port file.
bool ReadPort(const std::string& folder, int& port, std::string& instance) {
  auto text = engine::files::ReadFile(engine::files::Join(folder, "port"));
  if (!text) return false;
  auto space = text->find(' ');
  if (space == std::string::npos) return false;
  // A file holding "8123 ab12" and a newline gives port 8123 and instance "ab12".
  port = std::atoi(text->substr(0, space).c_str());
  instance = text->substr(space + 1);
  while (!instance.empty() && (instance.back() == '\n' || instance.back() == '\r')) instance.pop_back();
  // atoi gives 0 for text that is not a number, so this range check turns that away too.
  return port > 0 && port < 65536;
}

// The folder's server answers, and it is that folder's (not another program on a reused port).
bool Answers(const std::string& url, const std::string& instance) {
  // The short timeout bounds each round of Locate's polling loop.
  auto res = Call("GET", url + "/.lsession/ping.json", "", 1000);
  if (res.status != 200) return false;
  auto j = nlohmann::json::parse(res.body, nullptr, false);
  return j.is_object() && j.value("instance", "") == instance;
}

std::string ServerProgram(const std::string& configured) {
  if (!configured.empty()) return configured;
  char self[PATH_MAX];
  // readlink adds no terminator, so one byte is kept free for the one set below.
  ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
  if (n > 0) {
    self[n] = '\0';
    std::string beside = (std::filesystem::path(self).parent_path() / "longshot-cloud").string();
    if (::access(beside.c_str(), X_OK) == 0) return beside;
  }
  return "longshot-cloud";
}

nlohmann::json ReadTokens(const std::string& file) {
  auto text = engine::files::ReadFile(file);
  if (!text) return nlohmann::json::object();
  struct stat st{};
  // Any permission bit for group or others counts: 0644 masked with 077 leaves 044, while 0600
  // leaves 0.
  if (::stat(file.c_str(), &st) == 0 && (st.st_mode & 077)) {
    ::chmod(file.c_str(), 0600);  // a sign-in token is for its owner's eyes only
    engine::Log::Warning("Cloud sign-in file " + file + " was readable by others; it is now owner-only");
  }
  auto j = nlohmann::json::parse(*text, nullptr, false);
  // Unparsable text also comes back as an empty object, so SignIn can look keys up without
  // checking the type first.
  return j.is_object() ? j : nlohmann::json::object();
}
}  // namespace

std::shared_ptr<ServerConnection> ServerConnection::Create(Options options) {
  // The private constructor rules out make_shared. A shared_ptr must own the object from the
  // start, as Prepare calls shared_from_this.
  return std::shared_ptr<ServerConnection>(new ServerConnection(std::move(options)));
}

namespace {
std::shared_ptr<ServerConnection>& DefaultServer() {
  // Built on first use, so it does not depend on the order in which statics of other files are
  // initialised.
  static std::shared_ptr<ServerConnection> server;
  return server;
}
}  // namespace

void ServerConnection::SetDefault(std::shared_ptr<ServerConnection> server) { DefaultServer() = std::move(server); }
const std::shared_ptr<ServerConnection>& ServerConnection::Default() { return DefaultServer(); }

std::string ServerConnection::url() const {
  std::lock_guard lock(mutex_);
  return url_;
}
std::string ServerConnection::token() const {
  std::lock_guard lock(mutex_);
  return token_;
}
std::string ServerConnection::uid() const {
  std::lock_guard lock(mutex_);
  return uid_;
}

void ServerConnection::Lost() {
  std::lock_guard lock(mutex_);
  // A folder's server may come back on another port, so its address is forgotten; a fixed address
  // stays.
  if (!options_.folder.empty()) url_.clear();
}

// The token file is left alone: the next SignIn tries its entry again, and a 401 there leads to a
// new anonymous user.
void ServerConnection::TokenRefused() {
  std::lock_guard lock(mutex_);
  token_.clear();
  uid_.clear();
  // The claim belonged to the uid being dropped, so ownership has to be checked again for the next
  // one.
  claimed_ = false;
}

void ServerConnection::Prepare(std::function<void(const std::string& error)> done) {
  engine::MainThread::Pending();  // the queue outlives the work below, which posts to it
  {
    std::lock_guard lock(mutex_);
    waiting_.push_back(std::move(done));
    // A run is under way and will collect the callback just queued.
    if (working_) return;
    working_ = true;
  }
  // The thread is detached, so the captured pointer is what keeps this object alive until the run
  // ends.
  std::thread([self = shared_from_this()] {
    std::string error = self->Work();
    std::vector<std::function<void(const std::string&)>> waiting;
    {
      std::lock_guard lock(self->mutex_);
      // Clearing the flag and taking the list under one lock leaves no gap: a callback queued
      // earlier is taken here, and one queued later starts a run of its own.
      self->working_ = false;
      waiting.swap(self->waiting_);
    }
    for (auto& w : waiting) engine::MainThread::Post([w = std::move(w), error] { w(error); });
  }).detach();
}

std::string ServerConnection::Work() {
  // The address travels in a local, as Lost may clear url_ from another thread while the later
  // steps still need it.
  std::string url;
  if (std::string why = Locate(url); !why.empty()) return why;
  if (std::string why = SignIn(url); !why.empty()) return why;
  return Claim(url);
}

std::string ServerConnection::Locate(std::string& url) {
  {
    std::lock_guard lock(mutex_);
    // A remembered address is used without a ping; Lost is what makes the search run again.
    if (!url_.empty()) {
      url = url_;
      return {};
    }
  }
  if (options_.folder.empty()) {
    url = options_.url;
    while (!url.empty() && url.back() == '/') url.pop_back();
    if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) return "The cloud address must be http or https";
  } else {
    int port = 0;
    std::string instance;
    // Reads the port file afresh at each call, since a server that is just starting may not have
    // written it yet.
    auto found = [&] {
      if (!ReadPort(options_.folder, port, instance)) return false;
      url = "http://127.0.0.1:" + std::to_string(port);
      return Answers(url, instance);
    };
    if (!found()) {
      std::vector<std::string> argv = {ServerProgram(options_.serverProgram), "--dir", options_.folder, "--detach",
                                       "--idle-exit", "60"};
      argv.insert(argv.end(), options_.serverArguments.begin(), options_.serverArguments.end());
      // Another game may be starting the same server: then ours quits, and that one's port appears.
      net::Spawn::Run(argv, std::nullopt, true);
      bool up = false;
      // At most 60 tries with 50 ms after each make about 3 seconds of sleep, plus the time the
      // pings take.
      for (int i = 0; i < 60 && !(up = found()); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
      if (!up) return "The local cloud server for " + options_.folder + " did not start (see its server.log)";
    }
  }
  std::lock_guard lock(mutex_);
  url_ = url;
  return {};
}

std::string ServerConnection::StorageKey() const {
  if (options_.folder.empty()) return options_.url;
  std::error_code ec;
  // Different spellings of a folder should find the same stored sign-in: from /srv, both "saves"
  // and "/srv/saves" give "/srv/saves" when no symbolic link is involved.
  auto canonical = std::filesystem::weakly_canonical(std::filesystem::absolute(options_.folder, ec), ec);
  return ec ? options_.folder : canonical.string();
}

std::string ServerConnection::SignIn(const std::string& url) {
  {
    std::lock_guard lock(mutex_);
    if (!token_.empty()) return {};
  }
  const std::string key = StorageKey();
  nlohmann::json stored = options_.tokenFile.empty() ? nlohmann::json::object() : ReadTokens(options_.tokenFile);
  std::string uid, token;
  if (stored.contains("servers") && stored["servers"].is_object() && stored["servers"].contains(key)) {
    auto& e = stored["servers"][key];
    if (e.is_object() && e.value("token", "").size() && e.value("uid", "").size()) {
      auto check = Call("GET", url + "/.lsession/ping.json?auth=" + rest::Escape(e["token"].get<std::string>()));
      if (check.status == 200) {
        uid = e["uid"];
        token = e["token"];
      } else if (check.status != 401) {
        // Only a 401 lets the code go on to a new anonymous user. A timeout or a 500 stops here,
        // so a passing failure does not replace the stored identity.
        return "The cloud server did not answer: " + ErrorText(check);
      }
    }
  }
  if (token.empty()) {
    auto res = Call("POST", url + "/.auth/anonymous.json", "{}");
    if (res.status != 200) return "Anonymous sign-in failed: " + ErrorText(res);
    auto j = nlohmann::json::parse(res.body, nullptr, false);
    if (!j.is_object() || !j.value("uid", "").size() || !j.value("token", "").size())
      return "Anonymous sign-in gave an unreadable answer";
    uid = j["uid"];
    token = j["token"];
    if (!options_.tokenFile.empty()) {
      if (!stored.contains("servers") || !stored["servers"].is_object()) stored["servers"] = nlohmann::json::object();
      // Only this server's entry changes. The rest of the document read above is written back with
      // it, which keeps the sign-ins for other servers.
      stored["servers"][key] = {{"uid", uid}, {"token", token}};
      std::string error;
      engine::files::CreateDirectories(std::filesystem::path(options_.tokenFile).parent_path().string());
      // A failed write is logged but does not fail the sign-in, which still holds for this run.
      if (!engine::files::WriteFileAtomic(options_.tokenFile, stored.dump(2), &error, true, 0600))
        engine::Log::Error("Cloud sign-in not kept: " + error);
    }
  }
  std::lock_guard lock(mutex_);
  uid_ = uid;
  token_ = token;
  return {};
}

std::string ServerConnection::Claim(const std::string& url) {
  std::string uid, token;
  {
    std::lock_guard lock(mutex_);
    if (options_.deviceId.empty() || claimed_) return {};
    uid = uid_;
    token = token_;
  }
  const std::string& device = options_.deviceId;
  if (!IsValidKey(device)) return "The device id cannot be a cloud key";
  const std::string auth = "?auth=" + rest::Escape(token);
  auto owner = Call("GET", url + "/DeviceOwners/" + rest::Escape(device) + ".json" + auth);
  if (owner.status != 200) return "The device's owner could not be read: " + ErrorText(owner);
  auto current = nlohmann::json::parse(owner.body, nullptr, false);
  // JSON null means that the device has no owner yet. An unparsable body is a discarded value, not
  // null, so it ends in the refusal below and does not lead to a claim.
  if (current.is_null()) {
    // Both records go in one PATCH on the root, keyed by path: device "d1" and uid "u7" give
    // DeviceOwners/d1 = "u7" and UidDevices/u7 = "d1".
    nlohmann::json claim = {{"DeviceOwners/" + device, uid}, {"UidDevices/" + uid, device}};
    auto res = Call("PATCH", url + "/.json" + auth, claim.dump());
    if (res.status != 200) return "This device could not be registered on the cloud server: " + ErrorText(res);
  } else if (!current.is_string() || current.get<std::string>() != uid) {
    return "This device is registered to another sign-in on this cloud server";
  }
  std::lock_guard lock(mutex_);
  claimed_ = true;
  return {};
}

}  // namespace cloud
