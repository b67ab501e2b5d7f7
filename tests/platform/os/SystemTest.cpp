/*
 * Checks what the system services do with links, vibration, the screen setting and quit requests,
 * and how activated links reach their listeners. Desktop mode is forced on or off, or left to the
 * engine's backend; headless links are recorded, while desktop links go to a program that
 * FakePrograms replaces with a recorder. The services keep their state statically, so the fixtures
 * reset it around each test. Link listeners hear nothing until the main thread is drained.
 */
#include "platform/os/System.h"

#include <gtest/gtest.h>

#include "../net/FakePrograms.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/MainThread.h"
#include "platform/os/DeepLinks.h"

namespace {

class SystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // With desktop mode off, OpenURL records the link instead of launching a program.
    os::System::SetDesktop(false);
    os::System::ClearRecords();
  }
  // An empty override hands the decision back to the backend, so the forced mode does not reach
  // later tests.
  void TearDown() override { os::System::SetDesktop(std::nullopt); }
};

TEST_F(SystemTest, HeadlessRecordsLinksAsTheyWillBeOpened) {
  struct Case {
    const char* url;
    const char* opened;  // "" = refused
  } cases[] = {
      {"market://details?id=com.example.game", "market://details?id=com.example.game"},
      {"mailto:help%40example.com?subject=Hi&body=x+y", "mailto:help%40example.com?subject=Hi&body=x+y"},
      {"https://example.com/a?b=c", "https://example.com/a?b=c"},
      {"www.example.com/page", "http://www.example.com/page"},
      {"file:///etc/passwd", ""},
      {"javascript:alert(1)", ""},
      {"https://example.com/\nmore", ""},
      {"", ""},
  };
  std::vector<std::string> expected;
  for (const auto& c : cases) {
    bool accepted = *c.opened != 0;
    EXPECT_EQ(os::System::OpenURL(c.url), accepted) << c.url;
    if (accepted) expected.push_back(c.opened);
  }
  EXPECT_EQ(os::System::openedUrls(), expected);
}

TEST_F(SystemTest, DesktopHandsTheLinkToTheOpenerAsOneArgument) {
  FakePrograms fake;
  fake.AddRecorder("xdg-open");
  os::System::SetDesktop(true);
  // Shell syntax that would run commands if the link went through a shell.
  std::string url = "https://example.com/?a=1;touch${IFS}x&b=$(id)'q'\"|`ls`";
  ASSERT_TRUE(os::System::OpenURL(url));
  // The recorder writes the argument count and then each argument on its own line. The leading 1
  // shows that the link arrived whole, with nothing in it expanded or split.
  EXPECT_EQ(fake.Args("xdg-open"), "1\n" + url + "\n");
}

TEST_F(SystemTest, DesktopWithoutAnOpenerSaysSo) {
  FakePrograms fake;
  // Copied into a string because the pointer from getenv may stop being valid once setenv changes
  // the variable.
  std::string oldPath = std::getenv("PATH");
  // PATH is narrowed to the fake directory, where this test has added no xdg-open.
  setenv("PATH", fake.dir().c_str(), 1);
  os::System::SetDesktop(true);
  // An EXPECT rather than an ASSERT, so the line that restores PATH runs even when this fails.
  EXPECT_FALSE(os::System::OpenURL("https://example.com"));
  setenv("PATH", oldPath.c_str(), 1);
}

// A window backend as far as the services can tell.
class WindowBackend : public engine::Backend {
 public:
  double Now() override { return 0; }
  // This answer alone makes desktop() true when no override is set.
  bool headless() const override { return false; }
};

TEST_F(SystemTest, WithoutAnOverrideTheBackendDecides) {
  os::System::SetDesktop(std::nullopt);
  EXPECT_FALSE(os::System::desktop());
  engine::Engine::Get().SetBackend(std::make_unique<WindowBackend>());
  EXPECT_TRUE(os::System::desktop());
  // An explicit override wins over the backend, even one that has a window.
  os::System::SetDesktop(false);
  EXPECT_FALSE(os::System::desktop());
  // The engine is shared by the whole process, so a window backend left here would switch later
  // tests to desktop mode.
  engine::Engine::Get().SetBackend(nullptr);
  os::System::SetDesktop(std::nullopt);
  EXPECT_FALSE(os::System::desktop());
}

TEST_F(SystemTest, VibrationScreenAndQuitAreKept) {
  os::System::Vibrate();
  os::System::Vibrate();
  EXPECT_EQ(os::System::vibrations(), 2);
  os::System::SetKeepScreenOn(true);
  EXPECT_TRUE(os::System::keepScreenOn());
  os::System::SetKeepScreenOn(false);
  EXPECT_FALSE(os::System::keepScreenOn());
  // Cleared first, so a request left from earlier cannot satisfy the check below.
  engine::Application::ClearQuitRequest();
  os::System::Quit();
  EXPECT_TRUE(engine::Application::quitRequested());
  engine::Application::ClearQuitRequest();
}

class DeepLinksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    os::DeepLinks::Reset();
    // Drops queued work too, or a link activated in an earlier test could be delivered in this
    // one.
    engine::MainThread::Clear();
  }
  void TearDown() override { os::DeepLinks::Reset(); }
};

TEST_F(DeepLinksTest, LaunchLinkComesFromTheCommandLineUndecoded) {
  const char* argv[] = {"longshot", "--data-dir", "/tmp/x", "--url", "https://x.example/open?id=2021-ab%20c&from=d", "--log-level", "info"};
  os::DeepLinks::ParseCommandLine(7, argv);
  EXPECT_EQ(os::DeepLinks::absoluteURL(), "https://x.example/open?id=2021-ab%20c&from=d");
  const char* eq[] = {"longshot", "--url=app://l?id=1"};
  os::DeepLinks::ParseCommandLine(2, eq);
  EXPECT_EQ(os::DeepLinks::absoluteURL(), "app://l?id=1");
  // A --url with no value after it leaves the previous launch link in place.
  const char* dangling[] = {"longshot", "--url"};
  os::DeepLinks::ParseCommandLine(2, dangling);
  EXPECT_EQ(os::DeepLinks::absoluteURL(), "app://l?id=1");
}

TEST_F(DeepLinksTest, ActivatedLinksReachListenersOnTheMainThreadInOrder) {
  std::vector<std::string> heard;
  int a = os::DeepLinks::AddActivatedListener([&](const std::string& u) { heard.push_back("a:" + u); });
  // Declared ahead of the second listener, which captures it by reference. It gets the third
  // listener's id below, before any link is delivered.
  int b = 0;
  os::DeepLinks::AddActivatedListener([&](const std::string& u) {
    heard.push_back("b:" + u);
    os::DeepLinks::RemoveActivatedListener(b);  // removed before its turn
    // The fault must not escape the drain or cost this listener its place: it hears the next link
    // as well.
    throw std::runtime_error("listener fault");
  });
  b = os::DeepLinks::AddActivatedListener([&](const std::string& u) { heard.push_back("c:" + u); });
  os::DeepLinks::Activate("app://l?id=2%2F");
  // An empty link is ignored: listeners get no line for it and absoluteURL keeps the one before.
  os::DeepLinks::Activate("");
  EXPECT_TRUE(heard.empty());
  engine::MainThread::Drain();
  EXPECT_EQ(heard, (std::vector<std::string>{"a:app://l?id=2%2F", "b:app://l?id=2%2F"}));
  EXPECT_EQ(os::DeepLinks::absoluteURL(), "app://l?id=2%2F");
  os::DeepLinks::RemoveActivatedListener(a);
  heard.clear();
  os::DeepLinks::Activate("app://again");
  engine::MainThread::Drain();
  // Only the second listener is left. It removes the third one's id again here, which has no
  // further effect.
  EXPECT_EQ(heard, (std::vector<std::string>{"b:app://again"}));
}

}  // namespace
