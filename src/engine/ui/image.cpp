/*
 * Paints a picture, the drawables below an object, or a camera's view inside a widget's box. Each
 * of the three widgets lets Widget::DrawSelf paint first and then adds its own content to the same
 * draw list. A clip applies between its begin and end entries there, so the two must stay paired
 * around what they cut.
 */
#include "engine/ui/image.h"

#include "engine/draw/drawable.h"
#include "engine/draw/foreshow.h"
#include "engine/scene/assets.h"

namespace craterwind::inline engine::ui {

void Image::ReadLook(Attributes& xml) {
  Widget::ReadLook(xml);
  ReadPicture(xml, "picture", picture);
  xml.ReadChoice("fit", fit,
                 {{"contain", Fit::Contain}, {"cover", Fit::Cover}, {"stretch", Fit::Stretch}});
  xml.ReadChoice(
      "fillFrom", fillFrom,
      {{"left", Side::Left}, {"right", Side::Right}, {"top", Side::Top}, {"bottom", Side::Bottom}});
  SetFill(xml.Get("fillAmount", fillAmount));
}

std::string Image::PictureName() const { return picture != nullptr ? picture->name : ""; }

Vec2 Image::MeasureInside(Vec2 room) {
  // The width wins where both sides are given: a 200x100 picture in 50 units of width measures
  // 50x25.
  if (picture == nullptr) return {};
  // With one side given, the other keeps the picture's shape.
  if (layout.width.kind == Length::Kind::Units) return picture->size * (room.x / picture->size.x);
  if (layout.height.kind == Length::Kind::Units) return picture->size * (room.y / picture->size.y);
  return picture->size;
}

void Image::DrawSelf(const Paint& paint) {
  Widget::DrawSelf(paint);
  if (picture == nullptr) return;
  const Rect inside = Inside();
  Rect where = inside;
  // In a 100x100 inside, a 200x100 picture becomes 100x50 when contained and stays 200x100 when
  // covering. A sliced one takes the whole inside whatever the fit.
  if (fit != Fit::Stretch && picture->slice == 0) {
    const Vec2 ratio{inside.size.x / picture->size.x, inside.size.y / picture->size.y};
    where.size = picture->size *
                 (fit == Fit::Cover ? std::max(ratio.x, ratio.y) : std::min(ratio.x, ratio.y));
    where.min = inside.Centre() - where.size / 2;
  }

  // An empty fill draws nothing, but names the picture where it would appear.
  if (fillAmount <= 0) return NameAhead(where, paint.toWindow);

  Rect shown = where.Intersection(inside);
  const auto axis = fillFrom == Side::Left || fillFrom == Side::Right ? &Vec2::x : &Vec2::y;
  // A fill of 0.25 over 100 units leaves 75 missing; filled from the right or bottom, the start
  // moves on by those 75.
  const float missing = shown.size.*axis * (1 - fillAmount);
  shown.size.*axis -= missing;
  if (fillFrom == Side::Right || fillFrom == Side::Bottom) shown.min.*axis += missing;

  // Clipping keeps a partly filled picture from being squeezed; a covering one can overhang the
  // inside even when full.
  const bool clipped = fillAmount < 1 || fit == Fit::Cover;
  if (clipped) paint.list.emplace_back(draw::BeginClip{paint.toWindow.Bounds(shown)});
  DrawPicture(paint, picture, where, tint);
  if (clipped) paint.list.emplace_back(draw::EndClip{});
}

void Image::NameAhead(Rect where, const Affine& toWindow) {
  const Rect window = toWindow.Bounds(where);
  // An empty image comes here at each draw, so one that has not moved is not named again.
  if (window == named) return;
  named = window;
  if (auto* foreshow = GetRuntime().FindService<Foreshow>()) {
    foreshow->Add(draw::Image{.picture = picture, .box = where, .transform = toWindow});
  }
}

void Stage::ReadLook(Attributes& xml) {
  Widget::ReadLook(xml);
  xml.Read("unit", unit);
  xml.Read("origin", origin);
  xml.Read("clip", clip);
}

void Stage::DrawSelf(const Paint& paint) {
  Widget::DrawSelf(paint);
  const Rect inside = Inside();
  // The origin is a fraction of the inside: (0.5, 1) puts the world's origin at the middle of the
  // bottom edge, with y upward.
  const Affine worldToOwn = Affine::Place(inside.min + inside.size * origin, 0, {unit, -unit});
  if (clip) paint.list.emplace_back(draw::BeginClip{paint.toWindow.Bounds(inside)});
  DrawBelow(GetObject(), paint.list, paint.toWindow * worldToOwn, paint.alpha);
  if (clip) paint.list.emplace_back(draw::EndClip{});
}

void Viewport::DrawSelf(const Paint& paint) {
  Widget::DrawSelf(paint);
  // The camera gets a window rectangle alone, without the paint's alpha.
  if (camera && camera->Awake()) camera->Draw(paint.list, paint.toWindow.Bounds(Inside()));
}

}  // namespace craterwind::inline engine::ui
