#include "session/session_events.h"

#include "engine/scene/world.h"
#include "net/record.h"
#include "session/config_sync.h"
#include "session/guild_ranks.h"
#include "session/login/auto_login.h"
#include "session/network_client.h"
#include "session/scene_flow.h"
#include "session/user_account_hash.h"
#include "session/user_account_manager.h"
#include "session/wallet.h"

namespace craterwind::session {

SessionEvents::SessionEvents(Runtime& runtime)
    : runtime(runtime),
      link(runtime.Service<NetworkClient>()),
      flow(runtime.Service<SceneFlow>()),
      session(runtime.Service<UserAccountManager>()) {
  link.On("UpdateData", this, [this](const net::Json& data) {
    // Without the answer the backend would wait for ever, and so would the player.
    const bool synced =
        this->runtime.Guard("UpdateData", [&] { SyncConfiguration(this->runtime, data); });
    letIn = link.Connections();
    synced ? link.Emit("UpdateDataLog") : flow.ReturnToTitle();
  });
  link.On("signIn", this, &SessionEvents::TakeSessionReply);
  link.On("UpdateInfo", this, &SessionEvents::UpdateInfo);
  link.On("testEmit", this, [&runtime] { runtime.Log().Info("EmitTEST >>>>>>>>>>>>>>>>>>"); });
  ListenForGuild();
  ListenForScenes();
  ListenForEndings();
}

// The own guild follows a founding, an acceptance, a kick and a quit wherever they reach the
// player, in a battle too, where no guild screen listens. These run before the screens' own
// handlers, so that a request that those send carries the new guild.
void SessionEvents::ListenForGuild() {
  // A founder leads; one let in starts as a recruit, and the guild's plate that follows says so.
  for (const auto& [event, rank] :
       {std::pair{"CreateGuild", guild::leader}, {"CloseGuildSearch", guild::recruit}}) {
    link.On(event, this, [this, rank = rank](const net::Json& data) {
      session.MyGuildId = data.Text("GuildId");
      session.MyGuildRank = rank;
    });
  }
  for (const char* event : {"CloseGuildData", "QuitGuildData"}) {
    link.On(event, this, [this] {
      session.MyGuildId = "0";
      session.MyGuildRank = 0;
    });
  }
  // A rank given or taken by another officer, wherever it finds the player. The own resignation
  // and hand-over answer the guild panel, which tells the session.
  link.On("GuildPlate", this, [this](const net::Json& data) {
    const int rank = data.Int("PositionId");
    if (data.Text("GuildId") == session.MyGuildId) session.MyGuildRank = rank;
  });
}

void SessionEvents::ListenForScenes() {
  static constexpr std::string_view lootScene = "LoaderLoot";
  link.On("CreateCharacter", this, [this] { flow.GoTo("CreateChar"); });
  link.On("ChooseCharacter", this, [this] { flow.GoTo("SelectChar"); });
  link.On("loadCountry", this, [this] { LeaveFor("Country"); });
  link.On("loadCamp", this, [this] { LeaveFor("Camp"); });
  link.On("TransferToGuildCity", this, [this](const net::Json& data) {
    session.ArenaMapId = data.Int("map");
    LeaveFor("Camp");
  });

  for (const auto& [event, loader] :
       {std::pair{"loadGame", "LoaderArena"}, {"loadAdventure", "LoaderAdventure"}}) {
    link.On(event, this, [this, loader = loader] { LeaveForBattle(loader); });
  }
  link.On("loadWar", this, [this] { LeaveForBattle("LoaderWar"); });
  link.On("LootCorner", this, [this](const net::Json& data) {
    data.Int("battletype");  // required, though unused
    // A request asked again after a give-up is answered twice: the second answer would open the
    // loot screen afresh under the player, who may already have taken it in.
    if (runtime.GetWorld().ActiveScene().Name() == lootScene) return;
    if (flow.Open(lootScene)) link.ClearAll();
  });
}

void SessionEvents::ListenForEndings() {
  link.On("InvalidSession", this, [this] {
    runtime.Log().Warn(">>>>>InvalidSession>>>>>>>>>> ");
    // The backend ended a session that it had let in on this connection, as a new password does.
    // One refused as it signs in goes back to the title to sign in afresh. When it had been let in
    // earlier on this run of the link, the backend has started again under the player and knows
    // the session no more: the title says that the connection was lost.
    auto& hash = runtime.Service<UserAccountHash>();
    hash.SessionEnded = letIn == link.Connections();
    if (!hash.SessionEnded && letIn > link.ConnectionsBefore()) hash.LinkLost = true;
    letIn = 0;
    link.Close();
    flow.ReturnToTitle();
  });
  link.On("DoubleLog", this, [this] {
    runtime.Service<UserAccountHash>().DoubleLog = true;
    flow.ReturnToTitle();
  });
  link.On("ReconnectLog", this, [this] {
    if (StoredAutoLogin(runtime) == AutoLogin::Provider) {
      StoreAutoLogin(runtime, AutoLogin::ProviderToken);
    }
    flow.ReturnToTitle();
  });
}

// Read in its Part's order. Energy and polygons are written as they are read; the rest only once
// all that can fail has been read, so that a bad value leaves the session as it was.
void SessionEvents::TakeSessionReply(const net::Json& data) {
  auto& wallet = runtime.Service<Wallet>();
  std::string pid = data.Text("id");
  std::string charName = data.Text("charname");
  const std::string sceneName = data.Text("SceneName");
  std::string guildId = data.Text("GuildId");
  const int gem = data.Int("gem");
  const int coin = data.Int("coin");
  const int contriPoints = data.Int("ContriPoints");
  wallet.Energy = data.Int("Energy");
  std::string cid = data.Text("playerId");
  const int map = data.Int("map");
  wallet.Manager_Polygon = data.Int("Polygon");
  const int trumphet = data.Int("Trumphet");
  std::string partnerCid = data.Text("partnerCid");
  const std::string loader = data.Text("Loader");
  if (loader == "LoaderAdventure") session.isChat = false;
  // The rank beside the guild, so that it is known wherever the sign-in lands; a backend that does
  // not say it leaves it to the town's own figure. One without a guild, or outside the ranks, is
  // none, as the figure's is.
  int rank = 0;
  net::Fill(rank, data.Find("GuildPos"));
  if (!guild::IsGuild(guildId) || rank < guild::recruit || rank > guild::leader) rank = 0;

  session.Pid = std::move(pid);
  session.CharName = std::move(charName);
  session.MyGuildId = std::move(guildId);
  session.MyGuildRank = rank;
  wallet.Manager_Gem = gem;
  wallet.Manager_Coin = coin;
  wallet.ContriPoints = contriPoints;
  session.Cid = std::move(cid);
  session.ArenaMapId = map;
  wallet.Manager_Trumphet = trumphet;
  session.PartnerCid = std::move(partnerCid);
  // After a reconnection, what the last scene knew by socket id is stale.
  if (flow.GoTo(sceneName, loader)) link.ClearAll();
}

// All six amounts are read before any is set.
void SessionEvents::UpdateInfo(const net::Json& data) {
  auto& wallet = runtime.Service<Wallet>();
  const int gem = data.Int("gem");
  const int coin = data.Int("coin");
  const int contriPoints = data.Int("ContriPoints");
  const int polygon = data.Int("Polygon");
  const int trumphet = data.Int("Trumphet");
  const int energy = data.Int("Energy");
  wallet.Manager_Trumphet = trumphet;
  wallet.Energy = energy;
  wallet.Manager_Polygon = polygon;
  wallet.Manager_Gem = gem;
  wallet.Manager_Coin = coin;
  wallet.ContriPoints = contriPoints;
  session.spurchase = data.Int("spurchase");
  if (session.isLobby) wallet.changed.Emit(data.Bool("anim"));
}

void SessionEvents::LeaveFor(std::string_view scene) {
  if (flow.GoTo(scene)) link.ClearAll();
}

void SessionEvents::LeaveForBattle(std::string_view loader) {
  if (!flow.GoTo("MapRT", loader)) return;
  link.ClearAll();
  session.isLobby = false;
}

}  // namespace craterwind::session
