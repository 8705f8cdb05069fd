// A line of the chat, and where each type of line is shown.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/color.h"

namespace craterwind::social {

// The first five are also the channels that a player can send on, in the drop-down's order.
enum class LineType { Lobby, Team, Guild, World, Private, Reply, GuildNotice, GuildOther, System };

enum class Pane { All, Lobby, Team, Guild, World = 5, Private, System };

struct ChatLine {
  LineType type = LineType::Lobby;
  std::string message;
  std::string ownerName;
  std::string ownerId;  // empty for a sender who cannot be answered
  std::string time;
};

struct LineRoute {
  std::string_view label;    // in the small view
  std::optional<Pane> pane;  // besides Pane::All
  Color nameColor;
};

// By LineType.
inline constexpr std::array<LineRoute, 9> lineRoutes{{
    {"[Lobby]", Pane::Lobby, Color::Rgb(0x6B3A1E)},
    {"[Team]", Pane::Team, Color::Rgb(0x1F6FA8)},
    {"[Guild]", Pane::Guild, Color::Rgb(0x2F7D3A)},
    {"[World]", Pane::World, Color::Rgb(0xB87400)},
    {"[Private]", Pane::Private, Color::Rgb(0xC8287F)},
    {"[Reply]", Pane::Private, Color::Rgb(0x8A5BD6)},
    {"[Guild]", Pane::Guild, Color::Rgb(0x2F7D3A)},
    {"[Guild]", std::nullopt, Color::Rgb(0x2F7D3A)},
    {"[System]", Pane::System, Color::Rgb(0xC62F22)},
}};

constexpr const LineRoute& RouteOf(LineType type) {
  return lineRoutes.at(static_cast<std::size_t>(type));
}

}  // namespace craterwind::social
