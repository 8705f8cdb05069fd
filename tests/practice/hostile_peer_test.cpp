// The sign-out, a private room's password, the battle belt, the turn table's way out and a battle
// server's registration, as a peer that does not play by the client's rules sends them: with values
// of the wrong type, missing, huge or negative, twice at once, out of their order, or on a link
// that breaks as it sends. The backend answers, fails in no handler, and changes nothing that the
// request did not lawfully ask for.
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "battle_protocol/turn_events.h"
#include "practice/features/accounts.h"
#include "practice/rooms/battle_item_shop.h"
#include "practice/rooms/rooms.h"
#include "practice/social/social_world.h"
#include "practice/socket_modes/city_guilds.h"
#include "practice/socket_modes/turn_battles.h"
#include "tests/practice/server_link.h"
#include "tests/practice/wire_player.h"

namespace craterwind::practice {
namespace {

using net::Json;
using testing::AnyOfArray;
using testing::Contains;

namespace turn_event = battle_protocol::turn_event;

constexpr int threesome = 6;  // a room of three seats
constexpr std::string_view secret = "open sesame";

// Values that no client sends where a number, a text or a flag belongs.
std::vector<Json> Garbage() {
  return {Json::Object({{"x", 1}}),
          Json::Array({1, 2}),
          Json(1e300),
          Json(-1e300),
          Json(-1),
          Json(),
          Json(""),
          Json(std::string(20'000, 'z'))};
}

class HostilePeer : public testing::TestWithParam<net::Transport> {
 protected:
  HostilePeer() {
    for (WirePlayer* player : {&ada, &bo}) {
      for (const char* event : {"OpenCreateRoom", "UpdateRoomIn", "RoomNotAvailable", "onPassword",
                                "WrongPassword", "FullRoom", "BItemChange", "NotQualify"}) {
        player->Listen(event);
      }
    }
    ada.Emit("createRoomArena", Json::Object({{"roomname", "Ours"},
                                              {"roompass", secret},
                                              {"hadpass", 1},
                                              {"arenaModez", threesome}}));
    rig.Run();
    roomId = ada.Last("OpenCreateRoom").Text("id");
    bo.character.wallet.coin = 10'000;
    // The belt is written out as it is first read, as empty as it was.
    for (WirePlayer* player : {&ada, &bo}) BattleItemShop::SlotsOf(player->character);
  }

  std::vector<std::string> Ask(WirePlayer& player, std::string_view event, const Json& data) {
    player.Heard();
    player.Emit(event, data);
    rig.Run();
    return player.Heard();
  }
  Room& TheRoom() { return *rig.backend->Get<Rooms>().RoomOf(ada.character); }
  Json Joining(const Json& password) const {
    return Json::Object({{"roomid", roomId}, {"password", password}, {"passwordIn", "1"}});
  }
  // What a request may change of the two: their records and where they are.
  Json State() {
    Json state = Json::Array();
    for (const Character* character : {&ada.character, &bo.character}) {
      state.Push(
          Json::Object({{"character", Json(*character).Set("data", character->data.ToJson())},
                        {"inTown", rig.backend->FindPlayer(*character) != nullptr},
                        {"seated", rig.backend->Get<TurnBattles>().Seated(*character)}}));
    }
    return state.Push(TheRoom().Size());
  }

  WireRig rig{{.auditWorld = true}, GetParam()};
  WirePlayer ada{rig, "Adaline"};
  WirePlayer bo{rig, "Bo"};
  std::string roomId;
};

OVER_BOTH_TRANSPORTS(HostilePeer);

TEST_P(HostilePeer, BadValuesChangeNothingAndAreAnswered) {
  struct Row {
    std::string_view event;
    std::vector<Json> payloads;
    std::vector<std::string> answers;  // one of them answers each
  };
  std::vector<Row> rows{
      {"joinRoom", {Json::Object()}, {"RoomNotAvailable"}},
      {"BuyBattleItem", {Json::Object()}, {"ErrorData"}},
      {"BuyBattleItem",
       {Json::Object({{"id", 1}, {"slot", 0}}), Json::Object({{"id", 0}, {"slot", 1}}),
        Json::Object({{"id", 1}, {"slot", battle_protocol::itemSlotCount + 1}})},
       {"ErrorData"}},
  };
  for (const Json& garbage : Garbage()) {
    rows.push_back({"joinRoom",
                    {Json::Object({{"roomid", garbage}}),
                     Json::Object({{"roomid", roomId}, {"passwordIn", garbage}})},
                    {"RoomNotAvailable", "onPassword"}});
    // Each a wrong try, and then a try held up with a word to wait: never a seat.
    rows.push_back({"joinRoom", {Joining(garbage)}, {"WrongPassword", "ErrorData"}});
    rows.push_back({"BuyBattleItem",
                    {Json::Object({{"id", garbage}, {"slot", 1}}),
                     Json::Object({{"id", 1}, {"slot", garbage}})},
                    {"ErrorData"}});
    // From the town, where no table holds the player: it is sent home, or told nothing.
    rows.push_back({std::string_view(turn_event::leave),
                    {Json::Object({{"Stay", garbage}})},
                    {"loadCountry"}});
  }
  for (const Row& row : rows) {
    for (const Json& payload : row.payloads) {
      SCOPED_TRACE(testing::Message() << row.event << " " << payload.Dump().substr(0, 80));
      const Json before = State();
      EXPECT_THAT(Ask(bo, row.event, payload), Contains(AnyOfArray(row.answers)));
      EXPECT_EQ(State().Dump(), before.Dump());
    }
  }
  // Nothing above took its seat, and nothing held its belt.
  EXPECT_EQ(TheRoom().Size(), 1);
  EXPECT_EQ(BattleItemShop::SlotsOf(bo.character),
            std::vector<int>(battle_protocol::itemSlotCount, battle_protocol::item::none));
}

TEST_P(HostilePeer, ARequestSentTwiceAtOnceIsDoneOnce) {
  // The right password twice: one seat, and both answered as the member that it made.
  bo.Emit("joinRoom", Joining(Json(secret)));
  bo.Emit("joinRoom", Joining(Json(secret)));
  rig.Run();
  EXPECT_EQ(TheRoom().Size(), 2);
  EXPECT_THAT(bo.Heard(), testing::Each(AnyOfArray({"OpenCreateRoom", "UpdateRoomIn"})));

  // Six tries in one frame, the right one last: the guesser's minute is spent before it.
  WirePlayer cy(rig, "Cyrus");
  cy.Listen("WrongPassword");
  for (int guess = 0; guess < 5; ++guess) cy.Emit("joinRoom", Joining(Json(std::to_string(guess))));
  cy.Emit("joinRoom", Joining(Json(secret)));
  rig.Run();
  EXPECT_EQ(TheRoom().Size(), 2);
  EXPECT_THAT(cy.Heard(), testing::ElementsAre("WrongPassword", "WrongPassword", "WrongPassword",
                                               "WrongPassword", "WrongPassword", "ErrorData"));

  // A sign-out twice, then the table's way out twice from one who has just sat down.
  cy.Emit("disconnect");
  cy.Emit("disconnect");
  rig.Run();
  EXPECT_EQ(rig.backend->FindPlayer(cy.character), nullptr);
  WirePlayer dee(rig, "Deirdre");
  dee.Emit(std::string(turn_event::join));
  dee.Emit(std::string(turn_event::leave), Json::Object({{"Stay", true}}));
  dee.Emit(std::string(turn_event::leave), Json::Object({{"Stay", true}}));
  rig.Run();
  EXPECT_FALSE(rig.backend->Get<TurnBattles>().Seated(dee.character));
  EXPECT_NE(rig.backend->FindPlayer(dee.character), nullptr);
  EXPECT_EQ(rig.backend->Get<TurnBattles>().Tables(), 0);
}

TEST_P(HostilePeer, RequestsOutOfTheirOrderAreRefused) {
  // Belt bought at a table that gathers: refused, the coins and the belt as they were.
  bo.Emit(std::string(turn_event::join));
  rig.Run();
  ASSERT_TRUE(rig.backend->Get<TurnBattles>().Seated(bo.character));
  const Json seated = State();
  EXPECT_THAT(Ask(bo, "BuyBattleItem", Json::Object({{"id", 1}, {"slot", 1}})),
              Contains("ErrorData"));
  EXPECT_EQ(State().Dump(), seated.Dump());
  // A seated player's join of a room is a refusal, whatever its password.
  EXPECT_THAT(Ask(bo, "joinRoom", Joining(Json(secret))), Contains("NotQualify"));
  EXPECT_EQ(TheRoom().Size(), 1);
  bo.Emit(std::string(turn_event::leave), Json::Object({{"Stay", true}}));
  rig.Run();

  // A sign-out that comes between the identity and the entry: the entry finds no way in, and the
  // identity opens nothing afterwards.
  const Account& account = rig.backend->world.AddAccount("eve@example.com");
  const std::string tempId = rig.backend->Get<Accounts>().OpenSession(account);
  net::SocketClient early(rig.runtime);
  early.Connect(fmt::format("ws://127.0.0.1:{}/socket.io/?EIO=4", rig.backend->server.Port()));
  ASSERT_TRUE(rig.RunUntil([&] { return early.Connected(); }));
  early.Emit(
      "signIn",
      Json::Object({{"tempIdentity", tempId}, {"email", account.email}, {"dataVersion", 0}}));
  early.Emit("disconnect");
  early.Emit("UpdateDataLog");
  rig.Run(0.5f);
  EXPECT_EQ(rig.backend->Get<Accounts>().Verify(account.email, tempId), nullptr);
  EXPECT_EQ(rig.backend->Players().size(), 2u);

  // A player's link that claims to be a battle server is let go, and no server takes its word.
  WirePlayer liar(rig, "Liar");
  liar.Emit("GetDataServer",
            Json::Object({{"pid", "battle-1"}, {"keycode", "guess"}, {"insidePass", 1}}));
  rig.Run(0.5f);
  EXPECT_EQ(rig.backend->FindPlayer(liar.character), nullptr);
}

// A peer's password past the dialog's 24 characters is cut to them as the room is made; the same
// password tried whole is the right one, and lets in whoever types it, twice at once or not. A
// letter outside the first plane is not split: the cut falls before it.
TEST_P(HostilePeer, APasswordPastItsFieldIsTheRightOneWholeOrCut) {
  std::string accented;
  for (int each = 0; each < 23; ++each) accented += "é";
  const struct {
    std::string given;
    std::string kept;
  } rows[] = {
      {accented + "ée and more", accented + "é"},
      {accented + "\U0001F600zz", accented},
      {std::string(24, 'k') + std::string(5000, 'x'), std::string(24, 'k')},
  };
  int joiner = 0;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.kept);
    WirePlayer owner(rig, fmt::format("Owner{}", ++joiner));
    owner.Listen("OpenCreateRoom");
    owner.Emit("createRoomArena", Json::Object({{"roomname", "Long"},
                                                {"roompass", row.given},
                                                {"hadpass", 1},
                                                {"arenaModez", threesome}}));
    rig.Run();
    Room* room = rig.backend->Get<Rooms>().RoomOf(owner.character);
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->password, row.kept);
    const Json whole = Json::Object({{"roomid", owner.Last("OpenCreateRoom").Text("id")},
                                     {"password", row.given},
                                     {"passwordIn", "1"}});
    const Json cut = Json(whole).Set("password", row.kept);
    WirePlayer peer(rig, fmt::format("Peer{}", joiner));
    peer.Listen("UpdateRoomIn");
    peer.Emit("joinRoom", whole);
    peer.Emit("joinRoom", whole);
    rig.Run();
    EXPECT_EQ(rig.backend->Get<Rooms>().RoomOf(peer.character), room) << "the whole one";
    WirePlayer typist(rig, fmt::format("Typist{}", joiner));
    typist.Listen("UpdateRoomIn");
    typist.Emit("joinRoom", cut);
    rig.Run();
    EXPECT_EQ(rig.backend->Get<Rooms>().RoomOf(typist.character), room) << "the one typed";
    EXPECT_EQ(room->Size(), 3);
  }
}

// A rejection is answered with the applicants as they stand, whatever it names, and one sent twice
// at once turns the applicant away once.
TEST_P(HostilePeer, ARejectionIsAnsweredWithTheApplicantsWhateverItNames) {
  ada.character.wallet.gem = 5'000;
  ada.character.wallet.coin = 50'000;
  ada.Emit("CreateClan", Json::Object({{"NameGuild", "Comet Owls"}}));
  rig.Run();
  bo.Emit("ApplyGuild", Json::Object({{"GuildId", ada.character.guildId}}));
  rig.Run();
  const Guild& guild = *rig.backend->world.data.Get<GuildBook>().Find(ada.character.guildId);
  ASSERT_EQ(guild.applicants, std::vector<int>{bo.character.id});

  std::vector<Json> payloads{Json::Object()};
  for (const Json& garbage : Garbage()) payloads.push_back(Json::Object({{"cidg", garbage}}));
  payloads.push_back(Json::Object({{"cidg", ada.character.Cid()}}));
  for (const Json& payload : payloads) {
    SCOPED_TRACE(payload.Dump().substr(0, 80));
    const Json before = State();
    EXPECT_THAT(Ask(ada, "ApplyReject", payload), Contains("GetApplicant"));
    EXPECT_EQ(State().Dump(), before.Dump());
    EXPECT_EQ(guild.applicants, std::vector<int>{bo.character.id});
  }
  // One of no guild is refused, and does not turn himself away.
  EXPECT_THAT(Ask(bo, "ApplyReject", Json::Object({{"cidg", bo.character.Cid()}})),
              Contains("GuildError"));
  EXPECT_EQ(guild.applicants, std::vector<int>{bo.character.id});

  ada.Heard();
  ada.Emit("ApplyReject", Json::Object({{"cidg", bo.character.Cid()}}));
  ada.Emit("ApplyReject", Json::Object({{"cidg", bo.character.Cid()}}));
  rig.Run();
  EXPECT_EQ(std::ranges::count(ada.Heard(), "GetApplicant"), 2);
  EXPECT_THAT(guild.applicants, testing::IsEmpty());
  EXPECT_EQ(bo.character.guildId, "0");
}

// Each request, and the link gone at once behind it: its player signs in again to the town,
// held by no room, table or seat, and the others go on as before.
TEST_P(HostilePeer, ALinkThatBreaksAsItSendsLeavesNothingHalfDone) {
  const struct {
    std::string_view event;
    Json payload;
    std::string_view name;  // of the player who sends it
  } rows[] = {
      {"joinRoom", Joining(Json(secret)), "Brock"},
      {"BuyBattleItem", Json::Object({{"id", 1}, {"slot", 1}}), "Cassia"},
      {turn_event::join, Json::Object(), "Dorian"},
      {"createRoomArena", Json::Object({{"arenaModez", threesome}, {"hadpass", 1}}), "Elowen"},
      {"disconnect", Json::Object(), "Fintan"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.event);
    auto breaker = std::make_unique<WirePlayer>(rig, row.name);
    Character& character = breaker->character;
    character.wallet.coin = 10'000;
    breaker->Emit(row.event, row.payload);
    breaker->Hang();
    rig.Run(1);
    EXPECT_EQ(rig.backend->FindPlayer(character), nullptr);
    EXPECT_EQ(rig.backend->Get<Rooms>().RoomOf(character), nullptr);
    EXPECT_FALSE(rig.backend->Get<TurnBattles>().Seated(character));
    EXPECT_EQ(TheRoom().Size(), 1);
    breaker.reset();
    WirePlayer back(rig, character);
    EXPECT_NE(rig.backend->FindPlayer(character), nullptr);
  }
  EXPECT_EQ(rig.backend->Get<TurnBattles>().Tables(), 0);
  EXPECT_NE(rig.backend->FindPlayer(ada.character), nullptr);
}

// A shot, and the link gone at once behind it, at a running turn table and in a guild city: the
// table, left to its bots, ends; the city lets its fighter go; and the player signs in again to the
// town.
TEST_P(HostilePeer, AShotWhoseLinkBreaksLeavesNoTableOrCityHeld) {
  const Json shot =
      Json::Object({{"angleRotation", 45}, {"spower", 50}, {"facingRight", true}, {"numbshot", 1}});
  for (const bool inCity : {false, true}) {
    SCOPED_TRACE(inCity ? "in a city" : "at a turn table");
    auto shooter = std::make_unique<WirePlayer>(rig, inCity ? "Gideon" : "Hestia");
    Character& character = shooter->character;
    if (inCity) {
      character.guildId = "1";
      shooter->Emit("JoinCityWhere");
      rig.Run();
      shooter->Emit("joinMainCity");
      rig.Run();
      ASSERT_TRUE(rig.backend->Get<GuildCities>().InCity(character));
    } else {
      shooter->Emit(std::string(turn_event::join));
      rig.Run(10);  // the table gathers and opens
      ASSERT_NE(rig.backend->Get<TurnBattles>().TableOf(character), nullptr);
    }
    shooter->Emit(inCity ? "fireBulletRO" : "fireBullet", shot);
    shooter->Hang();
    rig.Run(2);
    EXPECT_EQ(rig.backend->FindPlayer(character), nullptr);
    EXPECT_FALSE(rig.backend->Get<GuildCities>().InCity(character));
    EXPECT_FALSE(rig.backend->Get<TurnBattles>().Seated(character));
    EXPECT_EQ(rig.backend->Get<TurnBattles>().Tables(), 0);
    shooter.reset();
    WirePlayer back(rig, character);
    EXPECT_NE(rig.backend->FindPlayer(character), nullptr);
  }
}

}  // namespace
}  // namespace craterwind::practice
