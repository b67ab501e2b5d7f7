#pragma once
// The profile module's settings, kept on the root of the resource "Scriptable/PersonaLoomSettings".
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/render/Texture2D.h"

enum class CustomValueType { String = 0, Int = 1, Float = 2 };

/// A declared custom profile value (no feature of the game uses them).
struct CustomValue {
  std::string ValueID;
  CustomValueType ValueType = CustomValueType::String;
  int32_t IntValue = 0;
  std::string StringValue;
  float FloatValue = 0;
};

class PersonaLoomSettings : public engine::Component {
 public:
  static constexpr const char* ResourcePath = "Scriptable/PersonaLoomSettings";

  /// When set, the sign-in flow never initialises the cloud services.
  bool UseApiOnly = false;
  /// Read by nothing.
  bool AutoLoginOnStart = false;
  /// How presence and chat dates are written (UTC); one pattern for every device.
  std::string SystemDateFormat = "yyyy/MM/dd HH:mm:ss";
  /// The avatar shown until a user's own one has been found.
  engine::Ref<engine::Texture2D> DefaultAvatarTexture;
  std::vector<CustomValue> CustomValues;

  /// The settings resource; none (and a logged error) when it is missing.
  static PersonaLoomSettings* Load();
  /// The type of the first custom value with that id; String when there is none.
  CustomValueType GetValueTypeByKey(const std::string& key) const;
};
