#include "desktop/paint/changes.h"

#include <algorithm>
#include <optional>

#include "desktop/paint/fonts.h"

namespace craterwind::desktop {
namespace {

// Where a command may leave paint, or none for one that changes how others paint.
std::optional<Rect> Reach(const draw::Command& command, Fonts& fonts) {
  if (const auto* image = std::get_if<draw::Image>(&command)) {
    return image->transform.Bounds(image->box);
  }
  if (const auto* pixels = std::get_if<draw::Pixels>(&command)) {
    return pixels->transform.Bounds(pixels->box);
  }
  if (const auto* fill = std::get_if<draw::Fill>(&command)) {
    return fill->transform.Bounds(fill->box);
  }
  if (const auto* text = std::get_if<draw::Text>(&command)) {
    const Vec2 extent{fonts.Width(text->line, text->font),
                      text->font.size * TextMetrics::lineHeight};
    // The outline and the bitmap's padding reach beyond the line box.
    return text->transform.Bounds(Rect{text->at, extent}.Grown(text->font.size / 2 + 2));
  }
  return std::nullopt;
}

Area Union(Area one, Area other) {
  return {std::min(one.left, other.left), std::min(one.top, other.top),
          std::max(one.right, other.right), std::max(one.bottom, other.bottom)};
}

std::int64_t Pixels(Area area) {
  return area.Empty() ? 0 : std::int64_t{area.Width()} * area.Height();
}

// Whether the box around both is worth drawing instead of the two: a moving figure beside a
// turning sail overlaps it at a corner, and the box around them would draw the empty corner
// across from it too.
bool WorthJoining(Area one, Area other) {
  const std::int64_t apart = Pixels(one) + Pixels(other) - Pixels(one.Within(other));
  return Pixels(Union(one, other)) <= apart + areaCost;
}

// The parts of `area` outside `hole`: up to four, the strips above and below it and the pieces
// left and right of it between them.
void AddOutside(Area area, Area hole, std::vector<Area>& parts) {
  const Area cut = area.Within(hole);
  if (cut.Empty()) {
    parts.push_back(area);
    return;
  }
  const Area pieces[] = {{area.left, area.top, area.right, cut.top},
                         {area.left, cut.bottom, area.right, area.bottom},
                         {area.left, cut.top, cut.left, cut.bottom},
                         {cut.right, cut.top, area.right, cut.bottom}};
  for (const Area piece : pieces) {
    if (!piece.Empty()) parts.push_back(piece);
  }
}

// Joins the areas that are worth joining, until none are, then cuts those that still overlap, so
// that no pixel is drawn twice and the areas can be drawn in any order, or side by side.
void Merge(std::vector<Area>& areas) {
  for (bool joined = true; joined;) {
    joined = false;
    for (std::size_t one = 0; one < areas.size(); ++one) {
      for (std::size_t other = one + 1; other < areas.size(); ++other) {
        if (!WorthJoining(areas[one], areas[other])) continue;
        areas[one] = Union(areas[one], areas[other]);
        areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(other));
        joined = true;
        --other;
      }
    }
  }
  std::vector<Area> apart;
  std::vector<Area> parts;
  std::vector<Area> cut;
  for (const Area area : areas) {
    parts.assign({area});
    for (const Area taken : apart) {
      cut.clear();
      for (const Area part : parts) AddOutside(part, taken, cut);
      parts.swap(cut);
    }
    apart.insert(apart.end(), parts.begin(), parts.end());
  }
  areas.swap(apart);
}

}  // namespace

bool FindChanges(const Changes& changes, std::vector<Area>& areas) {
  const DrawList& list = changes.now;
  const DrawList& painted = changes.before;
  const auto same = [&](std::size_t now, std::size_t before) {
    return now < list.size() && before < painted.size() && list[now] == painted[before] &&
           !changes.rewritten(list[now]);
  };
  const auto add = [&](const draw::Command& command) {
    const std::optional<Rect> reach = Reach(command, changes.fonts);
    if (!reach) return false;
    const Area area = Area::Around(*reach).Within(changes.window);
    if (!area.Empty()) areas.push_back(area);
    return true;
  };
  // The commands that both lists share, in the same order, paint a pixel that none of the others
  // cover, before or after, as they did, as long as no clip or mask is among the others. A command
  // that differs is followed by a short look ahead for the next that both share.
  constexpr std::size_t lookAhead = 8;
  std::size_t now = 0;
  std::size_t before = 0;
  while (now < list.size() || before < painted.size()) {
    if (same(now, before)) {
      ++now;
      ++before;
      continue;
    }
    std::size_t skip = 1;
    while (skip <= lookAhead && !same(now + skip, before) && !same(now, before + skip)) ++skip;
    const bool added = skip <= lookAhead && same(now + skip, before);
    const bool dropped = skip <= lookAhead && !added;
    for (std::size_t count = added ? skip : 1; !dropped && count > 0 && now < list.size();
         --count) {
      if (!add(list[now++])) return false;
    }
    for (std::size_t count = dropped ? skip : 1; !added && count > 0 && before < painted.size();
         --count) {
      if (!add(painted[before++])) return false;
    }
  }
  Merge(areas);
  double covered = 0;
  for (const Area area : areas) covered += double{1} * area.Width() * area.Height();
  return covered <= mostOfTheWindow * changes.window.Width() * changes.window.Height();
}

bool Unchanged(const Changes& changes) {
  return changes.now == changes.before && std::ranges::none_of(changes.now, changes.rewritten);
}

PixelBuffer::Part ToReadAgain(const PixelBuffer& buffer, std::uint64_t held) {
  if (held == buffer.version) return {};
  const PixelBuffer::Part all{0, 0, buffer.width, buffer.height};
  if (held + 1 != buffer.version || buffer.writtenAt != buffer.version) return all;
  const PixelBuffer::Part part = buffer.written;
  const int x = std::clamp(part.x, 0, buffer.width);
  const int y = std::clamp(part.y, 0, buffer.height);
  return {x, y, std::clamp(part.x + part.width, x, buffer.width) - x,
          std::clamp(part.y + part.height, y, buffer.height) - y};
}

}  // namespace craterwind::desktop
