// longshot-cloud: the local cloud server. Several copies of the game on this machine (each with its
// own data folder) share one world through it; see docs/cloud-server.md.
#include <fcntl.h>
#include <httplib.h>
#include <openssl/crypto.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "platform/cloud/server/GlobalSeed.h"
#include "platform/cloud/server/HttpFront.h"
#include "platform/cloud/server/Service.h"
#include "platform/engine/Files.h"

namespace {

// The defaults quoted here are typed by hand: 15, 256 and 10 repeat the initial values in Options,
// and the threefold body time repeats a factor in main. Change both places together.
const char* kUsage =
    "Usage: longshot-cloud --dir DIR [options]\n"
    "  --dir DIR           the folder that holds the world's data (one server per folder)\n"
    "  --port N            listen on 127.0.0.1:N (default: a free port, written to DIR/port)\n"
    "  --rules FILE        enforce these access rules (default: every request is allowed)\n"
    "  --test              let tests set the server's clock (PUT /.test/clock.json)\n"
    "  --keep-alive SEC    seconds between keep-alive events on streams (default 15)\n"
    "  --idle-exit SEC     quit once no client has been connected for SEC seconds\n"
    "  --max-connections N refuse (503) connections beyond N at once (default 256)\n"
    "  --request-deadline SEC  cut off a client that takes longer to send a request's header\n"
    "                      (default 10; its body gets three times as long)\n"
    "  --detach            run in the background; return once the server answers\n"
    "  --seed FILE         write the JSON object in FILE ({\"path\": value, ...}) into the world as the\n"
    "                      administrator, past the rules, then quit (works with or without a server)\n"
    "  --seed-global FILE  make the global challenges FILE lists ([{\"level\": 7, \"bet\": 1000,\n"
    "                      \"hours\": 24, \"maxPlayers\": -1}, ...]), deadlines counted from now, then quit\n"
    "  --help              show this text\n";

// Zero or empty means "not asked for": port 0 lets the system pick one, idleExit 0 keeps the
// server up for good, and an empty rules file leaves requests unrestricted. Times are seconds and
// may be fractions.
struct Options {
  std::string dir, rules, seed;
  bool seedGlobal = false;
  int port = 0;
  bool test = false, detach = false;
  double keepAlive = 15, idleExit = 0, requestDeadline = 10;
  int maxConnections = 256;
};

// Accepts text only when strtod consumes it to the end, so "15s" fails. A NaN fails too, since its
// comparisons are false, and the upper bound keeps the later conversions to int and to
// milliseconds in range.
bool Number(const char* text, double& out) {
  char* end = nullptr;
  out = std::strtod(text, &end);
  return end && *end == '\0' && out >= 0 && out < 1e7;
}

// -1 to go on, else the exit code.
int Parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Advances i past the value it returns, so the loop doesn't read that value as an option. It
    // returns null after printing the message, and the caller then only has to return 2.
    auto value = [&]() -> const char* {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "longshot-cloud: %s needs a value\n%s", a.c_str(), kUsage);
        return nullptr;
      }
      return argv[++i];
    };
    const char* v = nullptr;
    double n = 0;
    if (a == "--help" || a == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (a == "--test") {
      o.test = true;
    } else if (a == "--detach") {
      o.detach = true;
    } else if (a == "--dir" || a == "--rules" || a == "--seed" || a == "--seed-global") {
      if (!(v = value())) return 2;
      (a == "--dir" ? o.dir : a == "--rules" ? o.rules : o.seed) = v;
      // Both seed options keep their file name in o.seed; this flag tells main that the file lists
      // challenges and must be converted first.
      if (a == "--seed-global") o.seedGlobal = true;
    } else if (a == "--port" || a == "--keep-alive" || a == "--idle-exit" || a == "--max-connections" ||
               a == "--request-deadline") {
      if (!(v = value())) return 2;
      const bool whole = a == "--port" || a == "--max-connections";
      // Port and connection count must be whole and at most 65535, so 80.5 and 70000 are refused.
      // The 0.05 floor keeps the two timings at 50 ms or more once main turns them into
      // milliseconds.
      if (!Number(v, n) || (whole && (n > 65535 || n != int(n))) || (a == "--max-connections" && n < 1) ||
          ((a == "--keep-alive" || a == "--request-deadline") && n < 0.05)) {
        std::fprintf(stderr, "longshot-cloud: %s does not take '%s'\n", a.c_str(), v);
        return 2;
      }
      if (a == "--port")
        o.port = int(n);
      else if (a == "--keep-alive")
        o.keepAlive = n;
      else if (a == "--max-connections")
        o.maxConnections = int(n);
      else if (a == "--request-deadline")
        o.requestDeadline = n;
      else
        o.idleExit = n;
    } else {
      std::fprintf(stderr, "longshot-cloud: unknown option '%s'\n%s", a.c_str(), kUsage);
      return 2;
    }
  }
  if (o.dir.empty()) {
    std::fprintf(stderr, "longshot-cloud: --dir is needed\n%s", kUsage);
    return 2;
  }
  return -1;
}

// Seeds through the server that holds the folder, as its administrator.
int SeedThroughServer(const Options& o, const std::string& body) {
  // Reaching this point means another process holds the folder's lock, so the data is changed by a
  // request to that process rather than by opening the store here.
  auto port = engine::files::ReadFile(engine::files::Join(o.dir, "port"));
  auto token = engine::files::ReadFile(engine::files::Join(o.dir, "admin-token"));
  if (!port || !token) {
    std::fprintf(stderr, "longshot-cloud: a server holds %s but its port or admin token cannot be read\n",
                 o.dir.c_str());
    return 1;
  }
  // The port file holds the port, a space and the server's instance id; atoi stops at the space,
  // so "40123 abc" gives 40123.
  httplib::Client client("127.0.0.1", std::atoi(port->c_str()));
  client.set_read_timeout(30, 0);
  // The token file ends with a newline, which must not get into the request's URL.
  std::string t = *token;
  while (!t.empty() && (t.back() == '\n' || t.back() == '\r')) t.pop_back();
  auto res = client.Patch(("/.json?auth=" + t).c_str(), body, "application/json");
  if (!res || res->status != 200) {
    std::fprintf(stderr, "longshot-cloud: seeding failed: %s\n", res ? res->body.c_str() : "no answer from the server");
    return 1;
  }
  return 0;
}

// Seeds a folder that no server holds, while this process has the lock. It hands the service the
// same root PATCH that SeedThroughServer sends over HTTP, so both ways go through request handling
// with the administrator's token.
int Seed(const Options& o, cloud::server::Service& service, const std::string& body) {
  cloud::server::HttpRequest r;
  r.method = "PATCH";
  r.path = "/.json";
  r.params.emplace("auth", service.adminToken());
  r.body = body;
  auto res = service.Handle(r);
  if (res.status != 200) {
    std::fprintf(stderr, "longshot-cloud: seeding failed: %s\n", res.body.c_str());
    return 1;
  }
  if (::isatty(2)) std::fprintf(stderr, "longshot-cloud: seeded %s from %s\n", o.dir.c_str(), o.seed.c_str());
  return 0;
}

// The background start: the parent waits for the server's first answer (or its failure).
int g_readyPipe = -1;
// Sends the waiting parent its exit code, once: the pipe is closed and forgotten afterwards, so
// later calls do nothing. In a foreground run there is no pipe and every call returns at once.
void Ready(char code) {
  if (g_readyPipe < 0) return;
  [[maybe_unused]] auto n = ::write(g_readyPipe, &code, 1);
  ::close(g_readyPipe);
  g_readyPipe = -1;
}

// Splits off the background server. The parent never returns from here: it exits with the code
// passed to Ready. The child gets -1 and carries on in main; 1 means that the pipe or the fork
// failed.
int Detach(const std::string& dir) {
  int fds[2];
  if (::pipe(fds) != 0) return 1;
  pid_t pid = ::fork();
  if (pid < 0) return 1;
  if (pid > 0) {
    ::close(fds[1]);
    char code = 1;
    // The parent has closed its own writing end, so if the child dies before calling Ready, the
    // read ends with 0 bytes and the start counts as failed.
    if (::read(fds[0], &code, 1) != 1) code = 1;
    // Leaves without running exit handlers or flushing stdio buffers, which the child has copies
    // of.
    std::_Exit(code);
  }
  ::close(fds[0]);
  g_readyPipe = fds[1];
  ::setsid();
  int in = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  int log = ::open(engine::files::Join(dir, "server.log").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  // dup2 clears close-on-exec on the new descriptor, so 0, 1 and 2 remain ordinary standard
  // streams. If the log can't be opened, output stays where it was.
  if (in >= 0) ::dup2(in, 0);
  if (log >= 0) {
    ::dup2(log, 1);
    ::dup2(log, 2);
  }
  return -1;
}
}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (int code = Parse(argc, argv, o); code >= 0) return code;
  // Hashes and random ids need OpenSSL's core only: reading the system's OpenSSL configuration
  // would add milliseconds to every start.
  OPENSSL_init_crypto(OPENSSL_INIT_NO_LOAD_CONFIG, nullptr);
  // Writing to a connection or pipe whose other end has closed then returns an error instead of
  // killing the process.
  std::signal(SIGPIPE, SIG_IGN);
  if (!engine::files::CreateDirectories(o.dir)) {
    std::fprintf(stderr, "longshot-cloud: cannot create %s\n", o.dir.c_str());
    return 1;
  }
  // The seed is read and converted before the lock is tried, so a bad file ends the run without
  // touching the world, and both ways of seeding get the same body.
  std::string seedBody;
  if (!o.seed.empty()) {
    auto text = engine::files::ReadFile(o.seed);
    if (!text) {
      std::fprintf(stderr, "longshot-cloud: cannot read %s\n", o.seed.c_str());
      return 1;
    }
    seedBody = *text;
    if (o.seedGlobal) {
      std::string error;
      const int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                              std::chrono::system_clock::now().time_since_epoch()).count();
      auto body = cloud::server::GlobalChallengeSeed(seedBody, now, &error);
      if (!body) {
        std::fprintf(stderr, "longshot-cloud: %s: %s\n", o.seed.c_str(), error.c_str());
        return 1;
      }
      seedBody = *body;
    }
  }

  // One server per folder.
  std::string lockFile = engine::files::Join(o.dir, "server.lock");
  // This descriptor is deliberately left open: the lock lasts as long as it does, and the kernel
  // drops it when the process ends, even by SIGKILL. A forked child shares the lock, so it
  // survives the parent's exit in Detach.
  int lock = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (lock < 0 || ::flock(lock, LOCK_EX | LOCK_NB) != 0) {
    if (!o.seed.empty()) return SeedThroughServer(o, seedBody);
    // Started in the background by a game that raced another one to it: that one serves.
    if (!o.detach) std::fprintf(stderr, "longshot-cloud: a server already runs for %s\n", o.dir.c_str());
    return 3;
  }
  // The fork comes before the service is opened because an SQLite connection must not be carried
  // across a fork, and threads other than the calling one don't survive it. Seeding stays in the
  // foreground so that its exit code reports the result.
  if (o.detach && o.seed.empty()) {
    if (int code = Detach(o.dir); code >= 0) return code;
  }

  cloud::server::Service::Options so;
  so.folder = o.dir;
  so.rulesFile = o.rules;
  so.testMode = o.test;
  std::string error;
  auto service = cloud::server::Service::Open(so, &error);
  if (!service) {
    std::fprintf(stderr, "longshot-cloud: %s\n", error.c_str());
    Ready(1);
    return 1;
  }
  if (!o.seed.empty()) return Seed(o, *service, seedBody);

  cloud::server::HttpFront::Limits limits;
  // Fractions of a second survive the conversion: 0.05 becomes 50 ms. With the default deadline of
  // 10, a header gets 10000 ms and a body 30000 ms.
  limits.keepAlive = std::chrono::milliseconds(long(o.keepAlive * 1000));
  limits.maxConnections = std::size_t(o.maxConnections);
  limits.headerDeadline = std::chrono::milliseconds(long(o.requestDeadline * 1000));
  limits.bodyDeadline = 3 * limits.headerDeadline;
  cloud::server::HttpFront front(*service, limits);
  int port = front.Bind(o.port);
  if (port <= 0) {
    std::fprintf(stderr, "longshot-cloud: cannot listen on 127.0.0.1:%d\n", o.port);
    Ready(1);
    return 1;
  }
  std::string portFile = engine::files::Join(o.dir, "port");
  // The instance id marks the file as this server's own; the text is compared again at shutdown.
  std::string portText = std::to_string(port) + " " + service->instance() + "\n";
  std::string tokenFile = engine::files::Join(o.dir, "admin-token");
  // The token goes first, so whoever sees the new port file can already find the token that
  // belongs to it. Mode 0600 limits the token to the file's owner.
  if (!engine::files::WriteFileAtomic(tokenFile, service->adminToken() + "\n", &error, false, 0600) ||
      !engine::files::WriteFileAtomic(portFile, portText, &error, false)) {
    std::fprintf(stderr, "longshot-cloud: %s\n", error.c_str());
    Ready(1);
    return 1;
  }

  // Ctrl-C and kill stop it cleanly; SIGKILL loses nothing acknowledged either.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  // sigwait needs these signals blocked, and threads inherit the mask of the one that starts them,
  // so this must come before the threads below. Stop then runs on an ordinary thread, free of the
  // limits on signal handlers.
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  std::thread([&front, stopSignals] {
    int sig = 0;
    sigwait(&stopSignals, &sig);
    front.Stop();
  }).detach();
  std::atomic<bool> done{false};
  std::thread idle;
  if (o.idleExit > 0)
    idle = std::thread([&] {
      // The quiet time counts from the start, so a server that no client ever reaches also quits.
      // It is checked every 200 ms: with --idle-exit 5, Stop comes roughly 5 to 5.4 seconds after
      // the last client leaves.
      auto quietSince = std::chrono::steady_clock::now();
      while (!done) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        if (service->sessionCount() > 0 || front.connections() > 0) quietSince = std::chrono::steady_clock::now();
        if (std::chrono::steady_clock::now() - quietSince > std::chrono::duration<double>(o.idleExit)) {
          front.Stop();
          return;
        }
      }
    });

  if (::isatty(2) || o.detach) std::fprintf(stderr, "longshot-cloud: serving %s on 127.0.0.1:%d\n", o.dir.c_str(), port);
  // The parent of a detached start is released only now, when the port is bound and both files are
  // in place, so its caller can read them at once.
  Ready(0);
  front.Run();
  // Run returns after Stop, whoever called it. The idle thread uses main's locals by reference and
  // must be joined before they go; it notices the flag within about 200 ms.
  done = true;
  if (idle.joinable()) idle.join();
  // The port file is removed only if it still holds this server's text, so one written by another
  // instance stays.
  if (auto text = engine::files::ReadFile(portFile); text && *text == portText) ::unlink(portFile.c_str());
  ::unlink(tokenFile.c_str());
  return 0;
}
