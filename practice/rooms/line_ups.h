// Answers the pre-battle screens: who fights where, and whether the battle's room exists yet.
#pragma once

#include "practice/battle/battle.h"
#include "practice/feature.h"

namespace craterwind::practice {

class LineUps : public Feature {
 public:
  explicit LineUps(Backend& backend);

 private:
  void AnswerInfo(const char* request, const char* reply, net::Json (*describe)(const Battle&));
  void AnswerCheck(const char* request, const char* reply);
};

}  // namespace craterwind::practice
