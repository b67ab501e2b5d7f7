#pragma once
// HTTP(S) GET on a worker thread; the answer lands on the main thread and can be awaited.
//
//   auto request = net::WebRequest::Get(url);
//   co_await request;
//   if (request->isHttpError() || request->isNetworkError()) Log::Error(request->error());
#include <cstddef>
#include <memory>
#include <string>

#include "platform/engine/AsyncOperation.h"

namespace net {

/// How a request ended.
enum class RequestResult { InProgress, Success, ConnectionError, ProtocolError };

struct RequestOptions {
  /// Whole request, connection included.
  double timeoutSeconds = 30;
  /// A longer body fails the request rather than being cut short.
  std::size_t maxBodyBytes = 64u << 20;
};

/// One GET. http:// and https:// go through libcurl (redirects only to http or https);
/// file:// reads a file of the shipped assets (the assets or streaming-assets folder).
class WebRequest : public engine::AsyncOperation {
 public:
  struct Response {
    RequestResult result = RequestResult::InProgress;
    long responseCode = 0;
    std::string error;
    std::string body;
  };

  /// Starts the request at once; it completes on the main thread (MainThread::Drain).
  static std::shared_ptr<WebRequest> Get(std::string url, RequestOptions options = {});

  WebRequest(std::string url, RequestOptions options);

  const std::string& url() const { return url_; }
  RequestResult result() const { return response_.result; }
  /// No answer from the server: unreachable, time-out, body over the cap, unreadable file.
  bool isNetworkError() const { return response_.result == RequestResult::ConnectionError; }
  /// The server answered with a status of 400 or more.
  bool isHttpError() const { return response_.result == RequestResult::ProtocolError; }
  /// Why the request failed ("HTTP/1.1 404 Not Found", "Request timeout", ...); empty on success.
  const std::string& error() const { return response_.error; }
  /// HTTP status; 200 for a file read; 0 when no answer came.
  long responseCode() const { return response_.responseCode; }
  /// The body's bytes (also kept on HTTP errors).
  const std::string& data() const { return response_.body; }
  const std::string& text() const { return response_.body; }
  std::size_t downloadedBytes() const { return response_.body.size(); }
  const RequestOptions& options() const { return options_; }

  /// Main thread: stores the answer and completes the operation.
  void Finish(Response response);

 private:
  std::string url_;
  RequestOptions options_;
  Response response_;
};

}  // namespace net
