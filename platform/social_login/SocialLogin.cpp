/*
 * Plays the part of a social login with one account taken from the settings, and answers profile
 * queries from that account. Init must have done its work before anything else succeeds; it also
 * restores a login kept in a file, which a login writes and LogOut removes. The token in memory
 * decides whether queries are answered. Callbacks are posted to the main thread, so they come
 * after the call that asked for them has returned.
 */
#include "platform/social_login/SocialLogin.h"

#include <cstdio>
#include <sstream>

#include "platform/engine/Application.h"
#include "platform/engine/Files.h"
#include "platform/engine/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/MainThread.h"
#include "platform/net/ServiceSettings.h"

namespace social_login {

SocialLogin::SocialLogin() : SocialLogin(Options{}) {}

SocialLogin::SocialLogin(Options options) : options_(std::move(options)) {
  // Settings passed in the options replace the configured section as a whole; the two are not
  // merged.
  net::Json s = options_.settings ? *options_.settings : net::ServiceSettings::Section("social_login");
  appId_ = net::TextAt(s, {"appId"});
  if (s.contains("account") && s["account"].is_object()) account_ = s["account"];
  if (auto e = net::TextAt(s, {"loginError"}); !e.empty()) loginError_ = e;
  std::string outcome = net::TextAt(s, {"loginOutcome"});
  // Any text other than "cancel" or "error", including none, means success. The call also puts the
  // first prompt in place.
  SetLoginOutcome(outcome == "cancel" ? LoginOutcome::Cancel : outcome == "error" ? LoginOutcome::Error : LoginOutcome::Success);
}

SocialLogin::~SocialLogin() { *alive_ = false; }

namespace {
std::unique_ptr<SocialLogin>& Shared() {
  static std::unique_ptr<SocialLogin> instance;
  return instance;
}
// A fresh run of the engine starts with a fresh service.
const bool kReset = engine::Engine::AddResetHook([] { Shared().reset(); });
}  // namespace

SocialLogin& SocialLogin::Instance() {
  // The reset hook destroys this object, so a reference kept across a reset dangles, and a prompt
  // set on the old instance is gone with it.
  if (!Shared()) Shared() = std::make_unique<SocialLogin>();
  return *Shared();
}

void SocialLogin::SetLoginOutcome(LoginOutcome outcome) {
  outcome_ = outcome;
  // This replaces whatever prompt was set before. The new one answers at once, with outcome_ as it
  // stands when the prompt is called.
  prompt_ = [this](const std::vector<std::string>&, std::function<void(LoginOutcome)> answer) { answer(outcome_); };
}

void SocialLogin::Later(std::function<void()> fn) {
  // The weak pointer lets work still queued when the service is destroyed drop out instead of
  // using a dead this.
  std::weak_ptr<bool> alive = alive_;
  engine::MainThread::Post([alive, fn = std::move(fn)] {
    if (!alive.expired()) fn();
  });
}

std::string SocialLogin::File() const {
  std::string folder = options_.folder.empty() ? engine::Application::persistentDataPath() : options_.folder;
  return engine::files::Join(folder, "social-login.json");
}

void SocialLogin::Init(std::function<void()> onInitComplete) {
  Later([this, done = std::move(onInitComplete)] {
    // A second Init skips the loading but still reports completion. Completion is also reported
    // when the app id is missing, so it does not prove that the service is initialised.
    if (!initialized_) {
      if (appId_.empty()) {
        engine::Log::Error("social login: no app id configured");
      } else {
        initialized_ = true;
        // A login kept from an earlier run counts only for the account configured now.
        if (auto text = engine::files::ReadFile(File())) {
          net::Json j = net::ParseJson(*text);
          std::string id = net::TextAt(j, {"userId"});
          // If the file holds user "7" and the settings now name "8", the kept login is passed
          // over and the file stays as it is.
          if (!id.empty() && id == net::TextAt(account_, {"id"})) {
            AccessToken t{id, {}};
            if (j.contains("permissions") && j["permissions"].is_array())
              for (const auto& p : j["permissions"])
                if (p.is_string()) t.permissions.push_back(p.get<std::string>());
            token_ = std::move(t);
          }
        }
      }
    }
    if (done) done();
  });
}

void SocialLogin::RetrieveLoginStatus(std::function<void(const LoginStatusResult&)> callback) {
  Later([this, callback = std::move(callback)] {
    // The result starts out as failed, so the error branches need only set their text.
    LoginStatusResult r;
    if (!initialized_) r.error = "not initialised";
    else if (!token_) r.error = "no login kept on this device";
    else {
      r.failed = false;
      r.accessToken = token_;
    }
    if (callback) callback(r);
  });
}

void SocialLogin::LogInWithReadPermissions(std::vector<std::string> permissions,
                                           std::function<void(const LoginResult&)> callback) {
  auto finish = [this, permissions, callback](LoginOutcome outcome) {
    LoginResult r;
    std::string id = net::TextAt(account_, {"id"});
    // Checked before the outcome, so that a login tried too early is reported as such and not as
    // the configured login error.
    if (!initialized_) {
      r.error = "not initialised";
    } else if (outcome == LoginOutcome::Cancel) {
      r.cancelled = true;
    } else if (outcome == LoginOutcome::Error) {
      r.error = loginError_;
    } else if (id.empty()) {
      r.error = "no local account configured";
    } else {
      // The token is set before the file is written: if writing fails the login still holds for
      // this run and is only lost for the next.
      token_ = AccessToken{id, permissions};
      net::Json kept = {{"userId", id}, {"permissions", permissions}};
      std::string error;
      if (!engine::files::WriteFileAtomic(File(), kept.dump(), &error))
        engine::Log::Warning("social login not kept: " + error);
      r.accessToken = token_;
      net::Json raw = {{"user_id", id}, {"granted_permissions", permissions}, {"declined_permissions", net::Json::array()}};
      r.rawResult = raw.dump();
    }
    if (callback) callback(r);
  };
  if (!initialized_) {
    Later([finish] { finish(LoginOutcome::Error); });
    return;
  }
  // A prompt may hand its answer function to several buttons. The copies share this flag, so the
  // first answer counts and later ones do nothing.
  auto answered = std::make_shared<bool>(false);
  std::weak_ptr<bool> alive = alive_;
  prompt_(permissions, [alive, answered, finish](LoginOutcome outcome) {
    if (*answered) return;
    *answered = true;
    // Posted even though the prompt may already be on the main thread, because the built-in prompt
    // answers inside the call and the caller's callback would otherwise run before this method
    // returns.
    engine::MainThread::Post([alive, finish, outcome] {
      if (!alive.expired()) finish(outcome);
    });
  });
}

void SocialLogin::LogOut() {
  token_.reset();
  // Without this the next run's Init would restore the login. A file that does not exist is no
  // error here.
  std::remove(File().c_str());
}

GraphResult SocialLogin::Answer(const std::string& query, HttpMethod method) const {
  GraphResult r;
  if (!initialized_) {
    r.error = "not initialised";
    return r;
  }
  if (!token_) {
    r.error = "An active access token must be used to query information about the current user.";
    return r;
  }
  if (method != HttpMethod::GET) {
    r.error = "Unsupported request";
    return r;
  }
  // Without a "?" find gives npos and substr takes the whole query; "me?fields=id" gives "me".
  std::string path = query.substr(0, query.find('?'));
  if (path != "me" && path != "/me") {
    r.error = "Unsupported request: " + path;
    return r;
  }
  std::vector<std::string> fields;
  if (auto q = query.find('?'); q != std::string::npos) {
    // "fields=id,name&x=1" is cut at "&" into two parameters; the first yields "id" and "name" and
    // the second is ignored. Empty names are skipped, repeated fields parameters add up, and
    // nothing is percent-decoded.
    std::stringstream params(query.substr(q + 1));
    std::string param;
    while (std::getline(params, param, '&'))
      if (param.rfind("fields=", 0) == 0) {
        std::stringstream list(param.substr(7));
        std::string f;
        while (std::getline(list, f, ','))
          if (!f.empty()) fields.push_back(f);
      }
  }
  if (fields.empty()) fields = {"name", "id"};
  net::Json result = net::Json::object();
  for (const auto& f : fields) {
    if (f == "id") result["id"] = token_->userId;
    else if (f == "first_name") result["first_name"] = net::TextAt(account_, {"first_name"});
    else if (f == "name") result["name"] = net::TextAt(account_, {"name"});
    else if (f == "picture") {
      std::string url = net::TextAt(account_, {"picture_url"});
      // An account without a picture address is reported as a silhouette, and the url key is left
      // out.
      net::Json data = {{"height", 50}, {"is_silhouette", url.empty()}, {"width", 50}};
      if (!url.empty()) data["url"] = url;
      result["picture"] = {{"data", data}};
    } else {
      // One unknown name fails the whole query; the fields gathered so far stay in the local
      // result and are not returned.
      r.error = "(#100) Tried accessing nonexisting field (" + f + ")";
      return r;
    }
  }
  // The id is part of every successful answer, asked for or not.
  if (!result.contains("id")) result["id"] = token_->userId;
  r.resultDictionary = result;
  r.rawResult = result.dump();
  return r;
}

void SocialLogin::API(const std::string& query, HttpMethod method, std::function<void(const GraphResult&)> callback) {
  Later([this, query, method, callback = std::move(callback)] {
    // Evaluated when the posted work runs, so a login or logout that happens between the call and
    // the drain counts.
    GraphResult r = Answer(query, method);
    if (callback) callback(r);
  });
}

}  // namespace social_login
