// The character of this session and where it goes next. Its money is in wallet.h, the backend's
// prices and stats in synced_config.h, fixed names in names.h.
#pragma once

#include <string>
#include <string_view>

namespace craterwind::session {

// The backend admits only the version that it names in its configuration.
inline constexpr std::string_view Version = "0.8";

// A service. It outlives a log-out; the next session overwrites it.
struct UserAccountManager {
  std::string Pid;  // the account
  std::string Cid;  // the character
  std::string CharName;
  std::string MyGuildId;  // "0" without a guild
  // The own rank there (guild_ranks.h), which every screen offers the officers' tools by, the
  // guild panel too; 0 without a guild, and until the town or the guild tells it.
  int MyGuildRank = 0;
  std::string PartnerCid;  // empty without a partner
  int MyLevel = 0;
  int tutorial = 0;
  int purchase = 0;   // progress of the purchase rewards
  int spurchase = 0;  // progress of the spending rewards

  std::string SceneName;  // what a loader scene loads next
  int GameMode = 0;       // of the next battle: 1 arena, 2 adventure, 3 land war, 4 land caravan
  int ArenaMapId = 1;     // of the next battle or camp
  bool isLobby = false;   // in a menu scene
  bool isChat = false;    // the chat window exists
  int UseCity = 0;
  int GotoLobby = 0;
  int LobbyZONE = 0;
  bool GuildDataOpen = false;
  bool GuildDataSearch = false;

  // The chosen server's host and port for data web requests.
  std::string ClusterIP;
  std::string ClusterPort;
  std::string isDemo = "0";  // "1" shows DemoText on the menu
  std::string DemoText;

  // The turn battle waits for a number of bomb impacts before its next turn.
  int BombCount = 0;
  int reBombCount = 0;  // landed so far
  bool BombaActive = false;
  bool Nexturn = false;

  void AddAttackNumber() {
    if (++reBombCount != BombCount || !BombaActive) return;
    BombaActive = false;
    Nexturn = true;
  }

  bool InGuild() const { return !MyGuildId.empty() && MyGuildId != "0"; }
};

}  // namespace craterwind::session
