#include "battle_client/hud/notices.h"

#include <array>

#include "battle_client/hud/round_clock.h"
#include "battle_client/hud/tutorial.h"
#include "battle_client/join/battle_exits.h"
#include "battle_client/join/loading_cover.h"
#include "battle_client/sounds.h"
#include "engine/ui/desk.h"
#include "engine/ui/image.h"
#include "session/network_client.h"

namespace craterwind::battle_client {
namespace {

using battle_protocol::NoticeType;

constexpr std::array ErrorCode{"Insufficient energy",
                               "No skill use",
                               "Movement disable by spell",
                               "No Other Weapon",
                               "Currently Weapon skill is in used",
                               "Tower reached maximum capacity",
                               "You can only use long range weapon in tower",
                               "You cant enter tower if you have a caravan",
                               "Cannon is in use!",
                               "Cannon is empty! need reload",
                               "Health is empty!",
                               "Wall is Already Destroy!",
                               "You cant out, Wall is underattack!",
                               "Skill used per hit has reached limit",
                               ""};

constexpr std::array OverCode{"Land war event is over", "Land caravan event is over",
                              "Attacker abandon war", "Max round limit reach for the game", ""};

// How long the word of why a war ended stands where no cease fire comes to take its place.
constexpr float warOverReadSeconds = 4;
constexpr std::string_view caravanIcon = "fighter/caravan/load_1";
// The least and most of its size that a notice passes as it pops in (battle_client/notice).
constexpr float noticeLeast = 0.7f;
constexpr float noticeMost = 1.06f;

}  // namespace

void Notices::OnCreate() {
  Service<session::NetworkClient>().On("CaravanGrab", this,
                                       [this](const net::Json& data) { SGrab(data.Int("Grab")); });
}

void Notices::LackEnergy(battle_protocol::ErrorCode code) {
  const auto index = static_cast<int>(code);
  if (!InRange(ErrorCode, index)) return Log().Warn("No refusal has the code {}", index);
  Refuse(At(ErrorCode, index));
  if (code == battle_protocol::ErrorCode::NoSkill) screen->tutorial->ShowShotHint();
}

void Notices::SNotice(NoticeType type) {
  switch (type) {
    case NoticeType::CaravanTaken:
      return Float(caravanIcon, "Caravan taken!");
    case NoticeType::IntelTaken:
      return Float("fighter/marker/scroll", "Intel taken!");
    default:
      return Float("fighter/skill/mount_1", "You need a mount for this");
  }
}

void Notices::SGrab(int treasure) {
  if (treasure < 1) {
    return Refuse("Succefully steal caravan but this clan  didnt have any resourcess to steal!!");
  }
  Float(caravanIcon, fmt::format("Succefully steal caravan and get {} treasure.", treasure));
}

void Notices::ObsWarOver(battle_protocol::WarOverCode code) {
  const auto index = static_cast<int>(code);
  if (!InRange(OverCode, index)) return Log().Warn("No war ends with the code {}", index);
  WarOverTxt->SetText(At(OverCode, index));
  WarOver->Show();
  // The cease fire takes its place, but not for one who has taken a way out by then: the plate,
  // which holds the chat's banners, stood for them until the scene went.
  After(warOverReadSeconds, [this] {
    if (screen->exits && screen->exits->Left()) WarOver->Hide();
  });
  screen->cover->DismissMilitary();
  screen->clock->EndWait();
}

void Notices::LandName(const std::string& ownerName, const std::string& landName) {
  MapName->SetText(fmt::format("{} ({})", landName, ownerName));
  MapName->Show();
}

void Notices::Fallen(const std::string& name, bool offTheField) {
  Float("fighter/marker/skull",
        fmt::format("{} has fallen{}", name, offTheField ? " off the field" : ""));
}

void Notices::NameAhead() {
  std::string characters;
  for (const std::string_view text : ErrorCode) {
    for (const char character : text) {
      if (characters.find(character) == std::string::npos) characters += character;
    }
  }
  // Made and named once, and gone before any frame draws it.
  Object& notice = unEnergyPos->Instantiate("battle_client/notice");
  notice.Part<ui::Text>("leftText").SetText(characters);
  for (const std::string_view icon : {"battle_client/warning", "fighter/marker/skull"}) {
    notice.Part<ui::Image>("icon").SetPicture(icon);
    Service<ui::Desk>().Arrange();
    // As its animator pops it in.
    if (auto* widget = notice.Find<ui::Widget>()) widget->NameAhead(noticeLeast, noticeMost);
  }
  notice.Destroy();
}

void Notices::Refuse(std::string text) {
  Play(sound::refusal);
  Float("battle_client/warning", std::move(text));
}

// A new notice takes the place of the last: a held key may be refused many times a second.
void Notices::Float(std::string_view icon, std::string text) {
  unEnergyPos->DestroyChildren();
  Object& notice = unEnergyPos->Instantiate("battle_client/notice");
  notice.Part<ui::Image>("icon").SetPicture(icon);
  notice.Part<ui::Text>("leftText").SetText(std::move(text));
}

}  // namespace craterwind::battle_client
