#pragma once
// Result records handed to the profile module's listeners.
struct CallbackInitFirebaseMessage {
  bool IsSuccess = false;
};
struct CallbackLoginMessage {
  bool IsSuccess = false;
};
struct CallbackLogOut {};
