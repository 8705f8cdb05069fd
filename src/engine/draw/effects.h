// Particles, trails, floating numbers and parallax. They draw on their own random source, so they
// never disturb the rules' numbers.
#pragma once

#include <string>

#include "engine/draw/drawable.h"

namespace craterwind::inline engine {

// Pairs are "from to" ranges, but for size and colours, which run over a particle's life.
// <Particles picture="fx/puff" burst="12" rate="0" duration="0" life="0.4 0.8" speed="2 5"
//            direction="0 360" area="0 0" gravity="0" drag="0" size="0.5 0.1" spin="-90 90"
//            color="white" endColor="#FFFFFF00" aligned="false" local="false" prewarm="false"/>
// Starts when it wakes; a duration of 0 emits at `rate` for ever.
class Particles : public Drawable {
 public:
  float simulationSpeed = 1;
  float rate = 0;
  Vec2 drift;  // added to every particle's velocity: the wind

  void Play();
  void Stop();
  void Burst(int count);

  void Draw(DrawList& list, const Affine& toWindow, float alpha) override;
};

// A tapering ribbon along the way that its object came. <Trail width="0.3" life="0.4" tint="gold"/>
class Trail : public Drawable {
 public:
  void Draw(DrawList& list, const Affine& toWindow, float alpha) override;
};

// A number or text that pops, rises, fades and destroys its object. Never mirrored or tilted.
// <FloatingNumber size="0.8" rise="1.5" life="1.2" tint="red" leftText="-" showNumber="true"/>
class FloatingNumber : public Drawable {
 public:
  float number = 0;
  std::string leftText;
  bool showNumber = true;

  void Draw(DrawList& list, const Affine& toWindow, float alpha) override;
};

// A picture repeated along x that follows the camera by `follow` (1 stands still in the window)
// and drifts. <Backdrop picture="maps/hills" size="40 12" follow="0.6 0" drift="0"/>
class Backdrop : public Drawable {
 public:
  void Draw(DrawList& list, const Affine& toWindow, float alpha) override;
};

}  // namespace craterwind::inline engine
