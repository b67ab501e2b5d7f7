#pragma once
// Web links in a chat text: marked up as tappable, shortened, underlined links, and opened on a
// tap. The text is escaped first, so markup typed by another player stays text; only the links
// this finds are markup, and only http and https links open.
#include <string>
#include <string_view>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/EventHandlers.h"

namespace engine::ui {
class Text;
}

class OpenHyperlinks : public engine::Behaviour, public engine::ui::IPointerClickHandler {
 public:
  /// Longest link shown whole; longer ones are shown as 9 + "..." + 16 characters.
  static constexpr std::size_t MaxShownLength = 28;

  engine::Ref<engine::ui::Text> TextMeshPro;

  /// Marks every link of the text component's (escaped) text up, in one pass.
  void CheckLinks();
  /// `escaped` (outside text after RichText::Escape) with every link marked up.
  static std::string MarkLinks(std::string_view escaped);
  /// The markup for one link (`link` as it stands in the escaped text).
  static std::string ShortLink(std::string_view link);
  /// The address a link's id opens: "https://" before a "www." link; "" for any other scheme.
  static std::string OpenableUrl(std::string_view id);

  void OnPointerClick(engine::ui::PointerEventData& data) override;
};
