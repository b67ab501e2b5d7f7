#pragma once
// The one confirm dialog: title, message, a confirm button with a caption, an optional cancel
// button. A press closes the dialog first, then runs its action.
#include <functional>
#include <string>

#include "app/windows/UIBaseWindow.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"

class CommonSecondLevelMenu : public UIBaseWindow {
 public:
  engine::ui::Text* _txt_Title = nullptr;
  engine::ui::Text* _txt_Content = nullptr;
  engine::ui::Button* _sureBtn = nullptr;
  engine::ui::Button* _quitBtn = nullptr;
  engine::ui::Button* _cancelBtn = nullptr;
  std::function<void()> _sureCallBack;
  std::function<void()> _cancalCallBack;
  float _sureBtnXPos = 176;
  int _gameLanguage = 1;

  void Init(std::function<void()> callBack, const std::string& title, const std::string& content,
            bool isOnlySureBtn, const std::string& sureName);
  void Init(std::function<void()> callBack, std::function<void()> cancellBack, const std::string& title,
            const std::string& content, bool isOnlySureBtn, const std::string& sureName);

  /// Pushes the dialog on the lobby's dialog stack, or in a level scene on its stack, and fills
  /// it; none when the scene has neither.
  static CommonSecondLevelMenu* Show(const std::string& title, const std::string& content, bool isOnlySureBtn,
                                     std::function<void()> callBack = nullptr);

  void Awake() override;
  void OnEnable() override;

 private:
  void Close();
  void OnSure();
  void OnCancel();
};
