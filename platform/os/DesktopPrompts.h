#pragma once
// On the desktop the outside services show themselves honestly: a test-store confirmation, a
// placeholder ad the player closes, a banner strip, a social-login consent. Each is a small modal
// drawn over everything, made of the engine's UI.
#include <functional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace os {

struct PromptButton {
  std::string label;
  std::function<void()> action;
};

/// Shows a modal dialog over everything ("DesktopPrompt", with buttons "Button_<label>"); a button
/// closes it and then runs its action. Returns the dialog's root.
engine::GameObject* ShowDesktopDialog(const std::string& title, const std::string& body,
                                      std::vector<PromptButton> buttons);

/// Hands the store, the ads and the social login their desktop presenters.
void InstallDesktopPrompts();

}  // namespace os
