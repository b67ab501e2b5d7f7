// What a run of the program loads: a headless run never maps the window module nor the libraries
// only it, a web request or a body in motion needs; a desktop run loads the module from beside the
// program, and a missing or broken module leaves the program running headless with a clear message.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/render/XvfbDisplay.h"

namespace {

namespace fs = std::filesystem;

struct ProgramRun {
  int code = -1;
  std::string err;
  /// The names on the first frame's report of mapped libraries, and on the report at the end;
  /// empty when there was none.
  std::vector<std::string> mapped, mappedAtEnd;
  bool reported = false;
};

// Runs the program with `args` (the log at info), `display` as DISPLAY ("" unsets it).
ProgramRun RunProgram(const std::string& program, std::vector<std::string> args, const std::string& display) {
  std::string errFile = ::testing::TempDir() + "longshot-startup-" + std::to_string(getpid()) + ".err";
  args.insert(args.begin(), program);
  args.insert(args.end(), {"--log-level", "info"});
  pid_t pid = fork();
  if (pid == 0) {
    std::FILE* f = std::freopen(errFile.c_str(), "w", stderr);
    if (!f) _exit(126);
    unsetenv("LONGSHOT_QUIET");  // the report goes to stderr
    if (display.empty()) unsetenv("DISPLAY");
    else setenv("DISPLAY", display.c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    const char* asan = std::getenv("ASAN_OPTIONS");
    setenv("ASAN_OPTIONS", (std::string(asan ? asan : "") + ":detect_leaks=0").c_str(), 1);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  ProgramRun run;
  int status = 0;
  waitpid(pid, &status, 0);
  run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(errFile);
  std::stringstream all;
  all << in.rdbuf();
  run.err = all.str();
  std::remove(errFile.c_str());
  std::istringstream lines(run.err);
  const std::string first = "shared libraries mapped at the first frame:", end = "shared libraries mapped at the end:";
  for (std::string line; std::getline(lines, line);) {
    auto at = line.find(first);
    std::vector<std::string>* into = &run.mapped;
    if (at != std::string::npos) {
      run.reported = true;
      at += first.size();
    } else if ((at = line.find(end)) != std::string::npos) {
      into = &run.mappedAtEnd;
      at += end.size();
    } else {
      continue;
    }
    std::istringstream names(line.substr(at));
    for (std::string name; names >> name;) into->push_back(name);
  }
  return run;
}

bool Maps(const std::vector<std::string>& mapped, const std::string& prefix) {
  for (const auto& name : mapped)
    if (name.rfind(prefix, 0) == 0) return true;
  return false;
}
bool Maps(const ProgramRun& run, const std::string& prefix) { return Maps(run.mapped, prefix); }

// Loaded only by a window, by a web request, by the first text shaped or by the first body.
const char* const kOnDemand[] = {"longshot-sdl_gl.so", "libSDL2-2.0", "libSDL2_mixer", "libepoxy", "libGL",
                                 "libX11", "libcurl", "libharfbuzz", "longshot-bullet.so", "libBullet"};

std::string DataDir(const std::string& name) { return LONGSHOT_BINARY_DIR "/test-data/startup-" + name; }

TEST(StartupProcess, AHeadlessRunMapsNeitherTheWindowModuleNorWhatLoadsOnDemand) {
  struct Case {
    const char* what;
    std::vector<std::string> args;
    const char* reached = nullptr;  // a log line the run must get to
  };
  const Case cases[] = {
      {"the game from its first scene", {"--headless", "--frames", "2"}},
      {"the render test scene", {"--headless", "--frames", "2", "--scene", "RenderTest"}},
      {"no display, so headless without asking", {"--frames", "2"}},
      // Long enough for the splash to reach the lobby, which has no bodies.
      {"through the splash to the lobby", {"--headless", "--frames", "300"}, "LoadingStep Num 5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--data-dir", DataDir("headless")});
    ProgramRun run = RunProgram(LONGSHOT_BINARY_DIR "/longshot", args, "");
    // A fixed number of frames on the virtual clock can end before the database copy thread has
    // finished in real time (a loaded machine), and then the lobby is never reached: run again.
    for (int again = 0; c.reached && again < 3 && run.code == 0 && run.err.find(c.reached) == std::string::npos;
         ++again)
      run = RunProgram(LONGSHOT_BINARY_DIR "/longshot", args, "");
    ASSERT_EQ(run.code, 0) << run.err;
    ASSERT_TRUE(run.reported) << run.err;
    EXPECT_TRUE(Maps(run, "libc.so")) << "the report lists what is mapped";
    if (c.reached) {
      EXPECT_NE(run.err.find(c.reached), std::string::npos) << run.err;
    }
    EXPECT_TRUE(Maps(run.mappedAtEnd, "libc.so")) << "the run ends with a report too";
    for (const char* lib : kOnDemand)
      EXPECT_FALSE(Maps(run.mappedAtEnd, lib)) << lib << " is mapped by the end:\n" << run.err;
  }
}

TEST(StartupProcess, AWindowLoadsTheModuleFromBesideTheProgram) {
  rendertest::XvfbDisplay display;
  std::string error;
  ASSERT_TRUE(display.Start(error)) << error;
  ProgramRun run = RunProgram(LONGSHOT_BINARY_DIR "/longshot",
                       {"--frames", "2", "--scene", "RenderTest", "--data-dir", DataDir("window")},
                       std::getenv("DISPLAY"));
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_TRUE(Maps(run, "longshot-sdl_gl.so")) << run.err;
  EXPECT_TRUE(Maps(run, "libSDL2-2.0")) << run.err;
  EXPECT_EQ(run.err.find("running headless"), std::string::npos) << run.err;
}

TEST(StartupProcess, AMissingOrBrokenWindowModuleLeavesTheGameRunningHeadless) {
  // The program alone in a folder of its own (a hard link: same file, its own folder), with no
  // module or a module that is not a library. A module in the current folder is never taken.
  const fs::path folder = DataDir("lonely");
  fs::remove_all(folder);
  fs::create_directories(folder / "cwd");
  std::error_code ec;
  fs::create_hard_link(LONGSHOT_BINARY_DIR "/longshot", folder / "longshot", ec);
  if (ec) fs::copy_file(LONGSHOT_BINARY_DIR "/longshot", folder / "longshot");
  fs::copy_file(LONGSHOT_BINARY_DIR "/longshot-sdl_gl.so", folder / "cwd" / "longshot-sdl_gl.so");

  struct Case {
    const char* what;
    const char* moduleText;  // nullptr: no module
    const char* message;
  };
  const Case cases[] = {
      {"missing", nullptr, "the window module cannot be loaded"},
      {"not a library", "not an ELF file\n", "the window module cannot be loaded"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(folder / "longshot-sdl_gl.so");
    if (c.moduleText) std::ofstream(folder / "longshot-sdl_gl.so") << c.moduleText;
    fs::path previous = fs::current_path();
    fs::current_path(folder / "cwd");
    // Any display name will do: the module is looked for before a display is opened.
    ProgramRun run = RunProgram((folder / "longshot").string(), {"--frames", "2", "--data-dir", DataDir("lonely-data")},
                         ":9999");
    fs::current_path(previous);
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("running headless"), std::string::npos) << run.err;
    EXPECT_TRUE(run.reported) << run.err;
    EXPECT_FALSE(Maps(run, "longshot-sdl_gl.so")) << run.err;
  }
  fs::remove_all(folder);
}

}  // namespace
