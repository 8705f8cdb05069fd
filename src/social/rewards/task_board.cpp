#include "social/rewards/task_board.h"

#include <algorithm>

#include "engine/core/text.h"
#include "engine/device/audio.h"
#include "engine/scene/world.h"
#include "session/hub/menu_hub.h"
#include "session/hub/shared_notice.h"
#include "session/hub/shared_refusals.h"
#include "session/network_client.h"
#include "session/synced_config.h"
#include "session/user_account_manager.h"
#include "social/mail/mail_manager.h"
#include "social/rewards/prizes.h"

namespace craterwind::social {
namespace {

using session::Badge;

// The backend's lists are short; a longer one is drawn this far.
constexpr int mostRows = 50;
constexpr int guildList = 1;  // of the tasks done with the guild

void ShowQuest(Runtime& runtime, int quest) {
  runtime.Service<session::MenuHub>().Menu().alarmManager->Alarm(Badge::Tasks, quest);
}

}  // namespace

// A list's answer, read whole before anything changes.
struct TaskManager::TaskInfo {
  struct Row {
    std::string text;
    int done = 0, need = 0, status = 0, prizeType = 0, prizeCount = 0, kind = 0, id = 0;
  };
  struct Counts {
    int need = 0, claimed = 0, status = 0;
  };
  struct ChestItem {
    int kind = 0, id = 0, quantity = 0;
  };

  int dMax = 0, gMax = 0;
  Counts daily, guild;
  std::vector<Row> rows;
  ChestItem dailyItem, guildItem;
  std::array<int, 6> prizes{};
};

void ListTask::OnCreate() {
  ClaimBtn->clicked.Connect(this, &ListTask::ClaimTask);
  equipmentSlot->clicked.Connect(this, [this] {
    if (taskManager) taskManager->Inspect(equipmentSlot->GetItem());
  });
}

void ListTask::StartList() {
  const bool isItem = PrizeType == itemPrize && item.Occupied();
  equipmentSlot->GetObject().Show(isItem);
  prizeObj->GetObject().Show(!isItem);
  if (isItem) {
    equipmentSlot->LoadStart(item);
    Prizetxt->SetText("");
  } else {
    prizeObj->SetPicture(std::string(PrizePicture(PrizeType)));
    Prizetxt->SetText(Grouped(PrizeCount));
  }
  TaskSLider->SetSilently(sldmaxvalue > 0 ? sldvalue / sldmaxvalue : 1);
  Titletxt->SetText(Titlestr);
  Numbtxt->SetText(NumbStr);
  Alarm->Hide();
  DoneIMG->Hide();
  ClaimBtn->Show();
  ClaimBtn->SetInteractable(false);
  if (ClaimStatus == 0 && sldvalue >= sldmaxvalue) {
    Alarm->Show();
    ClaimBtn->SetInteractable(true);
  }
  if (ClaimStatus == 1) {
    ClaimBtn->Hide();
    DoneIMG->Show();
  }
}

void ListTask::ClaimTask() {
  if (taskManager) taskManager->ClaimTask(ListId, TypeTask, *this);
}

void ListTask::MarkClaimed() {
  ClaimStatus = 1;
  ClaimBtn->SetInteractable(false);
  ClaimBtn->Hide();
  Alarm->Hide();
  DoneIMG->Show();
}

void TaskChest::ShowOpened(bool opened) {
  done->Show(opened);
  open->Show(opened);
  shut->Show(!opened);
}

void TaskChest::Check() {
  ShowOpened(status == 1);
  button->Hide();
  button->SetInteractable(false);
  if (status != 1) {
    button->Show();
    button->SetInteractable(claimed + ahead >= need);
  }
}

void TaskChest::Count() {
  const int counted = claimed + ahead;
  slider->SetSilently(need > 0 ? static_cast<float>(counted) / static_cast<float>(need) : 1);
  // The day's tasks outnumber what a chest needs: those claimed beyond it count toward nothing.
  text->SetText(fmt::format("{}/{}", std::clamp(counted, 0, std::max(need, 0)), need));
  Check();
}

void TaskManager::OnCreate() {
  Service<session::MenuHub>().Menu().Offer(session::HubButton::Task, this, TaskPanel,
                                           [this] { OpenTask(); });
  Object& object = GetObject();
  object.Part<ui::Button>("closeTaskBtn").clicked.Connect(this, &TaskManager::CloseTask);
  for (int list = 0; list < lists; ++list) {
    TListPos.at(list) = object.Part<ui::Scroll>(fmt::format("TListPos{}", list));
    TList.at(list) = TListPos.at(list)->GetObject();
    TListFocus.at(list) = object.Part<ui::Toggle>(fmt::format("TListFocus{}", list));
    TListFocus.at(list)->clicked.Connect(this, [this, list] { OpenList(list); });
  }
  for (int j = 0; j < static_cast<int>(dailyTxt.size()); ++j) {
    dailyTxt.at(j) = object.Part<ui::Text>(fmt::format("dailyTxt{}", j));
  }
  const auto bind = [&](TaskChest& chest, std::string_view prefix, int chestId) {
    chest.slider = object.Part<ui::Slider>(fmt::format("{}SLider", prefix));
    chest.button = object.Part<ui::Button>(fmt::format("{}Button", prefix));
    chest.done = object.Part(fmt::format("{}Done", prefix));
    chest.shut = object.Part(fmt::format("{}ChestShut", prefix));
    chest.open = object.Part(fmt::format("{}ChestOpen", prefix));
    chest.text = object.Part<ui::Text>(fmt::format("{}Text", prefix));
    chest.slot = object.Part<items::EquipmentSlot>(fmt::format("{}equipmentSlot", prefix));
    chest.button->clicked.Connect(this, [this, chestId] { ClaimDaily(chestId); });
    chest.slot->clicked.Connect(this, [this, &chest] { Inspect(chest.slot->GetItem()); });
  };
  bind(daily, "d", dailyChest);
  bind(guild, "g", guildChest);

  // A claim given up on is out still, until its answer comes: a refusal notice that comes
  // meanwhile is the claim's, and none of a request asked since.
  Service<session::SharedRefusals>().Hear(*BlockPanel, {.requests = {"ClaimTask", "ClaimDaily"}});
  auto& link = Service<session::NetworkClient>();
  link.On("GetTaskInfo", this, &TaskManager::OpenTaskData);
  link.On("Claimed", this, [this](const net::Json& data) {
    // A task claimed as the day turned is answered after the board's reload was asked for, and its
    // notice lets go of every lock: the board asks for the day's counts again, and waits for them.
    const bool reloading = BlockPanel->Held() && BlockPanel->Asked() == "GetTaskInfo";
    Service<session::MenuHub>().AlreadyBagdata = false;
    Service<session::SharedRefusals>().Answered(*BlockPanel, {"ClaimTask"});
    Answered(true, true);
    // Its wait ends before its notice, which would let go of it as of a request still out. A late
    // one for a claim given up on, with another claim asked since, leaves that claim its wait,
    // which its notice would end: the row it marks tells of it, and the other's answer speaks.
    const bool last = BlockPanel->Answered({"ClaimTask"});
    if (last || reloading) {
      ownNotice = true;
      Service<session::SharedNotice>().ErrorProfile("Successfully claim reward",
                                                    session::NoticeColor::Success);
      ownNotice = false;
    }
    if (reloading) ReopenList();
    Service<Audio>().Play("items/reward");
    const int quest = data.Int("quest");
    ShowQuest(GetRuntime(), quest);
    MailManager::RecountOf(GetRuntime().GetWorld());  // the prize waits there
  });
  // The day has turned: an open board would go on showing yesterday's counts and claims.
  link.On("MRewardReset", this, [this] { ReopenList(); });
  // A guild joined or left under the board, as by an officer's acceptance or a kick, turns the
  // line over the guild's tasks.
  for (const char* event : {"CreateGuild", "CloseGuildSearch", "CloseGuildData", "QuitGuildData"}) {
    link.On(event, this, [this] {
      if (TaskPanel->Shown()) ShowHint(ShownList());
    });
  }
  // A task finished in the town, where no arrival brings the count.
  link.On("cw.quest", this,
          [this](const net::Json& data) { ShowQuest(GetRuntime(), data.Int("quest")); });
  link.On("ClaimDailySuccess", this, [this](const net::Json& data) {
    Service<session::MenuHub>().AlreadyBagdata = false;
    Service<session::SharedRefusals>().Answered(*BlockPanel, {"ClaimDaily"});
    Answered(true, false);
    const int type = data.Int("Type");
    const int quest = data.Int("quest");
    Service<Audio>().Play("items/reward");
    if (type == 1) {
      ClaimDailySuccess();
    } else {
      ClaimGuildSuccess();
    }
    ShowQuest(GetRuntime(), quest);
    MailManager::RecountOf(GetRuntime().GetWorld());  // a letter for each part of the chest
  });
  // A refusal comes as a notice: the claim was not made, and a task claim takes back the chest
  // count that it raised. One that no answer came for takes it back too, so that the chest does
  // not stand ready for a claim that may not have been made; should it come late, it counts then.
  // Any other screen's notice lets go of the lock as well, but answers no claim: a success notice
  // is no refusal, one that the client raises itself answers nothing, and one that came while a
  // request asked before the oldest claim was out is that request's, as the backend answers in
  // order.
  Service<session::SharedNotice>().shown.Connect(this, [this] {
    const auto& notice = Service<session::SharedNotice>();
    if (!ownNotice && !claimsOut.empty() && notice.Refuses(claimsOut.front().number)) {
      Answered(false, false);
    }
  });
  // A list given up on takes nothing back: counted anew before any list came, the chests would
  // read as needing nothing, full and ready to open.
  // A list that a give-up leaves empty offers to ask again where its rows would stand.
  tasksAgain->Follow(*BlockPanel, [this]() -> const Object* {
    if (BlockPanel->Asked() != "GetTaskInfo" || !TaskPanel->Shown()) return nullptr;
    return &*TList.at(ShownList());
  });
  tasksAgain->asked.Connect(this, [this] { OpenList(ShownList()); });
  BlockPanel->unanswered.Connect(this, [this] {
    if (claimsOut.empty()) return;
    for (Claim& claim : claimsOut) claim.ahead = false;
    Recount();
  });
}

// A refusal answers the oldest claim, and a success the oldest of its kind. A task claim made
// after all marks its own row, which need not be the one tapped last. A task claimed again after a
// give-up may be answered as made twice, when the backend takes the two as one request sent twice:
// a row already marked counts once.
void TaskManager::Answered(bool made, bool task) {
  const auto claim = made ? std::ranges::find(claimsOut, task, &Claim::task) : claimsOut.begin();
  if (claim == claimsOut.end()) return;
  const bool counts = made && !(claim->row && claim->row->ClaimStatus == 1);
  if (counts && claim->chest >= 0) ++Chest(claim->chest).claimed;
  if (counts && claim->row) claim->row->MarkClaimed();
  claimsOut.erase(claim);
  Recount();
}

// What the backend has counted, and the claims counted ahead of their answers.
void TaskManager::Recount() {
  for (int list : {0, 1}) {
    TaskChest& chest = Chest(list);
    chest.ahead = static_cast<int>(std::ranges::count_if(
        claimsOut, [&](const Claim& claim) { return claim.ahead && claim.chest == list; }));
    chest.Count();
  }
}

void TaskManager::ReopenList() {
  if (!TaskPanel->Shown()) return;
  for (int list = 0; list < lists; ++list) {
    if (TList.at(list)->Shown()) return OpenList(list);
  }
}

void TaskManager::OpenTask() {
  TaskPanel->Show();
  DailyPanel->Show();
  GuildPanel->Hide();
  for (TaskChest* chest : {&daily, &guild}) {
    chest->button->Show();
    chest->button->SetInteractable(false);
    chest->ShowOpened(false);
  }
  OpenList(0);
}

int TaskManager::ShownList() const {
  for (int list = 0; list < lists; ++list) {
    if (TList.at(list)->Shown()) return list;
  }
  return 0;
}

void TaskManager::ShowHint(int list) {
  // The guild's tasks count only what is done with a guild, which the player has yet to join.
  const bool guildless = list == guildList && !Service<session::UserAccountManager>().InGuild();
  taskHint->SetText(guildless ? "Join a guild to take on its tasks."
                              : "Finish a task to claim its prize. It arrives by mail.");
}

void TaskManager::OpenList(int list) {
  tasksAgain->Hide();
  ShowHint(list);
  for (int each = 0; each < lists; ++each) {
    TList.at(each)->Show(each == list);
    TListFocus.at(each)->SetSilently(each == list);
  }
  BlockPanel->Ask("GetTaskInfo", TaskData{.listId = list});
}

// Read whole first: a bad row or an unknown list changes nothing.
void TaskManager::OpenTaskData(const net::Json& data) {
  const int maxList = std::clamp(data.Int("maxList"), 0, mostRows);
  const int TaskId = data.Int("TaskId");
  if (TaskId < 0 || TaskId >= lists) return Log().Warn("A task list {} is unknown", TaskId);
  const TaskInfo info = ReadTaskInfo(data, maxList);

  // A late answer for another tab leaves the one on show as empty as it was, and the chest
  // beside it as it was: it fills its own tab, which the player has left. Nor is a late one the
  // answer that the lock waits for now, for that tab or the one on show asked again.
  BlockPanel->Answered({"GetTaskInfo"});
  tasksAgain->Answered(*TList.at(TaskId));
  TakeCounts(info);
  if (TaskId == ShownList() && (TaskId == 0 || TaskId == 1)) {
    DailyPanel->Show(TaskId == 0);
    GuildPanel->Show(TaskId == 1);
  }
  ShowRows(TaskId, info);
  ShowChests(info);
}

TaskManager::TaskInfo TaskManager::ReadTaskInfo(const net::Json& data, int rowCount) {
  TaskInfo info{.dMax = data.Int("dMax"),
                .gMax = data.Int("gMax"),
                .daily = {data.Int("dMaxC"), data.Int("dtask"), data.Int("dtaskStatus")},
                .guild = {data.Int("gMaxC"), data.Int("gtask"), data.Int("gtaskStatus")}};
  for (int i = 1; i <= rowCount; ++i) {
    TaskInfo::Row& row = info.rows.emplace_back(
        TaskInfo::Row{.text = data.Text(fmt::format("Text_{}", i)),
                      .done = data.Int(fmt::format("Done_{}", i)),
                      .need = data.Int(fmt::format("Req_{}", i)),
                      .status = data.Int(fmt::format("Status_{}", i)),
                      .prizeType = data.Int(fmt::format("PrizeType_{}", i)),
                      .prizeCount = data.Int(fmt::format("PrizeCount_{}", i))});
    if (row.prizeType == itemPrize) {
      row.kind = data.Int(fmt::format("Type_{}", i));
      row.id = data.Int(fmt::format("Num_{}", i));
    }
  }
  info.dailyItem = {data.Int("Class"), data.Int("ItemId"), data.Int("Quantity")};
  info.guildItem = {data.Int("gClass"), data.Int("gItemId"), data.Int("gQuantity")};
  for (int j = 0; j < static_cast<int>(info.prizes.size()); ++j) {
    info.prizes.at(j) = data.Int(fmt::format("prize_{}", j));
  }
  return info;
}

void TaskManager::TakeCounts(const TaskInfo& info) {
  dMax = info.dMax;
  gMax = info.gMax;
  for (const auto& [chest, counts] : {std::pair{&daily, info.daily}, {&guild, info.guild}}) {
    chest->need = counts.need;
    chest->claimed = counts.claimed;
    chest->status = counts.status;
  }
  // Claims still out were sent after the list was asked for: they are not in its counts.
  Recount();
}

void TaskManager::ShowRows(int list, const TaskInfo& info) {
  const auto& config = Service<session::SyncedConfig>();
  ui::Scroll& scroll = *TListPos.at(list);
  scroll.Clear();
  int number = 0;
  for (const TaskInfo::Row& each : info.rows) {
    auto& row = scroll.Append<ListTask>("social/rewards/task");
    row.Titlestr = each.text;
    row.NumbStr = fmt::format("{}/{}", each.done, each.need);
    row.ClaimStatus = each.status;
    row.sldvalue = static_cast<float>(each.done);
    row.PrizeType = each.prizeType;
    row.PrizeCount = each.prizeCount;
    row.ListId = ++number;
    row.taskManager = this;
    row.TypeTask = list;
    row.sldmaxvalue = static_cast<float>(each.need);
    // Graded as on the calendar: armour by its helmet, earrings and necklaces by the ring.
    row.item = PrizeItem(config, each.kind, each.id, each.prizeCount, items::quality::Profile);
    row.StartList();
  }
  scroll.ScrollToStart();
}

void TaskManager::ShowChests(const TaskInfo& info) {
  const auto& config = Service<session::SyncedConfig>();
  daily.slot->LoadStart(
      PrizeItem(config, info.dailyItem.kind, info.dailyItem.id, 0, items::quality::Profile));
  guild.slot->LoadStart(
      PrizeItem(config, info.guildItem.kind, info.guildItem.id, 0, items::quality::Profile));
  for (int j = 0; j < static_cast<int>(info.prizes.size()); ++j) {
    dailyTxt.at(j)->SetText(Grouped(info.prizes.at(j)));
  }
  dailyTxt.at(6)->SetText(Grouped(info.dailyItem.quantity));
  dailyTxt.at(7)->SetText(Grouped(info.guildItem.quantity));
}

void TaskManager::ClaimTask(int listId, int taskType, ListTask& row) {
  const bool chest = taskType == 0 || taskType == 1;
  claimsOut.push_back({.task = true, .row = row, .chest = chest ? taskType : -1, .ahead = chest});
  Recount();
  BlockPanel->Ask("ClaimTask", TaskDataClaim{.listId = listId, .taskType = taskType});
  claimsOut.back().number = BlockPanel->AskedNumber();
}

void TaskManager::ClaimDaily(int chest) {
  claimsOut.push_back({});
  BlockPanel->Ask("ClaimDaily", TaskData{.listId = chest});
  claimsOut.back().number = BlockPanel->AskedNumber();
}

// A chest claimed as the day turned is answered after the board's reload was asked for: the
// lock is the reload's then. Both chests are claimed by one event, so a late answer for one given
// up on leaves the lock to the other's claim asked since.
void TaskManager::ClaimDailySuccess() {
  BlockPanel->Answered({"ClaimDaily"});
  daily.status = 1;
  daily.Check();
}

void TaskManager::ClaimGuildSuccess() {
  BlockPanel->Answered({"ClaimDaily"});
  guild.status = 1;
  guild.Check();
}

}  // namespace craterwind::social
