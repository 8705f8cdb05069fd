// Carries chat lines to those who may hear them.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "practice/feature.h"
#include "practice/repeats.h"

namespace craterwind::practice {

class Chat : public Feature {
 public:
  enum class Channel { Lobby, Team, Guild, World, Private, Reply, GuildNotice, System = 8 };

  explicit Chat(Backend& backend);

  // The team of a player who is in no battle, itself included; for the feature that has rooms.
  std::function<std::vector<Player*>(Player&)> roomMates;
  // A private line to one of the townsfolk.
  Signal<Player&, const Character&> whispered;

  // One line from a character to one player.
  void Tell(Player& listener, Channel channel, const Character& speaker,
            std::string_view message) const;
  // A system banner for one player.
  void Announce(Player& listener, std::string_view message) const;

 private:
  void Send(Player& player, const net::Json& data);
  // These give the reason for a refusal, or nothing.
  std::string_view Broadcast(Player& player, Channel channel, std::string_view message);
  std::string_view Whisper(Player& player, std::string_view cid, std::string_view message);
  std::vector<Player*> Audience(Player& player, Channel channel) const;
  bool Hears(const Character& listener, const Character& speaker, Channel channel) const;
  net::Json Line(Channel channel, std::string_view name, std::string_view cid,
                 std::string_view message) const;

  std::map<int, double> quietUntil;  // game seconds, by character
  // The pause as it stood before the last line, put back when what the line paid cannot be saved.
  struct Paused {
    std::int64_t settle = -1;
    int character = 0;
    double until = 0;
  } paused;
  Repeats said{backend, "chat.said"};
};

}  // namespace craterwind::practice
