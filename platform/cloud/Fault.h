#pragma once
// What a test makes a cloud call do instead of its normal answer.
#include <string>

namespace cloud {

struct Fault {
  enum class Kind {
    None,     // normal answer
    Fail,     // fails with `message`
    Cancel,   // ends cancelled
    Hang,     // never answers (until the held calls are released)
    Offline,  // fails as a call that cannot reach the service
  };
  Kind kind = Kind::None;
  std::string message;
  /// How many calls it applies to; negative for every call until cleared.
  int times = -1;

  static Fault Fail(std::string message, int times = -1) { return {Kind::Fail, std::move(message), times}; }
  static Fault Cancel(int times = -1) { return {Kind::Cancel, {}, times}; }
  static Fault Hang(int times = -1) { return {Kind::Hang, {}, times}; }
  static Fault Offline(int times = -1) { return {Kind::Offline, {}, times}; }
};

}  // namespace cloud
