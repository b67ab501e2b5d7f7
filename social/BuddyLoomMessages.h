#pragma once
// Result records of the friends module, made fresh by each operation and handed to its callback.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "social/Message.h"

struct UploadMessagesCallback {
  bool IsSuccess = false;
  /// The peer's id or the group id.
  std::string ToUserID;
};

struct MessagesCallback {
  std::vector<Message> messages;
  bool IsSuccess = false;
};

struct GetMessageCallback {
  bool IsSuccess = false;
  std::optional<Message> MSG;
};

struct AddToFriendsCallback {
  bool IsSuccess = false;
  std::string AddedUserId;
};

struct RemoveFriendCallback {
  bool IsSuccess = false;
  std::string RemovedUserId;
};

struct GetUnreadCountMessageCallback {
  bool IsSuccess = false;
  int32_t Count = 0;
};

struct OnBadgeUpdatedCallback {
  int32_t AllCount = 0;
  int32_t FriendsCount = 0;
  int32_t MessagesCount = 0;
};

/// Which conversation to load: the peer's device id, or the group id.
struct MessagesQuery {
  std::string UserId;
};
