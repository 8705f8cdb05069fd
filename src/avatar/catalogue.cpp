/*
 * Turns rows of the avatar tables into picture names that end in a query of settings. A Design
 * copies the row of its id, callers alter that copy with Set and Dye, and Picture writes out the
 * attributes the drawing needs, with colour names resolved through the palette. The shared tables
 * are left as they were. A weapon's design joins two rows, its own and that of its evolution
 * level.
 */
#include "avatar/catalogue.h"

#include <algorithm>
#include <array>
#include <map>

#include "avatar/look.h"
#include "engine/core/error.h"
#include "engine/core/text.h"

namespace craterwind::avatar {
namespace {

// The paints of pictures/avatar/tones.svg.
constexpr std::array<std::string_view, 8> paints{"main", "trim", "cloth", "gem",
                                                 "skin", "hair", "glove", "boot"};

// Indexes the rows of a table by id. It holds pointers to the children of the file's element, so
// that element must outlive the index.
struct Catalogue {
  explicit Catalogue(const Element& file) {
    for (const Element& row : file.children) {
      if (!rows.emplace(Attributes(row).Get<int>("id"), &row).second) row.Reject("repeats an id");
    }
  }
  std::map<int, const Element*> rows;
};

struct Palette {
  explicit Palette(const Element& file) {
    for (const Element& colour : file.children) {
      Attributes xml(colour);
      // If a name is listed twice the first colour stays, because emplace does not overwrite.
      colours.emplace(xml.Get("name"), xml.Get<Color>("value").Hex());
    }
  }
  std::map<std::string, std::string> colours;
};

std::string Resolve(Assets& assets, const Element& row, const std::string& colour) {
  // A value in hex, such as one that Dye has written, is already a colour and skips the palette.
  if (colour.starts_with('#')) return colour;
  const auto& colours = assets.Table<Palette>("tables/avatar/palette").colours;
  const auto found = colours.find(colour);
  if (found == colours.end()) row.Reject(fmt::format("the palette has no \"{}\"", colour));
  return found->second;
}

// The settings that differ from a picture's defaults, which are those of the highest rank.
std::string RankSettings(int rank) {
  std::string settings;
  // Every level above the rank is switched off. Rank 3 gives
  // "&lv4=none&below4=inline&lv5=none&lv6=none", and rank 6 gives nothing.
  for (int above = rank + 1; above <= lastEvolution; ++above) {
    settings += fmt::format("&lv{}=none", above);
    if (above == 2 || above == 4) settings += fmt::format("&below{}=inline", above);
  }
  return settings;
}

}  // namespace

Design::Design(Assets& assets, std::string_view catalogue, int id) : assets(&assets) {
  const auto& rows = assets.Table<Catalogue>(fmt::format("tables/avatar/{}", catalogue)).rows;
  const auto found = rows.find(id);
  known = found != rows.end();
  // An unknown id leaves the row empty and known false, which later calls to Set do not change.
  if (known) row = *found->second;
}

std::string Design::Get(std::string_view attribute, std::string_view fallback) const {
  const std::string* value = row.Find(attribute);
  return value != nullptr ? *value : std::string(fallback);
}

Design& Design::Set(std::string_view attribute, std::string value) {
  row.Set(attribute, std::move(value));
  return *this;
}

Design& Design::Dye(std::string_view attribute, int colorId) {
  const Color dye = HairColor(colorId);
  // White means that the id has no dye, so the row keeps its own colour.
  if (dye == palette::white) return *this;
  // The pure dyes would glare beside the palette, and leave no room for a highlight.
  constexpr Color mellow = Color::Rgb(0xB89A8C);
  // Moves the dye 26 per cent of the way to mellow: the red 250, 50, 50 becomes about 233, 77, 73.
  return Set(attribute, Lerp(dye, mellow, 0.26f).Hex());
}

std::string Design::Paint(std::string_view attribute) const {
  const std::string value = Get(attribute);
  // An empty value stops here, since Resolve would look it up in the palette and reject the row.
  return !known || value.empty() ? "" : Resolve(*assets, row, value);
}

std::string Design::Picture(std::string_view file,
                            std::initializer_list<std::string_view> shapes) const {
  if (!known) return "";
  std::string settings;
  for (const auto& [name, value] : row.attributes) {
    if (std::ranges::find(paints, name) != paints.end()) {
      settings += fmt::format("&{}={}", name, Resolve(*assets, row, value));
    } else if (name == "sign" || std::ranges::find(shapes, name) != shapes.end()) {
      settings += fmt::format("&{}={}", name, value);
    } else if (name == "rank") {
      settings += RankSettings(Attributes(row).Get<int>("rank"));
    }
  }
  // Each setting was added with a leading ampersand; the first one has to open the query, so
  // "&sign=none" becomes "?sign=none".
  if (!settings.empty()) settings.front() = '?';
  return (file.empty() ? Get("picture") : std::string(file)) + settings;
}

Design WeaponDesign(Assets& assets, int weaponId, int level) {
  Design evolution(assets, "evolutions", level);
  if (!evolution) return evolution;
  Design weapon(assets, "weapons", weaponId);
  // The level's main colour wins, and the weapon's own blade colour is the fallback. The rank set
  // here is what Picture later expands through RankSettings.
  weapon.Set("main", evolution.Get("main", weapon.Get("blade")))
      .Set("trim", evolution.Get("trim"))
      .Set("size", evolution.Get("size"))
      .Set("rank", std::to_string(level));
  return weapon;
}

}  // namespace craterwind::avatar
