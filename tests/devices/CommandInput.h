#pragma once
// What a device program reads from the check driving it: one command a line on its standard input.
#include <optional>
#include <string>

namespace devtest {

/// The next line of the standard input when one has come whole (never waits); "quit" when the input
/// closed. `buffer` keeps what has come of the line after it between calls.
std::optional<std::string> NextCommand(std::string& buffer);

}  // namespace devtest
