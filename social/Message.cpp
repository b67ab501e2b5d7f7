#include "social/Message.h"

#include <cmath>

#include "platform/cloud/DataSnapshot.h"
#include "platform/net/Json.h"
#include "social/BuddyLoomConstants.h"

std::string Message::ToJson() const {
  net::Json j = net::Json::object();
  j["Content"] = Content;
  j["DateCreated"] = DateCreated;
  j["Sender"] = Sender;
  j["cellType"] = int(cellType);
  j["cellSize"] = std::isfinite(cellSize) ? cellSize : 0.f;
  return j.dump();
}

std::optional<Message> Message::FromJson(std::string_view json) {
  net::Json j = net::ParseJson(json);
  if (!j.is_object()) return std::nullopt;
  auto text = [&](const char* key) -> const net::Json* {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? &*it : nullptr;
  };
  const net::Json* content = text("Content");
  const net::Json* date = text("DateCreated");
  const net::Json* sender = text("Sender");
  if (!content || !date || !sender) return std::nullopt;
  Message m;
  m.Content = BuddyLoom::CapMessage(content->get<std::string>());
  m.DateCreated = date->get<std::string>();
  m.Sender = sender->get<std::string>();
  // Display state: the chat list sets both again when it shows the message.
  return m;
}

std::optional<Message> Message::FromSnapshot(const cloud::DataSnapshot& record) {
  cloud::Variant content = record.Child("Content").value(), date = record.Child("DateCreated").value(),
                 sender = record.Child("Sender").value();
  if (!content.isString() || !date.isString() || !sender.isString()) return std::nullopt;
  Message m;
  m.Content = BuddyLoom::CapMessage(content.stringValue());
  m.DateCreated = date.stringValue();
  m.Sender = sender.stringValue();
  return m;
}
