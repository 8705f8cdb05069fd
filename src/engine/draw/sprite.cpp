#include "engine/draw/sprite.h"

#include "engine/draw/placing.h"

namespace craterwind::inline engine {
namespace {

// In window pixels. A picture sampled between pixels that has moved less than this since it was
// last put in the list stays where it was, as an upright one keeps its whole pixel: a breathing
// figure's limbs then change the frame only now and then, and a steady motion, which passes it
// every frame or two, stays smooth.
constexpr float leastVisibleMove = 0.25f;

bool Overlap(Rect a, Rect b) { return !a.Intersection(b).Empty(); }

// How far a corner of `box` lies from where it lay.
float FarthestMove(const Affine& from, const Affine& to, Rect box) {
  float farthest = 0;
  for (const Vec2 corner :
       {box.min, box.Max(), Vec2{box.min.x, box.Max().y}, Vec2{box.Max().x, box.min.y}}) {
    farthest = std::max(farthest, (to * corner - from * corner).Length());
  }
  return farthest;
}

}  // namespace

void Sprite::SetPicture(std::string_view name) {
  if (name == pictureName) return;
  picture = FindPicture(GetRuntime(), name);
  pictureName = name;
}

const std::string& Sprite::PictureName() const { return pictureName; }

void Sprite::Draw(DrawList& list, const Affine& toWindow, float alpha) {
  if (picture != nullptr) Append(list, Steadied(Placed(toWindow)), toWindow, alpha);
}

void Sprite::DrawInSight(DrawList& list, const Affine& toWindow, float alpha, const Sight& sight) {
  if (picture == nullptr) return;
  const draw::Image image = Steadied(Placed(toWindow));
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
  image.glides = Glides(width, height);
  return image;
}

draw::Image Sprite::Steadied(draw::Image image) {
  // One that is painted upright at a whole pixel is snapped to it with the rest of the frame.
  if (!image.glides && Upright(image.transform)) {
    steadyTransform.reset();
    return image;
  }
  // The comparison fails for a transform that is not finite, which is then passed on as it is.
  if (steadyTransform &&
      FarthestMove(*steadyTransform, image.transform, image.box) < leastVisibleMove) {
    image.transform = *steadyTransform;
  } else {
    steadyTransform = image.transform;
  }
  return image;
}

void Sprite::Append(DrawList& list, draw::Image image, const Affine& toWindow, float alpha) const {
  image.tint = tint.Faded(alpha);
  if (image.tint.a == 0) return;
  image.passing = Passes(sorting);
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
