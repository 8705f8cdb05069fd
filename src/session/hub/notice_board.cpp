/*
 * Fills the notice window and switches its pages. OnCreate connects the buttons, then OnStart
 * lists the configured events and sends the first request for announcements. GetLogList serves
 * that request and the player's repeat through AskForNews alike: a failure offers another try, a
 * list replaces the rows. Only the repeat holds the block panel, and GetLogList ends that hold on
 * either outcome.
 */
#include "session/hub/notice_board.h"

#include <array>

#include "engine/ui/button.h"
#include "session/hub/menu_hub.h"
#include "session/synced_config.h"
#include "session/web_requests.h"

namespace craterwind::session {
namespace {

constexpr int pageCount = 2;

// Shares its index with EventLogoCode, so a new event needs an entry at the same place in both:
// code 1 gives "Clan Battle 2v2" and the shield.
constexpr std::array EventNameCode{"King of Arena", "Clan Battle 2v2", "Clan Battle 3v3",
                                   "Couple Arena",  "Arena Duel",      "Land Caravan",
                                   "Land War"};
constexpr std::array EventLogoCode{
    "ui/icons/crown",  "ui/icons/shield",           "session/hub/icons/guild",   "ui/icons/heart",
    "ui/icons/swords", "session/hub/icons/caravan", "session/hub/icons/conquest"};

struct AnnouncementData {
  std::string id, Title, DateText, BodyText;
  CRATERWIND_KEYS(id, Title, DateText, BodyText);
};

ui::Toggle& TabOf(Object& window, int page) {
  return window.Part<ui::Toggle>(fmt::format("noticeTab{}", page));
}

}  // namespace

void NoticeBoard::OnCreate() {
  Object& hub = Service<MenuHub>().Menu().GetObject();
  hub.Part<ui::Button>("openNotice").clicked.Connect(this, &NoticeBoard::OpenNotice);
  NoticeObj->Part<ui::Button>("closeNoticeBtn").clicked.Connect(this, &NoticeBoard::CloseNotice);
  for (int page = 0; page < pageCount; ++page) {
    // The page is captured by value, so each tab keeps its own number after the loop has moved on.
    TabOf(*NoticeObj, page).clicked.Connect(this, [this, page] { OpenNoticepages(page); });
  }
  newsAgain->emptyWord = noNews->GetObject();
  newsAgain->asked.Connect(this, &NoticeBoard::AskForNews);
}

void NoticeBoard::OnStart() {
  FillCalendar();
  Start(GetLogList());
}

void NoticeBoard::OpenNoticepages(int current) {
  NoticeObj->Show();
  Service<MenuHub>().Menu().CurrentPanel = NoticeObj;
  for (int page = 0; page < pageCount; ++page) {
    TabOf(*NoticeObj, page).SetSilently(page == current);
    NoticeObj->Part(fmt::format("PagesNoti{}", page)).Show(page == current);
  }
}

void NoticeBoard::FillCalendar() {
  const auto& config = Service<SyncedConfig>();
  for (std::size_t i = 0; i < config.EventName.size(); ++i) {
    const int code = config.EventName[i];
    // A code outside the table gets no row, and the events after it are still listed.
    if (!InRange(EventNameCode, code)) continue;
    Object& row = calendar->Append("session/hub/event_row");
    row.Part<ui::Text>("EventName").SetText(At(EventNameCode, code));
    // The time goes by the event's position in the config, the name and picture by its code.
    row.Part<ui::Text>("EventTime").SetText(config.EventTime[i]);
    row.Part<ui::Image>("EventLogo").SetPicture(At(EventLogoCode, code));
  }
  // Judged by the rows made, not by the config's size: a calendar of unknown codes alone counts as
  // empty.
  noEvents->Show(calendar->GetObject().Children().empty());
}

// The first asking goes out with the town, before anyone looks; this one is the player's, who
// waits for it.
void NoticeBoard::AskForNews() {
  BlockPanel->HoldForWeb();
  Start(GetLogList());
}

Routine NoticeBoard::GetLogList() {
  const net::Form form{WebPassword(GetRuntime())};
  net::WebRequest request = DataRequest(GetRuntime(), "/announcement/log", form);
  co_await request.Wait();
  if (!request.HasList()) {
    // A failed asking would otherwise read as "No news yet", for as long as the town stands.
    BlockPanel->GiveUpNow();
    newsAgain->Offer(AnnouncePos->GetObject());
    co_return;
  }
  BlockPanel->Release();
  newsAgain->Answered(AnnouncePos->GetObject());
  // Cleared only once a list has come, so a repeat replaces the rows instead of adding to them.
  AnnouncePos->Clear();
  for (const AnnouncementData& entry : request.List<AnnouncementData>()) {
    Object& row = AnnouncePos->Append("session/hub/announcement_row");
    row.Part<ui::Text>("TitleText").SetText(entry.Title);
    row.Part<ui::Text>("DateText").SetText(entry.DateText);
    row.Part<ui::Text>("ContentText").SetText(entry.BodyText);
  }
  noNews->Show(AnnouncePos->GetObject().Children().empty());
}

}  // namespace craterwind::session
