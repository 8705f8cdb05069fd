#include "practice/features/chat.h"

#include <utility>

#include "engine/core/text.h"
#include "practice/battle/battles.h"
#include "practice/features/characters.h"
#include "practice/features/town.h"
#include "practice/features/town_hall.h"
#include "practice/socket_modes/city_guilds.h"
#include "practice/socket_modes/turn_battles.h"
#include "session/guild_ranks.h"

namespace craterwind::practice {
namespace {

constexpr int longestLine = 120;
// A client waits three seconds between lines; the rest is leeway for its clock.
constexpr double pauseSeconds = 1;
constexpr unsigned char deleteCharacter = 0x7F;

// Control characters become blanks before the blanks are trimmed, so that a line of nothing else
// is no line at all rather than a blank row on every screen.
std::string Readable(std::string_view message) {
  std::string text(message);
  std::ranges::replace_if(
      text, [](unsigned char byte) { return byte < ' ' || byte == deleteCharacter; }, ' ');
  return std::string(Utf16Prefix(Trim(text), longestLine));
}

}  // namespace

Chat::Chat(Backend& backend) : Feature(backend) {
  On("SendChat", &Chat::Send);
  backend.RefuseUnsaved("SendChat", [this](net::SocketPeer& /*peer*/) {
    if (std::exchange(paused.settle, -1) == this->backend.Settles()) {
      quietUntil[paused.character] = paused.until;
    }
  });
}

void Chat::Send(Player& player, const net::Json& data) {
  // A key that is missing or garbled gets a refusal, as a line of nothing or to nobody does, so
  // that the sender's chat never waits on an answer.
  const std::string message = Readable(TextIn(data, "message"));
  const auto channel = static_cast<Channel>(NumberIn(data, "messageType", -1));
  // The same line sent twice at once is said once: the first was heard, so the pause it began
  // refuses nothing here, and the wallet is told as it stands.
  if (said.Again(player, "SendChat", data)) return player.SendWallet();
  double& quiet = quietUntil[player.character.id];
  paused = {.settle = backend.Settles() + 1, .character = player.character.id, .until = quiet};

  std::string_view refusal;
  if (backend.runtime.Now() < quiet) {
    refusal = "Not so fast!";
  } else if (ShowsNothing(message)) {
    refusal = "Type something first.";
  } else if (channel == Channel::Private) {
    refusal = Whisper(player, TextIn(data, "messageId"), message);
  } else {
    refusal = Broadcast(player, channel, message);
  }
  quiet = backend.runtime.Now() + pauseSeconds;
  if (!refusal.empty()) return player.Emit("ErrorChat", net::Json::Object({{"dataChat", refusal}}));
  said.Done(player, "SendChat", data);
}

std::string_view Chat::Broadcast(Player& player, Channel channel, std::string_view message) {
  const std::vector<Player*> audience = Audience(player, channel);
  if (audience.empty()) {
    if (channel == Channel::Team) return "You are not in a team.";
    return channel == Channel::Guild ? "You are not in a guild." : "Nobody can hear you here.";
  }
  if (channel == Channel::World) {
    if (!player.character.Pay(&Wallet::Trumphet, 1)) return "You have no trumpets left.";
    player.SendWallet();
  }
  for (Player* listener : audience) Tell(*listener, channel, player.character, message);
  return {};
}

std::string_view Chat::Whisper(Player& player, std::string_view cid, std::string_view message) {
  const Character* target = backend.world.FindCharacter(cid);
  if (target == nullptr) return "Tap someone's line to write to them.";
  if (target == &player.character) return "You mutter to yourself.";
  Player* listener = backend.FindPlayer(*target);
  // Of those whom nobody plays, only the townsfolk in the town are about to answer.
  const bool about =
      listener != nullptr || (target->accountId == 0 && backend.Get<Town>().Stands(*target));
  if (!about) return "That player is offline.";

  player.Emit("SendChat", Line(Channel::Reply, "To " + target->name, {}, message));
  if (listener != nullptr) {
    Tell(*listener, Channel::Private, player.character, message);
  } else {
    whispered.Emit(player, *target);
  }
  return {};
}

std::vector<Player*> Chat::Audience(Player& player, Channel channel) const {
  const Character& speaker = player.character;
  if (backend.Get<Battles>().Find(speaker) == nullptr &&
      (channel == Channel::Lobby || channel == Channel::Team)) {
    const bool team = channel == Channel::Team;
    // At a turn table or in a guild city a player has left the town and its rooms behind.
    for (std::vector<Player*> mates : {backend.Get<TurnBattles>().MatesOf(speaker, team),
                                       backend.Get<GuildCities>().MatesOf(speaker, team)}) {
      if (!mates.empty()) return mates;
    }
    if (!team) return backend.Get<Town>().Around(speaker);
    if (roomMates) return roomMates(player);
  }
  std::vector<Player*> audience = backend.Players();
  std::erase_if(audience, [&](const Player* listener) {
    return !Hears(listener->character, player.character, channel);
  });
  return audience;
}

bool Chat::Hears(const Character& listener, const Character& speaker, Channel channel) const {
  const auto& battles = backend.Get<Battles>();
  Battle* battle = battles.Find(speaker);
  const bool sameBattle = battle != nullptr && battles.Find(listener) == battle;
  switch (channel) {
    case Channel::Lobby:
      return sameBattle;
    case Channel::Team:
      return sameBattle &&
             battle->FindSeat(listener.Cid())->team == battle->FindSeat(speaker.Cid())->team;
    case Channel::Guild:
      return session::guild::IsGuild(speaker.guildId) && listener.guildId == speaker.guildId;
    default:
      return channel == Channel::World;
  }
}

void Chat::Tell(Player& listener, Channel channel, const Character& speaker,
                std::string_view message) const {
  listener.Emit("SendChat", Line(channel, speaker.name, speaker.Cid(), message));
}

void Chat::Announce(Player& listener, std::string_view message) const {
  listener.Emit("SendChat", Line(Channel::System, "Crier", {}, message));
}

net::Json Chat::Line(Channel channel, std::string_view name, std::string_view cid,
                     std::string_view message) const {
  const auto time = TimeOfDay(backend.Now());
  return net::Json::Object(
      {{"dataChat", message},
       {"dataOwner", name},
       {"dataOwnerId", cid},
       {"dataOwnerCid", cid},
       {"dataType", channel},
       {"dataTime", fmt::format("{:02}:{:02}", time.hours().count(), time.minutes().count())}});
}

}  // namespace craterwind::practice
