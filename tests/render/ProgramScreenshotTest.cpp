// The desktop program as a player starts it: `longshot --scene RenderTest --frames N --screenshot
// FILE` opens the window (of --size when given), draws N frames, writes the PNG and exits cleanly.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/render/Texture2D.h"
#include "tests/render/XvfbDisplay.h"

namespace {

rendertest::XvfbDisplay& Display() {
  static rendertest::XvfbDisplay d;
  return d;
}

// Runs the program; with `stderrFile`, what it writes on its error stream goes there.
int RunProgram(const std::vector<std::string>& args, const std::string& stderrFile = "") {
  pid_t pid = fork();
  if (pid == 0) {
    if (!stderrFile.empty()) {
      if (!std::freopen(stderrFile.c_str(), "w", stderr)) _exit(126);
      unsetenv("SDL_AUDIODRIVER");  // the sound device as the machine has it
    }
    // A sanitized build checks the program's memory, not the leaks of the X and GL libraries
    // it leaves at exit (those the test program suppresses for itself).
    const char* asan = std::getenv("ASAN_OPTIONS");
    setenv("ASAN_OPTIONS", (std::string(asan ? asan : "") + ":detect_leaks=0").c_str(), 1);
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class ProgramScreenshotTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string error;
    ASSERT_TRUE(Display().Start(error)) << error;
  }
  static void TearDownTestSuite() { Display().Stop(); }
};

struct SizeCase {
  std::vector<std::string> sizeArgs;
  int width, height;
};

TEST_F(ProgramScreenshotTest, WritesThePictureOfTheWindowAfterTheFrames) {
  const SizeCase cases[] = {{{}, 450, 800}, {{"--size", "300x520"}, 300, 520}};
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(c.width);
    std::string png = ::testing::TempDir() + "longshot-shot-" + std::to_string(getpid()) + ".png";
    std::remove(png.c_str());
    std::vector<std::string> args = {LONGSHOT_BINARY_DIR "/longshot", "--scene", "RenderTest", "--frames", "5",
                                     "--screenshot", png, "--data-dir",
                                     ::testing::TempDir() + "longshot-shot-data-" + std::to_string(getpid())};
    args.insert(args.end(), c.sizeArgs.begin(), c.sizeArgs.end());
    ASSERT_EQ(RunProgram(args), 0);
    std::string error;
    auto image = engine::Texture2D::FromFile(png, error);
    ASSERT_TRUE(image) << error;
    EXPECT_EQ(image->width(), c.width);
    EXPECT_EQ(image->height(), c.height);
    // The scene's bottom panel in the lower-left corner, the sky near the top.
    engine::Color panel = image->GetPixel(4, 4);
    EXPECT_NEAR(panel.r, 0x1c / 255.f, 0.02f);
    EXPECT_NEAR(panel.b, 0x26 / 255.f, 0.02f);
    engine::Color sky = image->GetPixel(4, c.height * 3 / 4);
    EXPECT_GT(sky.b, sky.r + 0.1f);
    std::remove(png.c_str());
  }
}

TEST_F(ProgramScreenshotTest, AStartPrintsNothingOnTheTerminalWhateverTheSoundDevice) {
  std::string log = ::testing::TempDir() + "longshot-stderr-" + std::to_string(getpid()) + ".txt";
  std::string png = ::testing::TempDir() + "longshot-quiet-" + std::to_string(getpid()) + ".png";
  ASSERT_EQ(RunProgram({LONGSHOT_BINARY_DIR "/longshot", "--scene", "RenderTest", "--frames", "3", "--screenshot", png,
                        "--data-dir", ::testing::TempDir() + "longshot-quiet-data-" + std::to_string(getpid())},
                       log),
            0);
  std::ifstream in(log);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text.find("ALSA"), std::string::npos) << text;
  EXPECT_LE(std::count(text.begin(), text.end(), '\n'), 1) << text;
  std::remove(log.c_str());
  std::remove(png.c_str());
}

TEST_F(ProgramScreenshotTest, AnUnwritableDataFolderIsToldAtOnceAndEndsInAFailure) {
  std::string log = ::testing::TempDir() + "longshot-storage-" + std::to_string(getpid()) + ".txt";
  std::string png = ::testing::TempDir() + "longshot-storage-" + std::to_string(getpid()) + ".png";
  struct Case {
    const char* label;
    std::vector<std::string> args;
  };
  const Case cases[] = {{"headless", {"--headless", "--frames", "100000"}},
                        {"in the window", {"--frames", "40", "--screenshot", png}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::vector<std::string> args = {LONGSHOT_BINARY_DIR "/longshot", "--data-dir", "/proc/longshot-forbidden"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    EXPECT_EQ(RunProgram(args, log), 1);
    std::ifstream in(log);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("your progress cannot be saved"), std::string::npos) << text;
    EXPECT_NE(text.find("/proc/longshot-forbidden"), std::string::npos) << text;
  }
  std::remove(log.c_str());
  std::remove(png.c_str());
}

}  // namespace
