/*
 * Joins a battle server to one client, puts fighters on both and counts the sounds that the client
 * plays. The constructor prepares both sides before connecting them. Enter then builds a fighter
 * on the server, spawns it, waits for the client's copy and finds that by network id, and Dress
 * gives the copy its figure. Sounds reach Play because the stage is the client's speaker, and
 * Heard counts them.
 */
#include "tests/fighter_presentation/stage.h"

#include <algorithm>

#include "avatar/module.h"
#include "battle_protocol/tags.h"
#include "engine/device/recipe.h"
#include "engine/scene/assets.h"
#include "fighter_presentation/module.h"
#include "session/item_names.h"

namespace craterwind::fighter_presentation {

Stage::Stage() : client(rig.AddClient()) {
  InstallServer(rig.ServerRuntime());
  avatar::Install(client);
  InstallClient(client);
  client.Service<Audio>().SetSpeaker(this);

  Object& camera = client.Build(R"(<Object><Camera size="9" background="#8CCBF0"
                                                   hideLayers="17"/></Object>)");
  // Tag and noting screen sit on the same object, so a lookup by this tag finds the screen that
  // takes the notes.
  camera.tag = battle_protocol::tag::battleScreen;
  screen = camera.Add<NotingScreen>();

  rig.Server().Start({.verifySeconds = 0});
  rig.Connect(client);
}

// The rig outlives this body and the list of played sounds, so the client must let go of the
// speaker before members are destroyed.
Stage::~Stage() { client.Service<Audio>().SetSpeaker(nullptr); }

Actor Stage::Enter(const Casting& casting) {
  auto& host = rig.Server();
  // A beast counts as an enemy too, and is also marked as no fighter below.
  const bool isEnemy = casting.kind == Kind::Bandit || casting.kind == Kind::Beast;
  Object& fighter =
      host.Instantiate("battle/fighter/presentation", {.position = casting.at},
                       {{"isEnemy", fmt::format("{}", isEnemy)},
                        {"isNoFighter", fmt::format("{}", casting.kind == Kind::Beast)}});
  // The motor and the mount are in place before Spawn, so the fighter is complete when it is sent
  // out.
  fighter.Add<Motor>();
  fighter.Get<PlayerManagement>().AssignBarrel(casting.mount);
  host.Spawn(fighter, casting.kind == Kind::Own ? rig.ConnectionOf(client) : nullptr);
  // The client's copy exists only after this step; the lookup below dereferences it without a
  // check.
  Run();

  const int id = fighter.Get<net::NetworkObject>().Id();
  auto& view = client.Service<net::ClientManager>().Find(id)->GetObject().Get<FighterView>();
  if (casting.dressed) Dress(view, casting);
  return {fighter.Get<PlayerManagement>(), view};
}

void Stage::Dress(FighterView& view, const Casting& casting) {
  if (casting.kind == Kind::Beast) {
    Object& body = client.Build(R"(<Object><Animator states="avatar/mount"/></Object>)");
    // A beast skips the character builder and gets a separately built animated body.
    return view.AssignBody(body.Get<Animator>(), 1.5f, casting.name);
  }
  auto& builder = view.GetObject().Get<avatar::CharManagerDm>();
  builder.CharName = casting.name;
  builder.TeamId = casting.team;
  builder.weaponId = casting.weaponId;
  builder.weaponId2 = battle_protocol::weapon::spear;
  builder.WeaponType = At(session::WeaponAtype, casting.weaponId);
  if (casting.kind == Kind::Own) {
    builder.GuildName = "Moonwell";
    builder.PosName = "Captain";
  }
  // The names, team and weapons above must be filled in before this call builds from them.
  builder.IStart(casting.mount,
                 {.GunId = builder.weaponId,
                  .WeaponType = builder.WeaponType,
                  .GunId2 = builder.weaponId2,
                  .WeaponType2 = At(session::WeaponAtype, builder.weaponId2)},
                 24, {.isEnemyFighter = casting.kind == Kind::Bandit});
  view.AnimNormalize();
  if (casting.kind != Kind::Own) return;
  view.AimShow();
  view.SelectMe();
}

int Stage::Heard(std::string_view sound) {
  // Sounds are matched by address, which relies on the asset table giving the same Recipe for the
  // same path as the one played.
  const auto& recipe = client.GetAssets().Table<Recipe>(fmt::format("sounds/fighter/{}", sound));
  return static_cast<int>(std::ranges::count(played, &recipe));
}

}  // namespace craterwind::fighter_presentation
