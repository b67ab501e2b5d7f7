#pragma once
// One message of the inbox: what it grants, who it is from and what its receive button does.
#include <functional>
#include <string>

enum class GiftType { Energy = 1, Coin = 2, Diamond = 3 };
enum class EmailMessageType { UnKnown = 0, Gift = 1, Message = 2 };
enum class EmailMessageContentType { UnKnown = 0, Coin = 1, Diamond = 2, SignIn = 3, GiftBox = 4 };

/// The name of a content type as the icon sprites are named ("SignIn", "GiftBox"...).
std::string EmailMessageContentTypeName(EmailMessageContentType type);

struct Gift {
  Gift() = default;
  Gift(::GiftType giftType, int count) : GiftType(giftType), Count(count) {}

  std::string Id;
  /// 0 (none of the values) for a message that grants nothing by itself.
  ::GiftType GiftType = ::GiftType(0);
  int Count = 0;
  std::string fromName;
  std::string message;
  bool isFromServer = false;
  EmailMessageType emailMessageType = EmailMessageType::UnKnown;
  std::function<void()> messageCallBack;
  EmailMessageContentType contentType = EmailMessageContentType::UnKnown;
};
