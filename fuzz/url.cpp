// Links given on the command line (`--url LINK`, `--url=LINK`) and links arriving while the game
// runs: handed on exactly as received, whatever bytes they hold. The input is a command line, its
// arguments separated by NUL bytes.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/engine/MainThread.h"
#include "platform/os/DeepLinks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> args = {"longshot"};
  for (std::size_t start = 0;;) {
    std::size_t end = text.find('\0', start);
    args.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  std::vector<const char*> argv;
  for (const auto& a : args) argv.push_back(a.c_str());

  // What the link must come out as: the last one given, byte for byte.
  std::string expected;
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--url" && i + 1 < args.size()) expected = args[++i];
    else if (args[i].rfind("--url=", 0) == 0) expected = args[i].substr(6);
  }
  os::DeepLinks::Reset();
  os::DeepLinks::ParseCommandLine(int(argv.size()), argv.data());
  if (os::DeepLinks::absoluteURL() != expected) std::abort();

  // The same bytes arriving as a link while the game runs reach every listener unchanged.
  std::string heard;
  os::DeepLinks::AddActivatedListener([&](const std::string& url) { heard = url; });
  os::DeepLinks::Activate(text);
  engine::MainThread::Drain();
  if (!text.empty() && (heard != text || os::DeepLinks::absoluteURL() != text)) std::abort();
  os::DeepLinks::Reset();
  return 0;
}
