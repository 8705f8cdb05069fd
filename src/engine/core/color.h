// Colours, and the game's palette.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace craterwind::inline engine {

struct Color {
  std::uint8_t r = 255;
  std::uint8_t g = 255;
  std::uint8_t b = 255;
  std::uint8_t a = 255;

  static constexpr Color Rgb(std::uint32_t hex) {
    return {static_cast<std::uint8_t>(hex >> 16), static_cast<std::uint8_t>(hex >> 8),
            static_cast<std::uint8_t>(hex)};
  }
  // Channels from 0 to 1.
  static Color FromUnit(float r, float g, float b, float a = 1);
  // "#RRGGBB", "#RRGGBBAA" or a name of the palette below, such as "gold".
  static std::optional<Color> Parse(std::string_view text);

  std::string Hex() const;  // "#RRGGBB"
  // With its alpha multiplied by `factor`.
  Color Faded(float factor) const;
  // The one shadow and the one highlight of a base tone.
  Color Shadow() const;
  Color Highlight() const;

  friend Color operator*(Color x, Color y);
  friend constexpr bool operator==(Color, Color) = default;
};

Color Lerp(Color a, Color b, float t);

namespace palette {
inline constexpr Color white{};
inline constexpr Color clear{0, 0, 0, 0};
inline constexpr Color ink = Color::Rgb(0x2B1D33);
inline constexpr Color night = Color::Rgb(0x26315C);
inline constexpr Color parchment = Color::Rgb(0xFFF3D9);
inline constexpr Color wood = Color::Rgb(0x9A5B34);
inline constexpr Color gold = Color::Rgb(0xFFC23C);
inline constexpr Color red = Color::Rgb(0xF0503C);
inline constexpr Color blue = Color::Rgb(0x2E9BDB);
inline constexpr Color leaf = Color::Rgb(0x63C24A);
}  // namespace palette

}  // namespace craterwind::inline engine
