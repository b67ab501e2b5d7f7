/*
 * Turns calls on queries and references into backend calls whose answers end a task or reach a
 * listener. Each call first checks its reference, then goes through Dispatch, which starts it,
 * posts a failure or holds it, as the fault for that kind of call says. Listeners live in
 * registrations_, and each shares an active flag with its callbacks; clearing the flag is what
 * silences a listener. Callbacks hold the client weakly, so pending work does not keep it open.
 */
#include "platform/cloud/Database.h"

#include "platform/engine/Engine.h"

#include "platform/cloud/EmbeddedClient.h"
#include "platform/cloud/EmbeddedStore.h"
#include "platform/cloud/RestBackend.h"
#include "platform/cloud/ServerConnection.h"
#include "platform/engine/Application.h"
#include "platform/engine/Files.h"
#include "platform/engine/Log.h"
#include "platform/engine/MainThread.h"

namespace cloud {
namespace {
std::shared_ptr<Database>& DefaultSlot() {
  // The main-thread queue is made first so that it outlives the default client, which may post
  // while it closes at exit.
  static const bool queueFirst = (engine::MainThread::Pending(), true);
  (void)queueFirst;
  static std::shared_ptr<Database> instance;
  return instance;
}

// An error that tests false means success. Cancelled ends the task as cancelled, not failed, so
// callers can tell the two apart.
void Finish(Task& task, const DatabaseError& e) {
  if (!e)
    task.Succeed();
  else if (e.code == DatabaseErrorCode::Cancelled)
    task.Cancel();
  else
    task.Fail(int(e.code), e.message);
}

// Posting lets the caller receive its task, and attach to it, before the failure arrives.
void PostFailure(std::function<void(DatabaseError)> fail, DatabaseError error) {
  engine::MainThread::Post([fail = std::move(fail), error = std::move(error)] { fail(error); });
}

DatabaseError Refused(const std::string& message) {
  return DatabaseError::Make(DatabaseErrorCode::InvalidPath, message);
}

const char* kNoDatabase = "The reference belongs to no database";

// The database a write through `ref` goes to, or none after posting why it is refused.
std::shared_ptr<Database> WritableDatabase(const DatabaseReference& ref,
                                           const std::function<void(DatabaseError)>& fail) {
  auto db = ref.database();
  if (!db) {
    PostFailure(fail, Refused(kNoDatabase));
    return nullptr;
  }
  if (!ref.valid() || ref.path().isInfo()) {
    std::string why = ref.valid() ? "\".info\" cannot be written" : ref.error();
    engine::Log::Warning(why);
    PostFailure(fail, Refused(why));
    return nullptr;
  }
  return db;
}
}  // namespace

Database::Database(std::unique_ptr<DatabaseBackend> backend) : backend_(std::move(backend)) {}

// The flags are cleared while backend_ still exists, since members are destroyed after this body;
// events the backend raises while closing then find their listeners inactive.
Database::~Database() {
  for (auto& r : registrations_) *r.active = false;
}

// The choice between server and embedded store is made when the slot is empty. A server set later
// has no effect until ResetDefaultInstance empties it again.
std::shared_ptr<Database> Database::DefaultInstance() {
  auto& slot = DefaultSlot();
  if (slot) return slot;
  if (auto& server = ServerConnection::Default())
    slot = OpenServer(server);
  else
    slot = OpenEmbedded(engine::files::Join(engine::Application::persistentDataPath(), "cloud"));
  return slot;
}

void Database::ResetDefaultInstance() { DefaultSlot().reset(); }

namespace {
// Closing the default client at quit writes what the background saver has not written yet.
const bool g_quitHook [[maybe_unused]] = engine::Engine::AddQuitHook([] { Database::ResetDefaultInstance(); });
}  // namespace

std::shared_ptr<Database> Database::OpenEmbedded(const std::string& folder) {
  return Create(std::make_unique<EmbeddedClient>(EmbeddedStore::Open(folder)));
}

std::shared_ptr<Database> Database::OpenServer(std::shared_ptr<ServerConnection> server) {
  return Create(std::make_unique<RestBackend>(std::move(server)));
}

// The constructor is private, so make_shared cannot reach it. The object must be owned by a
// shared_ptr from the start, because RootReference and GetReference call shared_from_this.
std::shared_ptr<Database> Database::Create(std::unique_ptr<DatabaseBackend> backend) {
  return std::shared_ptr<Database>(new Database(std::move(backend)));
}

DatabaseReference Database::RootReference() { return DatabaseReference(shared_from_this(), Path()); }

DatabaseReference Database::GetReference(std::string_view path) {
  if (path == ".info/connected") return DatabaseReference(shared_from_this(), Path::InfoConnected());
  return DatabaseReference(shared_from_this(), Path::Parse(path));
}

void Database::GoOffline() { backend_->GoOffline(); }
void Database::GoOnline() { backend_->GoOnline(); }

void Database::ReleaseHeld() {
  // The held calls run directly, not through Dispatch, so they take no second fault. A new call
  // that hangs meanwhile goes into the emptied held_ and waits for the next release.
  auto held = std::move(held_);
  held_.clear();
  for (auto& start : held) start();
}

// The time comes from the backend, so keys follow its clock and not one read here.
std::string Database::NextPushKey() { return pushIds_.Next(backend_->NowMilliseconds()); }

// Takes one fault per call. Without a fault, `start` runs before this returns; with Fail, Cancel
// or Offline it never runs, so the backend sees nothing of the call. Hang keeps `start` and drops
// `fail`, so a held call can later only go ahead.
void Database::Dispatch(DatabaseOperation op, std::function<void()> start, std::function<void(DatabaseError)> fail) {
  Fault f = faults_.Take(op);
  switch (f.kind) {
    case Fault::Kind::None:
      start();
      return;
    case Fault::Kind::Fail:
      PostFailure(std::move(fail), DatabaseError::Make(DatabaseErrorCode::OperationFailed,
                                                       f.message.empty() ? "The operation failed." : f.message));
      return;
    case Fault::Kind::Cancel:
      PostFailure(std::move(fail), DatabaseError::Make(DatabaseErrorCode::Cancelled, "The operation was cancelled."));
      return;
    case Fault::Kind::Offline:
      PostFailure(std::move(fail), DatabaseError::Make(DatabaseErrorCode::Disconnected, "The client is offline."));
      return;
    case Fault::Kind::Hang:
      held_.push_back(std::move(start));
      return;
  }
}

std::shared_ptr<DataTask> Database::Get(const Query& query) {
  auto task = std::make_shared<DataTask>();
  auto db = query.database();
  auto fail = [task](DatabaseError e) { Finish(*task, e); };
  if (!db) {
    PostFailure(fail, Refused(kNoDatabase));
    return task;
  }
  if (!query.valid()) {
    PostFailure(fail, Refused(query.error()));
    return task;
  }
  std::weak_ptr<Database> weak = db;
  QueryParams params = query.params();
  db->Dispatch(
      DatabaseOperation::Get,
      [db = db.get(), weak, params, task] {
        db->backend_->Get(params, [weak, task](DatabaseError e, DataSnapshot snap) {
          snap.BindDatabase(weak.lock());
          // The result is set before the task ends, so code that runs on completion can already
          // read it.
          task->SetResult(std::move(snap));
          Finish(*task, e);
        });
      },
      fail);
  return task;
}

void Database::Deliver(const Registration& r, const QueryEvent& event) {
  if (std::holds_alternative<ValueHandler>(r.handler))
    std::get<ValueHandler>(r.handler)(ValueChangedEventArgs{event.snapshot, event.error});
  else
    std::get<ChildHandler>(r.handler)(ChildChangedEventArgs{event.snapshot, event.error});
}

void Database::AddListener(const Query& query, ListenKind kind, AnyHandler handler) {
  auto db = query.database();
  if (!db) return;
  std::erase_if(db->registrations_, [](const Registration& r) { return !*r.active; });  // ended by an error
  // The id stays 0 until the backend accepts the listener. The flag's address also serves as the
  // registration's identity, shared by the copies made below.
  Registration reg{query.params().Identifier(), kind, std::move(handler), 0, std::make_shared<bool>(true)};
  auto failWith = [weak = std::weak_ptr<Database>(db), reg](DatabaseError e) {
    auto self = weak.lock();
    if (!self || !*reg.active) return;
    *reg.active = false;
    self->Deliver(reg, QueryEvent{reg.kind, {}, std::move(e)});
  };
  if (!query.valid()) {
    engine::Log::Warning(query.error());
    // Even a refused listener is registered, so RemoveListener can still silence it before the
    // posted failure arrives.
    db->registrations_.push_back(reg);
    PostFailure(failWith, Refused(query.error()));
    return;
  }
  db->registrations_.push_back(reg);
  std::weak_ptr<Database> weak = db;
  QueryParams params = query.params();
  db->Dispatch(
      DatabaseOperation::Listen,
      [db = db.get(), weak, params, kind, active = reg.active] {
        if (!*active) return;  // removed while held
        // The entry is looked up again by its flag, since the vector may have changed while the
        // call was held, and the same handler may be registered twice.
        auto it = std::find_if(db->registrations_.begin(), db->registrations_.end(),
                               [&](const Registration& r) { return r.active == active; });
        if (it == db->registrations_.end()) return;
        Registration copy = *it;
        it->id = db->backend_->Listen(params, kind, [weak, copy](const QueryEvent& event) {
          auto self = weak.lock();
          if (!self || !*copy.active) return;
          QueryEvent e = event;
          e.snapshot.BindDatabase(self);
          // An error is the last event: the flag goes off before the handler runs. The entry
          // itself stays in the list until the next AddListener sweeps it out.
          if (e.error) *copy.active = false;
          self->Deliver(copy, e);
        });
      },
      failWith);
}

void Database::RemoveListener(const Query& query, ListenKind kind, const AnyHandler& handler) {
  auto db = query.database();
  if (!db) return;
  std::string id = query.params().Identifier();
  auto& regs = db->registrations_;
  // Searches from the newest, and one call removes one registration: a handler added twice needs
  // two removals, and the second addition goes first.
  for (auto it = regs.rbegin(); it != regs.rend(); ++it) {
    if (it->kind != kind || it->query != id || it->handler.index() != handler.index()) continue;
    // The index test above ensures both variants hold the same handler type, so std::get cannot
    // throw here.
    bool same =
        std::visit([&](const auto& h) { return h == std::get<std::decay_t<decltype(h)>>(handler); }, it->handler);
    if (!same) continue;
    *it->active = false;
    // An id of 0 means the backend never got this listener, because it is held or was refused, so
    // there is nothing to cancel there.
    if (it->id) db->backend_->Unlisten(it->id);
    // A reverse iterator's base is one past its element: for index 2 the base is 3, and
    // std::next(it).base() is 2, the element to erase.
    regs.erase(std::next(it).base());
    return;
  }
}

// `error` is a refusal the caller has already found, such as a bad value. It is reported only if
// the reference itself is usable, and then nothing reaches the backend.
std::shared_ptr<Task> Database::Write(const DatabaseReference& ref, DatabaseOperation op,
                                      std::vector<std::pair<Path, NodePtr>> values, DatabaseError error) {
  auto task = std::make_shared<Task>();
  auto done = [task](DatabaseError e) { Finish(*task, e); };
  auto db = WritableDatabase(ref, done);
  if (!db) return task;
  if (error) {
    PostFailure(done, std::move(error));
    return task;
  }
  Path path = ref.path();
  db->Dispatch(
      op,
      [db = db.get(), op, path, values = std::move(values), done] {
        // An update passes its whole list of paths and values. Other writes use just the first
        // value, at the reference's own path, and an empty list writes null, which stands for
        // nothing there.
        if (op == DatabaseOperation::Update)
          db->backend_->Update(path, values, done);
        else
          db->backend_->Set(path, values.empty() ? nullptr : values.front().second, done);
      },
      done);
  return task;
}

std::shared_ptr<TransactionTask> Database::Transaction(const DatabaseReference& ref,
                                                       std::function<TransactionResult(MutableData&)> handler) {
  auto task = std::make_shared<TransactionTask>();
  auto fail = [task](DatabaseError e) { Finish(*task, e); };
  auto db = WritableDatabase(ref, fail);
  if (!db) return task;
  std::weak_ptr<Database> weak = db;
  Path path = ref.path();
  db->Dispatch(
      DatabaseOperation::Transaction,
      [db = db.get(), weak, path, handler = std::move(handler), task] {
        db->backend_->RunTransaction(path, handler, [weak, task](DatabaseError e, bool committed, DataSnapshot snap) {
          snap.BindDatabase(weak.lock());
          task->SetResult(std::move(snap));
          // A transaction counts as committed only when the backend says so and reports no error,
          // so a failed task never reads as committed.
          task->SetCommitted(committed && !e);
          Finish(*task, e);
        });
      },
      fail);
  return task;
}

std::shared_ptr<Task> Database::OnDisconnectWrite(const DatabaseReference& ref, bool cancel, NodePtr value,
                                                  DatabaseError error) {
  auto task = std::make_shared<Task>();
  auto done = [task](DatabaseError e) { Finish(*task, e); };
  auto db = WritableDatabase(ref, done);
  if (!db) return task;
  if (error) {
    PostFailure(done, std::move(error));
    return task;
  }
  Path path = ref.path();
  db->Dispatch(
      DatabaseOperation::OnDisconnect,
      [db = db.get(), path, cancel, value, done] {
        // A cancel ignores `value` and withdraws what was queued at the path; otherwise the value
        // is handed over for the service to write when the connection drops.
        if (cancel)
          db->backend_->OnDisconnectCancel(path, done);
        else
          db->backend_->OnDisconnectSet(path, value, done);
      },
      done);
  return task;
}

}  // namespace cloud
