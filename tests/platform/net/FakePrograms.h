#pragma once
// Puts small shell scripts in a private folder at the front of PATH, standing in for desktop
// helpers (xdg-open, notify-send, xclip) so tests can see exactly what they were given.
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

class FakePrograms {
 public:
  FakePrograms() {
    dir_ = std::filesystem::temp_directory_path() /
           ("longshot-fake-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
    std::filesystem::create_directories(dir_);
    const char* p = std::getenv("PATH");
    oldPath_ = p ? p : "";
    setenv("PATH", (dir_.string() + ":" + oldPath_).c_str(), 1);
  }
  ~FakePrograms() {
    setenv("PATH", oldPath_.c_str(), 1);
    std::filesystem::remove_all(dir_);
  }
  /// A program that writes each argument on its own line (after a count) to <name>.args and
  /// its standard input to <name>.stdin.
  void AddRecorder(const std::string& name) {
    std::string path = (dir_ / name).string();
    std::ofstream(path) << "#!/bin/sh\n"
                        << "cat > '" << path << ".stdin'\n"
                        << "{ echo $#; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > '" << path << ".tmp'\n"
                        << "mv '" << path << ".tmp' '" << path << ".args'\n";
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
  }
  /// What the recorder got, once it has run (waits up to 5 s); "" if it never ran.
  std::string Args(const std::string& name) { return Read(name + ".args"); }
  std::string Stdin(const std::string& name) {
    Read(name + ".args");
    return Read(name + ".stdin");
  }
  const std::filesystem::path& dir() const { return dir_; }

 private:
  std::string Read(const std::string& file) {
    auto path = dir_ / file;
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!std::filesystem::exists(path) && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static inline int counter_ = 0;
  std::filesystem::path dir_;
  std::string oldPath_;
};
