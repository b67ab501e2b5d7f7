#pragma once
// A tiny HTTP/1.1 server on 127.0.0.1 for the web request tests: one thread per connection.
#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct TestResponse {
  int status = 200;
  std::string reason = "OK";
  std::string body;
  std::vector<std::string> headers;
  bool sendLength = true;  ///< false: the body ends when the connection closes
  double delaySeconds = 0;
};

class TestHttpServer {
 public:
  TestHttpServer();
  ~TestHttpServer();
  void Route(const std::string& path, TestResponse response);
  int port() const { return port_; }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  int hits(const std::string& path);

 private:
  void Accept();
  void Serve(int fd);

  int listen_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_ = false;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::map<std::string, TestResponse> routes_;
  std::map<std::string, int> hits_;
  std::thread acceptor_;
  std::vector<std::thread> connections_;
};
