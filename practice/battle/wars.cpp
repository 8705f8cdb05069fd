#include "practice/battle/wars.h"

#include <algorithm>
#include <utility>

#include "practice/battle/battles.h"

namespace craterwind::practice {

Wars::Wars(Backend& backend) : Feature(backend) {
  backend.Get<Battles>().caravanDelivered.Connect(this, &Wars::PayRaider);
  // The treasury lies beside the world: a load whose raider's coins could not be saved is put back.
  backend.RefuseUnsaved("SubmitCaravan", [this](net::SocketPeer& /*peer*/) {
    const Grab grab = std::exchange(lastGrab, {});
    if (grab.settle != this->backend.Settles()) return;
    const auto course = std::ranges::find(courses, grab.war, &Course::war);
    if (course != courses.end()) course->treasury += grab.coins;
  });
  backend.runtime.Every(Phase::Tick, this, [this] {
    std::erase_if(courses, [](const Course& course) { return !course.war || course.war->Over(); });
    // By index: the end of a war that is called off is heard by others.
    for (std::size_t index = 0; index < courses.size(); ++index) Follow(courses[index]);
  });
}

Battle& Wars::Declare(BattleOrder order, int raided) {
  if (!IsWar(order.mode)) Fail("mode {} is no war", static_cast<int>(order.mode));
  Battle& war = backend.Get<Battles>().Order(std::move(order));
  courses.push_back(
      {war, backend.runtime.Now(), std::max(Table().Int("Treasury") - std::max(raided, 0), 0)});
  return war;
}

// An order that finds no room is lost, and the battle server never counts it.
void Wars::AddCannon(const Battle& war, Supply kind, int team) {
  if (!war.RoomExists()) return;
  for (Course& course : courses) {
    if (course.war.Get() == &war && InRange(course.sent, team - 1)) ++At(course.sent, team - 1);
  }
  backend.Get<Battles>().Command(
      war, "AddCannon",
      net::Json::Object({{"Stype", kind}, {"Team", team}, {"GameMode", war.order.mode}}));
}

int Wars::SuppliesLeft(const Battle& war, int team) const {
  for (const Course& course : courses) {
    if (course.war.Get() == &war && InRange(course.sent, team - 1)) {
      return std::max(sideSupplies - At(course.sent, team - 1), 0);
    }
  }
  return sideSupplies;
}

void Wars::ForceEndTime(const Battle& war) const {
  backend.Get<Battles>().Command(war, "ForceEndTime");
}

bool Wars::CalledOff(const Battle& war) const {
  const auto course = std::ranges::find(courses, &war, [](const Course& c) { return c.war.Get(); });
  return course != courses.end() && course->calledOff;
}

void Wars::Follow(Course& course) {
  Battle& war = *course.war;
  if (war.Over()) return;
  const double elapsed = backend.runtime.Now() - course.startedAt;
  if (Table().Has(fmt::format("SupplyAt_{}", course.supplies)) &&
      elapsed >= Table().Int("SupplyAt_", course.supplies)) {
    const Supply kind{Table().Int("SupplyKind_", course.supplies++)};
    AddCannon(war, kind, battle_protocol::redTeam);
    AddCannon(war, kind, battle_protocol::blueTeam);
  }
  const int length = Table().Int("Length_", static_cast<int>(war.order.mode));
  if (elapsed >= length && !std::exchange(course.calledOff, true)) ForceEndTime(war);
  // Its referee has failed: the war ends as one called off, not as one lost with its server.
  if (elapsed >= length + answerSeconds) {
    backend.Get<Battles>().Abort(war, "it did not answer its call-off");
  }
}

// The raider keeps the treasure, as coins. A war that was not declared here has none.
void Wars::PayRaider(Battle& war, Seat& raider) {
  const auto course = std::ranges::find(courses, Ref(war), &Course::war);
  // Through the world, as the raider's player may have left since, and the store must see the
  // coins.
  Character* character = backend.world.FindCharacter(raider.character.Cid());
  int load = 0;
  int grab = 0;
  if (course != courses.end() && character != nullptr) {
    // A wallet at its top takes less than the load: the treasury keeps the rest for the next.
    load = std::min(course->treasury, Table().Int("CaravanLoad"));
    grab = character->Earn(&Wallet::coin, load);
    course->treasury -= grab;
    lastGrab = {.war = war, .coins = grab, .settle = backend.Settles() + 1};
  }
  if (Player* player = backend.FindPlayer(raider.character)) {
    player->Emit("CaravanGrab", net::Json::Object({{"Grab", grab}}));
    // Or a grab of nothing would read as an empty treasury.
    if (grab < load) player->Tell("Your wallet is full", session::NoticeColor::Refusal);
    player->SendWallet(false);
  }
  if (grab > 0) hauled.Emit(war, grab);
}

}  // namespace craterwind::practice
