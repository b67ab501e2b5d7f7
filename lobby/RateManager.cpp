/*
 * Builds market and mailto links and hands them to the system to open; text that goes into a mail
 * link passes through MyEscapeURL first.
 */
#include "lobby/RateManager.h"

#include <cctype>

#include <fmt/format.h>

#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/net/ServiceSettings.h"
#include "platform/os/System.h"

RateManager& RateManager::GetInstance() {
  static RateManager instance;
  return instance;
}

std::string RateManager::SupportAddress() { return net::TextAt(net::ServiceSettings::Section("support"), {"mail"}); }

void RateManager::RateGame() { os::System::OpenURL("market://details?id=" + engine::Application::identifier()); }

std::string RateManager::MyEscapeURL(const std::string& text) {
  std::string out;
  // Works byte by byte, so a multi-byte UTF-8 letter becomes several escapes, and "a b&c" becomes
  // "a%20b%26c". The unsigned type matters: isalnum is undefined for most negative values.
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~')
      out += char(c);
    else if (c == ' ')
      out += "%20";
    else
      out += fmt::format("%{:02X}", c);
  }
  return out;
}

void RateManager::SendEmail(const std::string& body) {
  std::string link = std::string("mailto:") + MyEscapeURL(SupportAddress()) + "?subject=" + MyEscapeURL("My Subject") +
                     "&body=" + MyEscapeURL(body);
  engine::Log::Info("url to open : " + link);
  os::System::OpenURL(link);
}
