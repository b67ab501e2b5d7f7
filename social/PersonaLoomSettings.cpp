/*
 * Loads the settings component from its resource, looks up the type of a custom value by id, and
 * registers the enum, the record and the component with the engine's reflection under fixed text
 * names.
 */
#include "social/PersonaLoomSettings.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Resources.h"

PersonaLoomSettings* PersonaLoomSettings::Load() {
  auto* root = engine::Resources::Load<engine::GameObject>(ResourcePath);
  // A missing resource and a root without the component end alike, in one logged error and a null
  // result that the caller has to test.
  auto* settings = root ? root->GetComponent<PersonaLoomSettings>() : nullptr;
  if (!settings) engine::Log::Error(std::string("profile settings missing: ") + ResourcePath);
  return settings;
}

CustomValueType PersonaLoomSettings::GetValueTypeByKey(const std::string& key) const {
  // The first match wins, so with two entries of the same id the later one has no effect here.
  for (const auto& v : CustomValues)
    if (v.ValueID == key) return v.ValueType;
  return CustomValueType::String;
}

// The numbers repeat those of the enum in the header; the two have to change together.
ENGINE_REGISTER_ENUM(CustomValueType, {{"String", 0}, {"Int", 1}, {"Float", 2}});
ENGINE_REGISTER_RECORD(CustomValue, [](auto& r) {
  r.Field("ValueID", &CustomValue::ValueID)
      .Field("ValueType", &CustomValue::ValueType)
      .Field("IntValue", &CustomValue::IntValue)
      .Field("StringValue", &CustomValue::StringValue)
      .Field("FloatValue", &CustomValue::FloatValue);
});
ENGINE_REGISTER_COMPONENT(PersonaLoomSettings, [](auto& t) {
  t.template Base<engine::Component>()
      .Field("UseApiOnly", &PersonaLoomSettings::UseApiOnly)
      .Field("AutoLoginOnStart", &PersonaLoomSettings::AutoLoginOnStart)
      .Field("SystemDateFormat", &PersonaLoomSettings::SystemDateFormat)
      .Field("DefaultAvatarTexture", &PersonaLoomSettings::DefaultAvatarTexture)
      .Field("CustomValues", &PersonaLoomSettings::CustomValues);
});
