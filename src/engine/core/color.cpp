/*
 * Reads colours from text, writes them as hex, and mixes them. Results computed in floats pass
 * through Channel, which clamps and rounds them to a byte; the product of two colours stays in
 * integers.
 */
#include "engine/core/color.h"

#include <charconv>
#include <utility>

#include <fmt/core.h>

#include "engine/core/geometry.h"

namespace craterwind::inline engine {
namespace {

constexpr std::pair<std::string_view, Color> namedColors[] = {{"white", palette::white},
                                                              {"clear", palette::clear},
                                                              {"ink", palette::ink},
                                                              {"night", palette::night},
                                                              {"parchment", palette::parchment},
                                                              {"wood", palette::wood},
                                                              {"gold", palette::gold},
                                                              {"red", palette::red},
                                                              {"blue", palette::blue},
                                                              {"leaf", palette::leaf}};

std::uint8_t Channel(float unit) {
  return static_cast<std::uint8_t>(std::lround(Clamp01(unit) * 255));
}

}  // namespace

Color Color::FromUnit(float r, float g, float b, float a) {
  return {Channel(r), Channel(g), Channel(b), Channel(a)};
}

// Takes a name from the table, spelt exactly so, or # with six hex digits, or eight with alpha
// last; anything else gives none.
std::optional<Color> Color::Parse(std::string_view text) {
  for (const auto& [name, color] : namedColors) {
    if (name == text) return color;
  }
  if (!text.starts_with('#') || (text.size() != 7 && text.size() != 9)) return {};
  std::uint32_t hex = 0;
  const char* end = text.data() + text.size();
  // Parsing stops at the first character that is no hex digit, as in "#12G456", and so short of
  // the end. Eight digits just fill 32 bits, so nothing overflows.
  if (std::from_chars(text.data() + 1, end, hex, 16).ptr != end) return {};
  if (text.size() == 7) return Rgb(hex);
  // "#FF800040" splits into FF8000 and an alpha of 0x40.
  Color color = Rgb(hex >> 8);
  color.a = static_cast<std::uint8_t>(hex);
  return color;
}

std::string Color::Hex() const { return fmt::format("#{:02X}{:02X}{:02X}", r, g, b); }

// Alpha 200 at factor 0.5 becomes 100; at factor 2 it stops at 255.
Color Color::Faded(float factor) const {
  return {r, g, b, Channel(static_cast<float>(a) / 255 * factor)};
}

// Shadows lean to violet and highlights to sunlight; plain black and white would look muddy.
Color Color::Shadow() const { return *this * Rgb(0xC2AFCB); }
Color Color::Highlight() const { return Lerp(*this, {255, 250, 225, a}, 0.42f); }

Color operator*(Color x, Color y) {
  // Adding 127 rounds to the nearest: 200 times 201 gives 158, where plain division gives 157. A
  // channel of 255 leaves the other as it is.
  const auto times = [](int p, int q) { return static_cast<std::uint8_t>((p * q + 127) / 255); };
  return {times(x.r, y.r), times(x.g, y.g), times(x.b, y.b), times(x.a, y.a)};
}

Color Lerp(Color a, Color b, float t) {
  const auto mix = [t](float from, float to) { return Channel(Lerp(from, to, t) / 255); };
  return {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), mix(a.a, b.a)};
}

}  // namespace craterwind::inline engine
