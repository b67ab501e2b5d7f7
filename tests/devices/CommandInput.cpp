/*
 * Hands a device program its commands one at a time without waiting: a call polls standard input,
 * adds what came to the caller's buffer and cuts off the first whole line.
 */
#include "tests/devices/CommandInput.h"

#include <poll.h>
#include <unistd.h>

namespace devtest {

std::optional<std::string> NextCommand(std::string& buffer) {
  pollfd p{0, POLLIN, 0};
  if (poll(&p, 1, 0) > 0) {
    char chunk[256];
    ssize_t n = read(0, chunk, sizeof chunk);
    if (n <= 0) return std::string("quit");  // a closed input counts as quit
    buffer.append(chunk, std::size_t(n));
  }
  auto nl = buffer.find('\n');
  if (nl == std::string::npos) return std::nullopt;
  std::string line = buffer.substr(0, nl);
  buffer.erase(0, nl + 1);
  return line;
}

}  // namespace devtest
