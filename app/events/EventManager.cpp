/*
 * Stores listeners by event name and holds the listeners of a name to a single argument shape. The
 * header's templates erase the argument types and then call in here: Add and Remove compare shapes
 * with the first listener in the list and throw on a mismatch. A raise takes a copy of the list
 * through Take and then goes through Call once per listener, so one that throws does not stop the
 * rest.
 */
#include "app/events/EventManager.h"

#include <cxxabi.h>

#include <cstdlib>
#include <exception>

#include "platform/engine/Log.h"

namespace event_detail {

// std::string is answered directly because its demangled name spells out the whole template. Other
// types give their demangled name, or the raw one when demangling fails.
std::string TypeName(const std::type_info& type) {
  if (type == typeid(std::string)) return "string";
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : type.name();
  // __cxa_demangle returns memory from malloc, which the caller must free; free accepts the null
  // left by a failure.
  std::free(demangled);
  return name;
}

}  // namespace event_detail

namespace {

// Replaces the first occurrence only; text without the placeholder comes back unchanged.
std::string Replace(std::string text, std::string_view placeholder, const std::string& value) {
  auto at = text.find(placeholder);
  if (at != std::string::npos) text.replace(at, placeholder.size(), value);
  return text;
}

// The three-part message of a shape mismatch on add or remove.
std::string ListenerMismatch(std::string_view verb, const std::string& eventCode, const std::string& registered,
                             const std::string& given) {
  std::string text = "trying to " + std::string(verb) +
                     " incorrect eventCode Is {0}  need Listener eventCode Is {1} , given listener eventCode Is {2}.";
  return Replace(Replace(Replace(text, "{0}", eventCode), "{1}", registered), "{2}", given);
}

}  // namespace

void EventManager::Add(const std::string& eventCode, std::shared_ptr<const EventListenerBase> listener) {
  // operator[] creates a missing entry, and Remove leaves an emptied one in place, which is why
  // IsContainsEvent stays true. An empty list accepts any shape, so the name can then take on a
  // new one.
  auto& list = eventDict[eventCode];
  if (!list.empty() && list.front()->shape() != listener->shape())
    throw EventShapeException(ListenerMismatch("add", eventCode, list.front()->shapeName(), listener->shapeName()));
  list.push_back(std::move(listener));
}

void EventManager::Remove(const std::string& eventCode, const EventListenerBase& listener) {
  auto it = eventDict.find(eventCode);
  if (it == eventDict.end()) return;
  auto& list = it->second;
  if (!list.empty() && list.front()->shape() != listener.shape())
    throw EventShapeException(ListenerMismatch("remove", eventCode, list.front()->shapeName(), listener.shapeName()));
  // Searched from the back so that the latest of several equal registrations goes: from A, B, A
  // the second A is removed and A, B remain.
  for (auto at = list.rbegin(); at != list.rend(); ++at) {
    if ((*at)->Same(listener)) {
      // A reverse iterator's base() points one past its element, so it is advanced once first to
      // get the forward position that erase needs.
      list.erase(std::next(at).base());
      return;
    }
  }
}

std::size_t EventManager::ListenerCount(const std::string& eventCode) const {
  auto it = eventDict.find(eventCode);
  return it == eventDict.end() ? 0 : it->second.size();
}

// The returned copy shares ownership of the listeners, so one that is removed during the raise
// stays valid until the raise ends. `message` is a callable so that the text is built only on a
// mismatch.
EventManager::ListenerList EventManager::Take(const std::string& eventCode, std::type_index shape,
                                              const std::function<std::string()>& message) const {
  auto it = eventDict.find(eventCode);
  if (it == eventDict.end() || it->second.empty()) return {};
  // Every listener of a name has the name's shape, so a mismatch stops the raise before anyone runs.
  if (it->second.front()->shape() != shape) throw EventShapeException(message());
  return it->second;
}

std::string EventManager::MismatchMessage(const std::string& eventCode, const std::vector<std::string>& given) const {
  auto it = eventDict.find(eventCode);
  std::string registered = it == eventDict.end() || it->second.empty() ? "" : it->second.front()->shapeName();
  std::string text;
  switch (given.size()) {
    case 0:
      text = "triggerEvnet {0} error : eventCode of parameters are not match.";
      break;
    case 1:
      text = "triggerEvnet {0} error : eventCode of parameters are not match. Needed type {1}, given p1 type {2}.";
      break;
    case 2:
      text = "triggerEvnet {0} error : eventCode of parameters are not match. Needed type{1}, given p1 p2 type [{2}], [type{3}].";
      break;
    default:
      text = "triggerEvnet {0} error : eventCode of parameters are not match. Needed type{1}, given p1 p2 p3 type [{2}], [type{3}],[4].";
      break;
  }
  text = Replace(Replace(text, "{0}", eventCode), "{1}", registered);
  if (given.size() >= 1) text = Replace(text, "{2}", given[0]);
  if (given.size() >= 2) text = Replace(text, "{3}", given[1]);
  return text;
}

void EventManager::Call(const std::string& eventCode, const std::function<void()>& call) {
  try {
    call();
  } catch (const std::exception& e) {
    engine::Log::Error(e.what());
  } catch (...) {
    engine::Log::Error("event " + eventCode + ": a listener threw a non-standard exception");
  }
}
