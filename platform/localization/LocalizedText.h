#pragma once
// On a text element: shows the text of `term` in the current language, and follows every language
// change while enabled (a text enabled later catches up when it is enabled).
#include <string>

#include "platform/engine/Component.h"

namespace localization {

class LocalizedText : public engine::Component {
 public:
  ~LocalizedText() override;

  /// The key in the terms asset.
  std::string term;

  void SetTerm(std::string newTerm);
  /// Writes the current translation into the text element now.
  void OnLocalize();

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  bool listening_ = false;
  bool warned_ = false;
};

}  // namespace localization
