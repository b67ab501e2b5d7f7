// What a careless or hostile client does to the local server, on loopback and bounded in time:
// malformed requests, oversized bodies, a client that sends too slowly, a flood of connections.
// Each gets a clear answer (or its connection cut), and the server goes on serving others.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "tests/platform/cloud/CloudTest.h"

namespace {
std::string Status(const std::string& answer) { return answer.substr(0, answer.find("\r\n")); }

// A whole answer: its header and as much body as it announced.
bool Complete(const std::string& got) {
  auto end = got.find("\r\n\r\n");
  if (end == std::string::npos) return false;
  auto length = got.find("Content-Length: ");
  if (length == std::string::npos || length > end) return true;
  return got.size() >= end + 4 + std::stoul(got.substr(length + 16));
}

// A raw connection to the server.
class Socket {
 public:
  explicit Socket(int port) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(uint16_t(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  }
  ~Socket() { ::close(fd_); }
  bool connected() const { return connected_; }
  bool Send(std::string_view bytes) {
    while (!bytes.empty()) {
      ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
      if (n <= 0) return false;
      bytes.remove_prefix(std::size_t(n));
    }
    return true;
  }
  /// What the server sends until it closes the connection or `seconds` pass; `closed` says which.
  std::string Receive(double seconds, bool* closed = nullptr) {
    std::string got;
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (true) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
      if (left.count() <= 0) break;
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, int(left.count())) <= 0) continue;
      char chunk[4096];
      ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
      if (n <= 0) {
        if (closed) *closed = true;
        return got;
      }
      got.append(chunk, std::size_t(n));
      if (Complete(got)) return got;
    }
    if (closed) *closed = false;
    return got;
  }

 private:
  int fd_ = -1;
  bool connected_ = false;
};

}  // namespace

class AbuseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/longshot-abuse-XXXXXX";
    dir_ = ::mkdtemp(pattern);
    ASSERT_TRUE(server_.Start(dir_ + "/server", {"--max-connections", "32", "--request-deadline", "1"}));
  }
  void TearDown() override {
    EXPECT_TRUE(server_.Stop()) << "the server ended badly";
    std::filesystem::remove_all(dir_);
  }
  /// A well-formed request still gets its answer.
  void StillServes() {
    Socket s(server_.port());
    ASSERT_TRUE(s.Send("GET /probe.json HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n"));
    std::string answer = s.Receive(5);
    EXPECT_EQ(Status(answer), "HTTP/1.1 200 OK");
    EXPECT_NE(answer.find("\r\n\r\nnull"), std::string::npos);
  }
  std::string dir_;
  cloudtest::ServerProcess server_;
};

TEST_F(AbuseTest, MalformedAndOversizedRequestsGetAClearError) {
  const std::string bigBody(17u << 20, ' ');
  struct Case {
    const char* what;
    std::string request;
    const char* status;
  };
  const Case cases[] = {
      {"a request line that is not one", "HELLO\r\n\r\n", "HTTP/1.1 400 Bad Request"},
      {"binary noise", std::string("\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03", 11) + "\r\n\r\n",
       "HTTP/1.1 400 Bad Request"},
      {"a path far too long", "GET /" + std::string(20000, 'a') + ".json HTTP/1.1\r\nHost: x\r\n\r\n",
       "HTTP/1.1 414 URI Too Long"},
      {"a body over the limit",
       "PUT /a.json HTTP/1.1\r\nHost: x\r\nContent-Length: " + std::to_string(bigBody.size()) + "\r\n\r\n" + bigBody,
       "HTTP/1.1 413 Payload Too Large"},
      {"a body that is not JSON", "PUT /a.json HTTP/1.1\r\nHost: x\r\nContent-Length: 5\r\n\r\n{nope",
       "HTTP/1.1 400 Bad Request"},
      {"a path without .json", "GET /a HTTP/1.1\r\nHost: x\r\n\r\n", "HTTP/1.1 400 Bad Request"},
      {"a method the protocol has not", "TRACE /a.json HTTP/1.1\r\nHost: x\r\n\r\n", "HTTP/1.1 400 Bad Request"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Socket s(server_.port());
    ASSERT_TRUE(s.connected());
    s.Send(c.request);
    std::string answer = s.Receive(5);
    EXPECT_EQ(Status(answer), c.status);
    EXPECT_NE(answer.find("{\"error\":"), std::string::npos) << answer.substr(0, 300);
  }
  StillServes();
}

TEST_F(AbuseTest, AClientThatSendsTooSlowlyIsCutOffWhileOthersAreServed) {
  Socket slow(server_.port());
  ASSERT_TRUE(slow.Send("GET /a.json HTTP/1.1\r\nHost: x\r\n"));  // and then only a byte now and then
  Socket silent(server_.port());
  auto start = std::chrono::steady_clock::now();
  StillServes();
  bool cut = false;
  for (int i = 0; i < 30 && !cut; ++i) {
    slow.Send("X");
    slow.Receive(0.1, &cut);
  }
  EXPECT_TRUE(cut) << "a header that never ends is cut off at the deadline";
  bool silentCut = false;
  silent.Receive(3, &silentCut);
  EXPECT_TRUE(silentCut) << "so is a connection that says nothing";
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  StillServes();
}

TEST_F(AbuseTest, AFloodOfConnectionsIsToldTheServerIsBusyAndServiceResumes) {
  std::vector<std::unique_ptr<Socket>> flood;
  for (int i = 0; i < 200; ++i) flood.push_back(std::make_unique<Socket>(server_.port()));
  // Read every socket in short passes until the refusals are in (a loaded machine may take a while to
  // get round to all of them); the ones inside the cap are never answered and only cost the deadline.
  std::vector<std::string> answers(flood.size());
  std::vector<bool> done(flood.size(), false);
  int busy = 0;
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (busy < 200 - 32 && std::chrono::steady_clock::now() < until) {
    for (std::size_t i = 0; i < flood.size(); ++i) {
      if (done[i]) continue;
      bool closed = false;
      answers[i] += flood[i]->Receive(0.005, &closed);
      if (Status(answers[i]) == "HTTP/1.1 503 Service Unavailable" &&
          answers[i].find("\"error\":\"The server is busy\"") != std::string::npos) {
        ++busy;
        done[i] = true;
      } else if (closed) {
        done[i] = true;
      }
    }
  }
  EXPECT_GE(busy, 200 - 32) << "beyond the cap, every connection is told at once";
  flood.clear();
  // The idle ones are cut at the request deadline; a new client is served again.
  bool served = false;
  for (int i = 0; i < 50 && !served; ++i) {
    Socket s(server_.port());
    s.Send("GET /probe.json HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    served = Status(s.Receive(1)) == "HTTP/1.1 200 OK";
    if (!served) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_TRUE(served);
}
