/*
 * Plays out wars on a real map to check the caravans, which carry cannons or medics: how they are
 * picked up, set down, ordered, used and destroyed. Scripted players are put at a caravan's post
 * and send motor messages, while Strike damages units directly and Send delivers an order for new
 * ones. Caravans live in numbered slots of two arrays, cannonMotor and healthMotor, with red in 0
 * to 4 and blue in 5 to 9. The tests compare the number of caravans, their packed record and their
 * Ref, which turns empty once a caravan is gone.
 */
#include "tests/battle_rules/war/war.h"

namespace craterwind::battle_rules {
namespace {

float X(const WarUnit& unit) { return unit.GetObject().WorldPosition().x; }

TEST(Caravans, ALoadComesDownOnceAsItWasHoweverTheJourneyEnds) {
  using End = void (*)(War&, const ScriptedPlayer&);
  // A journey ends by unloading, by the carrier's death or by its leaving. The first two send one
  // unload too many, which must not bring down a second caravan. The lambdas capture nothing, so
  // they convert to plain function pointers.
  const End ends[] = {
      [](War& war, auto& rider) {
        war.Do(rider, motor::OffLoadCaravan{}, motor::OffLoadCaravan{});
      },
      [](War& war, auto& rider) {
        rider->CurseDmgCall(1e7f, Curse::Hazard);
        war.Do(rider, motor::OffLoadCaravan{});
      },
      [](War&, auto& rider) { rider.Disconnect(); },
  };
  for (const Load kind : {Load::Cannon, Load::Medic}) {
    for (const End& end : ends) {
      SCOPED_TRACE(fmt::format("kind {}, end {}", static_cast<int>(kind), &end - ends));
      War war;
      const ScriptedPlayer& rider = war.Enlist(redTeam);
      const auto& slot = (kind == Load::Cannon ? war.Map().cannonMotor : war.Map().healthMotor)[0];
      const int onTheMap = war.Caravans();
      // The load must be worn before it is picked up. Without this damage, a caravan set down as
      // new would look the same as one that kept its state.
      war.Strike(*slot, blueTeam, 300);
      war.Put(rider, War::PostOf(*slot));
      war.Do(rider, motor::HealCaravan{}, motor::StartCannon{}, motor::EndCannon{0.8f});
      const CannonManager before = slot->Pack();

      // Both requests are sent for either kind, and the count below proves that exactly one
      // caravan was taken.
      war.Do(rider, motor::EquipCannon{}, motor::EquipHealth{});
      ASSERT_EQ(war.Caravans(), onTheMap - 1);
      war.Do(rider, motor::onJump{});
      EXPECT_FALSE(rider->legs.OnJump()) << "a carrier keeps to the ground";
      const float x = PlaceOf(rider).x;
      end(war, rider);
      war.Run(10);

      ASSERT_EQ(war.Caravans(), onTheMap);
      // The load lands to the left of where the rider stood: for a rider at 10, anywhere from 6.9
      // to 7.7 passes.
      EXPECT_NEAR(slot->GetObject().position.x, x - 2.7f, 0.4f);
      EXPECT_LT(slot->GetObject().scale.x, 0);
      EXPECT_EQ(slot->Stock(), before.Bullet);
      EXPECT_EQ(slot->Hp().current, before.sheet.life);
      EXPECT_LT(slot->Hp().Fraction(), 1);

      // The fallen carrier is reported and sent away once, and a leaver not at all.
      const size_t deaths = &end == &ends[1] ? 1 : 0;
      EXPECT_EQ(war.Reported("DiedRecords").size(), deaths);
      EXPECT_EQ(rider.FromReferee().Count<referee_message::LeavingWar>(), deaths);
      EXPECT_TRUE(war.Reported("GameOutcome").empty());
    }
  }
}

TEST(Caravans, EachSideIsSentThreeOfEitherKind) {
  War war;
  const int onTheMap = war.Caravans();
  for (const int team : {redTeam, blueTeam}) {
    // Each side places five orders and gets three. The kinds share one run of slots: red's go to
    // cannon 2, medic 3 and cannon 4, blue's to cannon 7, medic 8 and cannon 9, and the last two
    // orders of each side come to nothing.
    for (const int kind : {1, 2, 1, 1, 2}) {
      war.Send("AddCannon", net::Json::Object({{"Stype", kind}, {"Team", team}, {"GameMode", 3}}));
    }
  }
  war.Run(2);
  EXPECT_EQ(war.Caravans(), onTheMap + 6);
  const WarMap& map = war.Map();
  for (const auto& added : {map.cannonMotor[7], map.healthMotor[8], map.cannonMotor[9]}) {
    EXPECT_EQ(added->Team(), blueTeam);
    EXPECT_LT(added->GetObject().scale.x, 0);
  }

  const Ref<CaravanMotor> red = map.healthMotor[3];
  // A strike from its own side must do nothing, however large; the same strike from blue destroys
  // it.
  war.Strike(*red, redTeam, 1e6f);
  EXPECT_FALSE(red->IsDead());
  war.Strike(*red, blueTeam, 1e6f);
  war.Run(3.2f);
  EXPECT_FALSE(red);
}

// Ordered caravans come down on a stretch of ground beside the side's camp: each keeps clear of
// the caravans and siege engines there, the map's own among them, on both kinds of war map.
TEST(Caravans, OrderedCaravansComeDownClearOfEachOther) {
  for (const GameMode mode : {GameMode::LandWar, GameMode::LandCaravan}) {
    SCOPED_TRACE(fmt::format("mode {}", static_cast<int>(mode)));
    War war(mode, 4);
    for (const int team : {redTeam, blueTeam}) {
      for (const int kind : {1, 2, 1, 2, 1, 2}) {
        war.Send("AddCannon",
                 net::Json::Object(
                     {{"Stype", kind}, {"Team", team}, {"GameMode", static_cast<int>(mode)}}));
      }
    }
    war.Run(2);
    const WarMap& map = war.Map();
    std::vector<const WarUnit*> standing;
    for (const Ref<SiegeMotor>& engine : map.siegeMotor) standing.push_back(engine.Get());
    std::vector<const WarUnit*> ordered;
    for (const WarMap::Slots* slots : {&map.cannonMotor, &map.healthMotor}) {
      for (int slot = 0; slot < WarMap::slotCount; ++slot) {
        const WarUnit* caravan = At(*slots, slot).Get();
        if (caravan == nullptr) continue;
        standing.push_back(caravan);
        // The first two slots of each side's five hold the map's own caravans. Slot 6 gives 1 and
        // is the map's, slot 7 gives 2 and was ordered.
        if (slot % 5 >= 2) ordered.push_back(caravan);
      }
    }
    ASSERT_EQ(ordered.size(), 6u);
    for (const WarUnit* caravan : ordered) {
      for (const WarUnit* other : standing) {
        if (other == caravan) continue;
        EXPECT_GT(std::abs(X(*caravan) - X(*other)), 3.8f) << X(*caravan) << " by " << X(*other);
      }
    }
  }
}

TEST(Caravans, AnOrderLeavesATakenSlotAlone) {
  War war;
  WarMap& map = war.Map();
  for (const auto& [team, slot] : {std::pair{redTeam, 2}, {blueTeam, 7}}) {
    // Copies the side's own first caravan, from slot 0 or 5, and renumbers it to fill the first
    // slot that an order would use, 2 or 7.
    CannonManager record = At(map.cannonMotor, slot - 2)->Pack();
    record.CannonID = slot;
    map.SpawnCaravan(record, {-90, 0}, true);
    const Ref<CaravanMotor> holder = At(map.cannonMotor, slot);
    war.Referee().SpawnCannonGeneral({}, true, team);
    // Compares the handles and not the contents, so a replacement with equal values would still
    // fail.
    EXPECT_EQ(At(map.cannonMotor, slot), holder) << team;
  }
}

// The zones are counted anew only every third round, so this runs within the first.
TEST(Caravans, AFallenCaravanLetsGoOfTheBeamAtOnce) {
  War war;
  war.RunUntil([&] { return war.Referee().rounds.Round() == 1; });
  WarMap& map = war.Map();
  CannonManager record = map.cannonMotor[0]->Pack();
  record.CannonID = 2;
  const float start = war.Beam();
  map.SpawnCaravan(record, {start - 6, 0}, true);
  const CaravanMotor& pusher = *map.cannonMotor[2];
  war.Run(2);
  // The beam has to be moving first, or standing still after the fall would prove nothing.
  ASSERT_GT(war.Beam(), start);

  war.Strike(pusher, blueTeam, 1e6f);
  ASSERT_TRUE(pusher.IsDead());
  const float stopped = war.Beam();
  war.Run(1);
  EXPECT_EQ(war.Beam(), stopped);
}

TEST(Caravans, ACannonHasOneGunnerUntilThatOneIsGone) {
  War war;
  const ScriptedPlayer& first = war.Enlist(redTeam, mount::none);
  const ScriptedPlayer& second = war.Enlist(redTeam);
  const ScriptedPlayer& foe = war.Enlist(blueTeam);
  const CaravanMotor& cannon = *war.Map().cannonMotor[0];
  const int stock = cannon.Stock();
  // The order matters: first reaches the post before second and so becomes the gunner. The foe
  // arrives even earlier but must not claim it.
  for (const auto* player : {&foe, &first, &second}) war.Put(*player, War::PostOf(cannon));
  for (const auto* player : {&foe, &second}) {
    war.Do(*player, motor::StartCannon{}, motor::EndCannon{0.5f}, motor::EquipCannon{});
    EXPECT_EQ(player->Heard().Count<motor::ShowECannon>(), 0);
  }
  war.Do(first, motor::EquipCannon{});  // on foot
  EXPECT_EQ(cannon.Stock(), stock);

  first.Disconnect();
  // Second steps away and comes back, so that it enters the post anew once the gunner has left.
  war.Put(second, -70);
  war.Put(second, War::PostOf(cannon));
  war.Do(second, motor::StartCannon{});
  ASSERT_TRUE(second->war.startCannonWeapon);
  // Nor does the gunner's own weapon fire meanwhile.
  war.Do(second, motor::AddShell{}, motor::StartFire{});
  EXPECT_FALSE(second->arms.isStartFire);

  // Leaving in mid-charge stops the bar, and frees the fighter's own weapon.
  second.Heard().Clear();
  war.Put(second, -70);
  EXPECT_EQ(second.Heard().Count<motor::EndFireCLient>(), 1);
  // The release arrives after the gunner has gone, so it must not fire: the stock stays as it was.
  war.Do(second, motor::EndCannon{0.5f});
  EXPECT_EQ(cannon.Stock(), stock);
}

TEST(Caravans, AnAbsurdPowerDropsTheBallAtTheMuzzle) {
  War war;
  const ScriptedPlayer& gunner = war.Enlist(redTeam);
  const CaravanMotor& cannon = *war.Map().cannonMotor[0];
  war.Put(gunner, War::PostOf(cannon));
  // Unless the power is limited before it drives the ball, a value like this would throw it far
  // off the map or give it no usable position.
  war.Do(gunner, motor::StartCannon{}, motor::EndCannon{-1e30f});
  const auto ball = war.server.GetWorld().FindIf([](Object& o) { return o.name == "Projectile"; });
  EXPECT_LT(Distance(ball->position, cannon.GetObject().position), 4);
}

TEST(Caravans, AMedicHealsUntilItIsEmptyAndThenIsGone) {
  War war;
  const ScriptedPlayer& red = war.Enlist(redTeam);
  const Ref<CaravanMotor> medic = war.Map().healthMotor[0];
  const int stock = medic->Stock();
  red->Life = 1;
  war.Put(red, War::PostOf(*medic));
  // Six uses are more than the medic can serve. Together they must give out exactly its stock: 500
  // would take the fighter from 1 to 501, and the uses after that add nothing.
  for (int use = 0; use < 6; ++use) war.Do(red, motor::HealCaravan{});
  EXPECT_EQ(red->Life, 1 + stock);
  EXPECT_FALSE(medic);
  EXPECT_FALSE(red.Heard().Last<motor::ShowEHealth>().show);
}

}  // namespace
}  // namespace craterwind::battle_rules
