/*
 * Signs in by posting a job to the main thread, which ends the task with a fault's answer or
 * through Answer. With no server, Answer makes a random user and keeps it until SignOut or Reset;
 * with one, it takes the server's uid once Prepare reports no error. A hung sign-in waits in held_
 * until ReleaseHeld.
 */
#include "platform/cloud/Auth.h"

#include <random>

#include "platform/cloud/ServerConnection.h"
#include "platform/engine/MainThread.h"

namespace cloud {
namespace {
std::string NewUserId() {
  static constexpr char kChars[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  std::random_device rd;
  // Both ends are included: the 62 characters have indexes 0 to 61, which leaves out the array's
  // closing null at 62.
  std::uniform_int_distribution<int> pick(0, 61);
  std::string id(28, '0');
  for (auto& c : id) c = kChars[pick(rd)];
  return id;
}
}  // namespace

Auth& Auth::DefaultInstance() {
  static Auth auth;
  return auth;
}

void Auth::Answer(const std::shared_ptr<ResultTask<User>>& task) {
  auto& server = ServerConnection::Default();
  if (!server) {
    if (!user_) user_ = User{NewUserId(), true};
    task->SetResult(*user_);
    task->Succeed();
    return;
  }
  // The server's anonymous sign-in, kept in the data folder, with the device claimed for it.
  server->Prepare([this, task, server](const std::string& error) {
    if (!error.empty()) {
      task->Fail(1, error);
      return;
    }
    // A user with the server's uid is kept; one with another id, such as a random one made before
    // a server was set, is replaced.
    if (!user_ || user_->userId != server->uid()) user_ = User{server->uid(), true};
    task->SetResult(*user_);
    task->Succeed();
  });
}

std::shared_ptr<ResultTask<User>> Auth::SignInAnonymouslyAsync() {
  auto task = std::make_shared<ResultTask<User>>();
  Fault f = faults_.Take(AuthOperation::SignIn);
  switch (f.kind) {
    case Fault::Kind::None:
      engine::MainThread::Post([this, task] { Answer(task); });
      break;
    case Fault::Kind::Fail: {
      std::string message = f.message.empty() ? "An internal error has occurred." : f.message;
      engine::MainThread::Post([task, message] { task->Fail(1, message); });
      break;
    }
    case Fault::Kind::Cancel:
      engine::MainThread::Post([task] { task->Cancel(); });
      break;
    case Fault::Kind::Offline:
      engine::MainThread::Post(
          [task] { task->Fail(2, "A network error has occurred: the service cannot be reached."); });
      break;
    case Fault::Kind::Hang:
      held_.push_back([this, task] { engine::MainThread::Post([this, task] { Answer(task); }); });
      break;
  }
  return task;
}

void Auth::ReleaseHeld() {
  // Each held job posts its Answer rather than running it here, so the tasks are still pending
  // when this returns.
  auto held = std::move(held_);
  held_.clear();
  for (auto& h : held) h();
}

void Auth::Reset() {
  user_.reset();
  faults_.ClearAll();
  held_.clear();
}

}  // namespace cloud
