// What the battle tells the player in words: refusals, a war's events, the name of the land.
#pragma once

#include <string>
#include <string_view>

#include "battle_client/screen_part.h"
#include "engine/ui/text.h"

namespace craterwind::battle_client {

class Notices final : public ScreenPart {
 public:
  void LackEnergy(battle_protocol::ErrorCode code);
  void SNotice(battle_protocol::NoticeType type);
  // A stolen caravan has been brought home.
  void SGrab(int treasure);
  void ObsWarOver(battle_protocol::WarOverCode code);
  void LandName(const std::string& ownerName, const std::string& landName);
  // Of a fighter whose fall the camera did not see.
  void Fallen(const std::string& name, bool offTheField);
  // A notice as it pops in, with a refusal's icon and every character of the refusals, and with
  // the icon of a fall.
  void NameAhead();

 private:
  void OnCreate() override;
  void Refuse(std::string text);
  void Float(std::string_view icon, std::string text);

  Bound<Object> unEnergyPos{this, "unEnergyPos"};
  Bound<Object> WarOver{this, "WarOver"};
  Bound<ui::Text> WarOverTxt{this, "WarOverTxt"};
  Bound<ui::Text> MapName{this, "MapName"};
};

}  // namespace craterwind::battle_client
