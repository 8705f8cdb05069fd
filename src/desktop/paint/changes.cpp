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

bool Overlap(Area one, Area other) { return !one.Within(other).Empty(); }

bool Near(Area one, Area other) {
  return one.left <= other.right + nearbyChanges && other.left <= one.right + nearbyChanges &&
         one.top <= other.bottom + nearbyChanges && other.top <= one.bottom + nearbyChanges;
}

// Joins the areas that overlap or nearly do, until none do.
void Merge(std::vector<Area>& areas) {
  for (bool joined = true; joined;) {
    joined = false;
    for (std::size_t one = 0; one < areas.size(); ++one) {
      for (std::size_t other = one + 1; other < areas.size(); ++other) {
        if (!Near(areas[one], areas[other])) continue;
        areas[one] = Union(areas[one], areas[other]);
        areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(other));
        joined = true;
        --other;
      }
    }
  }
}

// What differs is gathered on a grid of cells this many pixels wide, and each piece of cells is
// then cut to what it holds: on the title, cells of 8 pixels gave more pieces to join and more
// pixels than cells of 32.
constexpr int cellPixels = 32;
// Two areas whose box wastes no more than this share of it are painted as that box...
constexpr double joinedWaste = 0.1;
// ...and so are two whose box wastes no more than this many pixels.
constexpr std::int64_t areaOverheadPixels = 16 * 16;

// The union of the areas, as upright areas that do not overlap: the cells that they touch, run by
// run along each row of cells and stacked where runs line up, each cut to the areas within it;
// then joined where a box around two wastes little. A figure's limbs then repaint its outline and
// not the box around it, and many small pieces do not cost a walk of the list each.
std::vector<Area> Cover(const std::vector<Area>& areas) {
  if (areas.empty()) return {};
  Area bounds = areas.front();
  for (const Area area : areas) bounds = Union(bounds, area);
  const int columns = (bounds.Width() + cellPixels - 1) / cellPixels;
  const int rows = (bounds.Height() + cellPixels - 1) / cellPixels;
  std::vector<bool> touched(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows));
  // Of an area: its first cell and the one past its last, in columns and in rows.
  const auto cellsOf = [&](Area area) {
    return Area{(area.left - bounds.left) / cellPixels, (area.top - bounds.top) / cellPixels,
                (area.right - bounds.left + cellPixels - 1) / cellPixels,
                (area.bottom - bounds.top + cellPixels - 1) / cellPixels};
  };
  for (const Area area : areas) {
    const Area cells = cellsOf(area);
    for (int row = cells.top; row < cells.bottom; ++row) {
      const auto at = static_cast<std::size_t>(row) * static_cast<std::size_t>(columns);
      std::fill(touched.begin() + static_cast<std::ptrdiff_t>(at + cells.left),
                touched.begin() + static_cast<std::ptrdiff_t>(at + cells.right), true);
    }
  }
  // In cells while they are stacked, and which of them each touched cell went to.
  std::vector<Area> cover;
  std::vector<std::size_t> pieceOf(touched.size());
  for (int row = 0; row < rows; ++row) {
    const auto cells = touched.begin() + static_cast<std::ptrdiff_t>(row) * columns;
    for (int column = 0; column < columns;) {
      if (!cells[column]) {
        ++column;
        continue;
      }
      int end = column;
      while (end < columns && cells[end]) ++end;
      const auto above = std::ranges::find_if(cover, [&](const Area& stacked) {
        return stacked.left == column && stacked.right == end && stacked.bottom == row;
      });
      std::size_t piece = static_cast<std::size_t>(above - cover.begin());
      if (above != cover.end()) {
        above->bottom = row + 1;
      } else {
        cover.push_back({column, row, end, row + 1});
      }
      const auto at = static_cast<std::ptrdiff_t>(row) * columns;
      std::fill(pieceOf.begin() + at + column, pieceOf.begin() + at + end, piece);
      column = end;
    }
  }
  // Each piece is cut to what the areas hold of it; an area reaches only the pieces of its cells,
  // which are far fewer than all.
  std::vector<std::optional<Area>> within(cover.size());
  for (const Area area : areas) {
    const Area cells = cellsOf(area);
    for (int row = cells.top; row < cells.bottom; ++row) {
      for (int column = cells.left; column < cells.right; ++column) {
        const std::size_t piece = pieceOf[static_cast<std::size_t>(row) * columns + column];
        const Area stacked = cover[piece];
        const Area part = area.Within(
            {bounds.left + stacked.left * cellPixels, bounds.top + stacked.top * cellPixels,
             bounds.left + stacked.right * cellPixels, bounds.top + stacked.bottom * cellPixels});
        if (!part.Empty()) within[piece] = within[piece] ? Union(*within[piece], part) : part;
        // The rest of the piece's columns in this row give the same part.
        column = std::max(column, stacked.right - 1);
      }
    }
  }
  for (std::size_t piece = 0; piece < cover.size(); ++piece) {
    cover[piece] = within[piece].value_or(Area{});
  }
  std::erase_if(cover, [](const Area& piece) { return piece.Empty(); });
  // A box around two may overlap a third, which is then joined too, so that none overlap.
  for (bool joined = true; joined;) {
    joined = false;
    for (std::size_t one = 0; one < cover.size(); ++one) {
      for (std::size_t other = one + 1; other < cover.size(); ++other) {
        const Area box = Union(cover[one], cover[other]);
        const std::int64_t waste = Pixels(box) - Pixels(cover[one]) - Pixels(cover[other]);
        const bool cheap =
            waste <= areaOverheadPixels ||
            static_cast<double>(waste) <= joinedWaste * static_cast<double>(Pixels(box));
        if (!Overlap(cover[one], cover[other]) && !cheap) continue;
        cover[one] = box;
        cover.erase(cover.begin() + static_cast<std::ptrdiff_t>(other));
        joined = true;
        --other;
      }
    }
  }
  return cover;
}

// One command that differs: where it paints, and where it falls in the new list.
struct Difference {
  Area area;
  bool early = false;          // among the backdrop's commands
  std::size_t backdropAt = 0;  // the latest end for a backdrop that leaves it out
};

// Where a command that both lists share hides all that the differences found before it paint.
struct Hiding {
  Area area;
  std::size_t behind = 0;  // how many of the differences, counted from the first
};

// Cuts what of a difference an area hides from its sides; returns whether anything is left.
bool Uncovered(Area& area, Area hidden) {
  if (hidden.top <= area.top && hidden.bottom >= area.bottom) {
    if (hidden.left <= area.left && hidden.right > area.left) area.left = hidden.right;
    if (hidden.right >= area.right && hidden.left < area.right) area.right = hidden.left;
  }
  if (hidden.left <= area.left && hidden.right >= area.right) {
    if (hidden.top <= area.top && hidden.bottom > area.top) area.top = hidden.bottom;
    if (hidden.bottom >= area.bottom && hidden.top < area.bottom) area.bottom = hidden.top;
  }
  return !area.Empty();
}

// The end for a backdrop that saves most: an area whose differences all come after it is copied
// from the backdrop instead of painted from the first command, which saves what those commands
// cover of it, and any other area costs a copy more.
std::optional<std::size_t> WantedEnd(const DrawList& list, Fonts& fonts,
                                     const std::vector<Area>& areas,
                                     const std::vector<Difference>& differences) {
  if (areas.empty()) return std::nullopt;
  std::vector<std::size_t> first(areas.size(), list.size());
  for (std::size_t at = 0; at < areas.size(); ++at) {
    for (const Difference& difference : differences) {
      if (!difference.area.Within(areas[at]).Empty()) {
        first[at] = std::min(first[at], difference.backdropAt);
      }
    }
  }
  std::vector<std::size_t> ends = first;
  std::ranges::sort(ends);
  // Of each area, what the commands before the end so far cover. An area counts only while the
  // end has not passed its first difference, and the ends only grow; most commands lie beside
  // every area, as the town's hundreds of name plates and lines of chat do.
  std::vector<std::int64_t> behind(areas.size(), 0);
  Area bounds = areas.front();
  for (const Area area : areas) bounds = Union(bounds, area);
  std::optional<std::size_t> best;
  std::int64_t bestSaving = 0;
  std::size_t command = 0;
  for (const std::size_t end : ends) {
    if (end == 0 || end >= list.size()) continue;
    for (; command < end; ++command) {
      const std::optional<Rect> reach = Reach(list[command], fonts);
      if (!reach) continue;
      const Area covered = Area::Around(*reach);
      if (!Overlap(covered, bounds)) continue;
      for (std::size_t at = 0; at < areas.size(); ++at) {
        if (first[at] >= end) behind[at] += Pixels(covered.Within(areas[at]));
      }
    }
    std::int64_t saving = 0;
    for (std::size_t at = 0; at < areas.size(); ++at) {
      saving += first[at] >= end ? behind[at] : -Pixels(areas[at]);
    }
    if (saving > bestSaving) {
      bestSaving = saving;
      best = end;
    }
  }
  return best;
}

// A clip is begun again where painting resumes from a backdrop; a mask cannot be, as it keeps
// what lay under it.
int MaskDepthChange(const draw::Command& command) {
  if (std::holds_alternative<draw::BeginMask>(command)) return 1;
  if (std::holds_alternative<draw::EndMask>(command)) return -1;
  return 0;
}

// Walks the new list and the one painted before side by side. The commands that both share, in the
// same order, paint a pixel that none of the others cover, before or after, as they did, as long
// as no clip or mask is among the others. A command that differs is followed by a short look ahead
// for the next that both share.
class ListWalk {
 public:
  explicit ListWalk(const Changes& changes)
      : changes(changes),
        list(changes.now),
        painted(changes.before),
        clips{changes.window},
        pastBackdrop(changes.backdropEnd == 0) {}

  // Gathers the differences, and where the backdrop ends; false where a clip or a mask differs.
  bool Run(Found& found) {
    constexpr std::size_t lookAhead = 8;
    std::size_t now = 0;
    std::size_t before = 0;
    while (now < list.size() || before < painted.size()) {
      // Where the commands that differ straddle the backdrop's end, they all count among its own,
      // and it ends after them: outside their areas, those before its end paint as they did.
      if (!pastBackdrop && before >= changes.backdropEnd) {
        pastBackdrop = true;
        if (depth == 0) found.backdropEnd = now;
      }
      if (Same(now, before)) {
        Share(list[now]);
        Step(now++);
        ++before;
        continue;
      }
      std::size_t skip = 1;
      while (skip <= lookAhead && !Same(now + skip, before) && !Same(now, before + skip)) ++skip;
      const bool added = skip <= lookAhead && Same(now + skip, before);
      const bool dropped = skip <= lookAhead && !added;
      for (std::size_t count = added ? skip : 1; !dropped && count > 0 && now < list.size();
           --count) {
        if (!Add(list[now], now)) return false;
        Step(now++);
      }
      for (std::size_t count = dropped ? skip : 1; !added && count > 0 && before < painted.size();
           --count) {
        if (!Add(painted[before++], now)) return false;
      }
    }
    if (!pastBackdrop && depth == 0) found.backdropEnd = now;
    return true;
  }

  std::vector<Difference> differences;
  // Where the shared commands hide what lies behind them.
  std::vector<Hiding> hidings;

 private:
  bool Same(std::size_t now, std::size_t before) const {
    return now < list.size() && before < painted.size() && list[now] == painted[before] &&
           !changes.rewritten(list[now]);
  }

  void Step(std::size_t now) {
    if (depth == 0 && MaskDepthChange(list[now]) > 0) opened = now;
    depth = std::max(depth + MaskDepthChange(list[now]), 0);
  }

  // Follows the clips open at each shared command. Only a picture or a fill over what differs so
  // far is asked whether it hides it.
  void Share(const draw::Command& command) {
    if (const auto* begin = std::get_if<draw::BeginClip>(&command)) {
      clips.push_back(Area::Nearest(begin->window).Within(clips.back()));
    } else if (std::holds_alternative<draw::EndClip>(command)) {
      if (clips.size() > 1) clips.pop_back();
    } else if (changes.opaque && depth == 0 && differing &&
               (std::holds_alternative<draw::Image>(command) ||
                std::holds_alternative<draw::Fill>(command)) &&
               Overlap(Area::Around(*Reach(command, changes.fonts)), *differing)) {
      // One that lies beside all that differs so far hides none of it.
      const std::optional<Area> hides = changes.opaque(command);
      if (hides && Overlap(hides->Within(clips.back()), *differing)) {
        hidings.push_back({hides->Within(clips.back()), differences.size()});
      }
    }
  }

  // False for a command that changes how others paint.
  bool Add(const draw::Command& command, std::size_t now) {
    std::optional<Rect> reach = Reach(command, changes.fonts);
    if (!reach) return false;
    if (changes.paintReach) {
      if (const std::optional<Rect> paint = changes.paintReach(command)) reach = paint;
    }
    // A picture whose bitmap is clear leaves nothing.
    if (reach->Empty()) return true;
    const Area area = Area::Around(*reach).Within(changes.window);
    if (area.Empty()) return true;
    differences.push_back({area, !pastBackdrop, depth == 0 ? now : opened});
    differing = differing ? Union(*differing, area) : area;
    return true;
  }

  const Changes& changes;
  const DrawList& list;
  const DrawList& painted;
  // A backdrop may end only between commands outside every mask.
  int depth = 0;
  std::size_t opened = 0;  // where the outermost mask that is open began
  std::vector<Area> clips;
  std::optional<Area> differing;
  bool pastBackdrop;
};

}  // namespace

bool FindChanges(const Changes& changes, Found& found) {
  found = {};
  ListWalk walk(changes);
  if (!walk.Run(found)) return false;
  std::vector<Difference>& differences = walk.differences;

  // A difference that a backdrop holds must be painted into it whether or not it shows.
  for (const Hiding& hiding : walk.hidings) {
    for (std::size_t at = 0; at < hiding.behind; ++at) {
      Difference& difference = differences[at];
      if (!difference.early && !Uncovered(difference.area, hiding.area)) difference.area = {};
    }
  }
  std::erase_if(differences, [](const Difference& difference) { return difference.area.Empty(); });
  for (const Difference& difference : differences) found.areas.push_back(difference.area);
  if (changes.closely) {
    found.areas = Cover(found.areas);
  } else {
    Merge(found.areas);
  }
  double covered = 0;
  for (const Area area : found.areas) {
    covered += static_cast<double>(Pixels(area));
    found.early.push_back(std::ranges::any_of(differences, [&](const Difference& difference) {
      return difference.early && !difference.area.Within(area).Empty();
    }));
  }
  found.wantedEnd = WantedEnd(changes.now, changes.fonts, found.areas, differences);
  return covered <= mostOfTheWindow * changes.window.Width() * changes.window.Height();
}

bool FindChanges(const Changes& changes, std::vector<Area>& areas) {
  Found found;
  const bool some = FindChanges(changes, found);
  areas = std::move(found.areas);
  return some;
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
