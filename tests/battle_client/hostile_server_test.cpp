// A battle server that spawns the players' fighters again and again, or fighters that nobody
// plays: each client asks the backend about a fighter once while an ask is out, and only so much
// at once, and its lists hold each fighter once, while it is there.
#include <map>
#include <utility>

#include <gmock/gmock.h>

#include "battle_client/camera/cameraman.h"
#include "battle_client/join/player_looks.h"
#include "battle_client/messages/fighter_link.h"
#include "engine/draw/sprite.h"
#include "engine/scene/world.h"
#include "net/memory_network.h"
#include "net/multiplayer/protocol.h"
#include "net/multiplayer/spawn.h"
#include "practice/player.h"
#include "tests/battle_client/battle_game.h"

namespace craterwind::test {
namespace {

using testing::ElementsAre;
using testing::UnorderedElementsAre;

constexpr std::string_view playerTemplate = "battle/fighter/player";

std::string Encoded(std::string_view text) {
  net::Writer writer;
  writer.Put(text);
  return writer.Take();
}

// Ada and Cleo against Bert. Each round, every client's next frame from the battle server also
// carries that round's messages.
struct RespawningServer {
  RespawningServer() {
    game.Backend().server.received.Connect(
        &listener, [this](net::SocketPeer& peer, const std::string& event, const net::Json& data) {
          const practice::Player* asker = game.Backend().FindPlayer(peer);
          if (asker == nullptr) return;
          if (event == "GetMe") ++asks[{asker->character.Cid(), data.Text("idChar")}];
          if (event == "TagReady") ++tagReports[asker->character.Cid()];
        });
    game.Order(ada,
               {.map = 1, .teams = {{{&ada.Character(), &cleo.Character()}, {&bert.Character()}}}});
    game.WaitForPlay(ada);
    for (Client* client : {&ada, &bert, &cleo}) game.WaitForPlay(*client);
    asks.clear();
    tagReports.clear();
  }

  bool Tap() {
    game.network->wiretap = [this, told = 0](std::string& frame) mutable {
      // Only the battle server's frames open with a byte 0, the kind of their first message.
      if (!frame.starts_with('\0')) return;
      Note(frame);
      if (std::exchange(told, round) != round) {
        frame += hostile;
        ++carried;
      }
    };
    return true;
  }

  // Keeps the first spawn of each player's fighter, by the character's id.
  void Note(const std::string& bytes) {
    for (net::Reader frame(bytes); !frame.AtEnd() && frame.Ok();) {
      const auto [kind, body] = net::GetMessage(frame);
      if (kind != net::MessageKind::Spawn) continue;
      net::Reader in(body);
      const auto spawn = in.Next<net::SpawnMessage>();
      if (spawn.templateName != playerTemplate) continue;
      for (const Client* player : {&ada, &bert, &cleo}) {
        const std::string cid = player->Character().Cid();
        if (Holds(spawn, Encoded(cid))) spawns.emplace(cid, spawn);
      }
    }
  }

  static bool Holds(const net::SpawnMessage& spawn, const std::string& encoding) {
    for (const auto& port : spawn.members.front().ports) {
      for (const net::ValueUpdate& value : port.values) {
        if (value.encoding == encoding) return true;
      }
    }
    return false;
  }

  // Another of that player's fighter, under the ids from `firstId` on; owned by nobody unless
  // `keepOwner`, and as one of `cid` when that is given.
  std::string Copy(const Client& of, int firstId, std::string_view cid = {},
                   bool keepOwner = false) {
    net::SpawnMessage spawn = spawns.at(of.Character().Cid());
    const std::string was = Encoded(of.Character().Cid());
    for (auto& member : spawn.members) {
      member.id = member.id == 0 ? 0 : firstId++;
      if (!keepOwner) member.ownerId = 0;
      member.isFirstObject = false;
      for (auto& port : member.ports) {
        for (net::ValueUpdate& value : port.values) {
          if (!cid.empty() && value.encoding == was) value.encoding = Encoded(cid);
        }
      }
    }
    net::Writer frame;
    net::PutMessage(frame, net::MessageKind::Spawn, spawn);
    return frame.Take();
  }

  static std::string Despawn(int id) {
    net::Writer frame;
    net::PutMessage(frame, net::MessageKind::Despawn, id);
    return frame.Take();
  }

  // Until every client has had them, and the backend has answered what they asked. A quiet battle
  // server sends a frame only now and then.
  void Send(std::string messages) {
    hostile = std::move(messages);
    ++round;
    carried = 0;
    ada.WaitUntil([this] { return carried == 3; }, 10);
    ada.Wait(0.5f);
  }

  int AsksOf(const Client& asker, const Client& about) const {
    const auto found = asks.find({asker.Character().Cid(), about.Character().Cid()});
    return found == asks.end() ? 0 : found->second;
  }
  int AsksOf(const Client& asker) const {
    int all = 0;
    for (const auto& [who, count] : asks) all += who.first == asker.Character().Cid() ? count : 0;
    return all;
  }

  // The character ids of the fighters in a list, with "gone" for one that has gone.
  static std::vector<std::string> Named(const std::vector<Ref<Object>>& fighters) {
    std::vector<std::string> names;
    for (const Ref<Object>& fighter : fighters) names.push_back(fighter ? fighter->name : "gone");
    return names;
  }
  static std::vector<std::string> Allies(Client& client) {
    return Named(ScreenOf(client).cameraman->Allies());
  }
  static std::vector<std::string> Rivals(const Client& client) {
    return Named(client.GetRuntime().GetWorld().FindByType<battle_client::PlayerLooks>()->Rivals());
  }
  static Ref<Object> FighterOf(const Client& client, const Client& of) {
    return battle_client::FindPlayerFighter(client.GetRuntime(), of.Character().Cid());
  }
  static int OwnDots(const Client& client) {
    int dots = 0;
    client.GetRuntime().GetWorld().FindIf([&dots](Object& object) {
      const auto* sprite = object.Find<Sprite>();
      dots += sprite != nullptr && sprite->PictureName() == "fighter/marker/own" ? 1 : 0;
      return false;
    });
    return dots;
  }

  Tracked listener;
  std::map<std::pair<std::string, std::string>, int> asks;  // by the asker's id and the fighter's
  std::map<std::string, int> tagReports;                    // by the reporter's id
  std::map<std::string, net::SpawnMessage> spawns;
  std::string hostile;
  int round = 0;
  int carried = 0;  // by the clients' frames, of this round

  BattleGame game;
  bool tapped = Tap();
  Client& ada = game.NewPlayer("Adaline");
  Client& bert = game.NewPlayer("Bertram");
  Client& cleo = game.NewPlayer("Cleopatra");
};

TEST(HostileBattleServer, AFighterSpawnedAgainAndAgainIsAskedAboutOnceAndListedOnce) {
  RespawningServer battle;
  ASSERT_EQ(battle.spawns.size(), 3U);
  // Twenty more of each player, gone in the same frame: the answer that comes dresses the one
  // that is there.
  std::string messages;
  int id = 100'000;
  for (int copy = 0; copy < 20; ++copy) {
    for (const Client* player : {&battle.ada, &battle.bert, &battle.cleo}) {
      messages += battle.Copy(*player, id) + RespawningServer::Despawn(id);
      id += 100;
    }
  }
  battle.Send(messages);
  for (const Client* asker : {&battle.ada, &battle.bert, &battle.cleo}) {
    for (const Client* about : {&battle.ada, &battle.bert, &battle.cleo}) {
      EXPECT_EQ(battle.AsksOf(*asker, *about), 1)
          << asker->Character().Cid() << " about " << about->Character().Cid();
    }
    EXPECT_EQ(RespawningServer::OwnDots(*asker), 1) << asker->Character().Cid();
  }
  Client& ada = battle.ada;
  Client& bert = battle.bert;
  Client& cleo = battle.cleo;
  using S = RespawningServer;
  const std::string a = ada.Character().Cid(), b = bert.Character().Cid(),
                    c = cleo.Character().Cid();
  // The own fighter is of the own team too.
  EXPECT_THAT(S::Allies(ada), UnorderedElementsAre(a, c));
  EXPECT_THAT(S::Allies(cleo), UnorderedElementsAre(a, c));
  EXPECT_THAT(S::Allies(bert), ElementsAre(b));
  EXPECT_THAT(S::Rivals(ada), ElementsAre(b));
  EXPECT_THAT(S::Rivals(bert), UnorderedElementsAre(a, c));

  // One that takes the place of the last, again and again, is the only one listed.
  int last = S::FighterOf(ada, cleo)->Get<net::NetworkObject>().Id();
  for (int again = 0; again < 4; ++again, id += 100) {
    battle.Send(S::Despawn(last) + battle.Copy(cleo, id));
    last = id;
  }
  const Ref<Object> now = S::FighterOf(ada, cleo);
  ASSERT_TRUE(now);
  EXPECT_EQ(now->Get<net::NetworkObject>().Id(), last);
  EXPECT_THAT(S::Allies(ada), UnorderedElementsAre(a, c));
  EXPECT_EQ(battle.AsksOf(ada, cleo), 1 + 4);
}

// A server may spawn fighters that nobody plays, whom the backend does not answer for. They hold
// their places among the asks until the client gives up waiting.
TEST(HostileBattleServer, OnlySoManyFightersAreAskedAboutAtOnce) {
  using battle_client::PlayerLooks;
  RespawningServer battle;
  Client& ada = battle.ada;
  const auto fakes = [&battle](int from) {
    std::string messages;
    for (int fake = from; fake < from + 40; ++fake) {
      messages += battle.Copy(battle.bert, 100'000 + 100 * fake, fmt::format("9{}", fake));
    }
    return messages;
  };
  battle.Send(fakes(0));
  EXPECT_EQ(battle.AsksOf(ada), PlayerLooks::mostUnanswered);
  EXPECT_EQ(ada.GetRuntime().Logged("more fighters than"), 1);
  battle.Send(battle.Copy(battle.cleo, 90'000));
  EXPECT_EQ(battle.AsksOf(ada, battle.cleo), 0);

  ada.Wait(PlayerLooks::answerSeconds);
  battle.Send(battle.Copy(battle.cleo, 90'100) + fakes(40));
  EXPECT_EQ(battle.AsksOf(ada, battle.cleo), 1);
  EXPECT_EQ(battle.AsksOf(ada), 2 * PlayerLooks::mostUnanswered);
  EXPECT_EQ(ada.GetRuntime().Logged("more fighters than"), 1);
}

// The backend answers a player's report of its tag with the faces of the battle, once.
TEST(HostileBattleServer, AnOwnFighterSpawnedAgainDoesNotReportItsTagAgain) {
  RespawningServer battle;
  std::string messages;
  for (int copy = 0; copy < 10; ++copy) {
    const int id = 100'000 + 100 * copy;
    messages += battle.Copy(battle.ada, id, {}, /*keepOwner=*/true) + RespawningServer::Despawn(id);
  }
  battle.Send(messages);
  battle.ada.Wait(3);
  EXPECT_EQ(battle.tagReports[battle.ada.Character().Cid()], 0);
  EXPECT_EQ(battle.AsksOf(battle.ada, battle.ada), 1);
}

}  // namespace
}  // namespace craterwind::test
