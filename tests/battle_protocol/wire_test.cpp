// Peers rely on ids and on the order of fields, which a tidy-up of the tables could change unseen.
#include "net/multiplayer/wire.h"

#include <gtest/gtest.h>

#include "battle_protocol/motor_port.h"
#include "battle_protocol/presentation_port.h"
#include "battle_protocol/referee_port.h"
#include "battle_protocol/shot_ports.h"
#include "battle_protocol/war_ports.h"

namespace craterwind::battle_protocol {
namespace {

using net::CallKind;

// Every argument goes through one Writer in the order given, so two calls compare equal only if
// their fields come in the same order and form. The expected side therefore uses literals of the
// type that travels: 70.0f for a float, 2 for an enum.
template <class... Values>
std::string Bytes(const Values&... values) {
  net::Writer out;
  out.Put(values...);
  return out.Take();
}

// A call's id is its place in Port::kinds, so the count must also run over entries of other kinds.
template <class Port>
std::vector<int> IdsOf(CallKind kind) {
  std::vector<int> ids;
  for (int id = 0; const CallKind each : Port::kinds) {
    if (each == kind) ids.push_back(id);
    ++id;
  }
  return ids;
}

TEST(BattleWire, TablesKeepTheirIds) {
  EXPECT_EQ(presentation::Port::kinds.size(), 52);
  // One entry put in before this one would make it 23. The size alone would miss two entries that
  // swapped places.
  EXPECT_EQ(IdsOf<presentation::Port>(CallKind::Target), std::vector{22});
  EXPECT_EQ(presentation::Port::IdOf<presentation::SpUsed>(), 33);
  EXPECT_EQ(presentation::Port::IdOf<presentation::OUnVshieldEffect>(), 48);

  EXPECT_EQ(motor::Port::kinds.size(), 55);
  EXPECT_EQ(IdsOf<motor::Port>(CallKind::Observers), (std::vector{10, 11, 12}));
  EXPECT_EQ(IdsOf<motor::Port>(CallKind::OwnerRequest),
            (std::vector{13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 28, 29,
                         30, 32, 33, 34, 36, 40, 41, 42, 43, 44, 45, 46, 54}));

  EXPECT_EQ(referee::Port::kinds.size(), 27);
  EXPECT_EQ(IdsOf<referee::Port>(CallKind::Target), (std::vector{0, 5, 6, 15, 16, 17, 25, 26}));
  EXPECT_EQ(referee::Port::IdOf<referee::GameOver>(), 24);
}

TEST(BattleWire, NestedRecordsTravelAsPlainArguments) {
  const std::string text = "abc";
  const Gauge hp{70, 100};
  // Fields left out of the initializer still travel with their defaults: the false after 30, the
  // two after tag 4 and the last one.
  EXPECT_EQ(Bytes(presentation::DamageCurseHit{
                .damage = 30, .hp = hp, .tag = 4, .typeCurse = Curse::Burn, .cid = text}),
            Bytes(30.0f, false, 70.0f, 100.0f, 4, false, false, 2, text, false));
  EXPECT_EQ(Bytes(presentation::OAngleAction{{35, 0.5f, AimKind::ThrownItem, 8, 3, 4, false}}),
            Bytes(35.0f, 0.5f, 2, 8, 3, 4, false));
  // The false and true between team 2 and myteam 1 are defaults too.
  EXPECT_EQ(Bytes(war::CaravanLoadStart{.unit = {.gname = text, .level = 3, .hp = hp, .team = 2},
                                        .myteam = 1,
                                        .ammunition = {5, 6}}),
            Bytes(text, 3, 70.0f, 100.0f, 2, false, true, 1, 5, 6));
  // A position given as two numbers still sends its third, 0.
  EXPECT_EQ(Bytes(ExplosionFx{.position = {1, 2}, .tagName = text, .rotationM = 90}),
            Bytes(1.0f, 2.0f, 0.0f, text, 90.0f, 0, 0));
}

}  // namespace
}  // namespace craterwind::battle_protocol
