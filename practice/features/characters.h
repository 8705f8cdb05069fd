// Makes characters from the patterns in tables/characters.xml, and tells players their money.
#pragma once

#include <string>
#include <string_view>

#include "practice/feature.h"

namespace craterwind::practice {

// Whether a text would show as nothing on a client: it has only blanks, controls, marks that draw
// as nothing, accents with no letter under them, and double quotes, which clients drop.
bool ShowsNothing(std::string_view text);
// Whether a name shows on a client as it is: no controls, double quotes, marks that draw as
// nothing or turn the text around them, nor spaces other than the plain blank, nor two of those
// in a row, nor a mark before any character that it could sit on.
bool IsReadable(std::string_view name);

class Characters : public Feature {
 public:
  explicit Characters(Backend& backend);

  // Of a lawful length, readable, and nobody else's: one's own in another case is the taker's to
  // take, as "adaline" may become "Adaline".
  bool IsNameFree(std::string_view name, const Character* taker = nullptr) const;

  Character& CreateNewcomer(const Account& account, std::string name, int gender);
  // What a newcomer of that gender wears.
  Look NewcomerLook(int gender) const;
  Character& CreateVeteran(const Account& account);
  void SeedTownsfolk() { Seed("Townsperson"); }
  // Adds one character of each pattern of that kind.
  void Seed(std::string_view kind);
};

}  // namespace craterwind::practice
