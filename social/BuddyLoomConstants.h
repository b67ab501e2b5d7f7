#pragma once
// Keys and texts of the friends-and-chat module, and the checks every outside id and message
// passes before it reaches a path, a pair key or the screen.
#include <string>
#include <string_view>

namespace BuddyLoom {

struct Constants {
  static constexpr const char* UserFriendsKey = "UserFriends";
  static constexpr const char* ListCountKey = "Count";
  static constexpr const char* UnreadMessagesKey = "UnreadMessages";
  static constexpr const char* UserMessagesKey = "UserMessages";
  static constexpr const char* UserMessagesList = "UserMessagesList";
  static constexpr const char* UserGroupsKey = "UserGroups";
  static constexpr const char* GroupsInfoKey = "GroupsInfo";
  static constexpr const char* GroupNameKey = "GroupsName";
  static constexpr const char* GroupMembersKey = "GroupMembers";
  static constexpr const char* UnreadGroupMessagesKey = "UnreadGroupMessages";
  static constexpr const char* GroupMessagesKey = "GroupMessages";
  static constexpr const char* GroupMessagesList = "GroupMessagesList";
  static constexpr const char* AddToFriendsText = "Wants to add you as a friend";
  static constexpr const char* AddingFriendsText = "Adding you to friends list";
  static constexpr const char* Unknown = "Unknown";
  static constexpr const char* Online = "Online";
  static constexpr const char* Active = "Active";
  static constexpr const char* DaysAgo = "days ago";
  static constexpr const char* HoursAgo = "hours ago";
  static constexpr const char* MinutesAgo = "minutes ago";
  static constexpr const char* SecondsAgo = "seconds ago";
  static constexpr const char* RemoveFriendsTitle = "Remove friend";
  static constexpr const char* RemoveFriendsMessage = "Are you sure you want to remove the user from your friends list?";
};

/// Longest message, in characters; longer text is cut when sent and when shown (the cloud's rules
/// refuse more).
constexpr int MaxMessageLength = 500;

/// A user id as devices make them: 32 lower-case hex digits. Ids from links, listeners and other
/// players' records are checked with it before a pair key or a path is built from them (an id
/// holding the pair key's "-" would name another pair's conversation).
bool IsPeerId(std::string_view id);
/// A group id (a match id): one database key.
bool IsGroupId(std::string_view id);
/// The first MaxMessageLength characters (whole UTF-8 sequences) of `text`.
std::string CapMessage(std::string_view text);

/// A stored message or presence date (UTC, written with `pattern` by PersonaLoomManager::
/// GetSystemDate) as the device's local time in the same pattern; "" when it cannot be read.
std::string LocalDateText(std::string_view stored, std::string_view pattern);

}  // namespace BuddyLoom
