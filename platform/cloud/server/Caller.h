#pragma once
// Who made a request, as the rules see it.
#include <string>

namespace cloud::server {

struct Caller {
  bool signedIn = false;  // a valid token came with the request ("auth" is then not null)
  bool admin = false;     // the folder's admin token: the rules do not apply
  std::string uid;
};

}  // namespace cloud::server
