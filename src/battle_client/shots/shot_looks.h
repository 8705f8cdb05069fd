// Which entries of the two catalogues show a shot in flight, and where it lands.
#pragma once

#include <string>
#include <string_view>

#include "battle_protocol/shot_ports.h"

namespace craterwind::battle_client {

using Shot = battle_protocol::ProjectilePort::Values;

inline constexpr std::string_view shotPictures = "tables/shots/pictures";
inline constexpr std::string_view shotImpacts = "tables/shots/impacts";

struct ShotPicture {
  std::string name{};  // empty for a kind of bullet that does not exist
  std::string spin{};  // the state that its animator plays, if any
  bool effect = false;

  friend bool operator==(const ShotPicture&, const ShotPicture&) = default;
};

ShotPicture PictureOf(const Shot& shot);
// Empty for a kind of bullet that does not exist.
std::string ImpactOf(const Shot& shot);
// The arrow that stays stuck in what it touched; empty for none.
std::string DummyOf(const Shot& shot, std::string_view touchedTag);

}  // namespace craterwind::battle_client
