// The city's towers as they show: the flag in its owner's colour with the level in two digits,
// the HP bar with a floating number for each hit.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "engine/draw/effects.h"
#include "engine/draw/sprite.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace craterwind::socket_modes {

// The two digit pictures of a level: 0 to 9 are digits, 10 a picture of ten; out of range, 0 0.
std::array<int, 2> LevelDigits(int level);
// Their tint by level band, or none for the template's own.
std::optional<Color> LevelTint(int level);

// <BunkerManager CountryId="1" digits="city/digit_"/>: on a tower, beside its "Flagship",
// "Shield", "HpLife", "FirstDigit" and "SecondDigit". The digit templates are the prefix and 0 to
// 10.
class BunkerManager : public Behaviour {
 public:
  int CountryId = 1;

  void FlagOn(int Colorxx, float WholeHp, float CurrentHp, int ClevelX);

 private:
  void Read(Attributes& xml) override;
  void OnStart() override;
  void PutDigit(Object& holder, int picture, std::optional<Color> tint) const;

  std::string NumberArray = "socket_modes/city/digit_";
  Ref<Sprite> renderer;
  Bound<Object> Flagship{this, "Flagship"};
  Bound<Object> Shield{this, "Shield"};
  Bound<ui::Image> HpLife{this, "HpLife"};
  Bound<Object> FirstDigit{this, "FirstDigit"};
  Bound<Object> SecondDigit{this, "SecondDigit"};
};

// <BunkerLife/>: the tower's HP bar "HpLife"; its numbers rise from "BaseDamage", apart and clear
// above the bar, as over a fighter.
class BunkerLife : public Behaviour {
 public:
  void HpDamagex(int Damage, int CRT, float WholeHp, float CurrentHp);

 private:
  float BarTop();  // in world units

  Bound<ui::Image> HpFill{this, "HpLife"};  // the bar that the flag fills too
  Bound<Object> BaseDamage{this, "BaseDamage"};
  RisingNumbers rising;
};

}  // namespace craterwind::socket_modes
