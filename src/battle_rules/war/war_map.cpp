/*
 * Runs the units of a war map on the server. At the start it configures the fixed buildings and
 * siege engines, then places a caravan at each post found on the map, and only then connects to
 * the referee's signals. From there orders add caravans to the slots, while explosions and loading
 * fighters are passed to whatever Units() collects at that moment. The slot arrays and unit lists
 * are the shared state, and a unit that is gone shows up in them as an empty reference.
 */
#include "battle_rules/war/war_map.h"

#include "battle_rules/fighter/motor_rb.h"
#include "battle_rules/referee/gameplay_manager.h"
#include "net/multiplayer/server_manager.h"

namespace craterwind::battle_rules {
namespace {

// Each team has five slots: two for the map's own caravans, then three for ordered ones.
constexpr int slotsPerTeam = WarMap::slotCount / 2;
// With five slots a team, red owns 0-4 and blue 5-9, so ordered caravans go to 2-4 or 7-9.
constexpr int firstOrderedSlot = 2;

std::string_view NameOf(Load kind) { return kind == Load::Cannon ? "cannon" : "medic"; }

template <class Unit>
std::vector<Ref<Unit>> AllBelow(const Object& map) {
  const std::vector<Unit*> found = map.FindAllBelow<Unit>();
  return {found.begin(), found.end()};
}

}  // namespace

void WarMap::OnStartServer() {
  referee = GameplayManager::Of(GetObject());
  // Units must have their sheet and battle before the handlers below are connected, because Suffer
  // reads both.
  ConfigureFixedUnits();
  PlaceCaravans(Load::Cannon);
  PlaceCaravans(Load::Medic);

  Start(KeepTime());
  referee->caravanOrdered.Connect(this, &WarMap::AddCaravan);
  referee->exploded.Connect(this, [this](const Impact& impact) {
    for (const Ref<WarUnit>& unit : Units()) unit->Suffer(impact);
  });
  referee->warFighterLoading.Connect(this, [this](const MotorRB& fighter) {
    for (const Ref<WarUnit>& unit : Units()) unit->sLoadStart(fighter.Owner(), fighter.Team());
  });
}

// A war goes on when everybody has left it: its rounds count the attackers' absence, which ends it.
// A battle server with nobody connected naps over its frames unless a routine waits, and a round
// would then last many minutes.
Routine WarMap::KeepTime() {
  while (referee && referee->gameState != GameState::Finished) co_await Seconds(1);
}

// The ores are told apart only by their order: index 0 becomes red, index 1 blue. Towers and the
// wall belong to blue, siege engines to red, and a map may lack the wall.
void WarMap::ConfigureFixedUnits() {
  const ServerData& data = referee->Data();
  const battle_server::RoomDetails& room = referee->Room();
  oriMotor = AllBelow<OriMotor>(GetObject());
  towerMotor = AllBelow<TowerMotor>(GetObject());
  siegeMotor = AllBelow<SiegeMotor>(GetObject());
  wallMotor = AtOr(AllBelow<WallMotor>(GetObject()), 0);

  // An ore has the level of the guild itself.
  At(oriMotor, 0)
      ->Configure(*referee, GuildSheet(data, {room.EnemyName, room.EnemyLevel, redTeam}, oreBuild));
  At(oriMotor, 1)
      ->Configure(*referee,
                  GuildSheet(data, {room.OwnerName, room.OwnerLevel, blueTeam}, oreBuild));
  for (const Ref<TowerMotor>& tower : towerMotor) {
    tower->Configure(*referee, GuildSheet(data, BuildersOf(blueTeam), towerBuild));
  }
  for (const Ref<SiegeMotor>& siege : siegeMotor) {
    siege->Configure(*referee, GuildSheet(data, BuildersOf(redTeam), towerBuild));
  }
  if (wallMotor) wallMotor->Configure(*referee, WallSheet(data, BuildersOf(blueTeam)));
}

void WarMap::PlaceCaravans(Load kind) {
  const ServerData& data = referee->Data();
  const auto& fullStock = kind == Load::Cannon ? data.CannonMaxBullet : data.CaravanMaxHealth;
  for (int slot = 0; slot < slotCount; ++slot) {
    // Slot 7 of the cannons, for example, looks for "cannon7" and gives it to blue, facing left. A
    // slot without a post stays empty.
    const Ref<Object> post = GetObject().FindId(fmt::format("{}{}", NameOf(kind), slot));
    if (!post) continue;
    const Banner banner = BuildersOf(slot < slotsPerTeam ? redTeam : blueTeam);
    SpawnCaravan({kind, slot, GuildSheet(data, banner, caravanBuild), At(fullStock, banner.level)},
                 post->WorldPosition(), banner.team == redTeam);
  }
}

void WarMap::AddCaravan(const CaravanOrder& order) {
  const int side = order.team - redTeam;
  // The side indexes cannonRecall, so an order for a team other than the two is dropped first.
  if (!InRange(cannonRecall, side)) return;
  // The count rises before the slot is checked, and both kinds share it. Blue's third order gets 2
  // + 2 = 4 and so slot 5 + 4 = 9; a fourth would get 5 and is refused below, as it would run past
  // the team's slots.
  const int ownSlot = firstOrderedSlot + At(cannonRecall, side)++;
  const int slot = side * slotsPerTeam + ownSlot;
  Log().Info("{} >>>>SpawnCannonGeneral>>>>>>> CannonId  {}", order.team, slot);
  if (ownSlot >= slotsPerTeam || At(SlotsOf(order.kind), slot)) return;
  const UnitSheet sheet = GuildSheet(referee->Data(), BuildersOf(order.team), caravanBuild);
  SpawnCaravan({order.kind, slot, sheet, std::nullopt}, order.position, order.facingRight);
}

void WarMap::SpawnCaravan(const CannonManager& record, Vec2 position, bool facingRight) {
  Object& object =
      Server().Instantiate(fmt::format("war/{}", NameOf(record.CaravanId)), Here(position));
  auto& caravan = object.Get<CaravanMotor>();
  // The caravan needs its values before the spawn, while its state is announced only after it,
  // once the object exists on the network.
  caravan.Unpack(*referee, record, facingRight);
  At(SlotsOf(record.CaravanId), record.CannonID) = caravan;
  Server().Spawn(object);
  caravan.sForAllLoadStart();
}

// The level used here is that of the buildings, not the guild's own level that the ores take.
// Whatever is not red counts as the owner's side.
Banner WarMap::BuildersOf(int team) const {
  const battle_server::RoomDetails& room = referee->Room();
  if (team == redTeam) return {room.EnemyName, room.EnemyELevel, team};
  return {room.OwnerName, room.OwnerELevel, team};
}

std::vector<Ref<WarUnit>> WarMap::Units() const {
  std::vector<Ref<WarUnit>> units;
  const auto add = [&](const auto& some) {
    for (const auto& unit : some) {
      // Slots never filled, or whose caravan is gone, are empty and must not be dereferenced.
      if (unit) units.emplace_back(*unit);
    }
  };
  add(oriMotor);
  add(cannonMotor);
  add(towerMotor);
  add(siegeMotor);
  add(healthMotor);
  // The single wall is wrapped in an array so that the same helper can skip it when it is absent.
  add(std::array{wallMotor});
  return units;
}

}  // namespace craterwind::battle_rules
