// The avatar cache against a small HTTP server on this machine.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "app/utility/GameUtility.h"
#include "app/utility/ResourceManager.h"
#include "data/GamePlayData.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Objects.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/render/Sprite.h"
#include "platform/engine/render/Texture.h"
#include "platform/engine/render/Texture2D.h"
#include "platform/engine/ui/RawImage.h"
#include "platform/net/Image.h"
#include "platform/net/Md5.h"
#include "tests/app/AppFixture.h"

namespace {
// Answers GET requests from a table of paths; anything else is a 404.
class TinyHttpServer {
 public:
  // Port 0 lets the system pick a free port, which getsockname then reads back for Url. The socket
  // listens before the thread starts, so an early connection waits in the queue instead of being
  // refused.
  explicit TinyHttpServer(std::map<std::string, std::string> files) : files_(std::move(files)) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    int yes = 1;
    ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(fd_, 16);
    socklen_t len = sizeof addr;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }
  // Shutting the listening socket down wakes the thread blocked in accept, which then fails and
  // ends Serve. The join comes last, so the thread is gone before the members it uses are
  // destroyed.
  ~TinyHttpServer() {
    stop_ = true;
    ::shutdown(fd_, SHUT_RDWR);
    ::close(fd_);
    thread_.join();
  }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  int requests() const { return requests_; }

 private:
  // Handles one connection at a time, with one request on each; files_ is not changed after
  // construction, so the thread reads it without a lock.
  void Serve() {
    while (!stop_) {
      int c = ::accept(fd_, nullptr, nullptr);
      if (c < 0) return;
      std::string request;
      char buf[2048];
      // A request may arrive in several pieces, so reading goes on until the blank line that ends
      // the headers.
      while (request.find("\r\n\r\n") == std::string::npos) {
        ssize_t n = ::recv(c, buf, sizeof buf, 0);
        if (n <= 0) break;
        request.append(buf, std::size_t(n));
      }
      // Counted before the answer is sent, so a test that has seen the answer also sees its
      // request in requests(). A 404 counts too.
      ++requests_;
      // The path lies between "GET " and the next space: in "GET /a.png HTTP/1.1" it starts at 4
      // and the space is at 10, which gives the six characters "/a.png".
      std::string path = request.substr(4, request.find(' ', 4) - 4);
      auto it = files_.find(path);
      std::string body = it == files_.end() ? "not here" : it->second;
      std::string head = std::string("HTTP/1.1 ") + (it == files_.end() ? "404 Not Found" : "200 OK") +
                         "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n";
      std::string all = head + body;
      ::send(c, all.data(), all.size(), MSG_NOSIGNAL);
      ::close(c);
    }
  }
  std::map<std::string, std::string> files_;
  int fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> requests_{0};
  std::thread thread_;
};

// Makes a real PNG of one flat colour. The buffer holds four bytes per pixel, so 8 by 4 pixels
// take 128 bytes; tests recognise the picture by its width of 8.
std::string Png(int w, int h) {
  net::Image img;
  img.width = w;
  img.height = h;
  img.pixels.assign(std::size_t(w * h * 4), 200);
  return img.EncodePng();
}

class AvatarCacheTest : public AppTest {
 protected:
  void SetUp() override {
    // The base runs first because the game objects made below need the fresh engine.
    AppTest::SetUp();
    // A JPEG whose Huffman table counts add up past 256 values, as a hostile profile may point to.
    const std::string hostile("\xff\xd8\xff\xc4\x01\x05\x01\xff\x21", 9);
    server = std::make_unique<TinyHttpServer>(
        std::map<std::string, std::string>{{"/a.png", Png(8, 4)}, {"/hostile.jpg", hostile}});
    utility = engine::GameObject::Create("Utility")->AddComponent<GameUtility>();
    image = engine::GameObject::Create("RawImage_Head", "RectTransform")->AddComponent<engine::ui::RawImage>();
  }
  void TearDown() override {
    // Joins the server's thread before the engine is taken down.
    server.reset();
    AppTest::TearDown();
  }
  // Rebuilds the expected path on its own: the MD5 digest of the whole address, 32 hex digits
  // without an extension, in the persistent data folder.
  std::string CachedFile(const std::string& url) const {
    return (std::filesystem::path(engine::Application::persistentDataPath()) / net::Md5Hex(url)).string();
  }
  std::unique_ptr<TinyHttpServer> server;
  GameUtility* utility = nullptr;
  engine::ui::RawImage* image = nullptr;
};
}  // namespace

TEST_F(AvatarCacheTest, ADownloadIsShownKeptUnderItsDigestAndRemembered) {
  std::string url = server->Url("/a.png");
  utility->CheckAndUpdateAvatar(url, image);
  ASSERT_TRUE(StepUntil([&] { return image->texture() != nullptr; }));
  EXPECT_EQ(image->texture()->width(), 8);
  EXPECT_EQ(GameUtility::Url2FileName(url).size(), 32u);
  EXPECT_TRUE(std::filesystem::exists(CachedFile(url)));
  // The map is also kept in the prefs as JSON, from address to file name, without the folder.
  auto map = nlohmann::json::parse(engine::Prefs::GetString("Url2PathCache"));
  EXPECT_EQ(map[url], net::Md5Hex(url));
  // The notice of a successful save is expected at Error level, so an error entry in this log does
  // not by itself mean a failed download.
  EXPECT_TRUE(engine::Log::CapturedContains("Save Avatar To : ", engine::LogLevel::Error));

  // Shown again from the file, without the network.
  auto* other = engine::GameObject::Create("Other", "RectTransform")->AddComponent<engine::ui::RawImage>();
  int before = server->requests();
  utility->CheckAndUpdateAvatar(url, other);
  // Checked without stepping a frame, so a cached picture has to be in place when the call
  // returns.
  ASSERT_NE(other->texture(), nullptr);
  EXPECT_EQ(server->requests(), before);
}

TEST_F(AvatarCacheTest, TheCacheMapSurvivesANewUtilityObject) {
  std::string url = server->Url("/a.png");
  // With no image to fill, the download still has to reach the cache, so the test waits for the
  // map entry instead of a texture.
  utility->CheckAndUpdateAvatar(url, nullptr);
  ASSERT_TRUE(StepUntil([&] { return utility->Url2PathCache.count(url) > 0; }));
  // With the first object gone, its map in memory is gone too, and the new one can know the
  // address only from what was stored.
  engine::DestroyImmediate(utility->gameObject());
  auto* fresh = engine::GameObject::Create("Utility2")->AddComponent<GameUtility>();
  EXPECT_EQ(fresh->Url2PathCache.at(url), net::Md5Hex(url));
  EXPECT_NE(fresh->GetUserAvatarSprite(url), nullptr);
}

TEST_F(AvatarCacheTest, TwoImagesBeforeTheFirstDownloadGetOneFileAndOneEntry) {
  std::string url = server->Url("/a.png");
  auto* second = engine::GameObject::Create("Second", "RectTransform")->AddComponent<engine::ui::RawImage>();
  // No frame runs between the two calls, so the second cannot find a cached file. Both go to the
  // network, hence two requests, yet they share one digest and one map entry.
  utility->CheckAndUpdateAvatar(url, image);
  utility->CheckAndUpdateAvatar(url, second);
  ASSERT_TRUE(StepUntil([&] { return image->texture() && second->texture(); }));
  EXPECT_EQ(utility->Url2PathCache.size(), 1u);
  EXPECT_EQ(server->requests(), 2);
}

TEST_F(AvatarCacheTest, AnEmptyOrUnseenUrlGivesTheDefaultHeadUntilThePictureArrives) {
  engine::Texture2D* defaultHead = ResourceManager::GetInstance().GetUnheadTexture()->texture();
  ASSERT_NE(defaultHead, nullptr);
  auto empty = utility->GetUserAvatarSprite("");
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->texture(), defaultHead);

  std::string url = server->Url("/a.png");
  // Asking for an unseen address returns the default head at once and also starts the download;
  // nothing else in this test requests the picture.
  auto first = utility->GetUserAvatarSprite(url);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->texture(), defaultHead);
  ASSERT_TRUE(StepUntil([&] { return utility->Url2PathCache.count(url) > 0; }));
  auto later = utility->GetUserAvatarSprite(url);
  ASSERT_NE(later, nullptr);
  EXPECT_EQ(later->texture()->width(), 8) << "the picture itself";
}

TEST_F(AvatarCacheTest, BuiltInAvatarsComeFromTheShippedPicturesWithoutARequest) {
  struct Case {
    int number;
    int shown;  // the shipped picture: number 8 has the address of number 4
  };
  for (Case c : {Case{1, 1}, Case{4, 4}, Case{8, 4}, Case{30, 30}}) {
    SCOPED_TRACE(c.number);
    GamePlayData::Instance().AddGoogleImgToUrl();
    std::string url = GamePlayData::Instance().GetAvatarUrl(c.number);
    // Avatar numbers start at 1 and head sprites at 0: number 8 shows picture 4, which is sprite
    // 3.
    engine::Texture2D* shipped = ResourceManager::GetInstance().GetHeadSprite(c.shown - 1)->texture();
    utility->CheckAndUpdateAvatar(url, image);
    // No frame has run since the call, so a shipped picture must be set directly.
    EXPECT_EQ(image->texture(), shipped);
    auto sprite = utility->GetUserAvatarSprite(url);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->texture(), shipped);
  }
  // A few frames give a wrongly started download the chance to show up in the map or in the log.
  harness->Step(5);
  EXPECT_TRUE(utility->Url2PathCache.empty()) << "nothing downloaded or kept";
  EXPECT_FALSE(engine::Log::CapturedContains("resolve", engine::LogLevel::Error));
}

TEST_F(AvatarCacheTest, OnlyWebAddressesAreFetched) {
  for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/a.png", "a.png"}) {
    SCOPED_TRACE(url);
    utility->CheckAndUpdateAvatar(url, image);
    // The caller gets a sprite to draw even for an address that is refused.
    EXPECT_NE(utility->GetUserAvatarSprite(url), nullptr) << "the default head";
    harness->Step(2);
    EXPECT_EQ(image->texture(), nullptr);
    EXPECT_TRUE(utility->Url2PathCache.empty());
    EXPECT_TRUE(engine::Log::CapturedContains("not a web address", engine::LogLevel::Warning));
  }
  EXPECT_EQ(server->requests(), 0);
}

TEST_F(AvatarCacheTest, FailuresAreLoggedAndCacheNothing) {
  struct Case {
    std::string url;
    const char* what;
  };
  // The two cases fail at different stages: the first gets an answer with status 404, the second
  // gets none, as it relies on nothing listening on port 1.
  const Case cases[] = {{server->Url("/missing.png"), "HTTP error"},
                        {"http://127.0.0.1:1/nothing.png", "network error"}};
  for (const Case& c : cases) {
    // Without this, the log of the case before would end the wait below at once.
    engine::Log::ClearCaptured();
    utility->CheckAndUpdateAvatar(c.url, image);
    StepUntil([&] { return !engine::Log::Captured().empty(); }, 600);
    // The wait ends at the first log entry, so two more frames let any remaining handling of the
    // answer happen before the image and cache are checked.
    harness->Step(2);
    EXPECT_FALSE(engine::Log::Captured().empty()) << c.what << " is logged";
    EXPECT_EQ(image->texture(), nullptr) << c.what;
    EXPECT_EQ(utility->Url2PathCache.count(c.url), 0u) << c.what;
    EXPECT_FALSE(std::filesystem::exists(CachedFile(c.url))) << c.what;
  }
}

TEST_F(AvatarCacheTest, AHostilePictureIsRefusedAndTheImageKeepsWhatItShowed) {
  utility->CheckAndUpdateAvatar(server->Url("/a.png"), image);
  ASSERT_TRUE(StepUntil([&] { return image->texture() != nullptr; }));
  // Keeps the texture's address, so the last check proves that the same object is still shown, not
  // an equal copy.
  const engine::Texture* shown = image->texture();
  engine::Log::ClearCaptured();
  utility->CheckAndUpdateAvatar(server->Url("/hostile.jpg"), image);
  ASSERT_TRUE(StepUntil([&] { return engine::Log::CapturedContains("Avatar is not a picture", engine::LogLevel::Warning); }));
  EXPECT_EQ(image->texture(), shown);
}

TEST_F(AvatarCacheTest, AnEmptyUrlDoesNothing) {
  utility->CheckAndUpdateAvatar("", image);
  harness->Step(2);
  EXPECT_EQ(server->requests(), 0);
  // Not even an empty map may be written to the prefs.
  EXPECT_FALSE(engine::Prefs::HasKey("Url2PathCache"));
}
