/*
 * Turns settings into finished geometry: markup is parsed, the plain text shaped, advances summed
 * per character, lines cut, baselines stacked and glyphs placed from left to right. Every stage
 * indexes characters of the plain text, which ties glyphs, styles, links and carets together. Line
 * breaking works in logical order, and only the last stage reorders pieces for right-to-left text.
 * LinkAt and CaretAt later read just the stored boxes and never shape again.
 */
#include "platform/engine/ui/TextLayout.h"

#include <algorithm>

#include "platform/engine/ui/Font.h"
#include "platform/engine/ui/FontFace.h"
#include "platform/engine/ui/FontLibrary.h"
#include "platform/engine/ui/TextShaper.h"

namespace engine::ui {
namespace {

constexpr float kSlant = 0.2f;  // the shear the rasteriser applies for italic

// A no-break space is not listed, so it neither offers a break nor hangs past a wrap.
bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }

// Hangul syllables are included, so Korean text may break inside a word.
bool IsCjk(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

// Punctuation that may not start a line (closing marks) or end one (opening marks).
bool NoLineStart(char32_t c) {
  static constexpr std::u32string_view kSet = U"、。，．：；！？）」』】〕〉》〗〙〛ー々ゝゞぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ！），．：；？］｝｡｣､,.!?;:)]}%";
  return kSet.find(c) != std::u32string_view::npos;
}
bool NoLineEnd(char32_t c) {
  static constexpr std::u32string_view kSet = U"（「『【〔〈《〖〘〚（［｛｢([{";
  return kSet.find(c) != std::u32string_view::npos;
}

// A line may break before text[i]: after spaces, and around CJK characters (which have none).
bool BreakBefore(const std::u32string& text, int i) {
  // Needs i of at least 1; the wrapping loop ensures this by asking only when i is past the line's
  // start.
  char32_t prev = text[i - 1], cur = text[i];
  // In a row of spaces only the end is a break, so all of them stay with the line they finish.
  if (IsSpace(cur)) return false;
  if (IsSpace(prev)) return true;
  // "A中" may break in the middle, but "中。" and "「中" may not, and neither may "AB".
  return (IsCjk(prev) || IsCjk(cur)) && !NoLineStart(cur) && !NoLineEnd(prev);
}

// Characters [first, last) of one line; those from `visibleEnd` on are spaces hung past a wrap.
struct LineRange {
  // On a paragraph's last line visibleEnd equals last, so spaces typed at its end still count in
  // the width.
  int first;
  int last;
  int visibleEnd;
};

// A piece of a run on one line, for reordering.
struct Segment {
  const ShapedRun* run;
  int from;
  int to;
  uint8_t level;
};

}  // namespace

std::shared_ptr<const TextLayout> TextLayout::Build(const TextSettings& s, TextShaper& shaper) {
  std::shared_ptr<TextLayout> layout(new TextLayout());
  layout->rich_ = RichText::Parse(s.text, s.richText);
  const RichText& rich = layout->rich_;
  const std::u32string& text = rich.text();
  const int n = static_cast<int>(text.size());
  // Empty text gives no lines and a preferred size of zero.
  if (n == 0) return layout;

  std::shared_ptr<const Font> fontRef = s.font ? s.font : FontLibrary::Default().Resolve("");
  if (!fontRef) return layout;
  layout->font_ = fontRef;
  const Font& font = *fontRef;
  const bool bold = s.fontStyle == FontStyle::Bold || s.fontStyle == FontStyle::BoldAndItalic;
  const bool italic = s.fontStyle == FontStyle::Italic || s.fontStyle == FontStyle::BoldAndItalic;
  ShapedText shaped = shaper.Shape(rich, font, bold);

  // Per character: its size, the advance of the cluster it starts, and whether it starts one.
  std::vector<float> sizeOf(n), advance(n, 0.f);
  // Characters outside every run keep the 1 and a zero advance, so they count as clusters of their
  // own.
  std::vector<char> clusterStart(n, 1);
  for (int i = 0; i < n; ++i) {
    float size = rich.StyleAt(i).size;
    sizeOf[i] = size > 0 ? size : s.fontSize;
  }
  for (const ShapedRun& run : shaped.runs) {
    std::fill(clusterStart.begin() + run.start, clusterStart.begin() + run.end, 0);
    const float perUnit = 1.f / run.face->unitsPerEm();
    for (const ShapedGlyph& g : run.glyphs) {
      // If a ligature covers characters 4 and 5, character 4 gets the whole advance and 5 is no
      // start, so no line can break inside it.
      clusterStart[g.cluster] = 1;
      // Converts font units to pixels: 1024 units in a face of 2048 per em give 8 at size 16.
      // Summing matters when several glyphs share a cluster.
      advance[g.cluster] += g.advance * sizeOf[g.cluster] * perUnit;
    }
  }

  // Lines: each paragraph, wrapped greedily at break opportunities when wrapping.
  const bool wrap = s.horizontalOverflow == HorizontalWrapMode::Wrap;
  const float maxWidth = s.size.x;
  const float epsilon = 1e-3f * std::max(1.f, s.fontSize);  // a rect sized to the text must not wrap
  std::vector<LineRange> ranges;
  float widest = 0;
  // The <= makes a final line break open an empty line: "a\n" gives the ranges [0, 1) and [2, 2).
  for (int p = 0; p <= n;) {
    int q = p;
    while (q < n && text[q] != '\n') ++q;
    float paragraphWidth = 0;
    for (int i = p; i < q; ++i) paragraphWidth += advance[i];
    // Measured without regard to wrapping, so the preferred width is the same in either overflow
    // mode.
    widest = std::max(widest, paragraphWidth);

    int lineStart = p;
    int lastBreak = -1;
    float width = 0;
    for (int i = p; i < q; ++i) {
      if (!clusterStart[i]) continue;
      // Recorded before the overflow test, so a break right before the character that overflows
      // can be used.
      if (i > lineStart && BreakBefore(text, i)) lastBreak = i;
      // Spaces never trigger a wrap; they hang past the edge. Requiring i to be past lineStart
      // keeps at least one cluster on each line, so even a zero width makes progress.
      if (wrap && !IsSpace(text[i]) && i > lineStart && width + advance[i] > maxWidth + epsilon) {
        // A word too long for the line has no break to return to and is split at the overflowing
        // cluster.
        int at = lastBreak > lineStart ? lastBreak : i;
        int visibleEnd = at;
        while (visibleEnd > lineStart && IsSpace(text[visibleEnd - 1])) --visibleEnd;
        // With 10 per character and a width of 50, "aaa bbb" overflows at index 5, returns to the
        // break at 4 and stores {0, 4, 3}: the space belongs to the line but adds no width.
        ranges.push_back({lineStart, at, visibleEnd});
        lineStart = at;
        lastBreak = -1;
        width = 0;
        i = at - 1;  // measure the carried-over word again on its new line
        continue;
      }
      width += advance[i];
    }
    ranges.push_back({lineStart, q, q});
    if (q >= n) break;
    p = q + 1;
  }
  layout->lineCount_ = static_cast<int>(ranges.size());
  layout->preferredWidth_ = widest;

  // Vertical metrics: each line as tall as its largest character, from the primary face.
  struct LineMetrics {
    float ascent, descent, gap, width;
  };
  std::vector<LineMetrics> metrics(ranges.size());
  std::vector<float> baselines(ranges.size());
  for (size_t k = 0; k < ranges.size(); ++k) {
    const LineRange& r = ranges[k];
    float size = 0;
    for (int i = r.first; i < r.last; ++i) size = std::max(size, sizeOf[i]);
    if (size == 0) size = r.first < n ? sizeOf[r.first] : s.fontSize;  // an empty line: its break's size
    float width = 0;
    for (int i = r.first; i < r.visibleEnd; ++i) width += advance[i];
    float ascent = font.Ascent(size), descent = font.Descent(size);
    // Descent is a positive distance below the baseline. The gap is clamped so a font with a small
    // line height cannot pull lines together.
    metrics[k] = {ascent, descent, std::max(0.f, font.LineHeight(size) - ascent - descent), width};
    // Baselines run downwards from a top of 0. With ascent 12, descent 4, gap 2 and spacing 1 they
    // are -12 and -30; spacing 2 makes the second -48. Spacing never moves the first line.
    baselines[k] = k == 0 ? -ascent
                          : baselines[k - 1] - (metrics[k - 1].descent + metrics[k].gap + ascent) * s.lineSpacing;
  }
  auto bottomOf = [&](size_t k) { return -(baselines[k] - metrics[k].descent); };
  // Taken before truncation so that a rectangle too small can still learn the height it needs. At
  // least one range exists, since the text is not empty here.
  layout->preferredHeight_ = bottomOf(ranges.size() - 1);

  size_t visible = ranges.size();
  if (s.verticalOverflow == VerticalWrapMode::Truncate) {
    // Counts whole lines from the top and stops at the first that does not fit, so a very low
    // rectangle may show none.
    visible = 0;
    while (visible < ranges.size() && bottomOf(visible) <= s.size.y + epsilon) ++visible;
  }
  const float contentHeight = visible > 0 ? bottomOf(visible - 1) : 0.f;
  const int anchor = static_cast<int>(s.alignment);
  const int column = anchor % 3, row = anchor / 3;
  // With y up, a height of 100 and content of 40 put the top at 100, 70 or 40 for upper, middle
  // and lower. Only visible lines count as content.
  const float top = row == 0 ? s.size.y : row == 1 ? (s.size.y + contentHeight) / 2 : contentHeight;

  for (size_t k = 0; k < visible; ++k) {
    const LineRange& r = ranges[k];
    TextLine line;
    line.first = r.first;
    line.last = r.last;
    line.baseline = top + baselines[k];
    line.ascent = metrics[k].ascent;
    line.descent = metrics[k].descent;
    line.width = metrics[k].width;
    // Overflowing lines may start left of the rectangle: a width of 120 in 100 gives -10 when
    // centred and -20 when right-aligned.
    line.x = column == 0 ? 0.f : column == 1 ? (s.size.x - line.width) / 2 : s.size.x - line.width;
    layout->lines_.push_back(line);

    // Runs cut to the line; trailing spaces take the paragraph's direction (UAX #9 L1).
    int trailing = r.visibleEnd;
    while (trailing > r.first && IsSpace(text[trailing - 1])) --trailing;
    const uint8_t paragraphLevel = r.first < n ? shaped.paragraphLevels[r.first] : 0;
    std::vector<Segment> segments;
    for (const ShapedRun& run : shaped.runs) {
      if (run.end <= r.first || run.start >= r.visibleEnd) continue;
      // A run may span several lines, so each line takes only its own part.
      int a = std::max(run.start, r.first), b = std::min(run.end, trailing);
      if (a < b) segments.push_back({&run, a, b, run.level});
      // Only a paragraph's last line has such a part; spaces hung past a wrap lie beyond
      // visibleEnd and get no glyphs.
      a = std::max(run.start, trailing), b = std::min(run.end, r.visibleEnd);
      if (a < b) segments.push_back({&run, a, b, paragraphLevel});
    }
    // UAX #9 L2: from the highest level down to the lowest odd one, reverse each stretch at or above it.
    uint8_t highest = 0, lowestOdd = 255;
    for (const Segment& g : segments) {
      highest = std::max(highest, g.level);
      if (g.level & 1) lowestOdd = std::min(lowestOdd, g.level);
    }
    // Pieces A B C D with levels 0 1 2 1 become A D C B: level 2 reverses C alone, level 1
    // reverses B C D. Without an odd level lowestOdd stays 255 and nothing moves.
    for (int level = highest; level >= lowestOdd && level > 0; --level) {
      for (size_t a = 0; a < segments.size();) {
        if (segments[a].level < level) {
          ++a;
          continue;
        }
        size_t b = a;
        while (b < segments.size() && segments[b].level >= level) ++b;
        std::reverse(segments.begin() + a, segments.begin() + b);
        a = b;
      }
    }

    float pen = line.x;
    auto& clusterEdge = layout->clusters_;
    // Points into a vector that may reallocate, so it is set again after each push_back. Like
    // linkArea, it starts null on every line, so no underline or link area spans two lines.
    UnderlineSegment* underline = nullptr;
    float underlineSize = 0;
    LinkArea* linkArea = nullptr;
    for (const Segment& seg : segments) {
      const FontFace* face = seg.run->face;
      const float perUnit = 1.f / face->unitsPerEm();
      // Only segments were reversed, and the pen moves through each run's glyphs in stored order,
      // so the shaper must supply them from left to right.
      for (const ShapedGlyph& g : seg.run->glyphs) {
        if (g.cluster < seg.from || g.cluster >= seg.to) continue;
        const TextStyle& style = rich.StyleAt(g.cluster);
        const float size = sizeOf[g.cluster];
        const float scale = size * perUnit;
        // A tag sets the colour; the text's own alpha still fades it.
        Color color = s.color;
        if (style.hasColor) color = Color(style.color.r, style.color.g, style.color.b, style.color.a * s.color.a);
        const float start = pen;
        const float end = pen + g.advance * scale;

        GlyphQuad quad;
        quad.face = face;
        quad.glyph = g.glyph;
        quad.size = size;
        quad.origin = {pen + g.xOffset * scale, line.baseline + g.yOffset * scale};
        quad.color = color;
        quad.link = style.link;
        quad.character = g.cluster;
        if (bold || style.bold) quad.flags |= kGlyphBold;
        if (seg.run->fakeBold) quad.flags |= kGlyphFakeBold;
        if (italic || style.italic) quad.flags |= kGlyphItalic;
        if (style.underline) quad.flags |= kGlyphUnderline;
        if (style.hasColor) quad.flags |= kGlyphTagColor;
        const GlyphExtents& e = face->Extents(g.glyph);
        // Glyphs without ink, such as spaces, get no quad but still move the pen and extend
        // underlines, link areas and caret clusters below.
        if (e.xMax > e.xMin && e.yMax > e.yMin) {
          const float slant = (quad.flags & kGlyphItalic) ? kSlant : 0.f;
          // Leaves room for emboldening: at size 24 the box grows by half a unit on each side.
          const float grow = seg.run->fakeBold ? size / 48.f : 0.f;
          // The slant shifts each edge by its own height, so a part below the baseline leans left
          // while the top leans right.
          quad.box = {quad.origin.x + (e.xMin + slant * e.yMin) * scale - grow, quad.origin.y + e.yMin * scale - grow,
                      quad.origin.x + (e.xMax + slant * e.yMax) * scale + grow, quad.origin.y + e.yMax * scale + grow};
          layout->glyphs_.push_back(quad);
        }

        if (style.underline) {
          // Exact float comparison works because start is a copy of the previous glyph's end, so
          // adjoining glyphs match bit for bit.
          if (!underline || underline->color != color || underline->box.xMax != start) {
            layout->underlines_.push_back({{start, 0, end, 0}, color});
            underline = &layout->underlines_.back();
            underlineSize = 0;
          }
          underline->box.xMax = end;
          // The largest character decides the line's position and thickness for the whole segment.
          // Metrics come from the primary font, so a fallback face does not make the underline
          // jump.
          if (size > underlineSize) {
            underlineSize = size;
            const float y = line.baseline - font.UnderlinePosition(size);
            const float half = font.UnderlineThickness(size) / 2;
            underline->box.yMin = y - half;
            underline->box.yMax = y + half;
          }
        } else {
          underline = nullptr;
        }
        if (style.link >= 0) {
          if (!linkArea || linkArea->link != style.link || linkArea->box.xMax != start) {
            // Covers the line's full ascent and descent, not the ink, so gaps between and above
            // letters also hit the link.
            layout->linkAreas_.push_back(
                {style.link, {start, line.baseline - line.descent, end, line.baseline + line.ascent}});
            linkArea = &layout->linkAreas_.back();
          }
          linkArea->box.xMax = end;
        } else {
          linkArea = nullptr;
        }
        if (clusterEdge.empty() || clusterEdge.back().character != g.cluster) {
          clusterEdge.push_back({g.cluster, start, end, static_cast<int>(k), (seg.level & 1) != 0});
        } else {
          // More glyphs of one cluster widen it.
          clusterEdge.back().x0 = std::min(clusterEdge.back().x0, start);
          clusterEdge.back().x1 = std::max(clusterEdge.back().x1, end);
        }
        pen = end;
      }
    }
  }
  return layout;
}

CaretPlace TextLayout::CaretAt(int index) const {
  CaretPlace place;
  // Covers empty text and text whose lines were all truncated; the caret is then all zeros.
  if (lines_.empty()) return place;
  // The line holding the character (the last line for the end of the text).
  size_t li = lines_.size() - 1;
  for (size_t k = 0; k < lines_.size(); ++k) {
    // At a wrap the index equals one line's last and the next line's first, and the caret goes to
    // the next line. The text's end has no next line, hence the second case.
    if (index < lines_[k].last || (index == lines_[k].last && k + 1 == lines_.size())) {
      li = k;
      break;
    }
  }
  const TextLine& line = lines_[li];
  place.baseline = line.baseline;
  place.ascent = line.ascent;
  place.descent = line.descent;
  place.x = line.x;
  const ClusterBox* before = nullptr;
  for (const ClusterBox& c : clusters_) {
    if (c.line != static_cast<int>(li)) continue;
    if (c.character == index) {
      place.x = c.rightToLeft ? c.x1 : c.x0;
      return place;
    }
    // Clusters are stored in visual order, so the nearest earlier character needs a full scan. An
    // index inside a ligature matches no cluster and takes the ligature's trailing edge.
    if (c.character < index && (!before || c.character > before->character)) before = &c;
  }
  // Past the line's last cluster: its trailing edge.
  if (before) place.x = before->rightToLeft ? before->x0 : before->x1;
  return place;
}

int TextLayout::LinkAt(Vector2 point) const {
  // Box edges are inclusive, so a point on the border between two links goes to the one laid out
  // first.
  for (const LinkArea& area : linkAreas_) {
    if (area.box.Contains(point)) return area.link;
  }
  return -1;
}

}  // namespace engine::ui
