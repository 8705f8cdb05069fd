/*
 * Lays pictures out in a captioned grid. Find turns the given names into pictures, and Draw works
 * out the grid, then appends the background and, for each picture, the fitted image and its
 * caption. The list keeps pointers to the pictures, so the assets have to outlive it.
 */
#include "tools/contact_sheet.h"

#include "desktop/offscreen.h"
#include "engine/core/error.h"

namespace craterwind::tools {
namespace {

constexpr float margin = 6;
constexpr float captionHeight = 20;
constexpr float captionSize = 14;

// A name that is no picture is taken as a folder and stands for all the .svg files listed there;
// if there are none, it fails.
std::vector<const Picture*> Find(Assets& assets, const std::vector<std::string>& names) {
  std::vector<const Picture*> pictures;
  for (std::string name : names) {
    if (name.ends_with('/')) name.pop_back();
    if (assets.HasPicture(name)) {
      pictures.push_back(&assets.GetPicture(name));
      continue;
    }
    const std::vector<std::string> files = assets.List("pictures/" + name, ".svg");
    if (files.empty()) Fail("there is no picture or folder of pictures called \"{}\"", name);
    for (const std::string& file : files) pictures.push_back(&assets.GetPicture(name + "/" + file));
  }
  return pictures;
}

draw::Image Fitted(const Picture& picture, Rect room) {
  // The smaller ratio keeps the whole picture inside: 200 by 100 in a room of 50 by 50 is scaled
  // by 0.25 to 50 by 25.
  const float scale = std::min(room.size.x / picture.size.x, room.size.y / picture.size.y);
  return {.picture = &picture,
          .box = {-picture.size / 2, picture.size},
          .transform = Affine::Place(room.Centre(), 0, {scale, scale})};
}

draw::Text Caption(const Picture& picture, Rect room, TextMetrics& metrics) {
  const std::string& name = picture.name;
  // Searches for the last slash before any '?', so "ui/knob?a/b" becomes "knob?a/b". Without a
  // slash, npos + 1 is 0 and the whole name stays.
  const std::string text = name.substr(name.rfind('/', name.find('?')) + 1);
  // Shrinks a long caption to the room: a width of 12 at size 1 in a room of 108 gives size 9.
  const float size = std::min(captionSize, room.size.x / metrics.Width(text, {1}));
  return {.line = text,
          .font = {size},
          .at = {room.Centre().x - metrics.Width(text, {size}) / 2, room.Max().y + 2},
          .outline = palette::ink};
}

}  // namespace

Vec2 ContactSheet::Draw(Assets& assets, const std::vector<std::string>& names,
                        DrawList& list) const {
  const std::vector<const Picture*> pictures = Find(assets, names);
  const auto count = static_cast<float>(pictures.size());
  // At least one column even if a cell is wider than the sheet, and no more columns than pictures.
  const float columns = std::clamp(std::floor(width / cell), 1.0f, count);
  const Vec2 pitch{cell, cell + captionHeight};
  const Vec2 size = Vec2{columns, std::ceil(count / columns)} * pitch;
  const auto metrics = desktop::MakeTextMetrics();

  list.emplace_back(draw::Fill{.box = {{}, size}, .color = background});
  Vec2 place;
  for (const Picture* picture : pictures) {
    const Rect room = Rect{place * pitch, {cell, cell}}.Grown(-margin);
    list.emplace_back(Fitted(*picture, room));
    list.emplace_back(Caption(*picture, room, *metrics));
    // Both are whole numbers, so comparing floats for equality is exact here.
    if (++place.x == columns) place = {0, place.y + 1};
  }
  return size;
}

}  // namespace craterwind::tools
