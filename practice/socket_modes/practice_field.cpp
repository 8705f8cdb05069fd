#include "practice/socket_modes/practice_field.h"

#include <array>

#include "practice/features/accounts.h"
#include "practice/features/characters.h"

namespace craterwind::practice {
namespace {

constexpr std::array<std::string_view, 5> fields{
    "SocketStage", "SocketStageCity", "SocketStageScene", "SocketStageRO", "SocketStageRT"};

}  // namespace

PracticeField::PracticeField(Backend& backend, int field, std::string_view guest)
    : Feature(backend) {
  if (field < 1 || field > std::ssize(fields))
    Fail("the practice fields are 1 to {}", fields.size());
  scene = fields.at(static_cast<std::size_t>(field - 1));
  backend.Get<Characters>().CreateNewcomer(backend.Get<Accounts>().Guest(guest), "Wanderer", male);
  backend.entered.Connect(
      this, [this](Player& player) { player.firstScene = {"Loader", std::string(scene)}; });
  // The real-time fighter plays its shot and its fall into the deadly zone out on its own, and
  // wants no answer; an event that no feature takes marks its sender an offender.
  for (const char* event : {"fireBulletRT", "ImDeadB2"}) {
    backend.On(event, this, [](Player&, const net::Json&) {});
  }
}

}  // namespace craterwind::practice
