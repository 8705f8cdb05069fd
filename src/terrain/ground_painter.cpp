#include "terrain/ground_painter.h"

#include <algorithm>
#include <future>
#include <system_error>
#include <vector>

namespace craterwind::terrain {
namespace {

// World units. The ink lies half outside the colliders, so that feet stand on it and not above.
constexpr float inkWidth = 0.085f;
constexpr float inkOverhang = inkWidth / 2;
// A large ground is painted in parts of columns, on a thread each: a battle's takes a few frames'
// time on one.
constexpr int pixelsPerPart = 256 * 256;
constexpr int mostParts = 8;

// One land at one x.
struct Section {
  Section(const Land& land, float x)
      : top(land.Top(x)),
        bottom(land.Bottom(x)),
        slope(land.Slope(x)),
        fromEnd(std::min(x - land.Left(), land.Right() - x)),
        topStretch(std::hypot(1.0f, slope)),
        bottomStretch(std::hypot(1.0f, (land.Bottom(x + 0.05f) - land.Bottom(x - 0.05f)) * 10)) {}

  // Both measure square to the outline, as if that ran straight on.
  float AboveBottom(float y) const { return (y - bottom) / bottomStretch; }
  float Inside(float y) const {
    return std::min({(top - y) / topStretch, AboveBottom(y), fromEnd});
  }

  float top, bottom, slope, fromEnd, topStretch, bottomStretch;
};

// Calls `paint(section, position, pixel)` for the pixels in and just around the ground.
template <class Paint>
PixelBuffer Fill(const Landscape& landscape, Canvas canvas, Paint paint) {
  // Clear ink: scaling blends the colour of clear pixels into the edge.
  PixelBuffer picture{canvas.width, canvas.height};
  picture.pixels.assign(static_cast<std::size_t>(canvas.width * canvas.height),
                        palette::ink.Faded(0));
  const auto scale = static_cast<float>(canvas.pixelsPerUnit);
  const auto rowAt = [&](float y) {
    return std::clamp(RoundToInt((y - canvas.corner.y) * scale), 0, canvas.height);
  };
  const auto paintColumns = [&](int first, int end) {
    for (int column = first; column < end; ++column) {
      const float x = canvas.corner.x + (static_cast<float>(column) + 0.5f) / scale;
      for (const Land& land : landscape.lands) {
        if (x < land.Left() - inkWidth || x > land.Right() + inkWidth) continue;
        const Section section(land, x);
        const int top = rowAt(section.top + inkWidth * section.topStretch);
        for (int row = rowAt(section.bottom - inkWidth * section.bottomStretch); row < top; ++row) {
          const float y = canvas.corner.y + (static_cast<float>(row) + 0.5f) / scale;
          paint(section, Vec2{x, y},
                picture.pixels[static_cast<std::size_t>(row * canvas.width + column)]);
        }
      }
    }
  };
  // Each column is its own, so the parts come out as one would.
  const int parts = std::clamp(canvas.width * canvas.height / pixelsPerPart, 1, mostParts);
  const auto edge = [&](int part) { return canvas.width * part / parts; };
  std::vector<std::future<void>> others;
  for (int part = 1; part < parts; ++part) {
    try {
      others.push_back(std::async(std::launch::async, paintColumns, edge(part), edge(part + 1)));
    } catch (const std::system_error&) {
      paintColumns(edge(part), edge(part + 1));  // no thread to spare: painted here
    }
  }
  paintColumns(0, edge(1));
  for (std::future<void>& other : others) other.get();
  return picture;
}

// Draws the outline over the tone and writes the pixel.
void Ink(Tone tone, float inside, float sharpness, Color& pixel) {
  tone.Mix(palette::ink, (inkWidth - inkOverhang - inside) * sharpness + 0.5f);
  const float cover = Clamp01((inside + inkOverhang) * sharpness + 0.5f);
  const auto byte = [](float channel) { return static_cast<std::uint8_t>(channel); };
  if (byte(cover * 255) > pixel.a)
    pixel = {byte(tone.r), byte(tone.g), byte(tone.b), byte(cover * 255)};
}

}  // namespace

PixelBuffer PaintSilhouette(const Landscape& landscape, Canvas canvas) {
  return Fill(landscape, canvas, [](const Section& section, Vec2 at, Color& pixel) {
    if (section.Inside(at.y) >= 0) pixel = palette::ink;
  });
}

PixelBuffer PaintSurface(const Landscape& landscape, Canvas canvas, const Soil& soil) {
  const auto sharpness = static_cast<float>(canvas.pixelsPerUnit);
  return Fill(landscape, canvas, [&](const Section& section, Vec2 at, Color& pixel) {
    // The cap wraps around a rounded end, which would otherwise count as a cliff.
    const float steepness = section.fromEnd < 1 ? 0 : std::abs(section.slope);
    const SoilSample sample{at, section.top - at.y, steepness, sharpness};
    Tone tone = soil.Body(sample);
    tone.Mix(soil.Deep(), 0.5f * Clamp01(1 - section.AboveBottom(at.y) / 0.9f));
    soil.Cap(sample, tone);
    Ink(tone, section.Inside(at.y), sharpness, pixel);
  });
}

PixelBuffer PaintScorch(const Landscape& landscape, Canvas canvas, const Soil& soil) {
  Tone scorch = soil.Deep();
  scorch.Mix(palette::ink, 0.6f);
  return Fill(landscape, canvas, [&](const Section& section, Vec2 at, Color& pixel) {
    Ink(scorch, section.Inside(at.y), static_cast<float>(canvas.pixelsPerUnit), pixel);
  });
}

}  // namespace craterwind::terrain
