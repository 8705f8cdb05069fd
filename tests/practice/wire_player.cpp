/*
 * Runs a practice backend frame by frame inside a test and drives it with players that speak raw
 * socket events. Every wait, in the rig or in a player's constructor, goes through Settle, which
 * steps the runtime, moves the network's traffic and then calls the hook. A player registers its
 * listeners, connects, signs in, and is usable only once the backend finds it. What it hears goes
 * into three records: a list that Heard empties, the latest payload by name, and a full
 * transcript.
 */
#include "tests/practice/wire_player.h"

#include <algorithm>
#include <chrono>

#include "battle_protocol/city_events.h"
#include "battle_protocol/effect_events.h"
#include "battle_protocol/turn_events.h"
#include "engine/core/error.h"
#include "net/module.h"
#include "practice/features/accounts.h"
#include "practice/features/characters.h"
#include "tests/practice/stand_in_hosting.h"

namespace craterwind::practice {
namespace {

// All that the market, the mailbox, friends and proposals answer, and what comes with it.
constexpr std::string_view answers[] = {
    "AuctionBuySuccess",
    "AuctionNotAvailble",
    "AuctionDeleted",
    "CoinError",
    "FundsError",
    "UpdatePosted",
    "UpdateInventory",
    "MailDeleted",
    "NoSLot",
    "NotValid",
    "UpdateInfo",
    "ErrorData",
    "DataNotCorrect",
    "SuccessAdd",
    "SuccessDell",
    "SuccessDellR",
    "ProposalReach",
    "SkillEmitRSkillStop",
    // The guilds'.
    "NoGuildData",
    "YesGuild",
    "CreateGuild",
    "DuplicateGuild",
    "ApplyGuild",
    "GetApplicant",
    "GuildAcceptSuccess",
    "GuildNoSlot",
    "GuildDeny",
    "CloseGuildSearch",
    "GetMember",
    "GuildPromoteSuccess",
    "NoSlotOffice",
    "UnAuthorized",
    "GuildKickSuccess",
    "CloseGuildData",
    "ChangeLeader",
    "ResignSuccess",
    "QuitGuildData",
    "GetDataLog",
    "ExitDonate",
    "UpgradeSuccess",
    "NeedMoreWealth",
    "GuildlevelError",
    "GuildError",
    "UpdateFlag",
    "UpdateNoti",
    "UpdatePromo",
    "UpdateTitle",
    // The rewards'.
    "ClaimLevelReward",
    "ClaimPurchaseReward",
    "ClaimSpendReward",
    "GetRewardInfo",
    "ClaimSuccess",
    "GetTaskInfo",
    "Claimed",
    "ClaimDailySuccess",
    // The turn battle's.
    "LootCorner",
    "loadCountry",
    // The land wars'.
    "Conquest",
    "ConquestMilitary",
    "ConquestError",
    "WarRoom",
    "ModeList",
    "RankCaravan",
    "GetCaravanData",
    "AttackGuildListData",
    "AttackList",
    "NoAttackList",
    "CreatedAttack",
    "NoLobby",
    "FullLobby",
    "ShowReAlive",
    "OpenCannon",
    "LandLog",
    "loadWar",
    // The guild city's.
    "JoinCity",
};

Character& NewCharacter(Backend& backend, std::string_view name) {
  const Account& account = backend.world.AddAccount(fmt::format("{}@example.com", name));
  return backend.Get<Characters>().CreateNewcomer(account, std::string(name), male);
}

}  // namespace

WireRig::WireRig(BackendOptions options, net::Transport transport)
    : transport(transport), network(net::MakeNetwork(transport)), web(net::WebClientFor(network)) {
  // Replaces whatever cost the caller set.
  options.hashCost = common::HashCost::Cheap;
  // A server process could never reach a backend inside this one, and would listen on a real port
  // that the in-memory network numbered, which another test may hold.
  if (transport == net::Transport::Memory && !options.hosting) {
    options.hosting = std::make_shared<StandInHosting>();
  }
  // The network layer goes into the runtime before the backend is installed there.
  net::Install(runtime, network, web);
  backend = Install(runtime, std::move(options));
}

void WireRig::Run(float seconds) {
  // Rounds to the nearest frame, as float division may land just under a whole number: with frames
  // of 0.02 s, 0.1 s gives 5. Less than half a frame steps nothing.
  for (int left = RoundToInt(seconds / runtime.FrameSeconds()); left > 0; --left) Settle();
}

bool WireRig::RunUntil(const std::function<bool()>& condition, float seconds) {
  // Over real sockets a connection or an answer can take longer than the frames that a fast build
  // steps in the meantime, as under a loaded machine: each frame then waits a moment for the wire,
  // which ends as soon as something moves on it.
  constexpr std::chrono::milliseconds realPause{1};
  // The condition is tested before the first frame, so one that already holds costs no time, and
  // again after each Settle, even the one that passes the deadline.
  for (const double giveUpAt = runtime.Now() + seconds; !condition(); Settle()) {
    if (runtime.Now() > giveUpAt) return false;
    // The deadline counts the runtime's clock, not these pauses: with frames of 0.02 s, 10 s is
    // about 500 rounds, which add up to about half a second of real time.
    if (transport == net::Transport::Tcp) network->Wait(net::Network::Clock::now() + realPause);
  }
  return true;
}

void WireRig::Settle() {
  runtime.Step();
  net::Settle(*network);
  // Calling an empty std::function would throw.
  if (afterFrame) afterFrame();
}

net::Json WireRig::Ask(std::string_view path, net::Form form) {
  // The form is this method's own copy, so the caller's stays without the password.
  form.insert(form.begin(), {"rPassword", backend->options.secrets.webPassword});
  const auto transfer =
      web->Post(fmt::format("http://127.0.0.1:{}{}", backend->server.Port(), path), form);
  // These frames pass even if the reply is quick, so each request moves the runtime's clock on.
  Run();
  // The web client's own sockets are not among those that Wait watches.
  if (!RunUntil([&] { return transfer->Response() != nullptr; })) Fail("{} went unanswered", path);
  const net::HttpResponse& response = *transfer->Response();
  if (response.status != 200) Fail("{} answered {}", path, response.status);
  return net::Json::Parse(response.body).value();
}

WirePlayer::WirePlayer(WireRig& rig, std::string_view name, int port)
    : WirePlayer(rig, NewCharacter(*rig.backend, name), port) {}

WirePlayer::WirePlayer(WireRig& rig, Character& character, int port)
    : character(character), link(rig.runtime) {
  const std::string_view name = character.name;
  // Listeners come before Connect, so that events sent during the sign-in are recorded too.
  for (std::string_view event : answers) Listen(std::string(event));
  for (const auto& own : battle_protocol::turn_event::backendEvents) Listen(std::string(own.name));
  for (const auto& own : battle_protocol::city_event::backendEvents) Listen(std::string(own.name));
  for (const auto& own : battle_protocol::effect_event::backendEvents) {
    Listen(std::string(own.name));
  }
  Backend& backend = *rig.backend;
  link.Connect(
      fmt::format("ws://127.0.0.1:{}/socket.io/?EIO=4", port != 0 ? port : backend.server.Port()));
  rig.Run(0.2f);
  if (!rig.RunUntil([&] { return link.Connected(); })) Fail("{} could not connect", name);
  // The character holds only its account's id, so the account is looked up in the world.
  const auto account = std::ranges::find(backend.world.accounts, character.accountId, &Account::id);
  if (account == backend.world.accounts.end()) Fail("{} has no account", name);
  // The session is opened directly on the backend, without a web login.
  link.Emit("signIn",
            net::Json::Object({{"tempIdentity", backend.Get<Accounts>().OpenSession(*account)},
                               {"email", account->email},
                               {"dataVersion", 0}}));
  rig.Run(0.2f);
  link.Emit("UpdateDataLog");
  rig.Run(0.2f);
  if (!rig.RunUntil([&] { return backend.FindPlayer(character) != nullptr; }))
    Fail("{} could not sign in", name);
  // Drops the sign-in's events from the first Heard of a test; Last and the transcript still hold
  // them.
  Heard();
}

void WirePlayer::Listen(std::string event) {
  // The handler keeps its own copy of the name, since the parameter is gone when an event arrives.
  link.On(event, this, [this, event](const net::Json& data) {
    heard.push_back(event);
    last[event] = data;
    transcript.emplace_back(event, data);
  });
}

// Leaves the list empty, so a second call with no frame between returns nothing.
std::vector<std::string> WirePlayer::Heard() { return std::exchange(heard, {}); }

const net::Json& WirePlayer::Last(std::string_view event) const {
  const auto found = last.find(event);
  if (found == last.end()) Fail("{} has heard no {}", character.name, event);
  // Other events leave this reference valid, but the next one of the same name overwrites what it
  // refers to: copy the payload to compare two.
  return found->second;
}

}  // namespace craterwind::practice
