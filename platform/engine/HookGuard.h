#pragma once
// Nothing a hook, listener or callback throws may end the frame.
#include <functional>
#include <string_view>

namespace engine {

/// Runs `fn`; an exception is logged at error level as "<where>: <what>" and swallowed.
/// Returns false when `fn` threw.
bool GuardCall(std::string_view where, const std::function<void()>& fn);

/// Logs an exception in flight (call from a catch block) the same way GuardCall does.
void LogCurrentException(std::string_view where);

}  // namespace engine
