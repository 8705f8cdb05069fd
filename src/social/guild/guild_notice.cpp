// The own guild's words: the notice above the members, the description in the guild's profile,
// and the titles of its ranks.
#include "engine/core/error.h"
#include "engine/core/text.h"
#include "session/guild_ranks.h"
#include "session/network_client.h"
#include "social/guild/guild_data.h"
#include "social/guild/guild_panel.h"

namespace craterwind::social {

using namespace guild_panel;

const std::string& GuildData::TitleOf(int rank) const {
  static const std::string none;
  if (rank < 0 || rank >= ranks) return none;
  return TitleLeader[rank];
}

// A guild that renamed its ranks calls the lowest by its own name, as every plate of it does.
std::string GuildData::SteppingDown(std::string_view word) const {
  return fmt::format("Your rank becomes {}. Type {} to confirm.", TitleOf(rank::recruit), word);
}

void GuildData::OpenNoticeEditor() {
  NotiTextInput->SetText(notice);
  PromoTextInput->SetText(promo);
  NoticePanel->Show();
  NotiTextInput->Focus();
}

void GuildData::UpdateNotiSetting() {
  AskSetting("UpdateNotiSetting",
             GuildNoti{.NotificationMsg = std::string(Trim(NotiTextInput->GetText()))});
}

void GuildData::UpdatePromoSetting() {
  pendingPromo = std::string(Trim(PromoTextInput->GetText()));
  AskSetting("UpdatePromoSetting", GuildNoti{.NotificationMsg = pendingPromo});
}

void GuildData::OpenTitles() {
  for (int rank = rank::recruit; rank <= rank::leader; ++rank) {
    GetObject().Part<ui::InputField>(fmt::format("LeaderTitleTmp{}", rank)).SetText(TitleOf(rank));
  }
  ErrorTitleTxt->SetText("");
  TitlesPanel->Show();
  GetObject().Part<ui::InputField>(fmt::format("LeaderTitleTmp{}", rank::leader)).Focus();
}

void GuildData::UpdateTitleSetting() {
  std::array<std::string, ranks> typed{};
  for (int rank = rank::recruit; rank <= rank::leader; ++rank) {
    typed[rank] = std::string(
        Trim(GetObject().Part<ui::InputField>(fmt::format("LeaderTitleTmp{}", rank)).GetText()));
    if (typed[rank].empty()) {
      ErrorTitleTxt->SetText("Every rank needs a title");
      return;
    }
  }
  ErrorTitleTxt->SetText("");
  pendingTitles = typed;
  AskSetting("UpdateTitleSetting", GuildDataTitle{.LeaderName = typed[rank::leader],
                                                  .ViceLeaderName = typed[rank::lieutenantGeneral],
                                                  .ChampionName = typed[rank::majorGeneral],
                                                  .KnightrName = typed[rank::colonel],
                                                  .WarlordName = typed[rank::major],
                                                  .WarriorrName = typed[rank::captain],
                                                  .VeteranName = typed[rank::veteran],
                                                  .RecruitName = typed[rank::recruit]});
}

void GuildData::UpdateNoti(const net::Json& data) {
  notice = data.Text("NewNotiMsg");
  GuildNoticeTxt->SetText(notice.empty() ? std::string(noNotice) : notice);
  // The editor stays open: its description may still be unsaved.
  TakeSetting();
  Success("Update Guild Notificatiom Has Been Successfull");
}

void GuildData::UpdatePromo() {
  promo = pendingPromo;
  TakeSetting();
  Success("Update Guild Description Has Been Successfull");
}

// The member rows take the new titles with the next list.
void GuildData::UpdateTitle() {
  if (!pendingTitles[rank::leader].empty()) TitleLeader = pendingTitles;
  TitlesPanel->Hide();
  TakeSetting();
  Success("Update Title Has Been Successfull");
}

}  // namespace craterwind::social
