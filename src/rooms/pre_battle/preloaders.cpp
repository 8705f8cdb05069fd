#include "rooms/pre_battle/preloaders.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "avatar/char_manager_pose.h"
#include "avatar/icons.h"
#include "battle_protocol/vocabulary.h"
#include "rooms/modes.h"
#include "session/guild_name.h"
#include "session/hub/menu_hub.h"
#include "session/network_client.h"
#include "session/synced_config.h"
#include "session/user_account_manager.h"

namespace craterwind::rooms {
namespace {

using session::NetworkClient;
using session::UserAccountManager;

constexpr float lineUpSeconds = 3;
constexpr float roomCheckSeconds = 3;
constexpr float placeUnit = 0.01f;
// By team size: the fewer they are, the larger each is drawn.
constexpr std::array figureScales{1.0f, 1.65f, 1.2f, 1.0f};
// By team size, the least size of a name on a plate and the width that it may take. Fourteen
// Cyrillic capitals, a third wider in bold than the W that the plate was measured by, stopped at
// the 55 % of a plate's name and lost their last letters to an ellipsis. A fighter alone on a side
// is drawn large enough that its 9 reads at 13 px at 1280x720. A side of two stands each plate
// alone in its row, with room beside it for the 225 units that they take at 11, 12.5 px. A side of
// three is drawn smaller, where 13 reads at 12.5 px: the plate alone in its row has room for the
// 265 units that they take at 13, but the two of the other row, whose outer plate reaches the
// window's edge, have none beside them, and fold the name.
constexpr std::array<std::string_view, 4> nameLeasts{"0", "9", "11", "13"};
constexpr std::array<std::string_view, 4> nameWidths{"170", "170", "230", "270"};
// A mount makes a figure half again as wide: in a side of three, that much smaller, it keeps off
// its neighbours' figures and plates, and the hindmost its tail inside the window.
constexpr int crowdedSide = 3;
constexpr float crowdedMountScale = 0.85f;

constexpr int lastArena = 6;
constexpr int lastDungeon = 8;
constexpr int lastLand = 10;
// The grey of a land that no guild holds, as on the conquest map.
constexpr Color freeLand = Color::Rgb(0x878787);

}  // namespace

void PreBattleScreen::OnCreate() {
  auto& link = Service<NetworkClient>();
  link.On(events.info, this, &PreBattleScreen::LoadStart);
  link.On(events.room, this, [this](const net::Json& data) { roomDone = data.Bool("isOk"); });
  link.Emit(events.askInfo);
  if (const auto chat = Service<session::MenuHub>().chat) {
    chat->CloseChat();
    chat->hideSmallChat();
  }
}

void PreBattleScreen::LoadStart(const net::Json& info) {
  auto& session = Service<UserAccountManager>();
  session.ArenaMapId = info.Int("ArenaMapId");
  session.GameMode = info.Int("GameMode");
  if (std::exchange(loading, true)) return;
  // First, so that a line-up that cannot be drawn keeps nobody from the battle.
  ChangeScene(session.SceneName);
  DrawLineUp(info);
}

// A full bar that stays for seconds looks frozen, so the text says what comes next.
Routine PreBattleScreen::LoadBattle(std::string sceneName) {
  co_await progress->LoadingSceneRealProgress(std::move(sceneName));
  progress->ShowWaiting("Ready! The battle opens in a moment");
  co_await Seconds(lineUpSeconds);
  co_await CheckIfRoomCreated();
  progress->ShowWaiting("Into battle!");
  progress->Activate();
}

Routine PreBattleScreen::CheckIfRoomCreated() {
  for (int checks = 0; !roomDone; ++checks) {
    if (checks > 0) {
      progress->ShowWaiting("Waiting for the battle server to open the field");
      // The line-up has been read; a wait that may not end holds no chat's banner back with it.
      holdsBanners->Hide();
    }
    Service<NetworkClient>().Emit(events.checkRoom);
    co_await Seconds(roomCheckSeconds);
  }
}

void PreBattleScreen::ShowMap(std::string_view kind, int first, int last) {
  const int map = Service<UserAccountManager>().ArenaMapId;
  if (map < first || map > last) return;
  MapPos->Instantiate(fmt::format("maps/view/{}_{}", kind, map));
  const World& world = GetRuntime().GetWorld();
  camera->position.x =
      (world.FindByTag("Cam1")->position.x + world.FindByTag("Cam2")->position.x) / 2;
}

void PreBattleScreen::Pose(Object& anchor, const net::Json& info, Side side, int teamSize,
                           bool bots) {
  const float scale = AtOr(figureScales, teamSize, 1.0f);
  const bool facesRight = side == Side::Red;
  const std::vector<Contender> team = ReadTeam(info, side, teamSize, bots);
  for (const Contender& contender : team) {
    // Beside the plate of another in its row, a guild of twenty wide letters leaves no room for
    // the rank after it, which goes under it, nor a long name for a size that reads, which folds.
    // Alone in its row, the plate keeps to two lines: the back row's third would stand over the
    // foot's tip, and a wider row off the window.
    const auto row = [](const Contender& other) { return other.place.y; };
    const bool beside = std::ranges::count(team, contender.place.y, row) > 1;
    Parameters parameters{
        {"side", facesRight ? "red" : "blue"},
        {"nameLeast", std::string(AtOr(nameLeasts, teamSize, "0"))},
        {"nameWidth", beside ? "170" : std::string(AtOr(nameWidths, teamSize, "170"))}};
    if (beside) {
      parameters.insert(parameters.end(), {{"guildWidth", "250"},
                                           {"guildLayout", "column"},
                                           {"guildGap", "0"},
                                           {"nameOverflow", "fold"}});
    }
    Object& poser = anchor.Instantiate("rooms/contender", parameters);
    poser.position = contender.place * placeUnit;
    const float size =
        contender.mount != 0 && teamSize >= crowdedSide ? scale * crowdedMountScale : scale;
    poser.scale = {facesRight ? size : -size, size};

    auto& posed = poser.Part<avatar::CharManagerPose>("posed");
    posed.CharName = contender.look.CnameX;
    posed.GuildName = contender.guildName;
    posed.PosName = contender.posName;
    posed.IStart(contender.mount, contender.look, contender.level);
    posed.Driver().AnimProperPose();
    posed.Driver().FlipPlayer(facesRight);
  }
}

void PreloaderArena::DrawLineUp(const net::Json& info) {
  ShowMap("arena", 1, lastArena);
  const int teamSize = info.Int("AllPlayer") / 2;
  Pose(*RedPosition, info, Side::Red, teamSize, false);
  Pose(*BluePosition, info, Side::Blue, teamSize, info.Bool("Bot"));

  const Mode& mode = Modes::Of(GetRuntime()).Find(RoomType::Arena, info.Int("ArenaMode"));
  ModeLogoPos->SetPicture(mode.logo);
  title->SetText(mode.name);
}

void PreloaderAdventure::DrawLineUp(const net::Json& info) {
  ShowMap("adventure", tutorialDungeon, lastDungeon);
  Pose(*RedPosition, info, Side::Red, info.Int("AllPlayer"), false);

  const Mode& dungeon = Modes::Of(GetRuntime()).Find(RoomType::Dungeon, info.Int("ArenaMapId"));
  ModeLogoPos->SetPicture(dungeon.logo);
  title->SetText(dungeon.name);
  DungeonPos->SetPicture(dungeon.enemy);
  if (dungeon.bandit != 0) {
    const Contender chief = Bandit(dungeon.bandit, 1);
    avatar::ShowFigure(*banditPos, chief.look, chief.mount).Driver().AnimProperPose();
  }
}

void PreloaderWar::DrawLineUp(const net::Json& info) {
  const auto mode = static_cast<battle_protocol::GameMode>(info.Int("GameMode"));
  ShowMap(mode == battle_protocol::GameMode::LandCaravan ? "border" : "conquest", 1, lastLand);
  title->SetText(AtOr(Service<session::SyncedConfig>().LandName, info.Int("ArenaMapId")) +
                 " Region");

  for (const std::string guild : {"1", "2"}) {
    const std::string name = info.Text("GuildName" + guild);
    auto& caption = GetObject().Part<ui::Text>("GuildName" + guild);
    caption.SetText(name);
    auto& logo = GetObject().Part<ui::Image>("GuildLogo" + guild);
    // A land that no guild holds shows as on the conquest map: its ids are a new guild's, and so
    // was its flag.
    if (name == session::unoccupiedLand) {
      caption.SetColor(freeLand);
      logo.SetPicture("social/war/skull");
      continue;
    }
    caption.SetColor(palette::white);
    logo.SetPicture(avatar::GuildFlagIcon(GetRuntime().GetAssets(), info.Int("bgId" + guild),
                                          info.Int("iconId" + guild)));
  }
}

}  // namespace craterwind::rooms
