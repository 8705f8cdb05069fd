// What anyone may see of a character: its profile card, and the same record for the podiums.
#pragma once

#include "practice/feature.h"

namespace craterwind::practice {

class Profiles : public Feature {
 public:
  explicit Profiles(Backend& backend);

  // A character as a profile shows it ("CharacterData" without "code", "longId" and "isFriend").
  net::Json Describe(Character& character) const;

 private:
  void DescribeInto(net::Json& json, Character& character) const;
  net::Json Info(const net::HttpRequest& request);
};

}  // namespace craterwind::practice
