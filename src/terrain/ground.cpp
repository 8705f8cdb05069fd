#include "terrain/ground.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <future>
#include <system_error>

#include "engine/core/error.h"
#include "engine/device/device.h"
#include "engine/physics/body.h"
#include "engine/scene/element.h"
#include "terrain/paintable_layer.h"

namespace craterwind::terrain {
namespace {

constexpr float sliceWidth = 0.5f;  // of a collider, in world units

constexpr float stripWidth = 4;
constexpr float stripBottom = -13;  // as far down as the minimap sees
constexpr int stripPixelsPerUnit = 48;
// Strips overlap by this much, so that no seam opens between them at any scale.
constexpr float stripOverlap = 2.0f / stripPixelsPerUnit;
// Each is painted in parts on several threads of its own.
constexpr int mostStripsPaintingAtOnce = 2;

// All strips are equally tall, so that they are scaled to the window alike.
PixelBuffer PaintStrip(const Landscape& landscape, const Soil& soil, float left) {
  const float height = std::ceil(landscape.Bounds().Max().y + 0.25f - stripBottom);
  const Canvas canvas{{left, stripBottom},
                      RoundToInt((stripWidth + stripOverlap) * stripPixelsPerUnit),
                      RoundToInt(height * stripPixelsPerUnit),
                      stripPixelsPerUnit};
  return PaintSurface(landscape, canvas, soil);
}

}  // namespace

const Landscape& ReadLandscape(Runtime& runtime, Attributes& xml) {
  return Landscape::Named(runtime.GetAssets(), xml.Get("ground"));
}

void GroundTexture::Read(Attributes& xml) {
  landscape = &ReadLandscape(GetRuntime(), xml);
  size = xml.Get<Vec2>("size");
  if (size.x <= 0 || size.y <= 0) xml.RejectValue("size");
  xml.ReadChoice(
      "face", face,
      {{"collision", Face::Collision}, {"surface", Face::Surface}, {"scorch", Face::Scorch}});
  if (face != Face::Collision) soil = &Soil::Named(GetRuntime().GetAssets(), xml.Get("soil"));
}

// A face that only shows is painted on another thread where the device allows it: a battle's two
// take tens of milliseconds, and more on a busy machine, which the loading cover hides. Collision
// is painted at once, as its colliders must be there from the first step.
void GroundTexture::OnCreate() {
  auto& layer = GetObject().Get<PaintableLayer>();
  const Vec2 pixels = size * static_cast<float>(layer.PPU);
  const Canvas canvas{GetObject().position, RoundToInt(pixels.x), RoundToInt(pixels.y), layer.PPU};
  const auto paint = [landscape = landscape, soil = soil, face = face, canvas] {
    switch (face) {
      case Face::Collision:
        return PaintSilhouette(*landscape, canvas);
      case Face::Surface:
        return PaintSurface(*landscape, canvas, *soil);
      case Face::Scorch:
        return PaintScorch(*landscape, canvas, *soil);
    }
    return PixelBuffer{};
  };
  const Device* device = GetRuntime().FindService<Device>();
  if (face != Face::Collision && device != nullptr && device->WorksOffFrame()) {
    try {
      return layer.PaintLater(std::async(std::launch::async, paint));
    } catch (const std::system_error&) {
      // No thread to spare: painted at once, as without a window.
    }
  }
  layer.OriginalTexture = paint();
}

void SolidGround::Read(Attributes& xml) { landscape = &ReadLandscape(GetRuntime(), xml); }

void SolidGround::OnCreate() {
  std::vector<Quad> slices;
  for (const Land& land : landscape->lands) {
    for (float left = land.Left(); left < land.Right(); left += sliceWidth) {
      const float right = std::min(left + sliceWidth, land.Right());
      slices.push_back({Vec2{left, land.Bottom(left)}, Vec2{right, land.Bottom(right)},
                        Vec2{right, land.Top(right)}, Vec2{left, land.Top(left)}});
    }
  }
  GetObject().Get<BoxSetCollider>().SetQuads(slices);
}

void GroundPicture::Read(Attributes& xml) {
  sorting = SortingLayer::Ground;
  Drawable::Read(xml);
  landscape = &ReadLandscape(GetRuntime(), xml);
  soil = &Soil::Named(GetRuntime().GetAssets(), xml.Get("soil"));
  const Device* device = GetRuntime().FindService<Device>();
  offFrame = device != nullptr && device->WorksOffFrame();
  strips.resize(static_cast<std::size_t>(landscape->Bounds().size.x / stripWidth) + 2);
  // The outline reaches a little past the ground's own end.
  float left = landscape->Bounds().min.x - stripWidth / 2;
  for (Strip& strip : strips) {
    strip.left = left;
    left += stripWidth;
  }
}

void GroundPicture::Draw(DrawList& list, const Affine& toWindow, float alpha) {
  DrawBetween(landscape->Bounds().min.x, landscape->Bounds().Max().x, list, toWindow, alpha);
}

void GroundPicture::DrawInSight(DrawList& list, const Affine& toWindow, float alpha,
                                const Sight& sight) {
  const Rect view = toWindow.Inverse().Bounds(sight.window);
  DrawBetween(view.min.x, view.Max().x, list, toWindow, alpha);
}

void GroundPicture::DrawBetween(float left, float right, DrawList& list, const Affine& toWindow,
                                float alpha) {
  if (offFrame) {
    TakePainted();
    OrderNear(left, right);
  }
  for (Strip& strip : strips) {
    if (strip.left + stripWidth < left || strip.left > right) continue;
    if (!strip.pixels && !offFrame) {
      strip.pixels = std::make_shared<const PixelBuffer>(PaintStrip(*landscape, *soil, strip.left));
    }
    if (!strip.pixels) continue;
    const Vec2 extent =
        Vec2{static_cast<float>(strip.pixels->width), static_cast<float>(strip.pixels->height)} /
        stripPixelsPerUnit;
    const Affine fromTop{{1, 0}, {0, -1}, {strip.left, stripBottom + extent.y}};
    list.emplace_back(
        draw::Pixels{strip.pixels, {{}, extent}, toWindow * fromTop, tint.Faded(alpha)});
  }
}

void GroundPicture::TakePainted() {
  for (Strip& strip : strips) {
    if (strip.coming.valid() &&
        strip.coming.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
      strip.pixels = std::make_shared<const PixelBuffer>(strip.coming.get());
    }
  }
}

// A strip beyond each side is painted before it comes into sight, so that a camera that moves on
// finds it ready.
void GroundPicture::OrderNear(float left, float right) {
  std::vector<Strip*> missing;
  for (Strip& strip : strips) {
    const bool near = strip.left + 2 * stripWidth >= left && strip.left <= right + stripWidth;
    if (near && !strip.pixels && !strip.coming.valid()) missing.push_back(&strip);
  }
  const float middle = (left + right) / 2;
  std::ranges::sort(missing, {}, [middle](const Strip* strip) {
    return std::abs(strip->left + stripWidth / 2 - middle);
  });
  auto painting =
      std::ranges::count_if(strips, [](const Strip& strip) { return strip.coming.valid(); });
  for (Strip* strip : missing) {
    if (painting >= mostStripsPaintingAtOnce) return;
    try {
      strip->coming = std::async(std::launch::async, PaintStrip, std::cref(*landscape),
                                 std::cref(*soil), strip->left);
      ++painting;
    } catch (const std::system_error&) {
      strip->pixels =
          std::make_shared<const PixelBuffer>(PaintStrip(*landscape, *soil, strip->left));
    }
  }
}

}  // namespace craterwind::terrain
