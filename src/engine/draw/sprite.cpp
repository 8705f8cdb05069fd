#include "engine/draw/sprite.h"

#include "engine/draw/placing.h"

namespace craterwind::inline engine {
namespace {

// In window pixels. Half a pixel of jitter shows on a limb, and not on a house.
constexpr float largestGlidingArea = 180 * 180;

bool Overlap(Rect a, Rect b) { return !a.Intersection(b).Empty(); }

}  // namespace

void Sprite::SetPicture(std::string_view name) {
  if (name == pictureName) return;
  picture = FindPicture(GetRuntime(), name);
  pictureName = name;
}

const std::string& Sprite::PictureName() const { return pictureName; }

void Sprite::Draw(DrawList& list, const Affine& toWindow, float alpha) {
  if (picture != nullptr) Append(list, Placed(toWindow), toWindow, alpha);
}

void Sprite::DrawInSight(DrawList& list, const Affine& toWindow, float alpha, const Sight& sight) {
  if (picture == nullptr) return;
  const draw::Image image = Placed(toWindow);
  if (Overlap(image.transform.Bounds(image.box), sight.window))
    Append(list, image, toWindow, alpha);
}

void Sprite::Read(Attributes& xml) {
  Drawable::Read(xml);
  picture = ReadPicture(GetRuntime(), xml);
  xml.Read("picture", pictureName);
  xml.Read("offset", offset);
  xml.Read("size", size);
  xml.Read("mask", maskId);
  xml.Read("maskInside", maskInside);
}

void Sprite::OnCreate() {
  if (maskId.empty()) return;
  for (Object* around = &GetObject(); around != nullptr; around = around->Parent()) {
    if (const Ref<Object> found = around->FindId(maskId)) {
      mask = found->Get<Sprite>();
      return;
    }
  }
  Fail("{}: there is no mask with the id \"{}\"", GetObject().Path(), maskId);
}

draw::Image Sprite::Placed(const Affine& toWindow) const {
  draw::Image image = PlacePicture(*picture, offset, size, toWindow);
  const float width = image.transform.xAxis.Length() * image.box.size.x;
  const float height = image.transform.yAxis.Length() * image.box.size.y;
  image.glides = width * height <= largestGlidingArea;
  return image;
}

void Sprite::Append(DrawList& list, draw::Image image, const Affine& toWindow, float alpha) const {
  image.tint = tint.Faded(alpha);
  if (image.tint.a == 0) return;
  const bool masked = mask && mask->picture != nullptr && mask->GetObject().Active();
  if (masked) {
    const Affine maskToWindow =
        toWindow * GetObject().WorldTransform().Inverse() * mask->GetObject().WorldTransform();
    list.emplace_back(draw::BeginMask{mask->Placed(maskToWindow), maskInside});
  }
  list.emplace_back(image);
  if (masked) list.emplace_back(draw::EndMask{});
}

void PixelSprite::Draw(DrawList& list, const Affine& toWindow, float alpha) {
  if (buffer == nullptr) return;
  const Vec2 extent = Extent();
  const Affine fromTop{{1, 0}, {0, -1}, {0, extent.y}};
  list.emplace_back(draw::Pixels{buffer, {{}, extent}, toWindow * fromTop, tint.Faded(alpha)});
}

void PixelSprite::DrawInSight(DrawList& list, const Affine& toWindow, float alpha,
                              const Sight& sight) {
  if (buffer != nullptr && Overlap(toWindow.Bounds({{}, Extent()}), sight.window)) {
    Draw(list, toWindow, alpha);
  }
}

void PixelSprite::Read(Attributes& xml) {
  Drawable::Read(xml);
  xml.Read("pixelsPerUnit", pixelsPerUnit);
}

Vec2 PixelSprite::Extent() const {
  return Vec2{static_cast<float>(buffer->width), static_cast<float>(buffer->height)} /
         pixelsPerUnit;
}

std::optional<draw::Image> Mask::Stencil(const Affine& toWindow) const {
  if (picture == nullptr) return std::nullopt;
  return PlacePicture(*picture, offset, size, toWindow);
}

void Mask::Read(Attributes& xml) {
  SortingGroup::Read(xml);
  picture = ReadPicture(GetRuntime(), xml);
  xml.Read("offset", offset);
  xml.Read("size", size);
}

}  // namespace craterwind::inline engine
