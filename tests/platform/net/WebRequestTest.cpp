/*
 * Runs web requests against a local server and checks how they end: success, HTTP error, network
 * error, time-out or body over the cap. A request finishes only when the main-thread queue is
 * drained, so most tests start it, call Pump and then read the result, while one leaves the
 * draining to engine frames and a waiting routine. File URLs take the same path through the
 * request class and are held to the streaming assets folder.
 */
#include "platform/net/WebRequest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "TestHttpServer.h"
#include "platform/engine/Application.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Files.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Harness.h"
#include "platform/engine/MainThread.h"
#include "platform/engine/Routine.h"

using net::RequestResult;
using net::WebRequest;

namespace {

// A routine can wait for a request.
static_assert(requires(std::shared_ptr<WebRequest> r) { engine::operator co_await(r); });

// Runs main-thread completions until the request is done (or 10 s have passed).
void Pump(const std::shared_ptr<WebRequest>& r) {
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!r->isDone() && std::chrono::steady_clock::now() < end) {
    engine::MainThread::Drain();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // A failed ASSERT in a helper returns only from the helper, so the calling test still runs its
  // own checks afterwards.
  ASSERT_TRUE(r->isDone()) << r->url();
}

class WebRequestTest : public ::testing::Test {
 protected:
  // Drops completions left over from an earlier test, which would otherwise run in this test's
  // first Drain.
  void SetUp() override { engine::MainThread::Clear(); }
  TestHttpServer server;
};

TEST_F(WebRequestTest, OkAnswerCarriesBodyAndSize) {
  // The values are status, reason, body, headers, whether to send Content-Length, and the delay in
  // seconds.
  server.Route("/ok", {200, "OK", "hello", {}, true, 0});
  auto r = WebRequest::Get(server.Url("/ok"));
  Pump(r);
  EXPECT_EQ(r->result(), RequestResult::Success);
  EXPECT_FALSE(r->isHttpError());
  EXPECT_FALSE(r->isNetworkError());
  EXPECT_EQ(r->responseCode(), 200);
  EXPECT_EQ(r->text(), "hello");
  EXPECT_EQ(r->downloadedBytes(), 5u);
  EXPECT_TRUE(r->error().empty());
}

TEST_F(WebRequestTest, CompletesOnlyWhenTheMainThreadDrains) {
  server.Route("/ok", {200, "OK", "x", {}, true, 0});
  auto r = WebRequest::Get(server.Url("/ok"));
  bool called = false;
  std::thread::id where;
  r->OnCompleted([&] {
    called = true;
    where = std::this_thread::get_id();
  });
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // Waits for the completion to be queued without draining it. That way the next two checks show
  // that an answer which has arrived stays invisible until Drain.
  while (engine::MainThread::Pending() == 0 && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  EXPECT_FALSE(r->isDone());
  EXPECT_FALSE(called);
  engine::MainThread::Drain();
  EXPECT_TRUE(r->isDone());
  EXPECT_TRUE(called);
  // The callback has to run on the thread that drains, which is the test's own, and not on one
  // that did the transfer.
  EXPECT_EQ(where, std::this_thread::get_id());
}

TEST_F(WebRequestTest, ARoutineWaitsForTheAnswer) {
  server.Route("/ok", {200, "OK", "hello", {}, true, 0});
  engine::testing::Harness h;
  auto* host = engine::GameObject::Create("Fetcher")->AddComponent<engine::Behaviour>();
  // The url is taken by value so that the coroutine keeps its own copy once the temporary argument
  // is gone. The two pointers refer to locals of the test, which must outlive the routine.
  auto fetch = [](std::string url, std::string* out, int* frames) -> engine::Routine {
    auto request = WebRequest::Get(url);
    co_await request;
    *out = request->text() + " " + std::to_string(request->responseCode());
    *frames = -*frames;
  };
  std::string got;
  int frames = 0;
  host->StartRoutine("Fetch", fetch(server.Url("/ok"), &got, &frames));
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (frames >= 0 && std::chrono::steady_clock::now() < end) {
    h.Step();
    // Counts frames until the routine flips the sign. If it resumes after 7 counted frames, 7
    // becomes -7, the increment is skipped and the loop ends.
    if (frames >= 0) ++frames;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_EQ(got, "hello 200");
  EXPECT_LT(frames, 0) << "the routine never resumed";
}

TEST_F(WebRequestTest, NotFoundIsAnHttpErrorWithStatusText) {
  server.Route("/missing", {404, "Not Found", "nothing here", {}, true, 0});
  auto r = WebRequest::Get(server.Url("/missing"));
  Pump(r);
  EXPECT_EQ(r->result(), RequestResult::ProtocolError);
  EXPECT_TRUE(r->isHttpError());
  EXPECT_FALSE(r->isNetworkError());
  EXPECT_EQ(r->responseCode(), 404);
  // The error text is the status line of the answer, and the body stays readable beside it.
  EXPECT_EQ(r->error(), "HTTP/1.1 404 Not Found");
  EXPECT_EQ(r->text(), "nothing here");
}

TEST_F(WebRequestTest, SlowAnswerPastTheTimeOutIsANetworkError) {
  server.Route("/slow", {200, "OK", "late", {}, true, 5});
  auto start = std::chrono::steady_clock::now();
  // The request may take 0.3 s while the server holds its answer for 5 s. Ending in under 3 s
  // shows that the request's own limit stopped it. The server's destructor then cuts the remaining
  // delay short.
  auto r = WebRequest::Get(server.Url("/slow"), {0.3, 1024});
  Pump(r);
  double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_TRUE(r->isNetworkError());
  EXPECT_FALSE(r->isHttpError());
  EXPECT_EQ(r->error(), "Request timeout");
  EXPECT_TRUE(r->text().empty());
  EXPECT_LT(took, 3.0);
}

TEST_F(WebRequestTest, BodyOverTheCapFailsInsteadOfBeingCut) {
  std::string big(100'000, 'x');
  server.Route("/big", {200, "OK", big, {}, true, 0});
  server.Route("/big-unsized", {200, "OK", big, {}, false, 0});
  server.Route("/fits", {200, "OK", big, {}, false, 0});
  // The first route announces its 100,000 bytes in Content-Length. The second does not, so there
  // the excess can only show while the body arrives. Neither may leave part of the body behind.
  for (const char* path : {"/big", "/big-unsized"}) {
    auto r = WebRequest::Get(server.Url(path), {10, 50'000});
    Pump(r);
    EXPECT_TRUE(r->isNetworkError()) << path;
    EXPECT_EQ(r->error(), "Response body exceeds 50000 bytes") << path;
    EXPECT_EQ(r->downloadedBytes(), 0u) << path;
  }
  // A body exactly as large as the cap is still accepted.
  auto ok = WebRequest::Get(server.Url("/fits"), {10, 100'000});
  Pump(ok);
  EXPECT_EQ(ok->result(), RequestResult::Success);
  EXPECT_EQ(ok->downloadedBytes(), 100'000u);
}

TEST_F(WebRequestTest, UnreachableHostIsANetworkError) {
  // A port nothing listens on: take one from a closed server.
  std::string url;
  {
    TestHttpServer gone;
    // The server is destroyed at the end of this block, which leaves a port that was valid a
    // moment ago but has no listener. With no HTTP answer the response code stays 0.
    url = gone.Url("/x");
  }
  auto r = WebRequest::Get(url, {5, 1024});
  Pump(r);
  EXPECT_TRUE(r->isNetworkError());
  EXPECT_FALSE(r->error().empty());
  EXPECT_EQ(r->responseCode(), 0);
}

TEST_F(WebRequestTest, RedirectsFollowOnlyToTheWeb) {
  server.Route("/final", {200, "OK", "done", {}, true, 0});
  server.Route("/hop", {302, "Found", "", {"Location: /final"}, true, 0});
  // The redirect leaves the web for a local file, so it must neither succeed nor yield any text.
  server.Route("/to-file", {302, "Found", "", {"Location: file:///etc/hostname"}, true, 0});
  auto hop = WebRequest::Get(server.Url("/hop"));
  Pump(hop);
  EXPECT_EQ(hop->text(), "done");
  auto file = WebRequest::Get(server.Url("/to-file"));
  Pump(file);
  EXPECT_NE(file->result(), RequestResult::Success);
  EXPECT_TRUE(file->text().empty());
}

TEST_F(WebRequestTest, FileUrlsReadShippedAssetsOnly) {
  auto root = std::filesystem::temp_directory_path() / ("longshot-net-" + std::to_string(::getpid()));
  std::filesystem::create_directories(root / "streaming");
  // The folder is a process-wide setting, so the old value is kept and put back at the end.
  std::string oldStreaming = engine::Application::streamingAssetsFolder();
  engine::Application::SetStreamingAssetsFolder((root / "streaming").string());
  // The explicit length is needed because of the zero byte inside: 6 + 1 + 5 = 12. Without it the
  // string would stop after "SQLite", and the test could not show that binary data survives.
  std::string payload("SQLite\0bytes", 12);
  engine::files::WriteFile((root / "streaming" / "KeldraData.db").string(), payload);
  // This file really exists one level above the streaming folder, so the failures below come from
  // refusing the path and not from a missing file.
  engine::files::WriteFile((root / "outside.txt").string(), "secret");

  auto r = WebRequest::Get(engine::Application::streamingAssetsPath() + "/KeldraData.db");
  Pump(r);
  EXPECT_EQ(r->result(), RequestResult::Success);
  EXPECT_EQ(r->data(), payload);
  EXPECT_EQ(r->downloadedBytes(), 12u);

  // One file is absent, one path climbs out of the folder with "..", and one names the outside
  // file directly.
  const std::string bad[] = {engine::Application::streamingAssetsPath() + "/missing.db",
                             engine::Application::streamingAssetsPath() + "/../outside.txt",
                             "file://" + (root / "outside.txt").string()};
  for (const auto& url : bad) {
    auto e = WebRequest::Get(url);
    Pump(e);
    EXPECT_TRUE(e->isNetworkError()) << url;
    EXPECT_TRUE(e->data().empty()) << url;
  }
  // The cap holds for files too: 12 bytes against a limit of 4.
  auto capped = WebRequest::Get(engine::Application::streamingAssetsPath() + "/KeldraData.db", {5, 4});
  Pump(capped);
  EXPECT_EQ(capped->error(), "Response body exceeds 4 bytes");

  engine::Application::SetStreamingAssetsFolder(oldStreaming);
  std::filesystem::remove_all(root);
}

}  // namespace
