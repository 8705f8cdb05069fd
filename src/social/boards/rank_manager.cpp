/*
 * Fills the leaderboard panel from web replies. Choosing a tab highlights it at once, takes the
 * request lock and starts a routine with a new ticket from `loading`. When the reply comes, the
 * routine goes on only if its ticket is still the newest; it then releases the lock, records the
 * board in `shown` and rebuilds the list. A failed request puts the highlight back on `shown`.
 * Rows are given their data first and then drawn by LoadStart, and their buttons, like the
 * podium's, hand ids to the menu hub.
 */
#include "social/boards/rank_manager.h"

#include "avatar/catalogue.h"
#include "avatar/char_manager_pose.h"
#include "avatar/icons.h"
#include "engine/core/text.h"
#include "engine/ui/image.h"
#include "session/guild_ranks.h"
#include "session/hub/menu_hub.h"
#include "session/names.h"
#include "session/synced_config.h"
#include "session/web_requests.h"

namespace craterwind::social {
namespace {

// Indexed by Board and one short of it: guild rows carry their own picture in `pointsPicture`.
constexpr std::array<std::string_view, playerBoards> boardIcons{
    "ui/icons/star", "ui/icons/swords", "session/hub/icons/arena", "ui/icons/shield",
    "session/hub/icons/conquest"};
constexpr std::array<std::string_view, boardCount> pointsHeadings{
    "Level", "Wins", "Kills", "Duels won", "War kills", "Lands"};
// Screen units to the world unit on the podium, on foot and mounted.
constexpr float podiumOnFoot = 42;
constexpr float podiumMounted = 29;

// The parts are numbered from 0 in the layout: kind "podiumStage" and place 2 name "podiumStage2".
Object& PlaceOf(Object& panel, std::string_view kind, int place) {
  return panel.Part(fmt::format("{}{}", kind, place));
}

}  // namespace

void RankListManager::OnCreate() {
  profileBtn->clicked.Connect(this, &RankListManager::CheckProfile);
  guildBtn->clicked.Connect(this, &RankListManager::OpenClan);
}

// Reads `player`, `rank` and `icon`, so whoever appends the row must set all three before the
// call.
void RankListManager::LoadStart() {
  RankDisplay->Show(rank);
  IconType->SetPicture(AtOr(boardIcons, static_cast<int>(icon), boardIcons[0]));
  // Every value other than male draws the female icon, so an odd number in the reply still gets a
  // picture.
  genderImg->SetPicture(
      avatar::GenderIcon(player.gender == avatar::male ? avatar::male : avatar::female));
  ShieldImg->SetPicture(avatar::LevelShieldIcon(player.level));
  LevelTxt->SetText(std::to_string(player.level));
  Namext->SetText(player.charName);
  GuildTxt->SetText(player.guildName);
  // One without a guild has no second line: the name stands alone in the middle of the row.
  GuildLine->Show(!Trim(player.guildName).empty());
  PosTxt->SetText(std::string(AtOr(session::GuildPosName, player.guildPosition)));
  PointsTxt->SetText(Grouped(PointsOf(player, icon)));
  guildBtn->Show(session::guild::IsGuild(player.guildId) &&
                 Service<session::MenuHub>().OffersGuilds());
}

void RankListManager::CheckProfile() { Service<session::MenuHub>().OpenProfile(player._id); }

void RankListManager::OpenClan() { Service<session::MenuHub>().OpenGuild(player.guildId); }

void CRankListManager::OnCreate() {
  // The leader's id is read at the click, not here, as `guild` may be filled after the buttons are
  // connected.
  profileBtn->clicked.Connect(this,
                              [this] { Service<session::MenuHub>().OpenProfile(guild.LeaderId); });
  guildBtn->clicked.Connect(this, [this] { Service<session::MenuHub>().OpenGuild(guild.gid); });
}

void CRankListManager::LoadStart() {
  RankDisplay->Show(rank);
  flagManager->LoadStart(guild.bgId, guild.iconId);
  GuildTxt->SetText(guild.guildName);
  LevelTxt->SetText(fmt::format("Lv.{}", guild.glevel));
  MemberTxt->SetText(fmt::format("{}/{}", guild.Member,
                                 AtOr(Service<session::SyncedConfig>().GuildMax, guild.glevel)));
  Namext->SetText(guild.Leadername);
  PosTxt->SetText(std::string(AtOr(session::GuildPosName, session::guild::leader)));
  PointsTxt->SetText(Grouped(points));
  PointsIcon->SetPicture(pointsPicture);
  // Without a leader's id there is no profile to open, so the button takes no clicks.
  profileBtn->SetInteractable(!guild.LeaderId.empty());
  guildBtn->Show(Service<session::MenuHub>().OffersGuilds());
}

void RankManager::OnCreate() {
  for (int board = 0; board < boardCount; ++board) {
    GetObject()
        .Part<ui::Toggle>(fmt::format("rankTab{}", board))
        .clicked.Connect(this, [this, board] { OpenRank(static_cast<Board>(board)); });
  }
  GetObject().Part<ui::Button>("closeRankBtn").clicked.Connect(this, &RankManager::ClosedRank);
  for (int place = 0; place < medalPlaces; ++place) {
    auto& button = PlaceOf(*PlayerBoardObj, "PoseObj", place).Get<ui::Button>();
    // The id is looked up at the click, so the button follows whichever medalist ShowPlayers last
    // put on that place.
    button.clicked.Connect(
        this, [this, place] { Service<session::MenuHub>().OpenProfile(At(podiumCids, place)); });
  }
  for (session::AskAgain* again : {&*playersAgain, &*guildsAgain}) {
    // Asks for `shown` and not for the tab that failed, since Failed has moved the highlight back
    // to it.
    again->asked.Connect(this, [this] { OpenRank(shown); });
  }
  auto& hub = Service<session::MenuHub>();
  hub.Menu().Offer(session::HubButton::Rank, this, RankPanel, [this] { OpenRank(Board::Duels); });
}

void RankManager::OpenRank(Board board) {
  RankPanel->Show();
  ShowTab(board);
  playersAgain->Hide();
  guildsAgain->Hide();
  BlockPanel->HoldForWeb();
  // Each opening takes the next number. Kills opened as 4 and Duels as 5 leave `loading` at 5, so
  // the reply to 4 is dropped whenever it comes.
  Start(board == Board::Guilds ? GuildBoard(++loading) : PlayerBoard(board, ++loading));
}

void RankManager::ShowTab(Board board) {
  for (int tab = 0; tab < boardCount; ++tab) {
    GetObject()
        .Part<ui::Toggle>(fmt::format("rankTab{}", tab))
        .SetSilently(tab == static_cast<int>(board));
  }
  const bool guilds = board == Board::Guilds;
  PlayerBoardObj->Show(!guilds);
  GuildBoardObj->Show(guilds);
  pointsHeading->SetText(std::string(At(pointsHeadings, static_cast<int>(board))));
}

// The lock gives up and says so. The rows of the board that showed stay, under its own
// tab: they would pass for the new board's under its highlight. A board with none offers to ask
// again for the board of that tab, the one that the player sees highlighted.
void RankManager::Failed(Board board, int ticket) {
  // A late failure of an older request must not end the lock that the newer one still waits under.
  if (ticket != loading) return;
  BlockPanel->GiveUpNow();
  if (board != shown) ShowTab(shown);
  const bool guilds = shown == Board::Guilds;
  session::AskAgain& again = guilds ? *guildsAgain : *playersAgain;
  again.Offer((guilds ? *ListClanPos : *ListPlayerPos).GetObject());
}

// A reply to an earlier tab is dropped: it would fill the list under the wrong highlight.
Routine RankManager::PlayerBoard(Board board, int ticket) {
  net::WebRequest request =
      session::DataRequest(GetRuntime(), PathOf(board), {session::WebPassword(GetRuntime())});
  co_await request.Wait();
  if (!request.HasReply()) {
    Failed(board, ticket);
    co_return;
  }
  // The lock is left alone here: it belongs to the newer request, which releases it or gives it
  // up.
  if (ticket != loading) co_return;
  const auto data = request.Reply<RankData>();
  BlockPanel->Release();
  shown = board;
  ShowPlayers(data, board);
}

Routine RankManager::GuildBoard(int ticket) {
  // The time code of the guild board already drawn goes along as "rTimer"; it is 0 until a first
  // board has been drawn.
  net::WebRequest request = session::DataRequest(
      GetRuntime(), PathOf(Board::Guilds),
      {{"rTimer", std::to_string(RankClub)}, session::WebPassword(GetRuntime())});
  co_await request.Wait();
  if (!request.HasReply()) {
    Failed(Board::Guilds, ticket);
    co_return;
  }
  if (ticket != loading) co_return;
  const auto data = request.Reply<CRankData>();
  BlockPanel->Release();
  // Set even when nothing is redrawn below: the guild rows are on view again, and a later failure
  // must return to this tab.
  shown = Board::Guilds;
  // The board as it stands is the newest: nothing has changed since.
  if (data.TimeCode <= RankClub) co_return;
  ShowGuilds(data);
}

// A podium place without a medalist keeps what it showed.
void RankManager::ShowPlayers(const RankData& data, Board board) {
  const auto& medals = data.Medalist.medal;
  for (int place = 0; place < medalPlaces && InRange(medals, place); ++place) {
    const CharacterData& medalist = At(medals, place);
    At(podiumCids, place) = medalist._id;
    auto& stage = PlaceOf(*PlayerBoardObj, "podiumStage", place).Get<ui::Stage>();
    // Mounted only if the catalogue has a design for the mount. An unknown id is posed on foot at
    // 42 units and passed on as 0.
    const bool mounted =
        static_cast<bool>(avatar::Design(GetRuntime().GetAssets(), "mounts", medalist.mountId));
    stage.unit = mounted ? podiumMounted : podiumOnFoot;
    avatar::ShowFigure(stage.GetObject(), LookOf(medalist), mounted ? medalist.mountId : 0);
    PlaceOf(*PlayerBoardObj, "podiumName", place).Get<ui::Text>().SetText(medalist.charName);
    PlaceOf(*PlayerBoardObj, "podiumGuild", place).Get<ui::Text>().SetText(medalist.guildName);
  }
  ListPlayerPos->Clear();
  int rank = 0;
  for (const PlayerList& player : data.Dataz.player) {
    auto& row = ListPlayerPos->Append<RankListManager>("social/boards/player_row");
    row.player = player;
    // Places count from 1 in the order of the reply; the ranks inside the record are not used.
    row.rank = ++rank;
    row.icon = board;
    row.LoadStart();
  }
  ListPlayerPos->ScrollToStart();
}

void RankManager::ShowGuilds(const CRankData& data) {
  // Kept for the next request: a reply with code 7 while 7 is kept ends GuildBoard before it gets
  // here.
  RankClub = data.TimeCode;
  const auto& medals = data.Medalist.clan;
  for (int place = 0; place < medalPlaces && InRange(medals, place); ++place) {
    const ClanList& guild = At(medals, place);
    PlaceOf(*GuildBoardObj, "ClanNameTxt", place).Get<ui::Text>().SetText(guild.guildName);
    PlaceOf(*GuildBoardObj, "FlagBanner", place)
        .Get<avatar::FlagManager>()
        .LoadStart(guild.bgId, guild.iconId);
  }
  ListClanPos->Clear();
  int rank = 0;
  for (const ClanList& guild : data.Dataz.clan) {
    auto& row = ListClanPos->Append<CRankListManager>("social/boards/guild_row");
    row.guild = guild;
    row.rank = ++rank;
    row.points = guild.Land;
    row.LoadStart();
  }
  ListClanPos->ScrollToStart();
}

}  // namespace craterwind::social
