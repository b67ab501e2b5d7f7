/*
 * Holds the settings of a text element and derives its measuring, hit testing and drawing from one
 * shared TextLayout. Setters that can change the preferred size call Changed(), which asks the
 * surrounding layout to rebuild; none of them touches the cached layout. Instead layout() compares
 * a fresh settings() snapshot with the last one and fetches a new layout when they differ.
 * PopulateMesh then turns its glyphs into coloured quads, and the registration at the end sends
 * loading and cloning through the same setters.
 */
#include "platform/engine/ui/Text.h"

#include "platform/engine/Reflection.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/FontLibrary.h"
#include "platform/engine/ui/LayoutRebuilder.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/VertexHelper.h"
#include "platform/engine/ui/TextLayoutCache.h"

namespace engine::ui {

Text::Text() : font_(FontLibrary::Default().Resolve("")) {}
Text::~Text() = default;

void Text::SetFont(std::string name) {
  fontName_ = std::move(name);
  font_ = FontLibrary::Default().Resolve(fontName_);
  Changed();
}

// An inactive text stays silent here; OnEnable calls this again, so changes made meanwhile still
// reach the layout.
void Text::Changed() {
  if (isActiveAndEnabled()) LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

void Text::SetText(std::string text) {
  // Assigning the same string every frame therefore costs no rebuild.
  if (text == text_) return;
  text_ = std::move(text);
  Changed();
}
void Text::SetFontSize(int size) {
  fontSize_ = size;
  Changed();
}
void Text::SetFontStyle(FontStyle style) {
  fontStyle_ = style;
  Changed();
}
void Text::SetLineSpacing(float spacing) {
  lineSpacing_ = spacing;
  Changed();
}
// Alignment only shifts lines inside the rectangle and affects neither preferred size, so no
// rebuild is requested; the next layout() call sees the new value.
void Text::SetAlignment(TextAnchor anchor) { alignment_ = anchor; }
void Text::SetHorizontalOverflow(HorizontalWrapMode mode) {
  horizontalOverflow_ = mode;
  Changed();
}
// The preferred height is taken before truncation, so this mode does not affect it either.
void Text::SetVerticalOverflow(VerticalWrapMode mode) { verticalOverflow_ = mode; }
void Text::SetSupportRichText(bool on) {
  supportRichText_ = on;
  Changed();
}

void Text::OnEnable() {
  Graphic::OnEnable();
  Changed();
}

void Text::OnDisable() {
  Graphic::OnDisable();
  // Marked directly, not through Changed(), so the request does not depend on what
  // isActiveAndEnabled() reports during disabling.
  LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

TextSettings Text::settings() const {
  TextSettings s;
  s.text = text_;
  s.font = font_;
  s.fontSize = static_cast<float>(fontSize_);
  s.fontStyle = fontStyle_;
  s.lineSpacing = lineSpacing_;
  s.alignment = alignment_;
  s.horizontalOverflow = horizontalOverflow_;
  s.verticalOverflow = verticalOverflow_;
  s.richText = supportRichText_;
  // White also has alpha 1, which leaves a tag's alpha unchanged in the layout. With the text's
  // own colour here, its alpha would be applied to tagged glyphs twice.
  s.color = Color::white();  // applied per vertex (see PopulateMesh)
  if (const RectTransform* rt = rectTransform()) s.size = {rt->rect().width, rt->rect().height};
  return s;
}

std::shared_ptr<const TextLayout> Text::layout() const {
  TextSettings s = settings();
  // Every setting and the rectangle's size take part in this comparison, so no setter has to
  // invalidate anything. Holding layout_ also keeps the layout alive after the cache evicts it.
  if (!layout_ || !(s == layoutSettings_)) {
    layout_ = TextLayoutCache::Default().Get(s);
    layoutSettings_ = std::move(s);
  }
  return layout_;
}

float Text::preferredWidth() const { return layout()->preferredWidth(); }
// Depends on the rectangle's current width when wrapping, so the width must be settled before this
// is read.
float Text::preferredHeight() const { return layout()->preferredHeight(); }

int Text::FindLinkAt(Vector2 screen) const {
  const RectTransform* rt = rectTransform();
  Vector2 local;
  if (!rt || !ScreenPointToLocal(screen, local)) return -1;
  // Layout coordinates start at the rectangle's lower-left corner. With a corner at (-50, -10),
  // the local point (0, 0) becomes (50, 10).
  return layout()->LinkAt(local - Vector2(rt->rect().x, rt->rect().y));
}

// The reference points into the layout held by layout_, so it lasts only until a later call
// replaces that layout.
const std::vector<TextLink>& Text::links() const { return layout()->links(); }

void Text::PopulateMesh(VertexHelper& mesh) const {
  mesh.Clear();
  const RectTransform* rt = rectTransform();
  if (!rt) return;
  const Vector2 origin(rt->rect().x, rt->rect().y);
  const float groupAlpha = CanvasGroup::AlphaFor(*this);
  const Color base = color();
  for (const GlyphQuad& g : layout()->glyphs()) {
    // A tagged glyph with alpha 0.5 in a text with alpha 0.5 ends at 0.25, before tint and group
    // alpha.
    Color c = (g.flags & kGlyphTagColor) ? Color(g.color.r, g.color.g, g.color.b, g.color.a * base.a) : base;
    c = c * tint();
    c.a *= groupAlpha;
    // Adds back the corner that FindLinkAt subtracts, moving boxes from layout space to local
    // space.
    const float x0 = origin.x + g.box.xMin, x1 = origin.x + g.box.xMax;
    const float y0 = origin.y + g.box.yMin, y1 = origin.y + g.box.yMax;
    mesh.AddQuad({{x0, y0, 0}, c, {0, 0}}, {{x0, y1, 0}, c, {0, 1}}, {{x1, y1, 0}, c, {1, 1}}, {{x1, y0, 0}, c, {1, 0}});
  }
}

namespace {

// Binds a getter and setter pair to a named property. Both loading and cloning go through the
// setter, so its side effects happen as in a direct call.
template <class V, class Builder>
void Property(Builder& t, const char* name, V (Text::*get)() const, void (Text::*set)(V)) {
  t.Custom(
      name,
      [set](Text& c, const nlohmann::json& j, LoadContext& ctx) {
        V v{};
        FieldCodec<V>::Read(v, j, ctx);
        (c.*set)(v);
      },
      [get, set](Text& d, const Text& s, CloneContext&) { (d.*set)((s.*get)()); });
}

// Separate from Property because the getter returns a const reference while the setter takes a
// value, so a single V cannot match both signatures.
template <class Builder>
void StringProperty(Builder& t, const char* name, const std::string& (Text::*get)() const,
                    void (Text::*set)(std::string)) {
  t.Custom(
      name,
      [set](Text& c, const nlohmann::json& j, LoadContext& ctx) {
        std::string v;
        FieldCodec<std::string>::Read(v, j, ctx);
        (c.*set)(std::move(v));
      },
      [get, set](Text& d, const Text& s, CloneContext&) { (d.*set)((s.*get)()); });
}

}  // namespace

// The numbers must equal the enumerators' values, because TextLayout::Build splits them into a row
// and a column by dividing by 3.
ENGINE_REGISTER_ENUM(TextAnchor, {{"UpperLeft", 0},
                                  {"UpperCenter", 1},
                                  {"UpperRight", 2},
                                  {"MiddleLeft", 3},
                                  {"MiddleCenter", 4},
                                  {"MiddleRight", 5},
                                  {"LowerLeft", 6},
                                  {"LowerCenter", 7},
                                  {"LowerRight", 8}});
ENGINE_REGISTER_ENUM(HorizontalWrapMode, {{"Wrap", 0}, {"Overflow", 1}});
ENGINE_REGISTER_ENUM(VerticalWrapMode, {{"Truncate", 0}, {"Overflow", 1}});
ENGINE_REGISTER_ENUM(FontStyle, {{"Normal", 0}, {"Bold", 1}, {"Italic", 2}, {"BoldAndItalic", 3}});
ENGINE_REGISTER_COMPONENT(Text, [](auto& t) {
  t.template Base<Graphic>();
  StringProperty(t, "text", &Text::text, &Text::SetText);
  // Going through SetFont resolves the font as well as storing its name.
  StringProperty(t, "font", &Text::fontName, &Text::SetFont);
  Property<int>(t, "fontSize", &Text::fontSize, &Text::SetFontSize);
  Property<FontStyle>(t, "fontStyle", &Text::fontStyle, &Text::SetFontStyle);
  Property<float>(t, "lineSpacing", &Text::lineSpacing, &Text::SetLineSpacing);
  Property<TextAnchor>(t, "alignment", &Text::alignment, &Text::SetAlignment);
  Property<HorizontalWrapMode>(t, "horizontalOverflow", &Text::horizontalOverflow, &Text::SetHorizontalOverflow);
  Property<VerticalWrapMode>(t, "verticalOverflow", &Text::verticalOverflow, &Text::SetVerticalOverflow);
  Property<bool>(t, "supportRichText", &Text::supportRichText, &Text::SetSupportRichText);
});

}  // namespace engine::ui
